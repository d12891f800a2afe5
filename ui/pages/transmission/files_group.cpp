// The file group of the data-transmission page: the print-data copy, the job log, the trace file
// and the preview image the rendering plug-in writes beside the print data, their names, how many
// stay, and their folder.
#include <string>

#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/transmission/transmission_groups.h"
#include "ui/pages/transmission/transmission_paths.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// The rows of the group.
constexpr int kPrintDataRow = 0;
constexpr int kJobLogRow = 1;
constexpr int kTraceRow = 2;
constexpr int kTimeStampRow = 3;
constexpr int kCountRow = 4;  // the edit 6114
constexpr int kFolderRow = 5;
constexpr int kPreviewRow = 6;
constexpr int kPreviewSizeRow = 7;  // the edits 6137 and 6138
// Rows 0 to 8 give label and list ids through TransmRowLabel and TransmRowCombo. The count, folder
// and size rows use edits and a path control instead of a list.
constexpr int kRatioRow = 8;

// PreviewRatio.
constexpr INT kFixedWidth = 0;
// These are the stored wPreviewRatio values and the positions in the ratio list. The third entry,
// a variable ratio (2), leaves both sizes enabled in ApplyRatio.
constexpr INT kFixedHeight = 1;

// The edit fields' numbers among the page's edits (6110 is the first).
constexpr DWORD kCountField = IDC_TRANSM_EDIT_5 - IDC_EDIT_OPTIONEN_1;
// These are indices into the EditFieldBinding array that FilesEditFields fills. That function
// returns kHeightField + 1 as the count, so the height field must stay the highest of the three.
constexpr DWORD kWidthField = IDC_TRANSM_EDIT_28 - IDC_EDIT_OPTIONEN_1;
constexpr DWORD kHeightField = IDC_TRANSM_EDIT_29 - IDC_EDIT_OPTIONEN_1;

// The controls of the preview image's size and ratio, and those that only matter when some file
// is written.
constexpr std::initializer_list<int> kPreviewSizeControls = {TransmRowLabel(kPreviewSizeRow),
                                                             IDC_TRANSM_LABEL_28,
                                                             IDC_TRANSM_LABEL_29,
                                                             TransmRowLabel(kRatioRow),
                                                             TransmRowCombo(kRatioRow),
                                                             IDC_TRANSM_EDIT_28,
                                                             IDC_TRANSM_EDIT_29};
// These are disabled as a whole when no file is written. When a file is written, ApplyFileRows
// then narrows the time-stamp and count rows further.
constexpr std::initializer_list<int> kFileControls = {
    TransmRowCombo(kTimeStampRow), TransmRowLabel(kTimeStampRow),
    IDC_TRANSM_BROWSE_2,           IDC_TRANSM_PATH_2,
    IDC_TRANSM_PATH_FRAME_2,       TransmRowLabel(kFolderRow),
    TransmRowLabel(kCountRow),     IDC_TRANSM_EDIT_5};

// What the group reads of the stored private DEVMODE.
struct StoredDocument {
  // This stays false when there is no sheet or no readable stored private DEVMODE, and the other
  // fields then keep 0.
  bool stored = false;
  DWORD bQuality = 0;     // the model has the image-quality path: preview images
  DWORD bFarbeExtra = 0;  // colours split onto two printers
  WORD wDruckmodus = 0;   // 0: no preview image
};

// Reads the private DEVMODE stored for the sheet's printer. Without options, without a sheet
// parameter, or when the record cannot be read, the zeroed defaults come back.
StoredDocument StoredDocumentOf(const TransmissionRecords& records) {
  StoredDocument document;
  const POEMUIPSPARAM sheet = records.options != nullptr ? records.options->pOEMUIPSParam : nullptr;
  if (sheet == nullptr) return document;
  XJ_DEVMODE devmode{};
  if (!ReadStoredRecord(sheet->pPrinterName, kPrivateDevmode.name, sheet->hPrinter, devmode))
    return document;
  document.stored = true;
  document.bQuality = devmode.FixedData.bQuality;
  document.bFarbeExtra = devmode.bFarbeExtra;
  document.wDruckmodus = devmode.wDruckmodus;
  return document;
}

bool IsProfileFolder(const std::u16string& folder) {
  const std::u16string profile = ProfileFolder();
  // An empty profile folder never matches, so an empty shown path is never taken for the profile.
  return !profile.empty() && folder == profile;
}

INT Selection(HWND hDlg, int row) { return ComboSelection(hDlg, TransmRowCombo(row)); }

// Width and height follow the ratio: a fixed width leaves the height to the picture, and the
// other way round.
void ApplyRatio(HWND hDlg, INT ratio) {
  // For example, kFixedWidth (0) enables the width and disables the height, kFixedHeight (1) does
  // the reverse, and 2 enables both.
  EnableControls(hDlg, {IDC_TRANSM_LABEL_28, IDC_TRANSM_EDIT_28}, ratio != kFixedHeight);
  EnableControls(hDlg, {IDC_TRANSM_LABEL_29, IDC_TRANSM_EDIT_29}, ratio != kFixedWidth);
}

// The file name, count and folder rows matter only when some file is written. Time stamps (and
// with them the count of files kept) are not offered for the user's profile folder.
void ApplyFileRows(HWND hDlg, bool anyFile, bool timeStamps) {
  // With no file written, every file row is disabled. The early return keeps the profile test from
  // re-enabling any of them.
  if (!anyFile) {
    EnableControls(hDlg, kFileControls, false);
    return;
  }
  EnableControls(hDlg, kFileControls, true);
  // The test uses the folder shown on the page, not the stored record, so it follows a folder that
  // has just been chosen.
  const bool profile = IsProfileFolder(ShownFullPath(hDlg, kLogFolderPath));
  EnableControls(hDlg, {TransmRowLabel(kTimeStampRow), TransmRowCombo(kTimeStampRow)}, !profile);
  // The count of kept files matters only with time stamps. For example, time stamps on in a folder
  // that is not the profile enables the count. Time stamps off, or the profile folder, disables
  // it.
  EnableControls(hDlg, {TransmRowLabel(kCountRow), IDC_TRANSM_EDIT_5}, timeStamps && !profile);
}

// A list without a selection holds a stored choice it does not offer (the print-data copy with
// image on a model without images), which still writes its file.
bool AnyFileChosen(HWND hDlg) {
  // Only the four lists that each write a file count. The time-stamp and ratio lists are not
  // files.
  for (const int row : {kPrintDataRow, kJobLogRow, kTraceRow, kPreviewRow})
    if (Selection(hDlg, row) != 0) return true;
  return false;
}

void ApplyFileRowsOfSelections(HWND hDlg) {
  // Time stamps count as on only for entry 1, so a list without a selection counts as off here.
  ApplyFileRows(hDlg, AnyFileChosen(hDlg), Selection(hDlg, kTimeStampRow) == 1);
}

// withImage adds the fourth print-data entry. Each list is then set to its stored value, whose
// number is the position of its entry.
void FillLists(HWND hDlg, const PRINTER_UI& block, bool withImage) {
  const PRN_INTERFACE& record = block.PrinterParam.Interface;
  const DWORD offset = block.dwSprachOffset;
  if (withImage)
    FillCombo(hDlg, TransmRowCombo(kPrintDataRow), offset,
              {IDS_DO_NOT_CREATE_FILE, IDS_CREATE_WITH_COMMENTS, IDS_CREATE_WITHOUT_COMMENTS,
               IDS_CREATE_WITH_COMMENTS_IMAGE});
  else
    FillCombo(hDlg, TransmRowCombo(kPrintDataRow), offset,
              {IDS_DO_NOT_CREATE_FILE, IDS_CREATE_WITH_COMMENTS, IDS_CREATE_WITHOUT_COMMENTS});
  // Without the image entry, a stored 3 has no entry to select.
  SelectCombo(hDlg, TransmRowCombo(kPrintDataRow), record.dwPrnFileComment);
  FillCombo(hDlg, TransmRowCombo(kJobLogRow), offset, {IDS_DO_NOT_CREATE_FILE, IDS_CREATE_FILE});
  SelectCombo(hDlg, TransmRowCombo(kJobLogRow), record.bLogFileEnable);
  FillCombo(hDlg, TransmRowCombo(kTraceRow), offset,
            {IDS_DO_NOT_CREATE_FILE, IDS_DEBUG_AT_DIALOGS, IDS_DEBUG_WHILE_PRINTING,
             IDS_DEBUG_PRINTING_AND_DIALOGS});
  SelectCombo(hDlg, TransmRowCombo(kTraceRow), record.dwDebugFile);
  FillCombo(hDlg, TransmRowCombo(kTimeStampRow), offset,
            {IDS_WITHOUT_TIME_STAMP, IDS_WITH_TIME_STAMP});
  SelectCombo(hDlg, TransmRowCombo(kTimeStampRow), record.dwLogFileTimeStamp);
  FillCombo(hDlg, TransmRowCombo(kPreviewRow), offset,
            {IDS_DO_NOT_CREATE_FILE, IDS_CREATE_BMP, IDS_CREATE_JPG});
  SelectCombo(hDlg, TransmRowCombo(kPreviewRow), record.wPreviewFile);
  FillCombo(hDlg, TransmRowCombo(kRatioRow), offset,
            {IDS_FIXED_WIDTH, IDS_FIXED_HEIGHT, IDS_VARIABLE_RATIO});
  SelectCombo(hDlg, TransmRowCombo(kRatioRow), record.wPreviewRatio);
  // The DWORD count is shown as a signed INT. The edits' limits come from FilesEditFields.
  SetInteger(hDlg, IDC_TRANSM_EDIT_5, static_cast<INT>(record.dwLogFilesCount));
  SetInteger(hDlg, IDC_TRANSM_EDIT_28, record.wPreviewWidth);
  SetInteger(hDlg, IDC_TRANSM_EDIT_29, record.wPreviewHeight);
}

// This table pairs each label or button id with its string id, which is offset by the page's
// language.
void SetLabels(HWND hDlg, DWORD offset) {
  static constexpr struct {
    int id;
    UINT textId;
  } kLabels[] = {
      {TransmRowLabel(kPrintDataRow), IDS_PRINT_DATA_FILE},
      {TransmRowLabel(kJobLogRow), IDS_PRINT_SETTINGS_FILE},
      {TransmRowLabel(kTraceRow), IDS_DEBUG_FILE},
      {TransmRowLabel(kTimeStampRow), IDS_FILE_NAME},
      {TransmRowLabel(kCountRow), IDS_MAX_FILES},
      {TransmRowLabel(kFolderRow), IDS_FILE_PATH},
      {TransmRowLabel(kPreviewRow), IDS_PREVIEW_IMAGE},
      {TransmRowLabel(kPreviewSizeRow), IDS_PREVIEW_SIZE},
      {IDC_TRANSM_LABEL_28, IDS_PREVIEW_WIDTH},
      {IDC_TRANSM_LABEL_29, IDS_PREVIEW_HEIGHT},
      {TransmRowLabel(kRatioRow), IDS_PREVIEW_RATIO},
      {IDC_TRANSM_BROWSE_2, IDS_BROWSE},
  };
  for (const auto& label : kLabels) SetLabelText(hDlg, label.id, offset, label.textId);
}

}  // namespace

// Builds the group from the stored record and the stored DEVMODE. It shows the rows, hides the
// preview rows for a model without the image path, fills the lists and shows the folder. It then
// enables the rows from the stored values. The disabling for change permission and for split
// colours comes afterwards, so it wins.
void LogfileAktivieren(HWND hDlg, const TransmissionRecords& records) {
  PRINTER_UI& block = *records.block;
  PRN_INTERFACE& record = block.PrinterParam.Interface;
  const StoredDocument document = StoredDocumentOf(records);
  TransmDisableEnableAll(hDlg, TRUE, FALSE, FALSE);
  ShowOnlyGroupControls(hDlg, {TransmRowLabel(kPrintDataRow),
                               TransmRowCombo(kPrintDataRow),
                               TransmRowLabel(kJobLogRow),
                               TransmRowCombo(kJobLogRow),
                               TransmRowLabel(kTraceRow),
                               TransmRowCombo(kTraceRow),
                               TransmRowLabel(kTimeStampRow),
                               TransmRowCombo(kTimeStampRow),
                               TransmRowLabel(kCountRow),
                               IDC_TRANSM_EDIT_5,
                               TransmRowLabel(kFolderRow),
                               IDC_TRANSM_PATH_2,
                               IDC_TRANSM_BROWSE_2,
                               IDC_TRANSM_PATH_FRAME_2,
                               TransmRowLabel(kPreviewRow),
                               TransmRowCombo(kPreviewRow),
                               TransmRowLabel(kPreviewSizeRow),
                               IDC_TRANSM_LABEL_28,
                               IDC_TRANSM_EDIT_28,
                               IDC_TRANSM_LABEL_29,
                               IDC_TRANSM_EDIT_29,
                               TransmRowLabel(kRatioRow),
                               TransmRowCombo(kRatioRow)});
  // Only a stored DEVMODE with bQuality 0 hides the preview rows. Without a stored DEVMODE, they
  // stay shown.
  if (document.stored && document.bQuality == 0)
    ShowControls(hDlg,
                 {TransmRowCombo(kPreviewRow), TransmRowCombo(kRatioRow), IDC_TRANSM_EDIT_28,
                  IDC_TRANSM_EDIT_29, TransmRowLabel(kPreviewRow), TransmRowLabel(kPreviewSizeRow),
                  TransmRowLabel(kRatioRow), IDC_TRANSM_LABEL_28, IDC_TRANSM_LABEL_29},
                 false);
  // A wDruckmodus of 0 also covers the case without a stored DEVMODE. The record itself is reset
  // before FillLists, so the preview list then shows "do not create".
  if (document.wDruckmodus == 0) {
    record.wPreviewFile = 0;
    EnableControls(hDlg, {TransmRowLabel(kPreviewRow), TransmRowCombo(kPreviewRow)}, false);
  }
  // The image entry needs bQuality to be exactly 1. Without a stored DEVMODE, it is 0.
  FillLists(hDlg, block, document.bQuality == 1);

  KeepStoredFolder(TransmPrinter(records), record.szLogFilePath);
  ShowControls(hDlg, {IDC_TRANSM_PATH_ICON}, PathFileExistsW(record.szLogFilePath) == FALSE);
  // Unlike the backup group, the log folder is shown whether or not it exists.
  LogFilePfadAnzeigen(hDlg, record.szLogFilePath, kLogFolderPath);

  // This is computed from the record rather than from the lists, because a list may not offer its
  // stored value. wPreviewFile is already 0 here when wDruckmodus is 0.
  const bool anyFile = record.dwPrnFileComment != 0 || record.bLogFileEnable > 0 ||
                       record.dwDebugFile != 0 || record.wPreviewFile != 0;
  ApplyFileRows(hDlg, anyFile, record.dwLogFileTimeStamp != 0);
  // The size and ratio rows follow the stored preview choice: with no preview file they are all
  // disabled, otherwise the stored ratio picks which size is editable.
  if (record.wPreviewFile != 0)
    ApplyRatio(hDlg, record.wPreviewRatio);
  else
    EnableControls(hDlg, kPreviewSizeControls, false);

  if (!MayChangeTransmission(block)) TransmDisableEnableAll(hDlg, FALSE, FALSE, FALSE);
  // When the colours are split onto two printers, the print-data row stays disabled, even after
  // the enabling above.
  if (document.bFarbeExtra == 1)
    EnableControls(hDlg, {TransmRowLabel(kPrintDataRow), TransmRowCombo(kPrintDataRow)}, false);
  SetLabels(hDlg, block.dwSprachOffset);
}

// Recomputes the dependent rows from the current selections. Returns TRUE when the list's
// selection differs from its stored field. Ids outside the known rows give FALSE and nothing
// changes.
BOOL FilesComboChanged(HWND hDlg, const TransmissionRecords& records, int comboId) {
  const PRN_INTERFACE& record = records.block->PrinterParam.Interface;
  const int row = comboId - IDC_COMBO_DATEN_1;
  const INT selection = ComboSelection(hDlg, comboId);
  DWORD field = 0;
  switch (row) {
    case kPrintDataRow:
    case kJobLogRow:
    case kTraceRow:
      field = row == kPrintDataRow ? record.dwPrnFileComment
              : row == kJobLogRow  ? record.bLogFileEnable
                                   : record.dwDebugFile;
      // The file rows are recomputed from all four lists, not only the one that changed, so
      // switching one off keeps the rows enabled while another still writes a file.
      ApplyFileRowsOfSelections(hDlg);
      break;
    case kTimeStampRow:
      field = record.dwLogFileTimeStamp;
      ApplyFileRowsOfSelections(hDlg);
      break;
    case kPreviewRow:
      field = record.wPreviewFile;
      // Choosing a preview format enables size and ratio, and ApplyRatio then narrows them by the
      // ratio list's current choice. "Do not create" disables them all.
      EnableControls(hDlg, kPreviewSizeControls, selection > 0);
      if (selection > 0) ApplyRatio(hDlg, Selection(hDlg, kRatioRow));
      ApplyFileRowsOfSelections(hDlg);
      break;
    case kRatioRow:
      field = record.wPreviewRatio;
      // The ratio row only moves the enabled size edits. It does not affect the file rows.
      ApplyRatio(hDlg, selection);
      break;
    default:
      return FALSE;
  }
  return selection != static_cast<INT>(field) ? TRUE : FALSE;
}

// After a new folder is chosen, the time-stamp rows are recomputed, since the folder may now be
// the profile folder or may no longer be it.
void LogFolderChosen(HWND hDlg, const TransmissionRecords& records) {
  if (!VerzeichnisSuchen(hDlg, kPickLogFolder, records.block->dwSprachOffset)) return;
  ShowControls(hDlg, {IDC_TRANSM_PATH_ICON}, false);
  MarkPageChanged(hDlg);
  ApplyFileRowsOfSelections(hDlg);
}

// Binds the three edits to their record fields with their limits. The return value is the number
// of slots, up to the height field, that the caller's array must hold.
DWORD FilesEditFields(const TransmissionRecords& records, EditFieldBinding* fields) {
  PRN_INTERFACE& record = records.block->PrinterParam.Interface;
  static constexpr INT kFewestFiles = 10, kMostFiles = 9999, kStandardFiles = 50;
  static constexpr INT kSmallestSide = 10, kLargestSide = 2600;
  static constexpr INT kStandardWidth = 500, kStandardHeight = 400;
  // The count runs from 10 to 9999 with 50 as standard, and roundToTens is set. The sizes below
  // run from 10 to 2600, with standards of 500 by 400.
  fields[kCountField] = {.field = &record.dwLogFilesCount,
                         .type = FieldType::Dword,
                         .minimum = kFewestFiles,
                         .standard = kStandardFiles,
                         .maximum = kMostFiles,
                         .roundToTens = true};
  fields[kWidthField] = {.field = &record.wPreviewWidth,
                         .type = FieldType::Word,
                         .minimum = kSmallestSide,
                         .standard = kStandardWidth,
                         .maximum = kLargestSide};
  fields[kHeightField] = {.field = &record.wPreviewHeight,
                          .type = FieldType::Word,
                          .minimum = kSmallestSide,
                          .standard = kStandardHeight,
                          .maximum = kLargestSide};
  return kHeightField + 1;
}

void ReadFilesGroup(HWND hDlg, const TransmissionRecords& records) {
  PRN_INTERFACE& record = records.block->PrinterParam.Interface;
  // The lambda is generic, so the same read fits DWORD and WORD fields. The selection is cast to
  // the field's own type.
  const auto read = [hDlg](int row, auto& field) {
    const INT selection = Selection(hDlg, row);
    if (ControlVisible(hDlg, TransmRowCombo(row)) && selection >= 0)
      field = static_cast<std::remove_reference_t<decltype(field)>>(selection);
  };
  read(kPrintDataRow, record.dwPrnFileComment);
  read(kJobLogRow, record.bLogFileEnable);
  read(kTraceRow, record.dwDebugFile);
  read(kTimeStampRow, record.dwLogFileTimeStamp);
  read(kPreviewRow, record.wPreviewFile);
  read(kRatioRow, record.wPreviewRatio);
  ReadPageEditFields(hDlg, kFilesGroup, PageApplyActiveFlag(hDlg));
  const std::u16string folder = ShownFullPath(hDlg, kLogFolderPath);
  // A hidden path control or an empty shown path leaves the stored log folder as it was. Otherwise
  // the path is cut to MAX_PATH.
  if (ControlVisible(hDlg, IDC_TRANSM_PATH_2) && !folder.empty())
    lstrcpynW(record.szLogFilePath, folder.c_str(), MAX_PATH);
}
