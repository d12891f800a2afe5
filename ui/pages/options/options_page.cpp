// The frame of the mounted-options page: its definition for the page framework, storing the
// device options on Apply, and the messages it answers beyond the framework.
#include "ui/pages/options/options_page.h"

#include <new>

#include "settings/records/printer_param.h"
#include "ui/pages/options/options_groups.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"

namespace {

constexpr DWORD kOptionsHelp = 145;

// The page's own state: the parameter, which the message hook needs.
struct OptionsPageData {
  LPARAM pageParam = 0;
};

OptionsPage PageOf(HWND hDlg) {
  const auto* data = static_cast<const OptionsPageData*>(PageData(hDlg));
  return OptionsPageOf(hDlg, data != nullptr ? data->pageParam : 0);
}

DWORD FirstGroup(LPARAM pageParam) {
  const auto* options = reinterpret_cast<const DEVICE_OPTIONS_UI*>(pageParam);
  return options != nullptr ? OptionsGroupOf(options->AusstattungParam.dwOptions) : kNoOptionsGroup;
}

void Aktivieren(HWND hDlg, LPARAM pageParam, DWORD group) {
  const OptionsPage page = OptionsPageOf(hDlg, pageParam);
  if (page.options != nullptr) FillOptionsGroup(page, group);
}

// Every group shares the first switch of the record.
GroupSwitch Switch(LPARAM pageParam, DWORD) {
  auto* options = reinterpret_cast<PDEVICE_OPTIONS_UI>(pageParam);
  if (options == nullptr) return {};
  return {&options->AusstattungParam.Options.dwDlgEnable, kFirstGroupSwitch};
}

void ReadControls(HWND hDlg, LPARAM pageParam, DWORD group, BOOL*) {
  ReadOptionsGroup(OptionsPageOf(hDlg, pageParam), group);
}

BOOL ComboChanged(HWND hDlg, LPARAM pageParam, DWORD group, int comboId) {
  const OptionsPage page = OptionsPageOf(hDlg, pageParam);
  return page.options != nullptr ? OptionsComboChanged(page, group, comboId) : FALSE;
}

// Stores the device options with the equipment masks; a printer that is sent no parameters gets
// no device switched on.
BOOL Save(HWND, LPARAM pageParam) {
  auto* options = reinterpret_cast<PDEVICE_OPTIONS_UI>(pageParam);
  if (options == nullptr || options->pOEMUIPSParam == nullptr) return FALSE;
  const POEMUIPSPARAM psParam = options->pOEMUIPSParam;
  const PageSheet sheet = PageSheetOf(PageSheetKind::Device, pageParam);
  return SaveDeviceOptions(&options->AusstattungParam, psParam->hPrinter, psParam->pPrinterName,
                           static_cast<BOOL>(sheet.dwTransmitParameter));
}

DWORD HelpContext(LPARAM, DWORD) { return kOptionsHelp; }

void* CreateData(HWND, LPARAM pageParam) {
  auto* data = new (std::nothrow) OptionsPageData;
  if (data != nullptr) data->pageParam = pageParam;
  return data;
}

void DestroyData(void* data) { delete static_cast<OptionsPageData*>(data); }

// A model with equipment whose switch was never set gets it switched on when the page first
// opens, and the page holds that change until Apply.
void SwitchOnFirstOpening(const OptionsPage& page) {
  if (page.options == nullptr) return;
  DEVICE_OPTIONS& record = page.options->AusstattungParam;
  if (record.Options.dwDlgEnable != 0 || (record.dwOptions & kEquipmentOptions) == 0) return;
  record.Options.dwDlgEnable = kFirstGroupSwitch;
  MarkPageChanged(page.hDlg);
  SetOptionsEnableCheck(page);
}

INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  const OptionsPage page = PageOf(hDlg);
  switch (message) {
    case WM_INITDIALOG:
      SwitchOnFirstOpening(page);
      return TRUE;
    case WM_COMMAND: {
      if (LOWORD(wParam) != kEnableCheckId || HIWORD(wParam) != BN_CLICKED) return FALSE;
      // The framework switches the group; the page then enables its rows by its own rules.
      const INT_PTR result = PageFrameworkMessage(hDlg, message, wParam, lParam);
      if (page.options != nullptr) ApplyOptionsEnableRules(page, ShownPageGroup(hDlg));
      *handled = TRUE;
      return result;
    }
    case WM_CTLCOLOREDIT:
      // Edits share the white brush of the static texts.
      *handled = TRUE;
      return PageFrameworkMessage(hDlg, WM_CTLCOLORSTATIC, wParam, lParam);
    default:
      return FALSE;
  }
}

constexpr PageDefinition kOptionsPage{
    .sheet = PageSheetKind::Device,
    .rightBit = kRightManagePrinter,
    .switchCaptionIds = {0, 0, 0, 0},
    .firstGroup = FirstGroup,
    .aktivieren = Aktivieren,
    .editFields = nullptr,
    .groupSwitch = Switch,
    .readControls = ReadControls,
    .comboChanged = ComboChanged,
    .save = Save,
    .helpContext = HelpContext,
    .createData = CreateData,
    .destroyData = DestroyData,
    .checkAndSave = nullptr,
    .message = PageMessage,
    .ownEnableRules = true,
};

}  // namespace

LONG_PTR AddOptionenPage(PPROPSHEETUI_INFO info, PDEVICE_OPTIONS_UI options, BOOL showHelpButton) {
  const PageTemplate page{IDD_OPTIONS_PAGE, IDS_TITLE_DEVICE_OPTIONS, AusstattungProc,
                          PageSheetKind::Device};
  return AddPropertyPage(info, page, reinterpret_cast<LPARAM>(options), showHelpButton);
}

INT_PTR CALLBACK AusstattungProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kOptionsPage, hDlg, message, wParam, lParam);
}
