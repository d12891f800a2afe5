// The frame of the data-transmission page: adding it, its four groups behind the switch buttons,
// "Enable" of the protocol and parameter groups, and storing on Apply. The page keeps its group
// in the interface record and applies its enable rules itself.
#include "ui/pages/transmission/transmission_page.h"

#include <new>

#include "settings/records/printer_param.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/transmission/transmission_groups.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"

namespace {

// Help contexts of the groups.
constexpr DWORD kProtocolHelp = 22;
constexpr DWORD kParameterHelp = 24;
constexpr DWORD kFilesHelp = 23;
constexpr DWORD kBackupHelp = 21;
// A switch word of 0 has both switchable groups switched on.
constexpr DWORD kDefaultSwitches = kFirstGroupSwitch | kSecondGroupSwitch;
// The backup group's switch button.
constexpr int kBackupSwitchId = IDC_TABSCHALTER_1 + 3 * kSwitchButtonStep;

// The page's own state: its parameter and the module whose dialog asks for the own characters.
struct TransmissionData {
  LPARAM pageParam = 0;
  HINSTANCE module = nullptr;
};

TransmissionRecords RecordsOfPage(HWND hDlg) {
  const auto* data = static_cast<const TransmissionData*>(PageData(hDlg));
  return TransmissionRecordsOf(data != nullptr ? data->pageParam : 0);
}

DWORD FirstGroup(LPARAM pageParam) {
  const TransmissionRecords records = TransmissionRecordsOf(pageParam);
  if (records.block == nullptr) return kProtocolGroup;
  return records.block->PrinterParam.Interface.dwSendParam != 0 ? kParameterGroup : kProtocolGroup;
}

// Ticks "Enable" for a group whose pair of switch bits is on, clears it for one switched off.
void ShowGroupSwitch(HWND hDlg, DWORD dwDlgEnable, DWORD pair) {
  ShowControls(hDlg, {kEnableCheckId}, true);
  const DWORD bits = dwDlgEnable & pair;
  if (bits == pair)
    CheckDlgButton(hDlg, kEnableCheckId, BST_CHECKED);
  else if (bits == (pair & kSwitchPresentBits))
    CheckDlgButton(hDlg, kEnableCheckId, BST_UNCHECKED);
}

// Fills the group, shows its "Enable" (or the note that nothing is transmitted) and keeps the group
// in the interface record, which is stored with it.
void Aktivieren(HWND hDlg, LPARAM pageParam, DWORD group) {
  const TransmissionRecords records = TransmissionRecordsOf(pageParam);
  if (records.block == nullptr) return;
  PRN_INTERFACE& record = records.block->PrinterParam.Interface;
  ShowControls(hDlg, {kEnableCheckId}, false);
  if (group == kProtocolGroup) {
    InterfaceAktivieren(hDlg, records);
    ShowGroupSwitch(hDlg, record.dwDlgEnable, kFirstGroupSwitch);
  } else if (group == kParameterGroup) {
    TransmParameterAktivieren(hDlg, records);
    ShowGroupSwitch(hDlg, record.dwDlgEnable, kSecondGroupSwitch);
  } else if (group == kFilesGroup) {
    LogfileAktivieren(hDlg, records);
  } else {
    BackupAktivieren(hDlg, records);
  }
  const PageSheet sheet = PageSheetOf(PageSheetKind::Device, pageParam);
  if (sheet.dwTransmitParameter != 0)
    ShowTransmissionNote(hDlg, sheet);
  else
    ShowControls(hDlg, {kNoTransmissionTextId}, false);
  record.dwTransmAnzeigeMode = group;
}

// The numbers of the file group; the other groups have none.
DWORD EditFields(LPARAM pageParam, DWORD group, EditFieldBinding* fields) {
  const TransmissionRecords records = TransmissionRecordsOf(pageParam);
  if (records.block == nullptr || group != kFilesGroup) return 0;
  return FilesEditFields(records, fields);
}

BOOL ComboChanged(HWND hDlg, LPARAM pageParam, DWORD group, int comboId) {
  const TransmissionRecords records = TransmissionRecordsOf(pageParam);
  if (records.block == nullptr) return FALSE;
  switch (group) {
    case kProtocolGroup:
      return ProtocolComboChanged(hDlg, records, comboId);
    case kParameterGroup:
      return ParameterComboChanged(hDlg, records, comboId);
    case kFilesGroup:
      return FilesComboChanged(hDlg, records, comboId);
    default:
      return BackupComboChanged(hDlg, records, comboId);
  }
}

// The "..." buttons: the command file and the print-data file of the parameter group, the folders
// of the file and backup groups.
void BrowseClicked(HWND hDlg, const TransmissionRecords& records, int id) {
  const DWORD group = ShownPageGroup(hDlg);
  if (id == IDC_TRANSM_BROWSE_1) {
    if (group == kParameterGroup) CommandFileChosen(hDlg, records);
  } else if (group == kParameterGroup) {
    ExternalFileChosen(hDlg, records);
  } else if (group == kFilesGroup) {
    LogFolderChosen(hDlg, records);
  } else if (group == kBackupGroup) {
    BackupFolderChosen(hDlg, records);
  }
}

// Reads the shown group into the records; with bSave stores them.
BOOL CheckAndSave(HWND hDlg, LPARAM pageParam, DWORD group, BOOL, BOOL bSave) {
  const TransmissionRecords records = TransmissionRecordsOf(pageParam);
  const POEMUIPSPARAM sheet = records.options != nullptr ? records.options->pOEMUIPSParam : nullptr;
  if (records.block == nullptr) return TRUE;
  switch (group) {
    case kProtocolGroup:
      ReadProtocolGroup(hDlg, records, bSave);
      break;
    case kParameterGroup:
      ReadParameterGroup(hDlg, records);
      break;
    case kFilesGroup:
      ReadFilesGroup(hDlg, records);
      break;
    default:
      ReadBackupGroup(hDlg, records);
      break;
  }
  if (!bSave) return TRUE;
  if (sheet != nullptr)
    SavePrinterParam(&records.block->PrinterParam, sheet->hPrinter, sheet->pPrinterName);
  SendMessageW(GetParent(hDlg), PSM_UNCHANGED, reinterpret_cast<WPARAM>(hDlg), 0);
  return TRUE;
}

DWORD HelpContext(LPARAM, DWORD group) {
  switch (group) {
    case kParameterGroup:
      return kParameterHelp;
    case kFilesGroup:
      return kFilesHelp;
    case kBackupGroup:
      return kBackupHelp;
    default:
      return kProtocolHelp;
  }
}

void* CreateData(HWND, LPARAM pageParam) {
  const TransmissionRecords records = TransmissionRecordsOf(pageParam);
  if (records.block != nullptr && records.block->PrinterParam.Interface.dwDlgEnable == 0)
    records.block->PrinterParam.Interface.dwDlgEnable = kDefaultSwitches;
  return new (std::nothrow) TransmissionData{pageParam, ghInstance};
}

void DestroyData(void* data) { delete static_cast<TransmissionData*>(data); }

bool MaySwitchGroups(const PageSheet& sheet) {
  return sheet.hasStateBlock && sheet.dwDisableNothing == 0 &&
         (sheet.dwBerechtigung & kRightManagePrinter) != 0;
}

// "Enable" of the protocol or the parameter group; the check box then follows the switch word.
void EnableClicked(HWND hDlg, const TransmissionRecords& records) {
  const DWORD group = ShownPageGroup(hDlg);
  DWORD& switches = records.block->PrinterParam.Interface.dwDlgEnable;
  const DWORD pair = group == kParameterGroup ? kSecondGroupSwitch : kFirstGroupSwitch;
  if (MaySwitchGroups(PageSheetOf(PageSheetKind::Device, PageParameter(hDlg)))) {
    if (group == kProtocolGroup) {
      ToggleProtocolSwitch(hDlg, records);
      MarkPageChanged(hDlg);
    } else if (group == kParameterGroup) {
      TransmDisableEnableAll(hDlg, ToggleSwitchPair(switches, pair), FALSE, TRUE);
      MarkPageChanged(hDlg);
    }
  }
  CheckDlgButton(hDlg, kEnableCheckId, (switches & pair) == pair ? BST_CHECKED : BST_UNCHECKED);
}

// The page shown again: its group stays as the user left it, only the captions and the limits
// display are renewed.
INT_PTR SetActive(HWND hDlg) {
  SetPageSwitchCaptions(hDlg);
  ClearLimitsDisplay(hDlg);
  InvalidateRect(hDlg, nullptr, TRUE);
  UpdateWindow(hDlg);
  SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
  return TRUE;
}

// The page's departures from the framework.
INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  const TransmissionRecords records = RecordsOfPage(hDlg);
  if (message == WM_INITDIALOG || records.block == nullptr) return FALSE;
  if (message == WM_CTLCOLOREDIT) {
    *handled = TRUE;
    return PageFrameworkMessage(hDlg, WM_CTLCOLORSTATIC, wParam, lParam);
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->code != PSN_SETACTIVE) return FALSE;
    *handled = TRUE;
    return SetActive(hDlg);
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == kBackupSwitchId && records.block->dwDeviceOptions == 0) {
    *handled = TRUE;
  } else if (id == kEnableCheckId) {
    *handled = TRUE;
    if (code == BN_CLICKED) EnableClicked(hDlg, records);
  } else if (id == IDC_TRANSM_BROWSE_1 || id == IDC_TRANSM_BROWSE_2) {
    *handled = TRUE;
    if (code == BN_CLICKED) BrowseClicked(hDlg, records, id);
  } else if (id == IDC_COMBO_DATEN_1 + 2 && ShownPageGroup(hDlg) == kProtocolGroup) {
    *handled = TRUE;
    if (code == CBN_SELENDOK) {
      const auto* data = static_cast<const TransmissionData*>(PageData(hDlg));
      StartStopChosen(hDlg, records, data->module);
      ClearLimitsDisplay(hDlg);
    }
  }
  return *handled ? TRUE : FALSE;
}

constexpr PageDefinition kTransmissionPage{
    .sheet = PageSheetKind::Device,
    .rightBit = kRightManagePrinter,
    .switchCaptionIds = {IDS_TAB_PROTOCOL, IDS_TAB_TRANSMIT_PARAMETERS, IDS_TAB_FILES,
                         IDS_TAB_BACKUP},
    .firstGroup = FirstGroup,
    .aktivieren = Aktivieren,
    .editFields = EditFields,
    .groupSwitch = nullptr,
    .readControls = nullptr,
    .comboChanged = ComboChanged,
    .save = nullptr,
    .helpContext = HelpContext,
    .createData = CreateData,
    .destroyData = DestroyData,
    .checkAndSave = CheckAndSave,
    .message = PageMessage,
    .ownEnableRules = true,
};

}  // namespace

LONG_PTR AddTransmissionPage(PPROPSHEETUI_INFO info, PDEVICE_OPTIONS_UI options,
                             BOOL showHelpButton) {
  const PageTemplate page{IDD_TRANSMISSION_PAGE, IDS_TITLE_TRANSMISSION, TransmissionProc,
                          PageSheetKind::Device};
  return AddPropertyPage(info, page, reinterpret_cast<LPARAM>(options), showHelpButton);
}

INT_PTR CALLBACK TransmissionProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kTransmissionPage, hDlg, message, wParam, lParam);
}
