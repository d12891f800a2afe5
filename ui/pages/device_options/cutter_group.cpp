// The cutter group of the device-options page: its mode, its control (automatic or external
// I/O), the cut offset, cut width and double cut, and the interval in labels.
#include "settings/records/feature_bits.h"
#include "ui/pages/device_options/device_option_group.h"
#include "ui/pages/device_options/device_option_values.h"
#include "ui/pages/page_controls.h"
#include "ui/resource_ids.h"

namespace {

// Each row number is also the offset of the row's label, edit and unit ids, and the index of its
// binding in EditFields.
constexpr int kOffsetRow = 0;
constexpr int kCutWidthRow = 1;
constexpr int kDoubleCutRow = 2;
constexpr int kIntervalRow = 3;
// Label and unit widths handed to the slot placement for every cutter row.
constexpr int kLabelWidth = 90;
constexpr int kUnitWidth = 20;

// The cutter feature word is 0 when the cutter group is not mounted, so then the optional rows
// stay hidden.
DWORD Features(const DOCUMENT_UI& block) {
  return GroupFeatures(block, kCutterGroup, FEATURE_CUTTER);
}

// The interval row is editable only in the interval modes.
void EnableForMode(HWND hDlg, bool parameters, DWORD mode) {
  // Mode 4 or 5 with parameters enabled makes the interval row editable. With mode 2, or with
  // parameters off, the row is disabled after the blanket call has set it.
  DODisableEnableAll(hDlg, parameters ? TRUE : FALSE);
  EnableControls(hDlg, {RowLabel(kIntervalRow), RowEdit(kIntervalRow), RowUnit(kIntervalRow)},
                 parameters && CutterIntervalEnabled(mode));
}

void Fill(HWND hDlg, const DocumentRecords& records) {
  const DOCUMENT_UI& block = *records.block;
  const XJ_DEVMODE& devmode = *records.devmode;
  const DWORD features = Features(block);
  // Feature bits decide which optional rows exist at all.
  const bool controlRow = (features & CUTTERFLAG_CONTROL) != 0;
  const bool widthRow = (features & CUTTERFLAG_CUT_WIDTH) != 0;
  const bool doubleRow = (features & CUTTERFLAG_DOUBLE_CUT) != 0;
  // The shown ids and the slot rows are built together, so the visible rows are placed without
  // gaps.
  std::vector<int> shown = {kModeCombo, kModeLabel};
  std::vector<SlotRow> rows;
  if (controlRow) {
    shown.insert(shown.end(), {kSecondLabel, kSecondCombo});
    rows.push_back(ComboRow(block, kSecondLabel, kSecondCombo, kLabelWidth));
  }
  // Offset and interval are always shown; cut width and double cut only with their feature bits.
  // For example, with only the cut-width bit the rows are offset in slot 1, width in 2 and
  // interval in 3.
  for (const auto& [row, visible] :
       {std::pair{kOffsetRow, true}, std::pair{kCutWidthRow, widthRow},
        std::pair{kDoubleCutRow, doubleRow}, std::pair{kIntervalRow, true}}) {
    if (!visible) continue;
    shown.insert(shown.end(), {RowLabel(row), RowEdit(row), RowUnit(row)});
    rows.push_back(ParameterRow(row, kLabelWidth, kUnitWidth));
  }
  ShowGroupControls(hDlg, shown);
  EnableControls(hDlg, {kModeCombo, kModeLabel}, true);
  // This is a plain fill rather than FillIndexCombo, because entry indexes are not the stored
  // modes. CutterIndexOfMode selects the entry.
  FillCombo(hDlg, kModeCombo, block.dwSprachOffset,
            {IDS_OFF, IDS_CUTTER_MODE_2, IDS_CUTTER_MODE_3, IDS_CUTTER_MODE_4, IDS_CUTTER_MODE_5,
             IDS_CUTTER_MODE_6});
  SelectCombo(hDlg, kModeCombo, CutterIndexOfMode(devmode.cutter_dwMode));
  FillIndexCombo(hDlg, kSecondCombo, block, {IDS_CUTTER_AUTOMATIC, IDS_CUTTER_EXTERNAL_IO},
                 devmode.cutter_dwControl);
  // These three values get one decimal in their edits, matching the TenthsField bindings of
  // EditFields.
  SetTenths(hDlg, RowEdit(kOffsetRow), static_cast<INT>(devmode.cutter_dwOffset));
  SetTenths(hDlg, RowEdit(kCutWidthRow), static_cast<INT>(devmode.cutter_dwWidth));
  SetTenths(hDlg, RowEdit(kDoubleCutRow), static_cast<INT>(devmode.cutter_dwDoubleOffset));
  SetInteger(hDlg, RowEdit(kIntervalRow), static_cast<INT>(devmode.cutter_dwInterval));
  // Enables by the stored mode; ModeChanged redoes this from the selected entry.
  EnableForMode(hDlg, CutterParametersEnabled(devmode.cutter_dwMode), devmode.cutter_dwMode);
  // Placement starts at slot 1 with the rows collected above.
  PlaceRowsFrom(hDlg, block, 1, rows);
  ApplyDeviceOptionRights(hDlg, block);
  SetControlTexts(hDlg, block,
                  {{kModeLabel, IDS_MODE},
                   {kSecondLabel, IDS_CUTTER_CONTROL},
                   {RowLabel(kOffsetRow), IDS_OFFSET},
                   {RowLabel(kCutWidthRow), IDS_CUT_WIDTH},
                   {RowLabel(kDoubleCutRow), IDS_DOUBLE_CUT},
                   {RowLabel(kIntervalRow), IDS_INTERVAL}});
  // Millimetres for the three length rows, "#" for the interval count.
  for (const int row : {kOffsetRow, kCutWidthRow, kDoubleCutRow})
    SetDlgItemTextW(hDlg, RowUnit(row), u"mm");
  SetDlgItemTextW(hDlg, RowUnit(kIntervalRow), u"#");
}

// Indexing by row number agrees with the applicator's id-based indexing, since RowEdit(row) minus
// IDC_EDIT_OPTIONEN_1 is the row.
DWORD EditFields(const DocumentRecords& records, EditFieldBinding* fields) {
  const auto& limits = records.block->CutterLimits;
  XJ_DEVMODE& devmode = *records.devmode;
  fields[kOffsetRow] =
      TenthsField(&devmode.cutter_dwOffset, LimitsOf(limits, &CUTTER_PARAM::dwOffset), u"mm");
  fields[kCutWidthRow] =
      TenthsField(&devmode.cutter_dwWidth, LimitsOf(limits, &CUTTER_PARAM::dwCutwidth), u"mm");
  fields[kDoubleCutRow] = TenthsField(&devmode.cutter_dwDoubleOffset,
                                      LimitsOf(limits, &CUTTER_PARAM::dwDoublecut), u"mm");
  fields[kIntervalRow] =
      PiecesField(&devmode.cutter_dwInterval, LimitsOf(limits, &CUTTER_PARAM::dwInterval));
  // Four bindings, rows 0 to 3.
  return kIntervalRow + 1;
}

// Entry 0 ("Off") disables the parameters; any other enables them, the interval row only for the
// interval modes. A change is an entry other than the one below the stored mode.
BOOL ModeChanged(HWND hDlg, const DocumentRecords& records) {
  // An index that is negative or outside the mode table returns FALSE before any enabling.
  const INT index = ComboSelection(hDlg, kModeCombo);
  DWORD mode = 0;
  if (!CutterModeOfIndex(index, &mode)) return FALSE;
  // The interval test uses the table's stored mode; for example, entry 3 maps to mode 4 and
  // enables the interval row.
  EnableForMode(hDlg, index != 0, mode);
  const DWORD stored = records.devmode->cutter_dwMode;
  // Example: a stored 4 expects entry 3, so selecting entry 3 gives FALSE. A stored 0 expects
  // entry 0.
  return static_cast<DWORD>(index) != (stored == 0 ? 0 : stored - 1);
}

// No mount check here, unlike ModeChanged; no selection counts as no change.
BOOL ControlChanged(HWND hDlg, const DocumentRecords& records) {
  return ComboDiffers(hDlg, kSecondCombo, records.devmode->cutter_dwControl);
}

void ReadCombos(HWND hDlg, const DocumentRecords& records) {
  // The mode field is written only when the entry maps, so no selection leaves it; entry 3 is
  // stored as 4.
  CutterModeOfIndex(ComboSelection(hDlg, kModeCombo), &records.devmode->cutter_dwMode);
  ReadComboIndex(hDlg, kSecondCombo, &records.devmode->cutter_dwControl);
}

}  // namespace

const DeviceOptionGroup kCutterGroupSteps = {
    .fill = Fill,
    .editFields = EditFields,
    .modeChanged = ModeChanged,
    .secondChanged = ControlChanged,
    .rowComboChanged = nullptr,
    .readCombos = ReadCombos,
};
