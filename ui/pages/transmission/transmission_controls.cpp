// What the groups of the data-transmission page share: enabling the value controls of every
// group, hiding the controls of the groups not shown, and the group switches.
#include "ui/pages/page_controls.h"
#include "ui/pages/transmission/transmission_groups.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// The rows that the protocol group's switch and the parameter group's switch leave alone.
constexpr int kPrintMemoryLabel = kRowLabelFirstId;
constexpr int kPrintMemoryCombo = IDC_COMBO_DATEN_1;
constexpr int kPrintStartLabel = kRowLabelFirstId + 6;
constexpr int kPrintStartCombo = IDC_COMBO_DATEN_1 + 6;
constexpr int kRowCount = 9;

// The value controls of the groups besides the nine rows; some templates of the page have the
// last four.
constexpr int kValueControls[] = {IDC_TRANSM_PATH_1,
                                  IDC_TRANSM_EDIT_5,
                                  IDC_TRANSM_PATH_2,
                                  IDC_TRANSM_PATH_3,
                                  IDC_TRANSM_FULL_PATH_1,
                                  IDC_TRANSM_EDIT_28,
                                  IDC_TRANSM_EDIT_29,
                                  IDC_TRANSM_LABEL_28,
                                  IDC_TRANSM_LABEL_29,
                                  IDC_TRANSM_PATH_FRAME_2,
                                  IDC_TRANSM_PATH_FRAME_3,
                                  IDC_TRANSM_BROWSE_1,
                                  IDC_TRANSM_BROWSE_2,
                                  IDC_TRANSM_BROWSE_3,
                                  6116,
                                  6123,
                                  6193,
                                  6195,
                                  6196};

// Every control that only the parameter, file and backup groups show.
constexpr int kOtherGroupControls[] = {
    IDC_TRANSM_PATH_1,       IDC_TRANSM_EDIT_5,       IDC_TRANSM_PATH_2,
    IDC_TRANSM_PATH_3,       IDC_TRANSM_FULL_PATH_1,  IDC_TRANSM_FULL_PATH_2,
    IDC_TRANSM_FULL_PATH_3,  IDC_TRANSM_FULL_PATH_4,  IDC_TRANSM_EDIT_28,
    IDC_TRANSM_EDIT_29,      IDC_TRANSM_LABEL_28,     IDC_TRANSM_LABEL_29,
    IDC_TRANSM_PATH_FRAME_1, IDC_TRANSM_PATH_FRAME_2, IDC_TRANSM_PATH_FRAME_3,
    IDC_TRANSM_BROWSE_1,     IDC_TRANSM_BROWSE_2,     IDC_TRANSM_BROWSE_3,
    IDC_TRANSM_PREFIX_BOX,   IDC_TRANSM_TEMPLATE_BOX, IDC_TRANSM_WARNING_ICON,
    IDC_TRANSM_PATH_ICON};

void EnableControl(HWND hDlg, int id, BOOL enable) {
  if (HWND control = GetDlgItem(hDlg, id); control != nullptr) EnableWindow(control, enable);
}

// True for a control that a disabling call leaves as it is.
bool Spared(int id, BOOL bProtocol, BOOL bParameter) {
  if (bParameter && (id == kPrintMemoryLabel || id == kPrintMemoryCombo)) return true;
  return bProtocol && (id == kPrintStartLabel || id == kPrintStartCombo);
}

void SetEnabled(HWND hDlg, int id, BOOL bDisable, BOOL bProtocol, BOOL bParameter) {
  if (!bDisable && Spared(id, bProtocol, bParameter)) return;
  EnableControl(hDlg, id, bDisable);
}

void HideAllGroupControls(HWND hDlg) {
  for (int row = 0; row < kRowCount; ++row)
    ShowControls(hDlg, {kRowLabelFirstId + row, IDC_COMBO_DATEN_1 + row}, false);
  HideOtherGroupControls(hDlg);
}

}  // namespace

void TransmDisableEnableAll(HWND hDlg, BOOL bDisable, BOOL bProtocol, BOOL bParameter) {
  for (int row = 0; row < kRowCount; ++row) {
    SetEnabled(hDlg, kRowLabelFirstId + row, bDisable, bProtocol, bParameter);
    SetEnabled(hDlg, IDC_COMBO_DATEN_1 + row, bDisable, bProtocol, bParameter);
  }
  for (const int id : kValueControls) EnableControl(hDlg, id, bDisable);
}

void HideOtherGroupControls(HWND hDlg) {
  for (const int id : kOtherGroupControls) ShowControls(hDlg, {id}, false);
}

BOOL ToggleSwitchPair(DWORD& dwDlgEnable, DWORD pair) {
  if ((dwDlgEnable & pair) == pair) {
    dwDlgEnable &= ~(pair & kSwitchOnBits);
    return FALSE;
  }
  dwDlgEnable |= pair & kSwitchOnBits;
  return TRUE;
}

void ShowOnlyGroupControls(HWND hDlg, std::initializer_list<int> ids) {
  HideAllGroupControls(hDlg);
  for (const int id : ids) ShowControls(hDlg, {id}, true);
}

bool MayChangeTransmission(const PRINTER_UI& block) {
  static constexpr DWORD kRightChangeTransmission = 0x2;
  return block.dwDisableNothing != 0 || (block.dwBerechtigung & kRightChangeTransmission) != 0;
}

HANDLE TransmPrinter(const TransmissionRecords& records) {
  const POEMUIPSPARAM sheet = records.options != nullptr ? records.options->pOEMUIPSParam : nullptr;
  return sheet != nullptr ? sheet->hPrinter : nullptr;
}
