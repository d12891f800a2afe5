// The applicator group of the device-options page: its mode and application mode, the blow,
// pressure, support-air, roll and cleaning times (two edits per row), the vacuum, waiting-position
// and pressure controls, the stroke timeout and the vacuum delay; all times in milliseconds.
#include "settings/dialogs/window_helpers.h"
#include "ui/pages/device_options/device_option_group.h"
#include "ui/pages/device_options/device_option_values.h"
#include "ui/pages/page_controls.h"
#include "ui/resource_ids.h"

namespace {

// Rows (label, and unit where the row has edits) and their fields.
constexpr int kBlowPressureRow = 0, kSupportAirRow = 1, kRollCleaningRow = 2, kVacuumRow = 3,
              kWaitingPositionRow = 4, kPressureControlRow = 5, kStrokeTimeoutRow = 6,
              kVacuumDelayRow = 7;
// Ids of the six paired edits, two per row. Each row's second edit is its first plus one: pressure
// after blow, air off after air on, cleaning after roll. PlacePairRow relies on that when it
// places `firstEdit + 1`, and Fill relies on the six ids being contiguous.
constexpr int kBlowTimeEdit = kPairFirst, kPressureTimeEdit = kPairFirst + 1,
              kAirOnEdit = kPairFirst + 2, kAirOffEdit = kPairFirst + 3,
              kRollTimeEdit = kPairFirst + 4, kCleaningTimeEdit = kPairFirst + 5;
// The three row combo boxes. RowComboField maps exactly these ids to their DEVMODE fields, so a
// new row combo needs an entry there too.
constexpr int kVacuumCombo = IDC_DEVOPT_VACUUM_COMBO;
constexpr int kWaitingPositionCombo = IDC_DEVOPT_WAIT_POSITION_COMBO;
constexpr int kPressureCombo = IDC_DEVOPT_PRESSURE_COMBO;
// Sizes handed to the slot placement. The 40-high labels leave room for the two-line texts of the
// pair rows.
constexpr int kLabelWidth = 140;
constexpr int kTwoLineLabelHeight = 40;
constexpr int kUnitWidth = 20;
// The two edits of a row share the row's edit width, this far apart.
constexpr int kPairGap = 6;

// True only when the sheet's equipment word has the applicator group's mounted bit. The change
// handlers check it so that they report nothing on a model without an applicator.
bool Mounted(const DocumentRecords& records) {
  return GroupMounted(records.block->dwAusstattung, kApplicatorGroup);
}

// The mode's parameters, then the rows that only some modes (and application modes) use.
void EnableForMode(HWND hDlg, DWORD mode, DWORD applicationMode) {
  // The blanket call comes first and sets every parameter control to the mode's overall state. The
  // row-specific calls below then override single rows. In the opposite order the blanket call
  // would undo them.
  DODisableEnableAll(hDlg, ApplicatorParametersEnabled(mode) ? TRUE : FALSE);
  // Mode 2 (blow) with application mode 1 enables the waiting position and the blow time and
  // disables the roll and cleaning times. Mode 3 (roll) enables the roll and cleaning times only.
  // Mode 4 enables no row. The pressure-time and air edits keep the blanket state.
  const ApplicatorRows rows = ApplicatorRowsEnabled(mode, applicationMode);
  EnableControls(hDlg, {RowLabel(kWaitingPositionRow), kWaitingPositionCombo},
                 rows.waitingPosition);
  EnableControls(hDlg, {kRollTimeEdit}, rows.rollTime);
  EnableControls(hDlg, {kCleaningTimeEdit}, rows.cleaningTime);
  EnableControls(hDlg, {kBlowTimeEdit}, rows.blowTime);
}

// A row of two edits: the first at the row's edit place, the second beside it. Their labels name
// both values and may take two lines.
void PlacePairRow(HWND hDlg, const DOCUMENT_UI& block, int slot, int row, int firstEdit) {
  // Each edit of the pair gets half the row's edit width less the gap. For example, a wEditW of
  // 100 gives (100 - 6) / 2 = 47. The second edit then starts 53 to the right of the first, and an
  // odd pixel is dropped.
  const int width = (block.wEditW - kPairGap) / 2;
  PlaceSlotRow(hDlg, block, slot,
               {.labelId = RowLabel(row),
                .labelWidth = kLabelWidth,
                .labelHeight = kTwoLineLabelHeight,
                .fieldId = firstEdit,
                .fieldWidth = width,
                .unitId = RowUnit(row),
                .unitWidth = kUnitWidth});
  // The second edit is moved by hand, since PlaceSlotRow places only one field per row. It uses
  // the slot's field y so both edits line up, with a fixed height of 20.
  SetWindowPosEx(hDlg, firstEdit + 1, block.wEditX + width + kPairGap, SlotFieldY(block, slot),
                 width, 20);
}

// The application-mode combo box in slot 1, the rows of the table in slots 2 to 9.
void PlaceRows(HWND hDlg, const DOCUMENT_UI& block) {
  PlaceSlotRow(hDlg, block, 1, ComboRow(block, kSecondLabel, kSecondCombo, kLabelWidth));
  PlacePairRow(hDlg, block, 2, kBlowPressureRow, kBlowTimeEdit);
  PlacePairRow(hDlg, block, 3, kSupportAirRow, kAirOnEdit);
  PlacePairRow(hDlg, block, 4, kRollCleaningRow, kRollTimeEdit);
  // The combo rows continue the slot count: vacuum in slot 5, waiting position in 6, pressure
  // control in 7. The single-edit rows then follow: stroke timeout in 8, vacuum delay in 9.
  int slot = 5;
  for (const auto& [row, combo] :
       {std::pair{kVacuumRow, kVacuumCombo}, std::pair{kWaitingPositionRow, kWaitingPositionCombo},
        std::pair{kPressureControlRow, kPressureCombo}})
    PlaceSlotRow(hDlg, block, slot++, ComboRow(block, RowLabel(row), combo, kLabelWidth));
  // These two rows use their single RowEdit edit rather than a pair.
  for (const int row : {kStrokeTimeoutRow, kVacuumDelayRow})
    PlaceSlotRow(hDlg, block, slot++, ParameterRow(row, kLabelWidth, kUnitWidth));
}

// The order of steps matters. Enabling by mode comes after the values are set, and rights are
// applied after enabling, so a user without the right ends up with everything disabled.
void Fill(HWND hDlg, const DocumentRecords& records) {
  const DOCUMENT_UI& block = *records.block;
  const XJ_DEVMODE& devmode = *records.devmode;
  // Rows 0 to 5 have no single edit in this list, so ShowGroupControls hides them. Pair rows use
  // the paired edits instead, and the combo rows use their combo boxes.
  std::vector<int> shown = {kModeCombo,
                            kModeLabel,
                            kSecondCombo,
                            kSecondLabel,
                            kVacuumCombo,
                            kWaitingPositionCombo,
                            kPressureCombo,
                            RowEdit(kStrokeTimeoutRow),
                            RowEdit(kVacuumDelayRow)};
  // Labels of all eight rows.
  for (int row = kBlowPressureRow; row <= kVacuumDelayRow; ++row) shown.push_back(RowLabel(row));
  // The paired edits are added as an id range, so this relies on blow to cleaning being
  // contiguous.
  for (int edit = kBlowTimeEdit; edit <= kCleaningTimeEdit; ++edit) shown.push_back(edit);
  // Units only for rows with edits; the three combo rows keep their units hidden.
  for (const int row :
       {kBlowPressureRow, kSupportAirRow, kRollCleaningRow, kStrokeTimeoutRow, kVacuumDelayRow})
    shown.push_back(RowUnit(row));
  ShowGroupControls(hDlg, shown);
  // The mode combo box is enabled here because DODisableEnableAll never touches it.
  EnableControls(hDlg, {kModeCombo, kModeLabel}, true);
  // A stored mode with no entry selects nothing. For example, 4 is not below the four texts, so
  // the combo box is left with no selection.
  FillIndexCombo(hDlg, kModeCombo, block, {IDS_OFF, IDS_STAMP_ON, IDS_BLOW_ON, IDS_ROLL_ON},
                 devmode.applicator_dwMode);
  FillIndexCombo(hDlg, kSecondCombo, block, {IDS_PRINT_APPLY, IDS_APPLY_PRINT},
                 devmode.applicator_dwApplMode);
  FillIndexCombo(hDlg, kVacuumCombo, block, {IDS_OFF, IDS_ON}, devmode.applicator_dwVacuumControl);
  FillIndexCombo(hDlg, kWaitingPositionCombo, block, {IDS_POSITION_TOP, IDS_POSITION_BOTTOM},
                 devmode.applicator_dwWaitPosition);
  FillIndexCombo(hDlg, kPressureCombo, block, {IDS_OFF, IDS_ON},
                 devmode.applicator_dwPressureControl);
  // Each edit id paired with its stored value, so one loop fills all eight edits.
  const struct {
    int id;
    DWORD value;
  } edits[] = {{kBlowTimeEdit, devmode.applicator_dwBlowtime},
               {kPressureTimeEdit, devmode.applicator_dwPressureTime},
               {kAirOnEdit, devmode.applicator_dwDelayAirOn},
               {kAirOffEdit, devmode.applicator_dwDelayAirOff},
               {kRollTimeEdit, devmode.applicator_dwRollTime},
               {kCleaningTimeEdit, devmode.applicator_dwCleaningTime},
               {RowEdit(kStrokeTimeoutRow), devmode.applicator_dwTimeoutHub},
               {RowEdit(kVacuumDelayRow), devmode.applicator_dwVacuumDelay}};
  for (const auto& edit : edits) SetInteger(hDlg, edit.id, static_cast<INT>(edit.value));
  // Enables by the stored modes. The change handlers later redo this from the combo selections.
  EnableForMode(hDlg, devmode.applicator_dwMode, devmode.applicator_dwApplMode);
  PlaceRows(hDlg, block);
  // Runs after EnableForMode so that, for a user without the right, it can disable what the mode
  // enabled.
  ApplyDeviceOptionRights(hDlg, block);
  SetControlTexts(hDlg, block,
                  {{kModeLabel, IDS_MODE},
                   {kSecondLabel, IDS_APPLICATION_MODE},
                   {RowLabel(kBlowPressureRow), IDS_BLOW_PRESSURE_TIME},
                   {RowLabel(kSupportAirRow), IDS_SUPPORT_AIR_DELAY},
                   {RowLabel(kRollCleaningRow), IDS_ROLL_CLEANING_TIME},
                   {RowLabel(kVacuumRow), IDS_VACUUM_CONTROL},
                   {RowLabel(kWaitingPositionRow), IDS_WAITING_POSITION},
                   {RowLabel(kPressureControlRow), IDS_PRESSURE_CONTROL},
                   {RowLabel(kStrokeTimeoutRow), IDS_STROKE_TIMEOUT},
                   {RowLabel(kVacuumDelayRow), IDS_VACUUM_DELAY}});
  // Sets "ms" on all eight units, including the hidden ones of the combo rows.
  for (int row = kBlowPressureRow; row <= kVacuumDelayRow; ++row)
    SetDlgItemTextW(hDlg, RowUnit(row), u"ms");
}

// Each binding goes to the array index given by its control id minus IDC_EDIT_OPTIONEN_1. The
// caller's array therefore needs room up to the highest paired-edit index.
DWORD EditFields(const DocumentRecords& records, EditFieldBinding* fields) {
  const auto& limits = records.block->ApplicatorLimits;
  XJ_DEVMODE& devmode = *records.devmode;
  const struct {
    int id;
    DWORD* field;
    DWORD APPLICATOR_PARAM::*limit;
  } bindings[] = {
      {kBlowTimeEdit, &devmode.applicator_dwBlowtime, &APPLICATOR_PARAM::dwBlowtime},
      {kPressureTimeEdit, &devmode.applicator_dwPressureTime, &APPLICATOR_PARAM::dwPressureTime},
      {kAirOnEdit, &devmode.applicator_dwDelayAirOn, &APPLICATOR_PARAM::dwDelayAirOn},
      {kAirOffEdit, &devmode.applicator_dwDelayAirOff, &APPLICATOR_PARAM::dwDelayAirOff},
      {kRollTimeEdit, &devmode.applicator_dwRollTime, &APPLICATOR_PARAM::dwRollTime},
      {kCleaningTimeEdit, &devmode.applicator_dwCleaningTime, &APPLICATOR_PARAM::dwCleaningTime},
      {RowEdit(kStrokeTimeoutRow), &devmode.applicator_dwTimeoutHub,
       &APPLICATOR_PARAM::dwTimeoutHub},
      {RowEdit(kVacuumDelayRow), &devmode.applicator_dwVacuumDelay,
       &APPLICATOR_PARAM::dwVacuumDelay}};
  // The true argument makes every applicator time round to tens. Limits come from the member of
  // the same name in the Min, Std and Max records.
  for (const auto& binding : bindings)
    fields[binding.id - IDC_EDIT_OPTIONEN_1] =
        WholeField(binding.field, LimitsOf(limits, binding.limit), u"ms", true);
  // The count returned is the cleaning-time edit's index plus one.
  return kCleaningTimeEdit - IDC_EDIT_OPTIONEN_1 + 1;
}

// Mode "Off" disables the parameters; any other enables them with the rows of the new mode and
// the application mode chosen.
BOOL ModeChanged(HWND hDlg, const DocumentRecords& records) {
  // Returns FALSE without touching the enables when the group is not mounted or the mode combo box
  // has no selection (a negative index).
  const INT index = ComboSelection(hDlg, kModeCombo);
  if (!Mounted(records) || index < 0) return FALSE;
  // No selection here gives -1, which the cast turns into a value matching no application mode.
  // That keeps the waiting-position row disabled.
  const INT applicationMode = ComboSelection(hDlg, kSecondCombo);
  EnableForMode(hDlg, static_cast<DWORD>(index), static_cast<DWORD>(applicationMode));
  // The comparison is against the stored mode, not the previous selection. Choosing the stored
  // mode again therefore reports no change.
  return static_cast<DWORD>(index) != records.devmode->applicator_dwMode;
}

// Only the waiting-position row depends on the application mode, so only that row is re-enabled
// here; the other rows follow the mode alone.
BOOL ApplicationModeChanged(HWND hDlg, const DocumentRecords& records) {
  if (!Mounted(records)) return FALSE;
  const ApplicatorRows rows =
      ApplicatorRowsEnabled(static_cast<DWORD>(ComboSelection(hDlg, kModeCombo)),
                            static_cast<DWORD>(ComboSelection(hDlg, kSecondCombo)));
  EnableControls(hDlg, {RowLabel(kWaitingPositionRow), kWaitingPositionCombo},
                 rows.waitingPosition);
  // No selection counts as no difference.
  return ComboDiffers(hDlg, kSecondCombo, records.devmode->applicator_dwApplMode);
}

// The stored value behind a row combo box; null for another combo box.
DWORD* RowComboField(XJ_DEVMODE& devmode, int comboId) {
  // Returns the address of the stored value behind a row combo box, or null for any other id.
  // Callers must check for null before dereferencing.
  switch (comboId) {
    case kVacuumCombo:
      return &devmode.applicator_dwVacuumControl;
    case kWaitingPositionCombo:
      return &devmode.applicator_dwWaitPosition;
    case kPressureCombo:
      return &devmode.applicator_dwPressureControl;
    default:
      return nullptr;
  }
}

// RowComboField only takes an address, so it can run before the mount check. An id outside the
// three row combos answers FALSE.
BOOL RowComboChanged(HWND hDlg, const DocumentRecords& records, int comboId) {
  const DWORD* field = RowComboField(*records.devmode, comboId);
  return Mounted(records) && field != nullptr && ComboDiffers(hDlg, comboId, *field);
}

// The mode and application mode are read whenever they have a selection. A row combo box is read
// only while visible, so a hidden one keeps its stored value.
void ReadCombos(HWND hDlg, const DocumentRecords& records) {
  XJ_DEVMODE& devmode = *records.devmode;
  ReadComboIndex(hDlg, kModeCombo, &devmode.applicator_dwMode);
  ReadComboIndex(hDlg, kSecondCombo, &devmode.applicator_dwApplMode);
  for (const int combo : {kVacuumCombo, kWaitingPositionCombo, kPressureCombo}) {
    if (ControlVisible(hDlg, combo)) ReadComboIndex(hDlg, combo, RowComboField(devmode, combo));
  }
}

}  // namespace

// The page reaches these steps through DeviceOptionGroupOf for the applicator group.
const DeviceOptionGroup kApplicatorGroupSteps = {
    .fill = Fill,
    .editFields = EditFields,
    .modeChanged = ModeChanged,
    .secondChanged = ApplicationModeChanged,
    .rowComboChanged = RowComboChanged,
    .readCombos = ReadCombos,
};
