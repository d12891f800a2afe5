// The frame of the font page: adding it, its switch buttons (the last two offered by the command
// font and the Unicode-font generation), the messages it answers beyond the page framework, and
// saving its groups.
#include "ui/pages/fonts/font_page.h"

#include <new>
#include <string>

#include "settings/gpd/gpd_reader.h"
#include "settings/library/resource_strings.h"
#include "settings/models/doc_features.h"
#include "ui/pages/document_records.h"
#include "ui/pages/fonts/font_page_internal.h"
#include "ui/pages/printer_faces.h"
#include "ui/plugin/ui_module.h"
#include "ui/rights/user_rights.h"

namespace {

// Help contexts of the groups 1 to 4.
constexpr DWORD kFirstHelpContext = 91;

FontPageData* DataOf(HWND hDlg) { return static_cast<FontPageData*>(PageData(hDlg)); }

DWORD FirstGroup(LPARAM) { return kInterfaceGroup; }

void Aktivieren(HWND hDlg, LPARAM pageParam, DWORD group) {
  FontEnableSchalter(hDlg, pageParam, group, FALSE);
}

DWORD HelpContext(LPARAM, DWORD group) { return kFirstHelpContext + group - 1; }

BOOL ComboChanged(HWND hDlg, LPARAM pageParam, DWORD group, int comboId) {
  const FontPage page = FontPageOf(hDlg, pageParam);
  switch (group) {
    case kInterfaceGroup:
      return InterfaceComboChanged(page, comboId) ? TRUE : FALSE;
    case kCommandsGroup:
      return CommandsComboChanged(page, comboId) ? TRUE : FALSE;
    case kUnicodeGroup:
      return UnicodeComboChanged(page, comboId) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

// The groups behind the switch buttons: administration and variables always, then the command
// shortcuts where the command font is installed and the Unicode faces on the Unicode-font
// generation, each on the next free button.
void SetUpSwitches(FontPageData& data, const DOCUMENT_UI& block) {
  size_t next = 2;
  if (block.bXJPLgefunden == 1) {
    data.tabGroups[next] = kCommandsGroup;
    data.tabCaptions[next++] = IDS_FONT_TAB_COMMANDS;
  }
  if ((block.dwDocFeatures & DOC_FEATURE_UNICODE) != 0) {
    data.tabGroups[next] = kUnicodeGroup;
    data.tabCaptions[next] = IDS_FONT_TAB_UNICODE;
  }
}

void* CreateData(HWND hDlg, LPARAM pageParam) {
  auto* data = new (std::nothrow) FontPageData;
  if (data == nullptr) return nullptr;
  data->pageParam = pageParam;
  data->tabGroups[0] = kInterfaceGroup;
  data->tabCaptions[0] = IDS_FONT_TAB_ADMINISTRATION;
  data->tabGroups[1] = kVariablesGroup;
  data->tabCaptions[1] = IDS_FONT_TAB_VARIABLES;
  const FontPage page = FontPageOf(hDlg, pageParam);
  if (page.block != nullptr) {
    TestCommandFont(hDlg, &page.block->bXJPLgefunden);
    SetUpSwitches(*data, *page.block);
  }
  if (page.param != nullptr) {
    BOOL found = FALSE;
    static_cast<void>(GetGpdDeviceFonts(page.param->hPrinter, &found));
    data->deviceFonts = found != FALSE;
  }
  return data;
}

void DestroyData(void* data) { delete static_cast<FontPageData*>(data); }

INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);

constexpr PageDefinition kFontPage{
    .sheet = PageSheetKind::Document,
    .rightBit = kRightManageDocuments,
    .switchCaptionIds = {0, 0, 0, 0},  // the page sets its switch buttons itself
    .firstGroup = FirstGroup,
    .aktivieren = Aktivieren,
    .editFields = nullptr,
    .groupSwitch = nullptr,
    .readControls = nullptr,
    .comboChanged = ComboChanged,
    .save = nullptr,
    .helpContext = HelpContext,
    .createData = CreateData,
    .destroyData = DestroyData,
    .checkAndSave = VariablenCheckAndSaveSettings,
    .message = PageMessage,
    .ownEnableRules = true,
};

int SwitchId(size_t number) {
  return IDC_TABSCHALTER_1 + static_cast<int>(number) * kSwitchButtonStep;
}

// The switch button's number (0 to 3) for its id, else -1.
int SwitchNumberOf(int id) {
  for (size_t number = 0; number < kPageGroups; ++number) {
    if (id == SwitchId(number)) return static_cast<int>(number);
  }
  return -1;
}

// Shows the switch buttons that lead to a group, the shown group's caption in brackets. Without
// the sheet's block they keep their template texts.
void SetSwitches(HWND hDlg, const FontPageData& data) {
  const FontPage page = FontPageOf(hDlg, data.pageParam);
  const DWORD shown = ShownPageGroup(hDlg);
  for (size_t number = 0; number < kPageGroups; ++number) {
    const int id = SwitchId(number);
    ShowControls(hDlg, {id}, data.tabGroups[number] != 0);
    if (data.tabGroups[number] == 0 || page.block == nullptr) continue;
    std::u16string caption = GetResourceString(ghInstance, page.offset + data.tabCaptions[number]);
    if (data.tabGroups[number] == shown) caption = u"[ " + caption + u" ]";
    SetDlgItemTextW(hDlg, id, caption.c_str());
  }
}

void SwitchClicked(HWND hDlg, const FontPageData& data, int number) {
  const DWORD group = data.tabGroups[number];
  if (group == 0) return;
  const FontPage page = FontPageOf(hDlg, data.pageParam);
  if (page.block != nullptr) page.block->wTabFont = static_cast<WORD>(number + 1);
  SwitchPageGroup(hDlg, group);
  SetSwitches(hDlg, data);
}

// Typing in a bitmap-font edit checks both edits; their own rewrites are not typing.
void BitmapEditChanged(HWND hDlg, const FontPageData& data, int id) {
  if (PageRebuilding(hDlg) || !ControlVisible(hDlg, id)) return;
  if (ShownPageGroup(hDlg) != kInterfaceGroup) return;
  SetPageRebuilding(hDlg, true);
  InterfaceEditChanged(FontPageOf(hDlg, data.pageParam), id);
  SetPageRebuilding(hDlg, false);
}

bool Command(HWND hDlg, const FontPageData& data, WPARAM wParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (const int number = SwitchNumberOf(id); number >= 0) {
    if (code == BN_CLICKED) SwitchClicked(hDlg, data, number);
    return true;
  }
  if (id == IDC_FONT_BITMAP_ZOOM || id == IDC_FONT_BITMAP_DISTANCE) {
    BitmapEditChanged(hDlg, data, id);
    return true;
  }
  if (id >= IDC_FONT_DATE_STYLE && id <= IDC_FONT_AUX2_DIRECT) {
    if (ShownPageGroup(hDlg) == kVariablesGroup)
      VariablesCommand(FontPageOf(hDlg, data.pageParam), id, code);
    return true;
  }
  return false;
}

INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  const FontPageData* data = DataOf(hDlg);
  if (data == nullptr) return FALSE;
  switch (message) {
    case WM_INITDIALOG: {
      const FontPage page = FontPageOf(hDlg, data->pageParam);
      if (page.block != nullptr) page.block->wTabFont = 1;
      SetSwitches(hDlg, *data);
      return TRUE;
    }
    case WM_COMMAND:
      *handled = Command(hDlg, *data, wParam) ? TRUE : FALSE;
      return *handled;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header == nullptr || header->code != PSN_SETACTIVE) return FALSE;
      const INT_PTR result = PageFrameworkMessage(hDlg, message, wParam, lParam);
      SetSwitches(hDlg, *data);
      *handled = TRUE;
      return result;
    }
    default:
      return FALSE;
  }
}

}  // namespace

LONG_PTR AddFontInfoPage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton) {
  const PageTemplate page{IDD_FONT_PAGE, IDS_TITLE_FONTS, FontInfoProc, PageSheetKind::Document};
  return AddPropertyPage(info, page, reinterpret_cast<LPARAM>(param), showHelpButton);
}

INT_PTR CALLBACK FontInfoProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kFontPage, hDlg, message, wParam, lParam);
}

BOOL VariablenCheckAndSaveSettings(HWND hDlg, LPARAM pageParam, DWORD group, BOOL bApplyActive,
                                   BOOL bSave) {
  if (!bApplyActive) return 0;
  const FontPage page = FontPageOf(hDlg, pageParam);
  if (page.devmode == nullptr) return 1;
  // Corrected numbers rewrite their edits: that is not typing.
  const bool rebuilding = PageRebuilding(hDlg);
  SetPageRebuilding(hDlg, true);
  if (group == kInterfaceGroup) ReadInterfaceGroup(page);
  if (group == kVariablesGroup) ReadVariablesGroup(page);
  if (group == kCommandsGroup) ReadCommandsGroup(page);
  SetPageRebuilding(hDlg, rebuilding);
  if (bSave) StoreDocumentDevmode(DocumentRecordsOf(pageParam));
  return 1;
}

DWORD FontEnableSchalter(HWND hDlg, LPARAM pageParam, DWORD group, BOOL bInitAnzeigeMode) {
  if (bInitAnzeigeMode) group = kInterfaceGroup;
  const FontPage page = FontPageOf(hDlg, pageParam);
  if (page.block == nullptr) {
    ShowFontGroup(hDlg, kInterfaceGroup);
    return group;
  }
  const FontPageData* data = DataOf(hDlg);
  switch (group) {
    case kVariablesGroup:
      VariablenAktivieren(page);
      break;
    case kCommandsGroup:
      FormatierungAktivieren(page);
      break;
    case kUnicodeGroup:
      WGL4FontAktivieren(page);
      break;
    default:
      FontInterfaceAktivieren(page, data != nullptr ? *data : FontPageData{});
      break;
  }
  page.block->wAnzeigeModeFont = static_cast<WORD>(group);
  return group;
}
