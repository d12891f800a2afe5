// The scanner group of the device-options page: its mode, when it scans, the counts of
// unreadable and feeding labels, delay and timeout, scan offset and length, and its port.
#include "settings/records/feature_bits.h"
#include "ui/pages/device_options/device_option_group.h"
#include "ui/pages/device_options/device_option_values.h"
#include "ui/pages/page_controls.h"
#include "ui/resource_ids.h"

namespace {

// Rows 0 to 5 index both the page's row controls (RowLabel, RowEdit, RowUnit) and the fields
// EditFields fills, so they must stay consecutive; the port row has a combo box and no edit field.
constexpr int kNoReadsRow = 0;
constexpr int kFeedLabelsRow = 1;
constexpr int kDelayRow = 2;
constexpr int kTimeoutRow = 3;
constexpr int kOffsetRow = 4;
constexpr int kLengthRow = 5;
constexpr int kPortRow = 6;
constexpr int kPortCombo = IDC_DEVOPT_PORT_COMBO;
// Widths passed to every row the group places, so the labels and units of all rows line up.
constexpr int kLabelWidth = 140;
constexpr int kUnitWidth = 30;
// "After print": the scan that waits for the delay and the timeout.
constexpr DWORD kScanAfterPrint = 1;

// The delay and timeout rows, which only a scan after printing uses.
void EnableDelayRows(HWND hDlg, bool enable) {
  // Label, edit and unit of both rows change together.
  EnableControls(hDlg,
                 {RowLabel(kDelayRow), RowEdit(kDelayRow), RowUnit(kDelayRow),
                  RowLabel(kTimeoutRow), RowEdit(kTimeoutRow), RowUnit(kTimeoutRow)},
                 enable);
}

// The scan-time combo box in slot 1, the parameter rows in slots 2 to 8.
void PlaceRows(HWND hDlg, const DOCUMENT_UI& block) {
  // The order of this list is the order of the slots from slot 1.
  std::vector<SlotRow> rows = {ComboRow(block, kSecondLabel, kSecondCombo, kLabelWidth)};
  for (int row = kNoReadsRow; row <= kLengthRow; ++row)
    rows.push_back(ParameterRow(row, kLabelWidth, kUnitWidth));
  rows.push_back(ComboRow(block, RowLabel(kPortRow), kPortCombo, kLabelWidth));
  PlaceRowsFrom(hDlg, block, 1, rows);
}

void Fill(HWND hDlg, const DocumentRecords& records) {
  const DOCUMENT_UI& block = *records.block;
  const XJ_DEVMODE& devmode = *records.devmode;
  // The feature word only decides which controls are shown; the mode and scan-time combo boxes are
  // always shown.
  const DWORD features = GroupFeatures(block, kScannerGroup, FEATURE_SCANNER);
  std::vector<int> shown = {kModeCombo, kModeLabel, kSecondCombo, kSecondLabel};
  if ((features & SCANNERFLAG_MODE) != 0) {
    for (int row = kNoReadsRow; row <= kLengthRow; ++row) {
      shown.insert(shown.end(), {RowLabel(row), RowEdit(row)});
      // The two count rows keep their unit hidden, although their unit controls still get the text
      // "#" below.
      if (row != kNoReadsRow && row != kFeedLabelsRow) shown.push_back(RowUnit(row));
    }
  }
  // Without this bit the port combo stays hidden, and ReadCombos then keeps the stored port.
  if ((features & SCANNERFLAG_PORTS_2) != 0)
    shown.insert(shown.end(), {RowLabel(kPortRow), kPortCombo});
  ShowGroupControls(hDlg, shown);
  EnableControls(hDlg, {kModeCombo, kModeLabel}, true);
  // The entry's index is the stored value: scanner_dwMode 2 selects the IDS_SCANNER_MODE_2 entry
  // at index 2, and ReadCombos stores the index back.
  FillIndexCombo(hDlg, kModeCombo, block,
                 {IDS_OFF, IDS_SCANNER_MODE_1, IDS_SCANNER_MODE_2, IDS_SCANNER_MODE_3,
                  IDS_SCANNER_MODE_1_COUNT},
                 devmode.scanner_dwMode);
  // Index 0 is a scan during printing and index 1 a scan after printing, matching kScanAfterPrint.
  FillIndexCombo(hDlg, kSecondCombo, block, {IDS_SCAN_DURING_PRINT, IDS_SCAN_AFTER_PRINT},
                 devmode.scanner_dwScan);
  FillLiteralCombo(hDlg, kPortCombo, {u"COM1", u"COM2"}, devmode.scanner_dwPort);
  SetInteger(hDlg, RowEdit(kNoReadsRow), static_cast<INT>(devmode.scanner_dwNoReads));
  SetInteger(hDlg, RowEdit(kFeedLabelsRow), static_cast<INT>(devmode.scanner_dwFeedLabels));
  SetInteger(hDlg, RowEdit(kDelayRow), static_cast<INT>(devmode.scanner_dwDelay));
  SetInteger(hDlg, RowEdit(kTimeoutRow), static_cast<INT>(devmode.scanner_dwTimeout));
  SetTenths(hDlg, RowEdit(kOffsetRow), static_cast<INT>(devmode.scanner_dwOffset));
  SetTenths(hDlg, RowEdit(kLengthRow), static_cast<INT>(devmode.scanner_dwLength));
  DODisableEnableAll(hDlg, ScannerParametersEnabled(devmode.scanner_dwMode) ? TRUE : FALSE);
  // This step must come after DODisableEnableAll, which would otherwise enable the delay rows
  // again for a scan during printing (0).
  if (devmode.scanner_dwScan == 0) EnableDelayRows(hDlg, false);
  PlaceRows(hDlg, block);
  ApplyDeviceOptionRights(hDlg, block);
  SetControlTexts(hDlg, block,
                  {{kModeLabel, IDS_MODE},
                   {kSecondLabel, IDS_SCAN},
                   {RowLabel(kNoReadsRow), IDS_NON_READABLES},
                   {RowLabel(kFeedLabelsRow), IDS_FEEDING_LABELS},
                   {RowLabel(kDelayRow), IDS_SCAN_DELAY},
                   {RowLabel(kTimeoutRow), IDS_SCAN_TIMEOUT},
                   {RowLabel(kOffsetRow), IDS_SCAN_OFFSET},
                   {RowLabel(kLengthRow), IDS_SCAN_LENGTH},
                   {RowLabel(kPortRow), IDS_SCANNER_PORT}});
  const struct {
    int row;
    const WCHAR* unit;
  } units[] = {{kNoReadsRow, u"#"},  {kFeedLabelsRow, u"#"}, {kDelayRow, u"ms"},
               {kTimeoutRow, u"ms"}, {kOffsetRow, u"mm"},    {kLengthRow, u"mm"}};
  for (const auto& unit : units) SetDlgItemTextW(hDlg, RowUnit(unit.row), unit.unit);
}

// Binds each row to its DEVMODE field and limits: counts as pieces, delay and timeout in whole ms,
// offset and length in tenths shown as mm. Six fields, without the port row.
DWORD EditFields(const DocumentRecords& records, EditFieldBinding* fields) {
  const auto& limits = records.block->ScannerLimits;
  XJ_DEVMODE& devmode = *records.devmode;
  fields[kNoReadsRow] =
      PiecesField(&devmode.scanner_dwNoReads, LimitsOf(limits, &SCANNER_PARAM::dwNoReads));
  fields[kFeedLabelsRow] =
      PiecesField(&devmode.scanner_dwFeedLabels, LimitsOf(limits, &SCANNER_PARAM::dwFeedLabels));
  fields[kDelayRow] =
      WholeField(&devmode.scanner_dwDelay, LimitsOf(limits, &SCANNER_PARAM::dwDelay), u"ms", true);
  fields[kTimeoutRow] = WholeField(&devmode.scanner_dwTimeout,
                                   LimitsOf(limits, &SCANNER_PARAM::dwTimeout), u"ms", true);
  fields[kOffsetRow] =
      TenthsField(&devmode.scanner_dwOffset, LimitsOf(limits, &SCANNER_PARAM::dwOffset), u"mm");
  fields[kLengthRow] =
      TenthsField(&devmode.scanner_dwLength, LimitsOf(limits, &SCANNER_PARAM::dwLength), u"mm");
  return kLengthRow + 1;
}

// Mode "Off" disables the parameters; any other enables them, the delay and timeout only for a
// scan after printing.
BOOL ModeChanged(HWND hDlg, const DocumentRecords& records) {
  // Because the index equals the mode, it is compared directly with the stored mode: stored 1,
  // choosing "Off" (0) disables every parameter and returns TRUE.
  const INT index = ComboSelection(hDlg, kModeCombo);
  if (index < 0) return FALSE;
  DODisableEnableAll(hDlg, index != 0 ? TRUE : FALSE);
  if (index != 0)
    EnableDelayRows(hDlg, ComboSelection(hDlg, kSecondCombo) == static_cast<INT>(kScanAfterPrint));
  return static_cast<DWORD>(index) != records.devmode->scanner_dwMode;
}

// The delay rows follow the scan choice; the result tells the page whether to mark itself changed.
BOOL ScanChanged(HWND hDlg, const DocumentRecords& records) {
  EnableDelayRows(hDlg, ComboSelection(hDlg, kSecondCombo) == static_cast<INT>(kScanAfterPrint));
  return ComboDiffers(hDlg, kSecondCombo, records.devmode->scanner_dwScan);
}

// Called for any row combo box; only the port combo box can answer TRUE.
BOOL PortChanged(HWND hDlg, const DocumentRecords& records, int comboId) {
  return comboId == kPortCombo && ComboDiffers(hDlg, kPortCombo, records.devmode->scanner_dwPort);
}

// Runs on check and save after the edit fields are read, only while the scanner is mounted; the
// page then mirrors the scanner mode.
void ReadCombos(HWND hDlg, const DocumentRecords& records) {
  XJ_DEVMODE& devmode = *records.devmode;
  ReadComboIndex(hDlg, kModeCombo, &devmode.scanner_dwMode);
  ReadComboIndex(hDlg, kSecondCombo, &devmode.scanner_dwScan);
  if (ControlVisible(hDlg, kPortCombo)) ReadComboIndex(hDlg, kPortCombo, &devmode.scanner_dwPort);
}

}  // namespace

// The page calls fill when the group is shown, modeChanged and secondChanged on a confirmed choice
// in those combo boxes, rowComboChanged for other row combo boxes, and readCombos when checking
// and saving.
const DeviceOptionGroup kScannerGroupSteps = {
    .fill = Fill,
    .editFields = EditFields,
    .modeChanged = ModeChanged,
    .secondChanged = ScanChanged,
    .rowComboChanged = PortChanged,
    .readCombos = ReadCombos,
};
