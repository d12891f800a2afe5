// The options page: rows built from the caller's option items when the page is made and again
// when the callback asks for it (CPSUICB_ACTION_REINIT_ITEMS), so that flags the callback changed
// (hidden, disabled) show at once. Every callback and its answer is an event.
#include "sheets/options_page.h"

#include <algorithm>

#include "internal/unicode.h"
#include "platform/sim_ui.h"
#include "sheets/sheets_internal.h"
#include "windows/dialog_template.h"
#include "windows/windows_internal.h"

namespace xj::ui {
namespace {

// The page's size in dialog units, and its rows in pixels at 96 dpi.
constexpr SHORT kPageWidth = 252;
constexpr SHORT kPageHeight = 218;
constexpr int kRowTop = 8;
constexpr int kRowHeight = 24;
// Rows advance kRowHeight per shown item, and a label moves right by kLevelIndent per item Level;
// for example, the third shown row of a Level 2 item has its top at 8 + 2 * 24 = 56 and its label
// at 8 + 2 * 12 = 32, before ScaledPixels.
constexpr int kLevelIndent = 12;
constexpr int kLabelLeft = 8;
constexpr int kLabelWidth = 150;
constexpr int kValueLeft = 170;
constexpr int kValueWidth = 160;
// Controls are 21 high inside 24-pixel rows, which leaves 3 pixels between rows.
constexpr int kControlHeight = 21;
constexpr int kRestoreWidth = 120;
// Control ids: labels from 2000 + item index, values from 1000 + item index unless the item's
// option type names its first control; "Restore defaults" is xjsim::ui::kRestoreDefaultsId.
constexpr int kLabelIdBase = 2000;
// For example, item 3 with no BegCtrlID gets value id 1003 and label id 2003; RefreshRow finds
// both controls again by these ids through GetDlgItem.
constexpr int kValueIdBase = 1000;
using xjsim::ui::kRestoreDefaultsId;
// Posted to the page to rebuild its rows once the control whose notification asked for it has
// finished (the rows are destroyed and made again).
constexpr UINT kRebuildRowsMessage = 0x8000 + 1;

// Pairs a DMPUB id with the word that events and dumps print for it.
struct DmPubName {
  BYTE id;
  const char* name;
};
constexpr DmPubName kDmPubNames[] = {
    {DMPUB_ORIENTATION, "ORIENTATION"},
    {DMPUB_COPIES_COLLATE, "COPIES_COLLATE"},
    {DMPUB_DEFSOURCE, "DEFSOURCE"},
    {DMPUB_PRINTQUALITY, "PRINTQUALITY"},
    {DMPUB_COLOR, "COLOR"},
    {DMPUB_FORMNAME, "FORMNAME"},
    {DMPUB_ICMMETHOD, "ICMMETHOD"},
    {DMPUB_ICMINTENT, "ICMINTENT"},
    {DMPUB_NUP, "NUP"},
    {DMPUB_PAGEORDER, "PAGEORDER"},
};

// How events and dumps name an item: its public DEVMODE setting, else its index.
std::string ItemName(const OPTITEM* items, const OPTITEM& item) {
  // ItemName searches the table in order; the first entry with a matching id gives the name.
  for (const DmPubName& entry : kDmPubNames) {
    if (entry.id == item.DMPubID) return entry.name;
  }
  // The index comes from pointer difference, so item must lie in the items array; the fifth item
  // prints as "#4".
  return "#" + std::to_string(&item - items);
}

// Hidden items and items without an option type get no controls and take no row slot, so the rows
// below them move up.
bool HasRow(const OPTITEM& item) {
  return (item.Flags & OPTIF_HIDE) == 0 && item.pOptType != nullptr;
}

// List types are shown as a drop-down combo box whose entry index is the item's Sel.
bool IsListType(BYTE type) {
  return type == TVOT_2STATES || type == TVOT_3STATES || type == TVOT_LISTBOX ||
         type == TVOT_COMBOBOX;
}

// Number types are shown as a plain edit field holding Sel in decimal.
bool IsNumberType(BYTE type) {
  return type == TVOT_UDARROW || type == TVOT_TRACKBAR || type == TVOT_SCROLLBAR;
}

// The parameter of an option type at `index`; null when the type has none there.
const OPTPARAM* ParamAt(const OPTTYPE& type, int index) {
  // Gives null for an index at or past Count, or when the type has no parameter array.
  return type.pOptParam != nullptr && index < type.Count ? &type.pOptParam[index] : nullptr;
}

// A whole number of at most nine digits with an optional minus.
bool ParseNumber(std::u16string_view text, LONG& value) {
  // The minus is stripped first, so a lone "-" fails as empty text. Nine digits at most keep the
  // value within LONG (999999999 < 2^31). "-12" yields -12, while "+5", "" and "1234567890" fail
  // and leave value unchanged.
  const bool negative = !text.empty() && text.front() == u'-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 9) return false;
  LONG number = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    number = number * 10 + (c - u'0');
  }
  value = negative ? -number : number;
  return true;
}

// Each word carries its own leading space, so the result can be appended directly; hidden and
// changed give " hidden changed".
std::string FlagWords(DWORD flags) {
  std::string words;
  if ((flags & OPTIF_HIDE) != 0) words += " hidden";
  if ((flags & OPTIF_DISABLED) != 0) words += " disabled";
  if ((flags & OPTIF_CHANGED) != 0) words += " changed";
  return words;
}

// Position, width and the fixed control height are scaled from 96-dpi pixels; id is passed as the
// child window id.
HWND AddControl(HWND page, LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int width,
                int id) {
  return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, ScaledPixels(x),
                         ScaledPixels(y), ScaledPixels(width), ScaledPixels(kControlHeight), page,
                         reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
}

// Fills a row's value control from its item; sends no notification.
void ShowValue(HWND control, const OPTITEM& item) {
  // Callers use this only for items that have rows, so pOptType is not null here. OnCommand
  // ignores any notification that arrives while building_ is set, and every caller sets it around
  // this call.
  const OPTTYPE& type = *item.pOptType;
  if (IsListType(type.Type)) {
    SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(item.Sel), 0);
  } else if (IsNumberType(type.Type)) {
    SetWindowTextW(control, Utf8ToUtf16(std::to_string(item.Sel)).c_str());
  } else if (type.Type == TVOT_EDITBOX) {
    SetWindowTextW(control, item.pSel != nullptr ? item.pSel : u"");
  } else if (type.Type == TVOT_CHKBOX) {
    SendMessageW(control, BM_SETCHECK, item.Sel != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

}  // namespace

// The title falls back from pOptItemName to pCallerName to "Options". startSelections_ holds each
// item's Sel at construction, at the same index as the item, for Revert to restore.
OptionsPage::OptionsPage(const COMPROPSHEETUI& ui) : ui_(ui) {
  title_ = ui.pOptItemName != nullptr  ? ui.pOptItemName
           : ui.pCallerName != nullptr ? ui.pCallerName
                                       : u"Options";
  for (WORD i = 0; i < ui_.cOptItem; ++i) startSelections_.push_back(ui_.pOptItem[i].Sel);
  // The template carries no controls; the rows are created at WM_INITDIALOG.
  DialogTemplate layout;
  layout.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
  layout.cx = kPageWidth;
  layout.cy = kPageHeight;
  layout.title = title_;
  layout.pointSize = 8;
  layout.typeface = u"MS Shell Dlg";
  template_ = WriteDialogTemplate(layout);
}

// lParam carries this page, and Proc stores it in DWLP_USER when WM_INITDIALOG brings back the
// page record. The record points at template_ and title_.
HPROPSHEETPAGE OptionsPage::MakePage() {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof page;
  page.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
  page.pResource = template_.data();
  page.pszTitle = title_.c_str();
  page.pfnDlgProc = &OptionsPage::Proc;
  page.lParam = reinterpret_cast<LPARAM>(this);
  return CreatePropertySheetPageW(&page);
}

// The dialog procedure is checked before DWLP_USER is read, so windows of other pages give null.
OptionsPage* OptionsPage::Of(HWND window) {
  if (!IsWindow(window) ||
      GetWindowLongPtrW(window, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&OptionsPage::Proc))
    return nullptr;
  return reinterpret_cast<OptionsPage*>(GetWindowLongPtrW(window, DWLP_USER));
}

INT_PTR CALLBACK OptionsPage::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    auto* page = reinterpret_cast<OptionsPage*>(record->lParam);
    SetWindowLongPtrW(dialog, DWLP_USER, record->lParam);
    page->window_ = dialog;
    page->BuildRows();
    return TRUE;
  }
  // Before WM_INITDIALOG, DWLP_USER is still 0, so page is null and the message is left to default
  // handling.
  OptionsPage* page = Of(dialog);
  if (page == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
      page->OnCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case kRebuildRowsMessage:
      page->DestroyRows();
      page->BuildRows();
      return TRUE;
    case WM_NOTIFY:
      // The items are applied after every page accepted (ApplyNow); the page accepts all.
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
      return TRUE;
    // Child controls go with the dialog, so only the lists are cleared. A null window_ makes Act
    // ignore callback answers that come later.
    case WM_DESTROY:
      page->window_ = nullptr;
      page->rows_.clear();
      page->rowWindows_.clear();
      return TRUE;
    default:
      return FALSE;
  }
}

// A nonzero BegCtrlID is used as it stands; otherwise the id is 1000 plus the item index.
int OptionsPage::ValueIdOf(int item) const {
  const OPTTYPE* type = ui_.pOptItem[item].pOptType;
  return type != nullptr && type->BegCtrlID != 0 ? type->BegCtrlID : kValueIdBase + item;
}

// The label's id is 2000 plus the index, whatever the value control's id.
void OptionsPage::AddRow(int index, int top) {
  const OPTITEM& item = ui_.pOptItem[index];
  const OPTTYPE& type = *item.pOptType;
  const int id = ValueIdOf(index);
  const DWORD disabled = (item.Flags & OPTIF_DISABLED) != 0 ? WS_DISABLED : 0;
  rowWindows_.push_back(AddControl(window_, WC_STATICW, item.pName != nullptr ? item.pName : u"",
                                   SS_LEFT | disabled, kLabelLeft + item.Level * kLevelIndent, top,
                                   kLabelWidth, kLabelIdBase + index));
  HWND value = nullptr;
  if (IsListType(type.Type)) {
    value = AddControl(window_, WC_COMBOBOXW, nullptr,
                       CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | disabled, kValueLeft, top,
                       kValueWidth, id);
    // Entries are added in parameter order, so a combo entry's index equals the Sel it stands for.
    for (WORD i = 0; i < type.Count; ++i) {
      const OPTPARAM* param = ParamAt(type, i);
      SendMessageW(value, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(param->pData != nullptr ? param->pData : u""));
    }
  } else if (IsNumberType(type.Type) || type.Type == TVOT_EDITBOX) {
    value = AddControl(window_, WC_EDITW, nullptr, ES_AUTOHSCROLL | WS_TABSTOP | disabled,
                       kValueLeft, top, kValueWidth, id);
  } else if (type.Type == TVOT_CHKBOX) {
    value = AddControl(window_, WC_BUTTONW, item.pName, BS_AUTOCHECKBOX | WS_TABSTOP | disabled,
                       kValueLeft, top, kValueWidth, id);
  } else if (type.Type == TVOT_PUSHBUTTON) {
    value = AddControl(window_, WC_BUTTONW, u"...", BS_PUSHBUTTON | WS_TABSTOP | disabled,
                       kValueLeft, top, kValueWidth, id);
  }
  // A type with no value control keeps its label, which DestroyRows removes, but gets no Row, so
  // OnCommand and RefreshRows never touch it.
  if (value == nullptr) return;
  rowWindows_.push_back(value);
  ShowValue(value, item);
  rows_.push_back({index, id});
}

// building_ makes OnCommand ignore the notifications that creating and filling the controls can
// raise.
void OptionsPage::BuildRows() {
  building_ = true;
  int top = kRowTop;
  for (int i = 0; i < ui_.cOptItem; ++i) {
    if (!HasRow(ui_.pOptItem[i])) continue;
    AddRow(i, top);
    top += kRowHeight;
  }
  // The restore button sits at the client area's bottom right; in a client 400 wide at 96 dpi its
  // left edge is 400 - 128 = 272 and its top is the bottom minus 32.
  RECT client{};
  GetClientRect(window_, &client);
  rowWindows_.push_back(CreateWindowExW(
      0, WC_BUTTONW, u"Restore defaults", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
      client.right - ScaledPixels(kLabelLeft + kRestoreWidth),
      client.bottom - ScaledPixels(kRowHeight + 8), ScaledPixels(kRestoreWidth),
      ScaledPixels(kControlHeight + 2), window_,
      reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(kRestoreDefaultsId)), nullptr, nullptr));
  building_ = false;
}

// A control may already be gone, hence the IsWindow check before DestroyWindow.
void OptionsPage::DestroyRows() {
  for (HWND control : rowWindows_) {
    if (IsWindow(control)) DestroyWindow(control);
  }
  rowWindows_.clear();
  rows_.clear();
}

void OptionsPage::OnCommand(int id, WORD code) {
  if (building_) return;
  if (id == kRestoreDefaultsId) {
    if (code == BN_CLICKED) Revert();
    return;
  }
  const auto row = std::find_if(rows_.begin(), rows_.end(),
                                [id](const Row& entry) { return entry.valueId == id; });
  // Ids that belong to no row, such as labels, are ignored.
  if (row == rows_.end()) return;
  OPTITEM& item = ui_.pOptItem[row->item];
  const BYTE type = item.pOptType->Type;
  const HWND control = GetDlgItem(window_, id);
  if (IsListType(type) && code == CBN_SELENDOK) {
    const LONG selection = static_cast<LONG>(SendMessageW(control, CB_GETCURSEL, 0, 0));
    // A choice that leaves Sel as it was is not reported.
    if (selection >= 0 && selection != item.Sel) ChangeSelection(item, selection);
  } else if (type == TVOT_CHKBOX && code == BN_CLICKED) {
    ChangeSelection(item, SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
  } else if (type == TVOT_PUSHBUTTON && code == BN_CLICKED) {
    // A push button changes neither Sel nor the changed flag; the callback hears the current Sel
    // as the old selection.
    Act(CallBack(CPSUICB_REASON_PUSHBUTTON, item, item.Sel));
  } else if (IsNumberType(type) && code == EN_CHANGE) {
    WCHAR text[16];
    GetWindowTextW(control, text, 16);
    LONG number = 0;
    const OPTPARAM* range = ParamAt(*item.pOptType, 1);
    // A number outside the type's range is kept in the field until the user corrects it.
    if (!ParseNumber(text, number) || number == item.Sel) return;
    // The second parameter's IconID is the lowest value and its lParam the highest; with 1 and 99,
    // "42" is taken and "150" is ignored.
    if (range != nullptr && (number < static_cast<LONG>(range->IconID) || number > range->lParam))
      return;
    ChangeSelection(item, number);
  } else if (type == TVOT_EDITBOX && code == EN_CHANGE) {
    // The text goes into the caller's buffer, whose size in characters the type's second
    // parameter gives; without one the edit is not taken.
    const OPTPARAM* limit = ParamAt(*item.pOptType, 1);
    if (item.pSel == nullptr || limit == nullptr || limit->IconID == 0) return;
    // GetWindowTextW counts the terminating null, so at most IconID - 1 characters are copied, and
    // never more than 0x7FFE.
    GetWindowTextW(control, item.pSel,
                   static_cast<int>(std::min<ULONG_PTR>(limit->IconID, 0x7FFF)));
    // Sel does not change for an edit box, so the callback's old selection equals the current one.
    ChangeSelection(item, item.Sel);
  }
}

// OPTIF_CHANGED marks the item for ApplyNow and for RefreshRows(true); PSM_CHANGED tells the sheet
// that this page has a change, which enables its Apply button.
void OptionsPage::ChangeSelection(OPTITEM& item, LONG selection) {
  const LONG old = item.Sel;
  if (item.pOptType->Type != TVOT_EDITBOX) item.Sel = selection;
  item.Flags |= OPTIF_CHANGED;
  SendMessageW(GetParent(window_), PSM_CHANGED, reinterpret_cast<WPARAM>(window_), 0);
  Act(CallBack(CPSUICB_REASON_SEL_CHANGED, item, old));
}

// Without a callback the answer is CPSUICB_ACTION_NONE, which Act does nothing with. Every call
// that reaches the callback is recorded as an event.
LONG OptionsPage::CallBack(WORD reason, OPTITEM& item, LONG oldSelection) {
  if (ui_.pfnCallBack == nullptr) return CPSUICB_ACTION_NONE;
  CPSUICBPARAM param{};
  param.cbSize = sizeof param;
  param.Reason = reason;
  param.hDlg = window_;
  param.pOptItem = ui_.pOptItem;
  param.cOptItem = ui_.cOptItem;
  param.pCurItem = &item;
  param.OldSel = oldSelection;
  param.UserData = ui_.UserData;
  const LONG action = ui_.pfnCallBack(&param);
  RecordEvent("CPSUI callback reason=" + std::to_string(reason) +
              " item=" + ItemName(ui_.pOptItem, item) + " action=" + std::to_string(action));
  return action;
}

// What the callback asked for: all rows rebuilt, or the changed ones refreshed.
void OptionsPage::Act(LONG action) {
  if (window_ == nullptr) return;
  if (action == CPSUICB_ACTION_REINIT_ITEMS) {
    // Posting lets the control whose notification led here finish before the rows are destroyed.
    PostMessageW(window_, kRebuildRowsMessage, 0, 0);
  } else if (action == CPSUICB_ACTION_OPTIF_CHANGED) {
    RefreshRows(true);
  }
}

// The rows' values, enabled and shown states from their items (onlyChanged: of the items marked
// changed).
void OptionsPage::RefreshRows(bool onlyChanged) {
  for (const Row& row : rows_) {
    if (!onlyChanged || (ui_.pOptItem[row.item].Flags & OPTIF_CHANGED) != 0) RefreshRow(row);
  }
}

// Unlike BuildRows, a hidden item keeps its slot here, so an empty gap stays until the rows are
// rebuilt.
void OptionsPage::RefreshRow(const Row& row) {
  const OPTITEM& item = ui_.pOptItem[row.item];
  const HWND value = GetDlgItem(window_, row.valueId);
  const HWND label = GetDlgItem(window_, kLabelIdBase + row.item);
  const BOOL enabled = (item.Flags & OPTIF_DISABLED) == 0 ? TRUE : FALSE;
  const int show = (item.Flags & OPTIF_HIDE) == 0 ? SW_SHOW : SW_HIDE;
  building_ = true;
  for (HWND control : {value, label}) {
    EnableWindow(control, enabled);
    ShowWindow(control, show);
  }
  ShowValue(value, item);
  building_ = false;
}

bool OptionsPage::Refresh(const OPTITEM* item) {
  // The index comes from pointer difference once the pointer lies in this page's array. The answer
  // is true even for an item without a row, which stops RefreshOptionItem from searching further
  // pages.
  if (item < ui_.pOptItem || item >= ui_.pOptItem + ui_.cOptItem) return false;
  for (const Row& row : rows_) {
    if (row.item == item - ui_.pOptItem) RefreshRow(row);
  }
  return true;
}

// Every selection back to its value when the sheet started, then ITEMS_REVERTED.
void OptionsPage::Revert() {
  for (WORD i = 0; i < ui_.cOptItem; ++i) {
    OPTITEM& item = ui_.pOptItem[i];
    // Edit boxes are skipped: their text sits in the caller's buffer, and startSelections_ holds
    // only Sel values. Flags, OPTIF_CHANGED included, are left as they are.
    if (item.pOptType != nullptr && item.pOptType->Type != TVOT_EDITBOX)
      item.Sel = startSelections_[i];
  }
  RefreshRows(false);
  SendMessageW(GetParent(window_), PSM_CHANGED, reinterpret_cast<WPARAM>(window_), 0);
  // Item 0 stands for the whole list; AddOptionsPage refuses a page with no items, so it exists.
  Act(CallBack(CPSUICB_REASON_ITEMS_REVERTED, ui_.pOptItem[0], ui_.pOptItem[0].Sel));
}

// The sheet calls this after an Apply. Each changed item is reported once, and all changed flags
// are then cleared, so the next Apply reports only newer changes.
void OptionsPage::ApplyNow() {
  bool any = false;
  for (WORD i = 0; i < ui_.cOptItem; ++i) {
    OPTITEM& item = ui_.pOptItem[i];
    if ((item.Flags & OPTIF_CHANGED) == 0) continue;
    any = true;
    CallBack(CPSUICB_REASON_APPLYNOW, item, item.Sel);
  }
  // The stand-in's choice: with no item changed, the callback still hears of the Apply once.
  if (!any) CallBack(CPSUICB_REASON_APPLYNOW, ui_.pOptItem[0], ui_.pOptItem[0].Sel);
  for (WORD i = 0; i < ui_.cOptItem; ++i) ui_.pOptItem[i].Flags &= ~OPTIF_CHANGED;
}

// Every item gets one line, hidden ones included, such as "item 0 ORIENTATION", its quoted name,
// "sel=1 id=1000 changed", each line indented by two spaces per depth.
std::string OptionsPage::ItemLines(int depth) const {
  std::string out;
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  for (int i = 0; i < ui_.cOptItem; ++i) {
    const OPTITEM& item = ui_.pOptItem[i];
    const bool text = item.pOptType != nullptr && item.pOptType->Type == TVOT_EDITBOX;
    out += indent + "item " + std::to_string(i) + " " + ItemName(ui_.pOptItem, item) + " " +
           Quoted(std::u16string_view(item.pName != nullptr ? item.pName : u"")) +
           (text ? " text=" + Quoted(std::u16string_view(item.pSel != nullptr ? item.pSel : u""))
                 : " sel=" + std::to_string(item.Sel)) +
           " id=" + std::to_string(ValueIdOf(i)) + FlagWords(item.Flags) + "\n";
  }
  return out;
}

// Windows that are not options pages yield an empty string.
std::string OptionItemLines(HWND window, int depth) {
  const OptionsPage* page = OptionsPage::Of(window);
  return page != nullptr ? page->ItemLines(depth) : "";
}

}  // namespace xj::ui

// The current sheet's pages are tried in turn, and the search stops at the first options page
// whose items array holds the item. The result is false when no sheet is current or no page holds
// the item.
bool xjsim::ui::RefreshOptionItem(const OPTITEM* item) {
  const HWND sheet = CurrentSheet();
  if (sheet == nullptr) return false;
  for (const SheetPageState& page : SheetPages(sheet)) {
    xj::ui::OptionsPage* options = xj::ui::OptionsPage::Of(page.window);
    if (options != nullptr && options->Refresh(item)) return true;
  }
  return false;
}
