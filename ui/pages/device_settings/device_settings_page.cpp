// The frame of the device-settings page: adding it, its two groups behind the switch buttons, the
// group switches of both records, and storing the printer's parameters on Apply.
#include "ui/pages/device_settings/device_settings_page.h"

#include <new>

#include "settings/records/printer_param.h"
#include "settings/records/printer_records.h"
#include "ui/pages/device_settings/device_settings_groups.h"
#include "ui/pages/page_controls.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"

namespace {

// Help contexts of the groups.
constexpr DWORD kPhotocellHelp = 12;
constexpr DWORD kShiftOptimHelp = 302;

bool HasShiftOptim(const PRINTER_UI& block) {
  return block.PrinterParam.Features.dwFeature[FEATURE_SHIFTOPTIM] != 0;
}

DWORD FirstGroup(LPARAM) { return kPhotocellGroup; }

// Fills the group and keeps it as the page's group word in the photocell record, which is stored
// with the record.
void Aktivieren(HWND hDlg, LPARAM pageParam, DWORD group) {
  const DeviceSettingsRecords records = DeviceSettingsRecordsOf(pageParam);
  if (records.block == nullptr) return;
  if (group == kShiftOptimGroup)
    ShiftoptimierungAktivieren(hDlg, records);
  else
    LichtschrankenAktivieren(hDlg, records);
  records.block->PrinterParam.Photocell.wAnzeigeMode = static_cast<WORD>(group);
}

DWORD EditFields(LPARAM pageParam, DWORD group, EditFieldBinding* fields) {
  const DeviceSettingsRecords records = DeviceSettingsRecordsOf(pageParam);
  if (records.block == nullptr || group != kShiftOptimGroup) return 0;
  return ShiftOptimFields(records, fields);
}

GroupSwitch SwitchOf(LPARAM pageParam, DWORD group) {
  const DeviceSettingsRecords records = DeviceSettingsRecordsOf(pageParam);
  if (records.block == nullptr) return {};
  PRINTER_PARAM& param = records.block->PrinterParam;
  if (group == kShiftOptimGroup) return {&param.ShiftOptim.dwDlgEnable, kSecondGroupSwitch};
  return {&param.Photocell.dwDlgEnable, kFirstGroupSwitch};
}

void ReadControls(HWND hDlg, LPARAM pageParam, DWORD group, BOOL*) {
  const DeviceSettingsRecords records = DeviceSettingsRecordsOf(pageParam);
  if (records.block != nullptr && group == kPhotocellGroup) ReadPhotocellCombos(hDlg, records);
}

BOOL ComboChanged(HWND hDlg, LPARAM pageParam, DWORD group, int comboId) {
  const DeviceSettingsRecords records = DeviceSettingsRecordsOf(pageParam);
  if (records.block == nullptr || group != kPhotocellGroup) return FALSE;
  return PhotocellComboChanged(hDlg, records, comboId);
}

BOOL Save(HWND, LPARAM pageParam) {
  const DeviceSettingsRecords records = DeviceSettingsRecordsOf(pageParam);
  const POEMUIPSPARAM sheet = records.options != nullptr ? records.options->pOEMUIPSParam : nullptr;
  if (records.block == nullptr || sheet == nullptr) return FALSE;
  return SavePrinterParam(&records.block->PrinterParam, sheet->hPrinter, sheet->pPrinterName);
}

DWORD HelpContext(LPARAM, DWORD group) {
  return group == kShiftOptimGroup ? kShiftOptimHelp : kPhotocellHelp;
}

// The page's own state: its parameter, for the messages the page answers itself.
struct DeviceSettingsData {
  LPARAM pageParam = 0;
};

DeviceSettingsRecords RecordsOfPage(HWND hDlg) {
  const auto* data = static_cast<const DeviceSettingsData*>(PageData(hDlg));
  return DeviceSettingsRecordsOf(data != nullptr ? data->pageParam : 0);
}

// A record whose switch word is 0 has its group switched on, from before the first group is
// filled.
void SetSwitchDefaults(PRINTER_PARAM& param) {
  if (param.ShiftOptim.dwDlgEnable == 0) param.ShiftOptim.dwDlgEnable = kSecondGroupSwitch;
  if (param.Photocell.dwDlgEnable == 0) param.Photocell.dwDlgEnable = kFirstGroupSwitch;
}

void* CreateData(HWND, LPARAM pageParam) {
  const DeviceSettingsRecords records = DeviceSettingsRecordsOf(pageParam);
  if (records.block != nullptr) SetSwitchDefaults(records.block->PrinterParam);
  return new (std::nothrow) DeviceSettingsData{pageParam};
}

void DestroyData(void* data) { delete static_cast<DeviceSettingsData*>(data); }

// The page's departure from the framework: the shift-optimisation group exists only for a model
// that has it.
INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM, BOOL* handled) {
  const DeviceSettingsRecords records = RecordsOfPage(hDlg);
  const bool shiftOptim = records.block != nullptr && HasShiftOptim(*records.block);
  if (message == WM_INITDIALOG) {
    if (!shiftOptim) ShowControls(hDlg, {IDC_SETTINGS_SHIFTOPTIM}, false);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDC_SETTINGS_SHIFTOPTIM && !shiftOptim) {
    *handled = TRUE;
    return TRUE;
  }
  return FALSE;
}

constexpr PageDefinition kDeviceSettingsPage{
    .sheet = PageSheetKind::Device,
    .rightBit = kRightManagePrinter,
    .switchCaptionIds = {IDS_TAB_PHOTOCELLS, IDS_TAB_SHIFT_OPTIMIZATION, 0, 0},
    .firstGroup = FirstGroup,
    .aktivieren = Aktivieren,
    .editFields = EditFields,
    .groupSwitch = SwitchOf,
    .readControls = ReadControls,
    .comboChanged = ComboChanged,
    .save = Save,
    .helpContext = HelpContext,
    .createData = CreateData,
    .destroyData = DestroyData,
    .message = PageMessage,
};

}  // namespace

void ShowRowControls(HWND hDlg, int row, bool label, bool edit, bool unit) {
  ShowControls(hDlg, {RowLabel(row)}, label);
  ShowControls(hDlg, {RowEdit(row)}, edit);
  ShowControls(hDlg, {RowUnit(row)}, unit);
}

LONG_PTR AddDeviceSettingsPage(PPROPSHEETUI_INFO info, PDEVICE_OPTIONS_UI options,
                               BOOL showHelpButton) {
  const PageTemplate page{IDD_DEVICE_SETTINGS_PAGE, IDS_TITLE_PRINTER_SETTINGS, DeviceSettingsProc,
                          PageSheetKind::Device};
  return AddPropertyPage(info, page, reinterpret_cast<LPARAM>(options), showHelpButton);
}

INT_PTR CALLBACK DeviceSettingsProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kDeviceSettingsPage, hDlg, message, wParam, lParam);
}
