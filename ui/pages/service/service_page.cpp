// The frame of the service page: the command-font test that decides whether the automatic-import
// group is offered, the four groups behind the switch buttons, the page's buttons, and storing
// the language and the automatic-import files on Apply. The page applies its enable rules itself.
#include "ui/pages/service/service_page.h"

#include <string>

#include "settings/records/printer_param.h"
#include "ui/pages/device_records.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/printer_faces.h"
#include "ui/pages/service/printer_commands.h"
#include "ui/pages/service/service_groups.h"
#include "ui/pages/service/service_page_groups.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"

namespace {

// Help contexts of the groups.
constexpr DWORD kSettingsHelp = 52;
constexpr DWORD kCommandsHelp = 53;
constexpr DWORD kLanguageHelp = 54;
constexpr DWORD kAutoImportHelp = 51;
// The automatic-import group's switch button.
constexpr int kAutoImportSwitchId = IDC_TABSCHALTER_1 + 3 * kSwitchButtonStep;
constexpr int kAutoImportFiles = 5;

DWORD FirstGroup(LPARAM) { return kServiceSettingsGroup; }

// Fills the group and keeps it in the interface record.
void Aktivieren(HWND hDlg, LPARAM pageParam, DWORD group) {
  const DeviceRecords records = DeviceRecordsOf(pageParam);
  if (records.block == nullptr) return;
  switch (group) {
    case kServiceSettingsGroup:
      Einstellungen_Aktivieren(hDlg, records);
      break;
    case kServiceCommandsGroup:
      Druckerbefehle_Aktivieren(hDlg, records.options);
      break;
    case kServiceLanguageGroup:
      Sprache_Aktivieren(hDlg, records);
      break;
    default:
      Autoimport_Aktivieren(hDlg, records);
      break;
  }
  records.block->PrinterParam.Interface.wServiceAnzeigeMode = static_cast<WORD>(group);
}

BOOL ComboChanged(HWND hDlg, LPARAM pageParam, DWORD group, int comboId) {
  const DeviceRecords records = DeviceRecordsOf(pageParam);
  if (records.block == nullptr || group != kServiceLanguageGroup) return FALSE;
  return LanguageComboChanged(hDlg, records, comboId);
}

// Reads the language group into the record, stores the automatic-import files of their group
// with bSave, and with bSave stores the interface record.
BOOL CheckAndSave(HWND hDlg, LPARAM pageParam, DWORD group, BOOL, BOOL bSave) {
  const DeviceRecords records = DeviceRecordsOf(pageParam);
  if (records.block == nullptr) return TRUE;
  if (group == kServiceAutoImportGroup && bSave) StoreAutoImportFiles(hDlg, records);
  if (group == kServiceLanguageGroup) ReadLanguageGroup(hDlg, records);
  if (!bSave) return TRUE;
  SavePrinterParam(&records.block->PrinterParam, ServicePrinter(records),
                   ServicePrinterName(records));
  SendMessageW(GetParent(hDlg), PSM_UNCHANGED, reinterpret_cast<WPARAM>(hDlg), 0);
  return TRUE;
}

DWORD HelpContext(LPARAM, DWORD group) {
  switch (group) {
    case kServiceCommandsGroup:
      return kCommandsHelp;
    case kServiceLanguageGroup:
      return kLanguageHelp;
    case kServiceAutoImportGroup:
      return kAutoImportHelp;
    default:
      return kSettingsHelp;
  }
}

void FillCommandList(HWND hDlg, const DeviceRecords& records) {
  BefehlslisteAnzeigen(GetDlgItem(hDlg, IDC_COMMAND_LIST), records.options,
                       records.block->dwSprachOffset);
}

// After the framework has shown the first group: the automatic-import group is offered only with
// the command font installed, in which the jobs name its files.
void InitDialog(HWND hDlg, const DeviceRecords& records) {
  DWORD commandFontFound = 0;
  TestCommandFont(hDlg, &commandFontFound);
  if (commandFontFound == 0) ShowControls(hDlg, {kAutoImportSwitchId}, false);
  if (records.block != nullptr) FillCommandList(hDlg, records);
}

// The page shown again: the command list is filled anew in the current language; the group
// stays as the user left it.
INT_PTR SetActive(HWND hDlg, const DeviceRecords& records) {
  if (records.block != nullptr) {
    FillCommandList(hDlg, records);
    SetPageSwitchCaptions(hDlg);
  }
  SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
  return TRUE;
}

// Apply with a path of the automatic import too long to be stored keeps the sheet open on the page
// with nothing stored; the user has been told which path it is.
bool RefuseApply(HWND hDlg, const DeviceRecords& records) {
  if (ShownPageGroup(hDlg) != kServiceAutoImportGroup || AutoImportPathsFit(hDlg, records))
    return false;
  SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
  return true;
}

INT_PTR Notification(HWND hDlg, const DeviceRecords& records, const NMHDR* header, BOOL* handled) {
  if (header == nullptr) return FALSE;
  if (header->code == PSN_SETACTIVE) {
    *handled = TRUE;
    return SetActive(hDlg, records);
  }
  if (header->code == PSN_APPLY && RefuseApply(hDlg, records)) {
    *handled = TRUE;
    return TRUE;
  }
  return FALSE;
}

// The page's buttons; TRUE when the control is one of them.
bool ButtonClicked(HWND hDlg, const DeviceRecords& records, int id) {
  if (id == IDC_READ_SETTINGS) {
    LoadDefaultSettings(hDlg, records);
  } else if (id == IDC_EXPORT_SETTINGS) {
    ExportSettings(hDlg, records);
  } else if (id == IDC_IMPORT_SETTINGS) {
    ImportSettings(hDlg, records);
  } else if (id == IDC_SERVICE_OK) {
    DruckerbefehlSenden(hDlg, records.options);
  } else if (id >= IDC_AUTOIMPORT_BROWSE_1 && id < IDC_AUTOIMPORT_BROWSE_1 + kAutoImportFiles) {
    AutoimportDateiSuchen(hDlg, id - IDC_AUTOIMPORT_BROWSE_1, records);
  } else {
    return false;
  }
  return true;
}

// The page's departures from the framework.
INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  const DeviceRecords records = DeviceRecordsOf(PageParameter(hDlg));
  if (message == WM_INITDIALOG) {
    InitDialog(hDlg, records);
    return FALSE;
  }
  if (message == WM_CTLCOLOREDIT) {
    *handled = TRUE;
    return PageFrameworkMessage(hDlg, WM_CTLCOLORSTATIC, wParam, lParam);
  }
  if (message == WM_NOTIFY)
    return Notification(hDlg, records, reinterpret_cast<const NMHDR*>(lParam), handled);
  if (message != WM_COMMAND || records.block == nullptr) return FALSE;
  const int id = LOWORD(wParam);
  if (id == kAutoImportSwitchId && records.block->dwDeviceOptions == 0) {
    *handled = TRUE;
  } else if (HIWORD(wParam) == BN_CLICKED && ButtonClicked(hDlg, records, id)) {
    *handled = TRUE;
  }
  return *handled ? TRUE : FALSE;
}

constexpr PageDefinition kServicePage{
    .sheet = PageSheetKind::Device,
    .rightBit = kRightManagePrinter,
    .switchCaptionIds = {IDS_TAB_SETTINGS, IDS_TAB_PRINTER_COMMANDS, IDS_TAB_LANGUAGE,
                         IDS_TAB_AUTOIMPORT},
    .firstGroup = FirstGroup,
    .aktivieren = Aktivieren,
    .editFields = nullptr,
    .groupSwitch = nullptr,
    .readControls = nullptr,
    .comboChanged = ComboChanged,
    .save = nullptr,
    .helpContext = HelpContext,
    .checkAndSave = CheckAndSave,
    .message = PageMessage,
    .ownEnableRules = true,
};

}  // namespace

void DisableWithoutRights(HWND hDlg, const PRINTER_UI& block, std::initializer_list<int> ids) {
  if (block.dwDisableNothing == 0 && (block.dwBerechtigung & kRightManagePrinter) == 0)
    EnableControls(hDlg, ids, false);
}

std::u16string FolderOf(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string{} : path.substr(0, slash);
}

LONG_PTR AddServicePage(PPROPSHEETUI_INFO info, PDEVICE_OPTIONS_UI options, BOOL showHelpButton) {
  const PageTemplate page{IDD_SERVICE_PAGE, IDS_TITLE_SERVICE, ServiceProc, PageSheetKind::Device};
  return AddPropertyPage(info, page, reinterpret_cast<LPARAM>(options), showHelpButton);
}

INT_PTR CALLBACK ServiceProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kServicePage, hDlg, message, wParam, lParam);
}
