// The frame of the print-module page: the one group that the active module chooses, the caption
// of its only switch button, the combo boxes' changes, the partner module's switch and storing the
// DEVMODE. The page keeps the group it shows in its own state and reads back and saves only under
// it; it tells the sheet's state block (wOptionenAnzeigeMode, which the device-options page uses
// for its own groups) which group it shows, but never takes a group from there.
#include "ui/pages/print_module/print_module_page.h"

#include <new>
#include <string>

#include "settings/library/resource_strings.h"
#include "ui/pages/document_records.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/print_module/module_groups.h"
#include "ui/pages/print_module/module_values.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"

namespace {

constexpr DWORD kITypeHelp = 41;
constexpr DWORD kCTypeHelp = 42;
// The partner module's switch needs the right to manage documents, not the module groups' right.
constexpr DWORD kPartnerSwitchRight = kRightManageDocuments;

struct ModulePageData {
  LPARAM pageParam;
};

LPARAM PageParamOf(HWND hDlg) {
  const auto* data = static_cast<const ModulePageData*>(PageData(hDlg));
  return data != nullptr ? data->pageParam : 0;
}

DWORD FirstGroup(LPARAM pageParam) {
  const DocumentRecords records = DocumentRecordsOf(pageParam);
  return records.block != nullptr ? ModuleGroupOf(records.block->dwAusstattungRZT) : kNoModuleGroup;
}

void Aktivieren(HWND hDlg, LPARAM pageParam, DWORD group) {
  const ModulePage page = ModulePageOf(hDlg, pageParam);
  if (group == kCTypeGroup) CTypeAktivieren(page);
  if (group == kITypeGroup) ITypeAktivieren(page);
}

DWORD EditFields(LPARAM pageParam, DWORD group, EditFieldBinding* fields) {
  const ModulePage page = ModulePageOf(nullptr, pageParam);
  if (group == kCTypeGroup) return CTypeEditFields(page, fields);
  if (group == kITypeGroup) return ITypeEditFields(page, fields);
  return 0;
}

void ReadControls(HWND hDlg, LPARAM pageParam, DWORD group, BOOL*) {
  const ModulePage page = ModulePageOf(hDlg, pageParam);
  if (group == kCTypeGroup) ReadCTypeCombos(page);
  if (group == kITypeGroup) ReadITypeCombos(page);
}

BOOL Save(HWND, LPARAM pageParam) {
  StoreDocumentDevmode(DocumentRecordsOf(pageParam));
  return TRUE;
}

DWORD HelpContext(LPARAM, DWORD group) { return group == kCTypeGroup ? kCTypeHelp : kITypeHelp; }

void* CreateData(HWND, LPARAM pageParam) { return new (std::nothrow) ModulePageData{pageParam}; }
void DestroyData(void* data) { delete static_cast<ModulePageData*>(data); }

INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);

constexpr PageDefinition kPrintModulePage{
    .sheet = PageSheetKind::Document,
    .rightBit = kRightManagePrinter,
    // Button 1 is captioned by the page itself; the others stay hidden.
    .switchCaptionIds = {0, 0, 0, 0},
    .firstGroup = FirstGroup,
    .aktivieren = Aktivieren,
    .editFields = EditFields,
    .groupSwitch = nullptr,
    .readControls = ReadControls,
    .comboChanged = nullptr,
    .save = Save,
    .helpContext = HelpContext,
    .createData = CreateData,
    .destroyData = DestroyData,
    .checkAndSave = nullptr,
    .message = PageMessage,
    .ownEnableRules = true,
};

// Button 1 names the group shown in brackets, and stands empty without one. When both module
// types are active the page shows the c-type module, so the caption names the c-type module too.
void SetModuleCaption(HWND hDlg, const DOCUMENT_UI* block, DWORD group) {
  std::u16string caption = u"[ ";
  if (group != kNoModuleGroup) {
    const DWORD language = block != nullptr ? block->dwSprachOffset : 0;
    const UINT name = group == kCTypeGroup ? IDS_TAB_C_TYPE : IDS_TAB_I_TYPE;
    caption += GetResourceString(ghInstance, language + name);
  }
  caption += u" ]";
  SetDlgItemTextW(hDlg, IDC_TABSCHALTER_1, caption.c_str());
  ShowControls(hDlg, {IDC_TABSCHALTER_1}, true);
}

void RecordShownGroup(HWND hDlg, PDOCUMENT_UI block) {
  if (block != nullptr) block->wOptionenAnzeigeMode = static_cast<WORD>(ShownPageGroup(hDlg));
}

void Repaint(HWND hDlg) {
  InvalidateRect(hDlg, nullptr, TRUE);
  UpdateWindow(hDlg);
}

// "Enable" turns the partner module on or off, for a user with the right to manage documents
// where "DisableNothing" is not set; its rows follow the switch.
void TogglePartnerSwitch(const ModulePage& page) {
  const DOCUMENT_UI* block = page.records.block;
  XJ_DEVMODE* devmode = page.records.devmode;
  SetPageRebuilding(page.hDlg, true);
  if (block != nullptr && devmode != nullptr && block->dwDisableNothing == 0 &&
      (block->dwBerechtigung & kPartnerSwitchRight) != 0) {
    DWORD& word = devmode->fw_dwDlgEnable;
    if ((word & kPartnerSwitch) == kPartnerSwitch)
      word &= ~kPartnerSwitchOn;
    else
      word |= kPartnerSwitchOn;
    PartnerDisableEnableAll(page.hDlg, (word & kPartnerSwitchOn) != 0 ? TRUE : FALSE);
    MarkPageChanged(page.hDlg);
  }
  SetPageRebuilding(page.hDlg, false);
  Repaint(page.hDlg);
}

void ComboNotification(const ModulePage& page, int id, WORD code) {
  if (code != CBN_SELENDOK) return;
  const DWORD group = ShownPageGroup(page.hDlg);
  const bool changed = group == kCTypeGroup   ? CTypeComboChanged(page, id)
                       : group == kITypeGroup ? ITypeComboChanged(page, id)
                                              : false;
  if (changed) MarkPageChanged(page.hDlg);
  ClearLimitsDisplay(page.hDlg);
}

INT_PTR Command(const ModulePage& page, WPARAM wParam, BOOL* handled) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == IDC_TABSCHALTER_1) {
    // The page's only group never changes: the button just repaints.
    if (code == BN_CLICKED) Repaint(page.hDlg);
  } else if (id == kEnableCheckId) {
    if (code == BN_CLICKED) TogglePartnerSwitch(page);
  } else if (id == IDC_OPTION_MODE_COMBO || id == IDC_OPTION_SECOND_COMBO) {
    ComboNotification(page, id, code);
  } else if (id == kHelpButtonId) {
    // The framework opens the help of a module group; without one there is none.
    if (ShownPageGroup(page.hDlg) != kNoModuleGroup) return FALSE;
  } else {
    return FALSE;
  }
  *handled = TRUE;
  return TRUE;
}

INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  const ModulePage page = ModulePageOf(hDlg, PageParamOf(hDlg));
  switch (message) {
    case WM_INITDIALOG:
      SetModuleCaption(hDlg, page.records.block, ShownPageGroup(hDlg));
      RecordShownGroup(hDlg, page.records.block);
      return TRUE;
    case WM_COMMAND:
      return Command(page, wParam, handled);
    case WM_NOTIFY: {
      // Activation refills the page's own group and tells the state block again which it is.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header == nullptr || header->code != PSN_SETACTIVE) return FALSE;
      const INT_PTR result = PageFrameworkMessage(hDlg, message, wParam, lParam);
      RecordShownGroup(hDlg, page.records.block);
      *handled = TRUE;
      return result;
    }
    default:
      return FALSE;
  }
}

}  // namespace

LONG_PTR AddRZTOptionenPage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton) {
  const PageTemplate page{IDD_PRINT_MODULE_PAGE, IDS_TITLE_DEVICE_OPTIONS, RZTOptionenProc,
                          PageSheetKind::Document};
  return AddPropertyPage(info, page, reinterpret_cast<LPARAM>(param), showHelpButton);
}

INT_PTR CALLBACK RZTOptionenProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kPrintModulePage, hDlg, message, wParam, lParam);
}
