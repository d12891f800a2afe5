// Property sheets: a frame dialog with a page area, a drawn tab strip (no window, nobody talks to
// it) and the buttons OK, Cancel, Apply and Help. A page's dialog is made when the page is first
// shown; leaving a page asks it (PSN_KILLACTIVE), Apply and OK give PSN_APPLY to every page made
// so far, Cancel gives PSN_RESET. The frame is destroyed after its pages, in page order.
#include <algorithm>

#include "internal/unicode.h"
#include "platform/sim_ui.h"
#include "sheets/sheets_internal.h"
#include "windows/windows_internal.h"

namespace xj::ui {
namespace {

// The frame's layout in pixels at 96 dpi, scaled to the pinned dpi.
constexpr int kMargin = 7;
// The band between the top margin and the page area is kept for the drawn tabs, so at 96 dpi the
// page area starts 7 + 21 = 28 pixels down.
constexpr int kTabHeight = 21;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

// One entry per page handle the sheet accepted; the window is made lazily by ShowPage, and changed
// is set by PSM_CHANGED, cleared by a successful Apply and drives the Apply button.
struct SheetPage {
  HPROPSHEETPAGE source = nullptr;
  HWND window = nullptr;  // null until first shown
  bool changed = false;
};

// Owned by the frame once RunPropertySheet releases it: reached through DWLP_USER and deleted on
// WM_NCDESTROY. current is -1 before the first page is shown and after DestroyPages; result is 1
// after OK or any successful Apply, else 0.
struct Sheet {
  HWND frame = nullptr;
  DWORD flags = 0;
  std::function<void()> afterApply;
  std::vector<SheetPage> pages;
  int current = -1;
  int creating = -1;  // the page whose dialog is being made (its WM_INITDIALOG runs)
  RECT pageArea{};
  bool applied = false;  // an Apply succeeded
  bool closed = false;
  INT_PTR result = 0;
};

INT_PTR CALLBACK SheetProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog procedure must be SheetProc, so another dialog's DWLP_USER value is never read as a
// Sheet; destroyed handles give null.
Sheet* SheetOf(HWND window) {
  if (!IsWindow(window) ||
      GetWindowLongPtrW(window, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&SheetProc))
    return nullptr;
  return reinterpret_cast<Sheet*>(GetWindowLongPtrW(window, DWLP_USER));
}

// One-based for the event log: index 0 gives "page=1".
std::string PageLabel(int index) { return "page=" + std::to_string(index + 1); }

// Dereferenced without a check; the sheet keeps only handles that FindPageSource found when it was
// built, and releases their sources only when it is torn down.
const PageSource& SourceOf(const SheetPage& page) { return *FindPageSource(page.source); }

// The page's window must exist; every caller either passes the current page, which always has one,
// or skips pages not yet made.
LRESULT NotifyPage(const Sheet& sheet, int index, UINT code, LPARAM lParam) {
  PSHNOTIFY notify{{sheet.frame, 0, code}, lParam};
  return SendMessageW(sheet.pages[static_cast<size_t>(index)].window, WM_NOTIFY, 0,
                      reinterpret_cast<LPARAM>(&notify));
}

// Apply is enabled while a page is marked changed; its changes are events.
void UpdateApplyButton(const Sheet& sheet) {
  // Absent under PSH_NOAPPLYNOW, leaving nothing to update.
  const HWND apply = GetDlgItem(sheet.frame, ID_APPLY_NOW);
  if (apply == nullptr) return;
  const bool changed = std::any_of(sheet.pages.begin(), sheet.pages.end(),
                                   [](const SheetPage& page) { return page.changed; });
  // Returns early when the button already matches, so an event is recorded only on a real
  // transition; a second page marking itself changed records nothing.
  if ((IsWindowEnabled(apply) != FALSE) == changed) return;
  EnableWindow(apply, changed ? TRUE : FALSE);
  RecordEvent(changed ? "Apply enabled" : "Apply disabled");
}

// Makes the page's dialog when needed, asks it to become active and shows it.
bool ShowPage(Sheet& sheet, int index) {
  SheetPage& page = sheet.pages[static_cast<size_t>(index)];
  const PageSource& source = SourceOf(page);
  if (page.window == nullptr) {
    // Set around the creation so MarkPage can credit PSM_CHANGED sent from the page's
    // WM_INITDIALOG; reset to -1 even when creation fails.
    sheet.creating = index;
    page.window = CreatePageWindow(source, sheet.frame);
    sheet.creating = -1;
    if (page.window == nullptr) {
      RecordEvent("sheet: " + PageLabel(index) + " cannot be made");
      return false;
    }
    // Placed in the page area before anything sees it on screen.
    RECT& rect = Find(page.window)->rect;
    // Shifts the new window by the page area's top-left corner; at 96 dpi a page made at (0,0)
    // lands at (7,28).
    rect = {rect.left + sheet.pageArea.left, rect.top + sheet.pageArea.top,
            rect.right + sheet.pageArea.left, rect.bottom + sheet.pageArea.top};
  }
  // Set before PSN_SETACTIVE, so a page asking for the current page during that notification gets
  // itself.
  sheet.current = index;
  const LRESULT answer = NotifyPage(sheet, index, PSN_SETACTIVE, 0);
  // A nonzero answer is only recorded; the page is shown anyway.
  if (answer != 0)
    RecordEvent("PSN_SETACTIVE " + PageLabel(index) + " result=" + std::to_string(answer));
  ShowWindow(page.window, SW_SHOW);
  // Re-evaluated on every page switch, since PSP_HASHELP is per page.
  if (const HWND help = GetDlgItem(sheet.frame, IDHELP))
    EnableWindow(help, (source.Page().dwFlags & PSP_HASHELP) != 0 ? TRUE : FALSE);
  return true;
}

// PSN_KILLACTIVE to the current page, which a TRUE result keeps.
bool CurrentPageLets(const Sheet& sheet) {
  if (sheet.current < 0) return true;
  // Zero lets the page go; any other answer keeps it.
  if (NotifyPage(sheet, sheet.current, PSN_KILLACTIVE, 0) == 0) return true;
  RecordEvent("PSN_KILLACTIVE " + PageLabel(sheet.current) + " kept the page");
  return false;
}

void HideCurrentPage(Sheet& sheet) {
  if (sheet.current >= 0)
    ShowWindow(sheet.pages[static_cast<size_t>(sheet.current)].window, SW_HIDE);
}

bool ChangePage(Sheet& sheet, int index) {
  // Rejects -1 from a failed handle or template lookup; choosing the page already shown succeeds
  // without any notification.
  if (index < 0 || index >= static_cast<int>(sheet.pages.size())) return false;
  if (index == sheet.current) return true;
  if (!CurrentPageLets(sheet)) return false;
  const int previous = sheet.current;
  HideCurrentPage(sheet);
  // When the new page cannot be made, the previous one is shown and told it is active again, so
  // the page area is not left empty.
  if (ShowPage(sheet, index)) return true;
  if (previous >= 0) ShowPage(sheet, previous);
  return false;
}

// PSN_APPLY to every page made so far, in page order; false when one refuses.
bool ApplyPages(Sheet& sheet, bool closing) {
  for (size_t i = 0; i < sheet.pages.size(); ++i) {
    // Pages never shown get no PSN_APPLY.
    if (sheet.pages[i].window == nullptr) continue;
    const int index = static_cast<int>(i);
    const LRESULT answer = NotifyPage(sheet, index, PSN_APPLY, closing ? TRUE : FALSE);
    RecordEvent("PSN_APPLY " + PageLabel(index) + " result=" + std::to_string(answer));
    // The refusing page is brought to front and the loop stops: earlier pages have already
    // applied, later ones are not asked.
    if (answer == PSNRET_INVALID) {
      HideCurrentPage(sheet);
      ShowPage(sheet, index);
      return false;
    }
    // Stops without switching pages.
    if (answer == PSNRET_INVALID_NOCHANGEPAGE) return false;
  }
  return true;
}

// Apply (closing: OK); false when a page refused.
bool Apply(Sheet& sheet, bool closing) {
  // The current page is validated first; if it keeps itself no page receives PSN_APPLY.
  if (!CurrentPageLets(sheet) || !ApplyPages(sheet, closing)) return false;
  if (sheet.afterApply) sheet.afterApply();
  for (SheetPage& page : sheet.pages) page.changed = false;
  UpdateApplyButton(sheet);
  // Lets a later Cancel still report 1, because changes were applied.
  sheet.applied = true;
  // The stand-in's choice: the page that stays in front is told it is active again.
  if (!closing && sheet.current >= 0) NotifyPage(sheet, sheet.current, PSN_SETACTIVE, 0);
  return true;
}

// Destroys the pages' dialogs in page order; the sheet then has no current page.
void DestroyPages(Sheet& sheet) {
  for (SheetPage& page : sheet.pages) {
    // A window already destroyed is skipped but its handle is still cleared.
    if (page.window != nullptr && IsWindow(page.window)) DestroyWindow(page.window);
    page.window = nullptr;
  }
  sheet.current = -1;
}

void Close(Sheet& sheet, INT_PTR result) {
  sheet.closed = true;
  sheet.result = result;
  // A modal sheet only records the close and its loop tears it down; a modeless frame loses its
  // pages and is hidden, not destroyed.
  if ((sheet.flags & PSH_MODELESS) != 0) {
    DestroyPages(sheet);
    ShowWindow(sheet.frame, SW_HIDE);
  }
}

// Cancel: the current page may refuse (ask), every page made is reset.
void Cancel(Sheet& sheet, bool ask) {
  // ask is false for forced cancels, so a page cannot block those.
  if (ask && sheet.current >= 0 && NotifyPage(sheet, sheet.current, PSN_QUERYCANCEL, 0) != 0) {
    RecordEvent("PSN_QUERYCANCEL " + PageLabel(sheet.current) + " refused");
    return;
  }
  for (size_t i = 0; i < sheet.pages.size(); ++i) {
    if (sheet.pages[i].window != nullptr) NotifyPage(sheet, static_cast<int>(i), PSN_RESET, FALSE);
  }
  // Apply then Cancel returns 1; Cancel alone returns 0.
  Close(sheet, sheet.applied ? 1 : 0);
}

void PressButton(Sheet& sheet, int id) {
  // Once closed, clicks are ignored, including ones posted by PSM_PRESSBUTTON before the close.
  if (sheet.closed) return;
  switch (id) {
    case IDOK:
      if (Apply(sheet, true)) Close(sheet, 1);
      return;
    case IDCANCEL:
      Cancel(sheet, true);
      return;
    case ID_APPLY_NOW:
      Apply(sheet, false);
      return;
    case IDHELP:
      if (sheet.current >= 0) NotifyPage(sheet, sheet.current, PSN_HELP, 0);
      return;
    default:
      return;
  }
}

int PageOfWindow(const Sheet& sheet, HWND window) {
  for (size_t i = 0; i < sheet.pages.size(); ++i) {
    // The non-null check keeps a null handle from matching a page not yet made.
    if (sheet.pages[i].window != nullptr && sheet.pages[i].window == window)
      return static_cast<int>(i);
  }
  return -1;
}

void MarkPage(Sheet& sheet, HWND window, bool changed) {
  // A page may mark itself while its WM_INITDIALOG runs, before the sheet knows its window.
  const int index = PageOfWindow(sheet, window) >= 0 ? PageOfWindow(sheet, window)
                    : sheet.creating >= 0 && GetParent(window) == sheet.frame ? sheet.creating
                                                                              : -1;
  if (index < 0) return;
  sheet.pages[static_cast<size_t>(index)].changed = changed;
  RecordEvent((changed ? "PSM_CHANGED " : "PSM_UNCHANGED ") + PageLabel(index));
  UpdateApplyButton(sheet);
}

int PageOfHandleOrIndex(const Sheet& sheet, WPARAM index, LPARAM handle) {
  // A zero handle means wParam is the index, checked later by ChangePage; an unknown handle gives
  // -1, which ChangePage rejects.
  if (handle == 0) return static_cast<int>(index);
  for (size_t i = 0; i < sheet.pages.size(); ++i) {
    if (sheet.pages[i].source == reinterpret_cast<HPROPSHEETPAGE>(handle))
      return static_cast<int>(i);
  }
  return -1;
}

int PageOfTemplate(const Sheet& sheet, LPARAM templateId) {
  for (size_t i = 0; i < sheet.pages.size(); ++i) {
    if (SourceOf(sheet.pages[i]).templateId == templateId) return static_cast<int>(i);
  }
  return -1;
}

// Unknown buttons give 0 and nothing is posted.
int ButtonOf(WPARAM button) {
  switch (button) {
    case PSBTN_OK:
      return IDOK;
    case PSBTN_APPLYNOW:
      return ID_APPLY_NOW;
    case PSBTN_CANCEL:
      return IDCANCEL;
    case PSBTN_HELP:
      return IDHELP;
    default:
      return 0;
  }
}

// Dialog procedures hand results back through DWLP_MSGRESULT; TRUE says the message was handled.
// ChangePage's bool becomes 1 or 0.
INT_PTR Answer(HWND frame, LRESULT value) {
  SetWindowLongPtrW(frame, DWLP_MSGRESULT, value);
  return TRUE;
}

// The messages a sheet answers.
INT_PTR SheetMessage(Sheet& sheet, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND frame = sheet.frame;
  switch (message) {
    case WM_COMMAND:
      // Only clicks are handled; other notifications get default handling.
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      PressButton(sheet, LOWORD(wParam));
      return TRUE;
    case PSM_CHANGED:
    case PSM_UNCHANGED:
      MarkPage(sheet, reinterpret_cast<HWND>(wParam), message == PSM_CHANGED);
      return TRUE;
    case PSM_SETCURSEL:
      return Answer(frame, ChangePage(sheet, PageOfHandleOrIndex(sheet, wParam, lParam)));
    case PSM_SETCURSELID:
      return Answer(frame, ChangePage(sheet, PageOfTemplate(sheet, lParam)));
    case PSM_APPLY:
      return Answer(frame, Apply(sheet, false));
    case PSM_PRESSBUTTON: {
      // As the button's click, once the handler that asked for it has returned.
      const int id = ButtonOf(wParam);
      if (id != 0)
        PostMessageW(frame, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(frame, id)));
      return TRUE;
    }
    case PSM_GETCURRENTPAGEHWND:
      return Answer(frame, reinterpret_cast<LRESULT>(CurrentPageOfSheet(frame)));
    case PSM_QUERYSIBLINGS:
      // The first page with a nonzero answer ends the query; pages not made are skipped and 0
      // means none answered.
      for (const SheetPage& page : sheet.pages) {
        if (page.window == nullptr) continue;
        if (const LRESULT answer = SendMessageW(page.window, PSM_QUERYSIBLINGS, wParam, lParam))
          return Answer(frame, answer);
      }
      return Answer(frame, 0);
    case WM_ACTIVATEAPP:
      // Only top-level windows hear that the application was activated; the printer pages show
      // a preview that may be out of date by then and reload it on this message, so the sheet
      // hands it on to the page shown.
      if (const HWND page = CurrentPageOfSheet(frame)) SendMessageW(page, message, wParam, lParam);
      // FALSE leaves the frame its own default handling of the message.
      return FALSE;
    case PSM_SETTITLEW: {
      const auto text = reinterpret_cast<LPCWSTR>(lParam);
      // A resource id is not loaded and counts as an empty title, so PSH_PROPTITLE then yields "
      // Properties" alone.
      std::u16string title = text == nullptr || IS_INTRESOURCE(text) ? u"" : text;
      if ((wParam & PSH_PROPTITLE) != 0) title += u" Properties";
      SetWindowTextW(frame, title.c_str());
      return TRUE;
    }
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK SheetProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  Sheet* sheet = reinterpret_cast<Sheet*>(GetWindowLongPtrW(frame, DWLP_USER));
  // Messages arriving before CreateFrame stores the record get default handling.
  if (sheet == nullptr) return FALSE;
  if (message == WM_NCDESTROY) {
    // The pages' windows went with the frame; their records go with the sheet.
    SetWindowLongPtrW(frame, DWLP_USER, 0);
    for (const SheetPage& page : sheet->pages) ReleasePageSource(page.source);
    delete sheet;
    return FALSE;
  }
  return SheetMessage(*sheet, message, wParam, lParam);
}

struct SheetButtonSpec {
  int id;
  const char16_t* text;
  DWORD style;
};

// OK, Cancel, Apply and Help, right-aligned under the page area, in tab order.
void AddButtons(const Sheet& sheet, SIZE client) {
  // OK is the default button. Apply starts disabled until a page is marked changed; Help until
  // ShowPage finds PSP_HASHELP.
  std::vector<SheetButtonSpec> buttons = {{IDOK, u"OK", BS_DEFPUSHBUTTON},
                                          {IDCANCEL, u"Cancel", 0}};
  if ((sheet.flags & PSH_NOAPPLYNOW) == 0) buttons.push_back({ID_APPLY_NOW, u"Apply", WS_DISABLED});
  buttons.push_back({IDHELP, u"Help", WS_DISABLED});
  const int width = ScaledPixels(kButtonWidth);
  const int step = width + ScaledPixels(kButtonGap);
  // Right-aligns the row: with four buttons at 96 dpi left = width − 7 − 4·81 + 6, so the last
  // button ends at width − 7.
  int left = client.cx - ScaledPixels(kMargin) - static_cast<int>(buttons.size()) * step +
             ScaledPixels(kButtonGap);
  const int top = client.cy - ScaledPixels(kMargin) - ScaledPixels(kButtonHeight);
  for (const SheetButtonSpec& button : buttons) {
    CreateWindowExW(0, WC_BUTTONW, button.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | button.style,
                    left, top, width, ScaledPixels(kButtonHeight), sheet.frame,
                    reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(button.id)), nullptr, nullptr);
    left += step;
  }
}

// The frame: a dialog window sized to the largest page, centred on its owner or the screen.
bool CreateFrame(Sheet& sheet, const SheetSetup& setup) {
  SIZE page{0, 0};
  // Every page gets the same area, the size of the widest and the tallest page.
  for (const SheetPage& entry : sheet.pages) {
    page.cx = std::max(page.cx, SourceOf(entry).size.cx);
    page.cy = std::max(page.cy, SourceOf(entry).size.cy);
  }
  const int margin = ScaledPixels(kMargin);
  // Margins above the tabs, below the page and below the buttons; a 300×200 page at 96 dpi gives a
  // 314×265 client.
  const SIZE client{page.cx + 2 * margin,
                    page.cy + 3 * margin + ScaledPixels(kTabHeight) + ScaledPixels(kButtonHeight)};
  sheet.pageArea = {margin, margin + ScaledPixels(kTabHeight), margin + page.cx,
                    margin + ScaledPixels(kTabHeight) + page.cy};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  Window probe;
  probe.style = style;
  // A window record with only the style stands for the frame; its four sides are added to the
  // client size as the border thicknesses.
  const RECT frame = FrameOf(probe);
  const SIZE size{client.cx + frame.left + frame.right, client.cy + frame.top + frame.bottom};
  // Centred on the owner's top-level window, or on the whole screen when there is no owner.
  const HWND owner = setup.owner != nullptr ? GetAncestor(setup.owner, GA_ROOT) : nullptr;
  RECT area{0, 0, GetDeviceCaps(GetDC(nullptr), HORZRES), GetDeviceCaps(GetDC(nullptr), VERTRES)};
  if (owner != nullptr) GetWindowRect(owner, &area);
  sheet.frame =
      CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, WC_DIALOG, setup.caption.c_str(),
                      style, area.left + (area.right - area.left - size.cx) / 2,
                      area.top + (area.bottom - area.top - size.cy) / 2, size.cx, size.cy, owner,
                      nullptr, nullptr, nullptr);
  if (sheet.frame == nullptr) return false;
  const WindowPtr window = Find(sheet.frame);
  window->dialog = std::make_unique<DialogState>();
  window->dialog->modal = (setup.flags & PSH_MODELESS) == 0;
  // DWLP_USER is stored before the procedure, so once SheetOf recognises the frame its record is
  // already in place.
  SetWindowLongPtrW(sheet.frame, DWLP_USER, reinterpret_cast<LONG_PTR>(&sheet));
  SetWindowLongPtrW(sheet.frame, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&SheetProc));
  AddButtons(sheet, client);
  return true;
}

// The sheet runs modally until OK or Cancel closed it; then its pages and the frame go.
INT_PTR RunModalSheet(Sheet& sheet) {
  const HWND frame = sheet.frame;
  const WindowPtr window = Find(frame);
  // Taken before the loop because the frame is destroyed afterwards.
  const HWND owner = window->owner;
  RunModalLoop(
      frame,
      [&] {
        // A failing script step or a loop with nothing to come ends the frame as a dialog.
        if (window->dialog->ended && !sheet.closed) Cancel(sheet, false);
        return sheet.closed;
      },
      [&] {
        RecordEvent("sheet closed by WM_QUIT");
        Cancel(sheet, false);
      });
  // Read before DestroyWindow, whose WM_NCDESTROY deletes the Sheet.
  const INT_PTR result = sheet.result;
  // Pages go first, in page order, then the frame.
  DestroyPages(sheet);
  DestroyWindow(frame);
  // The owner becomes the thread's active window again.
  if (owner != nullptr && IsWindow(owner)) CurrentQueue().active = owner;
  return result;
}

}  // namespace

// MulDiv rounds: at 144 dpi, 7 becomes 10.5 and then 11, 21 becomes 32.
int ScaledPixels(int pixels) { return MulDiv(pixels, ScreenDpi(), 96); }

INT_PTR RunPropertySheet(SheetSetup setup) {
  auto sheet = std::make_unique<Sheet>();
  sheet->flags = setup.flags;
  sheet->afterApply = setup.afterApply;
  for (HPROPSHEETPAGE page : setup.pages) {
    // Handles FindPageSource does not know are dropped, so page indices count only the accepted
    // pages.
    if (FindPageSource(page) != nullptr) sheet->pages.push_back({page});
  }
  // On failure the accepted sources are released here, since no frame exists to release them.
  if (sheet->pages.empty() || !CreateFrame(*sheet, setup)) {
    for (const SheetPage& page : sheet->pages) ReleasePageSource(page.source);
    RecordEvent("PropertySheetW: no sheet");
    return -1;
  }
  // From here the frame's WM_NCDESTROY frees the record.
  Sheet& made = *sheet.release();  // the frame owns it now
  const HWND frame = made.frame;
  // Runs after the frame and its buttons exist, before any page is made.
  if (setup.callback != nullptr) setup.callback(frame, PSCB_INITIALIZED, 0);
  // With three pages, a start page of 7 becomes 2 and a negative one 0.
  const int start = std::clamp(setup.startPage, 0, static_cast<int>(made.pages.size()) - 1);
  if (!ShowPage(made, start)) {
    // Destroying the frame also releases the sources and deletes the record.
    DestroyWindow(frame);
    return -1;
  }
  ShowWindow(frame, SW_SHOW);
  SetActiveWindow(frame);
  // A modeless sheet returns its frame at once and runs inside the caller's message loop.
  if ((setup.flags & PSH_MODELESS) != 0) return reinterpret_cast<INT_PTR>(frame);
  return RunModalSheet(made);
}

// Prefers the most recent modal frame that is a sheet, then the last visible sheet among the
// thread's top-level windows; hidden, closed modeless frames are skipped.
HWND CurrentSheetFrame() {
  ThreadQueue& queue = CurrentQueue();
  for (auto it = queue.modal.rbegin(); it != queue.modal.rend(); ++it) {
    if (SheetOf(*it) != nullptr) return *it;
  }
  const std::vector<HWND> windows = TopLevelWindowsOf(std::this_thread::get_id());
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (SheetOf(*it) != nullptr && IsWindowVisible(*it)) return *it;
  }
  return nullptr;
}

HWND CurrentPageOfSheet(HWND frame) {
  const Sheet* sheet = SheetOf(frame);
  if (sheet == nullptr || sheet->current < 0) return nullptr;
  return sheet->pages[static_cast<size_t>(sheet->current)].window;
}

// The first page whose title starts with the prefix, ignoring case; an empty prefix matches page
// 0.
int FindSheetPage(HWND frame, std::u16string_view prefix) {
  const Sheet* sheet = SheetOf(frame);
  if (sheet == nullptr) return -1;
  for (size_t i = 0; i < sheet->pages.size(); ++i) {
    const std::u16string& title = SourceOf(sheet->pages[i]).title;
    if (title.size() >= prefix.size() &&
        EqualsNoCase(std::u16string_view(title).substr(0, prefix.size()), prefix))
      return static_cast<int>(i);
  }
  return -1;
}

int SheetPageCount(HWND frame) {
  const Sheet* sheet = SheetOf(frame);
  return sheet != nullptr ? static_cast<int>(sheet->pages.size()) : 0;
}

std::string ClickSheetTab(HWND frame, int index) {
  Sheet* sheet = SheetOf(frame);
  if (sheet == nullptr) return "no sheet on screen";
  if (index < 0 || index >= static_cast<int>(sheet->pages.size()))
    return "the sheet has no page " + std::to_string(index + 1);
  // An empty string means the click was delivered; the current page may still have kept itself.
  ChangePage(*sheet, index);
  return "";
}

std::string SheetDetails(HWND window) {
  // A frame reports its page count and Apply state; a page reports its number, title and marks;
  // anything else gives an empty string.
  if (const Sheet* sheet = SheetOf(window)) {
    const HWND apply = GetDlgItem(window, ID_APPLY_NOW);
    return std::string(" sheet pages=") + std::to_string(sheet->pages.size()) + " apply=" +
           (apply == nullptr         ? "absent"
            : IsWindowEnabled(apply) ? "enabled"
                                     : "disabled");
  }
  const Sheet* sheet = SheetOf(GetParent(window));
  const int index = sheet != nullptr ? PageOfWindow(*sheet, window) : -1;
  if (index < 0) return "";
  const SheetPage& page = sheet->pages[static_cast<size_t>(index)];
  return " page " + std::to_string(index + 1) + " " + Quoted(SourceOf(page).title) +
         (index == sheet->current ? " current" : "") + (page.changed ? " changed" : "");
}

}  // namespace xj::ui

INT_PTR PropertySheetW(LPCPROPSHEETHEADERW lppsph) {
  // Rejects null, headers smaller than the first layout, wizards, and a page count with no array.
  if (lppsph == nullptr || lppsph->dwSize < PROPSHEETHEADERW_V1_SIZE ||
      (lppsph->dwFlags & PSH_WIZARD) != 0 || (lppsph->nPages > 0 && lppsph->ppsp == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  const PROPSHEETHEADERW& header = *lppsph;
  xj::ui::SheetSetup setup;
  setup.owner = header.hwndParent;
  setup.flags = header.dwFlags;
  // The callback is used only when PSH_USECALLBACK asks for it.
  setup.callback = (header.dwFlags & PSH_USECALLBACK) != 0 ? header.pfnCallback : nullptr;
  if (header.pszCaption != nullptr && !IS_INTRESOURCE(header.pszCaption))
    setup.caption = header.pszCaption;
  if ((header.dwFlags & PSH_PROPTITLE) != 0) setup.caption += u" Properties";
  for (UINT i = 0; i < header.nPages; ++i) {
    // With PSH_PROPSHEETPAGE the array holds page records, stepped by the first record's dwSize;
    // records that cannot be turned into handles are dropped. Otherwise the handles are taken as
    // given.
    if ((header.dwFlags & PSH_PROPSHEETPAGE) != 0) {
      const auto* page =
          reinterpret_cast<const PROPSHEETPAGEW*>(reinterpret_cast<const BYTE*>(header.ppsp) +
                                                  static_cast<size_t>(i) * header.ppsp->dwSize);
      if (HPROPSHEETPAGE made = CreatePropertySheetPageW(page)) setup.pages.push_back(made);
    } else {
      setup.pages.push_back(header.phpage[i]);
    }
  }
  setup.startPage = static_cast<int>(header.nStartPage);
  // The start page is matched by title, ignoring case; a resource id or a title with no match
  // gives page 0.
  if ((header.dwFlags & PSH_USEPSTARTPAGE) != 0) {
    setup.startPage = 0;
    for (size_t i = 0; i < setup.pages.size() && !IS_INTRESOURCE(header.pStartPage); ++i) {
      const xj::ui::PageSource* source = xj::ui::FindPageSource(setup.pages[i]);
      if (source != nullptr && xj::EqualsNoCase(source->title, header.pStartPage)) {
        setup.startPage = static_cast<int>(i);
        break;
      }
    }
  }
  return xj::ui::RunPropertySheet(std::move(setup));
}

HWND xjsim::ui::CurrentSheet() { return xj::ui::CurrentSheetFrame(); }

// One snapshot per page in page order; empty when the window is not a sheet.
std::vector<xjsim::ui::SheetPageState> xjsim::ui::SheetPages(HWND sheet) {
  std::vector<SheetPageState> out;
  const xj::ui::Sheet* record = xj::ui::SheetOf(sheet);
  if (record == nullptr) return out;
  for (size_t i = 0; i < record->pages.size(); ++i) {
    const xj::ui::SheetPage& page = record->pages[i];
    const xj::ui::PageSource& source = xj::ui::SourceOf(page);
    out.push_back({source.title, source.templateId, page.window, page.changed,
                   static_cast<int>(i) == record->current});
  }
  return out;
}
