// What the two module groups share: the rows' controls, the frame both show, the feature words and
// the rights rule.
#include "ui/pages/print_module/module_groups.h"

#include "settings/dialogs/numeric_fields.h"
#include "settings/library/option_text_ids.h"
#include "ui/pages/page_controls.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"

ModulePage ModulePageOf(HWND hDlg, LPARAM pageParam) {
  return ModulePage{hDlg, DocumentRecordsOf(pageParam)};
}

// Rows are 1-based and their controls take consecutive ids, so row 3 is the first id plus 2.
int RowEditId(int row) { return IDC_EDIT_OPTIONEN_1 + row - 1; }
int RowLabelId(int row) { return kRowLabelFirstId + row - 1; }
int RowUnitId(int row) { return kUnitLabelFirstId + row - 1; }

// A null unit leaves the unit label's current text. With tenths the value goes through SetTenths,
// otherwise it is shown as an integer.
void WriteRow(const ModulePage& page, int row, UINT labelId, const WCHAR* unit, DWORD value,
              bool tenths) {
  SetLabelText(page.hDlg, RowLabelId(row), page.records.block->dwSprachOffset, labelId);
  if (unit != nullptr) SetDlgItemTextW(page.hDlg, RowUnitId(row), unit);
  if (tenths)
    SetTenths(page.hDlg, RowEditId(row), static_cast<INT>(value));
  else
    SetInteger(page.hDlg, RowEditId(row), static_cast<INT>(value));
}

void ShowRow(HWND hDlg, int row, bool show) {
  ShowControls(hDlg, {RowEditId(row), RowLabelId(row), RowUnitId(row)}, show);
}

// Enables the page and shows every row up to kModuleRows. Each group then hides the rows it does
// not use. The enable check is always hidden.
void ShowModuleFrame(const ModulePage& page, bool secondCombo) {
  const HWND hDlg = page.hDlg;
  ModuleDisableEnableAll(hDlg, TRUE);
  for (int row = 1; row <= kModuleRows; ++row) ShowRow(hDlg, row, true);
  ShowControls(hDlg, {IDC_OPTION_SECOND_COMBO, IDC_OPTION_SECOND_LABEL}, secondCombo);
  ShowControls(hDlg, {IDC_OPTION_MODE_COMBO, IDC_OPTION_MODE_LABEL, kLimitLabelId, kLimitTextId},
               true);
  ShowControls(hDlg, {kEnableCheckId}, false);
  SetLabelText(hDlg, IDC_OPTION_MODE_LABEL, page.records.block->dwSprachOffset, IDS_MODE);
}

// The word index chooses the group's entry in SuppFeatures. It yields 0 when the module's mount
// bit is not set.
DWORD ModuleFeatures(const DOCUMENT_UI& block, DWORD mountedBit, size_t word) {
  return (block.dwAusstattungRZT & mountedBit) != 0 ? block.SuppFeatures.dwFeature[word] : 0;
}

// dwDisableNothing overrides every other check. Without the manage right the values are locked.
// Otherwise partnerOff holds when all partner-switch bits except the on bit are set.
bool ModuleValuesEditable(const ModulePage& page, bool partnerSwitchCounts) {
  const DOCUMENT_UI& block = *page.records.block;
  if (block.dwDisableNothing != 0) return true;
  if ((block.dwBerechtigung & kRightManagePrinter) == 0) return false;
  const DWORD partner = page.records.devmode->fw_dwDlgEnable & kPartnerSwitch;
  const bool partnerOff = partner == (kPartnerSwitch & ~kPartnerSwitchOn);
  return !partnerSwitchCounts || !partnerOff;
}

// Extends the page-wide switch to the mode and second combos and their labels.
void ModuleDisableEnableAll(HWND hDlg, BOOL enable) {
  PageDisableEnableAll(hDlg, enable);
  EnableControls(hDlg,
                 {IDC_OPTION_MODE_COMBO, IDC_OPTION_MODE_LABEL, IDC_OPTION_SECOND_COMBO,
                  IDC_OPTION_SECOND_LABEL},
                 enable != FALSE);
}

// Covers rows 1 to 6 only.
void PartnerDisableEnableAll(HWND hDlg, BOOL enable) {
  constexpr int kPartnerRows = 6;
  for (int row = 1; row <= kPartnerRows; ++row)
    EnableControls(hDlg, {RowEditId(row), RowLabelId(row), RowUnitId(row)}, enable != FALSE);
}
