// The backup group of the data-transmission page: print-data copies backed up into dated folders,
// with a CSV job list.
#include <string>

#include "settings/records/printer_records.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/transmission/transmission_groups.h"
#include "ui/pages/transmission/transmission_paths.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// The rows of the group.
constexpr int kBackupRow = 0;
// Each row number is also the index of its entry in kBackupRows and the argument to TransmRowLabel
// and TransmRowCombo, so the order of these constants and the order of the table must stay the
// same.
constexpr int kCsvRow = 1;
constexpr int kDateFormatRow = 2;
constexpr int kCombinationRow = 3;
constexpr int kHeadlineRow = 4;
// The folder row has no list. It lies past the end of kBackupRows and only gets a label and the
// path controls.
constexpr int kFolderRow = 5;

// The rows a backup needs, and those of the CSV file's headline.
constexpr std::initializer_list<int> kBackupControls = {TransmRowLabel(kCsvRow),
                                                        TransmRowCombo(kCsvRow),
                                                        TransmRowLabel(kDateFormatRow),
                                                        TransmRowCombo(kDateFormatRow),
                                                        TransmRowLabel(kCombinationRow),
                                                        TransmRowCombo(kCombinationRow),
                                                        TransmRowLabel(kFolderRow),
                                                        IDC_TRANSM_BROWSE_2,
                                                        IDC_TRANSM_PATH_3};
// The headline row is kept apart from kBackupControls because it depends on the CSV choice as well
// as on the backup choice.
constexpr std::initializer_list<int> kHeadlineControls = {TransmRowLabel(kHeadlineRow),
                                                          TransmRowCombo(kHeadlineRow)};

// One list row holds the label's string id, the PRN_INTERFACE member that stores the list's
// selection, and the entries' string ids. An entry's position is its stored value. For example,
// IDS_YES is 1 for bEnableBackup, but in the headline row IDS_YES is at 0, so dwBackupCSVKopf 0
// means a headline.
struct BackupRow {
  UINT labelTextId;
  DWORD PRN_INTERFACE::*field;
  std::initializer_list<UINT> entries;
};
const BackupRow kBackupRows[] = {
    {IDS_BACKUP_PRN_FILES, &PRN_INTERFACE::bEnableBackup, {IDS_NO, IDS_YES}},
    {IDS_CSV_FILE, &PRN_INTERFACE::dwEnableCSV, {IDS_DO_NOT_CREATE_FILE, IDS_CREATE_FILE}},
    {IDS_PATH_DATE_FORMAT,
     &PRN_INTERFACE::dwBackupFormat,
     {IDS_DATE_MONTH, IDS_DATE_MONTH_YEAR, IDS_DATE_DAY_MONTH_YEAR, IDS_DATE_YEAR_MONTH,
      IDS_DATE_YEAR_MONTH_DAY, IDS_DATE_MONTH_DAY_YEAR}},
    {IDS_PATH_COMBINATION,
     &PRN_INTERFACE::dwBackupPathCombine,
     {IDS_PATH_ONLY_DATE, IDS_PATH_DATE_PRINTER, IDS_PATH_PRINTER_DATE}},
    {IDS_CSV_HEADLINE, &PRN_INTERFACE::dwBackupCSVKopf, {IDS_YES, IDS_NO}},
};
// This is five, rows 0 to 4. Every loop and BackupComboChanged treat rows in [0, kBackupRowCount)
// as indices into the table.
constexpr int kBackupRowCount = static_cast<int>(std::size(kBackupRows));

}  // namespace

// Builds the group from the stored record. It fills each list and sets it to its field, shows the
// folder, and then disables the rows that depend on the backup and CSV choices. The disabling for
// MayChangeTransmission comes after the per-row enabling, so it overrides it. Labels are set last.
void BackupAktivieren(HWND hDlg, const TransmissionRecords& records) {
  PRINTER_UI& block = *records.block;
  PRN_INTERFACE& record = block.PrinterParam.Interface;
  const DWORD offset = block.dwSprachOffset;
  TransmDisableEnableAll(hDlg, TRUE, FALSE, FALSE);
  ShowOnlyGroupControls(hDlg, {TransmRowLabel(kFolderRow), IDC_TRANSM_PATH_3, IDC_TRANSM_BROWSE_2,
                               IDC_TRANSM_PATH_FRAME_2});
  for (int row = 0; row < kBackupRowCount; ++row) {
    const BackupRow& entry = kBackupRows[row];
    ShowControls(hDlg, {TransmRowLabel(row), TransmRowCombo(row)}, true);
    FillCombo(hDlg, TransmRowCombo(row), offset, entry.entries);
    // The row index and the table index coincide, so the list of row 2 shows dwBackupFormat, and
    // so on.
    SelectCombo(hDlg, TransmRowCombo(row), record.*entry.field);
  }

  KeepStoredFolder(TransmPrinter(records), record.szBackupFilePath);
  // The path icon is shown only when the stored backup path does not exist on disk.
  ShowControls(hDlg, {IDC_TRANSM_PATH_ICON}, PathFileExistsW(record.szBackupFilePath) == FALSE);
  if (FolderExists(record.szBackupFilePath))
    LogFilePfadAnzeigen(hDlg, record.szBackupFilePath, kBackupFolderPath);

  // Without backups there is no CSV file either, so its headline goes with the other rows, as
  // when the backup is switched off in the list.
  if (record.bEnableBackup == 0) EnableControls(hDlg, kBackupControls, false);
  if (record.bEnableBackup == 0 || record.dwEnableCSV == 0)
    EnableControls(hDlg, kHeadlineControls, false);
  // This runs after the per-row enabling, so a page the user may not change stays wholly disabled.
  if (!MayChangeTransmission(block)) TransmDisableEnableAll(hDlg, FALSE, FALSE, FALSE);

  for (int row = 0; row < kBackupRowCount; ++row)
    SetLabelText(hDlg, TransmRowLabel(row), offset, kBackupRows[row].labelTextId);
  SetLabelText(hDlg, TransmRowLabel(kFolderRow), offset, IDS_FILE_PATH);
  SetLabelText(hDlg, IDC_TRANSM_BROWSE_2, offset, IDS_BROWSE);
}

// The row is taken as the combo id's distance from IDC_COMBO_DATEN_1. Returns TRUE when the list's
// new selection differs from the value stored in the record.
BOOL BackupComboChanged(HWND hDlg, const TransmissionRecords& records, int comboId) {
  const int row = comboId - IDC_COMBO_DATEN_1;
  // Ids outside the five rows do not belong to this group: they give FALSE and nothing changes.
  if (row < 0 || row >= kBackupRowCount) return FALSE;
  const INT selection = ComboSelection(hDlg, comboId);
  if (row == kBackupRow) {
    EnableControls(hDlg, kBackupControls, selection > 0);
    EnableControls(hDlg, kHeadlineControls, selection > 0);
    // Switching the backup on re-enables the headline only when the CSV list says "create". For
    // example, backup 1 with CSV 0 leaves the headline disabled.
    if (ComboSelection(hDlg, TransmRowCombo(kCsvRow)) == 0)
      EnableControls(hDlg, kHeadlineControls, false);
  } else if (row == kCsvRow) {
    EnableControls(hDlg, kHeadlineControls, selection > 0);
  }
  // The selection is compared with the stored record, not with the previous selection, so choosing
  // the stored entry again yields FALSE.
  const DWORD field = records.block->PrinterParam.Interface.*kBackupRows[row].field;
  return selection != static_cast<INT>(field) ? TRUE : FALSE;
}

void BackupFolderChosen(HWND hDlg, const TransmissionRecords& records) {
  // When the folder choice is cancelled or fails, nothing changes. Otherwise the missing-path icon
  // is hidden and the page is marked changed.
  if (!VerzeichnisSuchen(hDlg, kPickBackupFolder, records.block->dwSprachOffset)) return;
  ShowControls(hDlg, {IDC_TRANSM_PATH_ICON}, false);
  MarkPageChanged(hDlg);
}

// Writes the lists and the folder back into the record. A hidden list, or one without a selection
// (negative), leaves its field as it was. A hidden folder control or an empty shown path also
// leaves the path as it was.
void ReadBackupGroup(HWND hDlg, const TransmissionRecords& records) {
  PRN_INTERFACE& record = records.block->PrinterParam.Interface;
  for (int row = 0; row < kBackupRowCount; ++row) {
    const INT selection = ComboSelection(hDlg, TransmRowCombo(row));
    if (ControlVisible(hDlg, TransmRowCombo(row)) && selection >= 0)
      record.*kBackupRows[row].field = static_cast<DWORD>(selection);
  }
  const std::u16string folder = ShownFullPath(hDlg, kBackupFolderPath);
  if (ControlVisible(hDlg, IDC_TRANSM_PATH_3) && !folder.empty())
    lstrcpynW(record.szBackupFilePath, folder.c_str(), MAX_PATH);
}
