// The dispenser group of the device-options page: its mode (with the entries the model offers),
// the dispensing offset and the dispenser level.
#include <algorithm>

#include "settings/dialogs/window_helpers.h"
#include "settings/library/resource_strings.h"
#include "settings/records/feature_bits.h"
#include "ui/pages/device_options/device_option_group.h"
#include "ui/pages/device_options/device_option_values.h"
#include "ui/pages/page_controls.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"

namespace {

constexpr int kOffsetRow = 0;
constexpr int kLevelRow = 1;
// The combo box entries looked at for the stored mode.
constexpr LRESULT kEntriesSearched = 8;
// Photocell modes, which an applicator in use does not allow.
constexpr DWORD kPhotocellMode = 2, kPhotocellContinuousMode = 4;

DWORD Features(const DOCUMENT_UI& block) {
  return GroupFeatures(block, kDispenserGroup, FEATURE_DISPENSER);
}

// Lists the offered entries, then gives each its value by finding it by its text: a prefix
// search, which the listing order (each shorter text before its longer twin) keeps apart.
void FillModeCombo(HWND hDlg, const DocumentRecords& records) {
  const HWND combo = GetDlgItem(hDlg, kModeCombo);
  const DWORD offset = records.block->dwSprachOffset;
  DispenserEntry entries[kDispenserEntries];
  const size_t count = OfferedDispenserEntries(Features(*records.block),
                                               records.devmode->applicator_dwMode, entries);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < count; ++i)
    SendMessageW(
        combo, CB_ADDSTRING, 0,
        reinterpret_cast<LPARAM>(GetResourceString(ghInstance, offset + entries[i].textId)));
  for (size_t i = 0; i < count; ++i)
    SetComboItemDataByString(combo, offset + entries[i].textId, static_cast<WORD>(entries[i].value),
                             records.param);
}

// The first entry (of the first eight) that stands for the mode; none when no entry does.
void SelectMode(HWND hDlg, DWORD mode) {
  const LRESULT count =
      std::min(SendDlgItemMessageW(hDlg, kModeCombo, CB_GETCOUNT, 0, 0), kEntriesSearched);
  for (LRESULT i = 0; i < count; ++i) {
    if (static_cast<DWORD>(SendDlgItemMessageW(hDlg, kModeCombo, CB_GETITEMDATA, i, 0)) == mode) {
      SelectCombo(hDlg, kModeCombo, i);
      return;
    }
  }
  SelectCombo(hDlg, kModeCombo, CB_ERR);
}

// The value of the chosen entry; false without a choice.
bool ChosenMode(HWND hDlg, DWORD* mode) {
  const INT selection = ComboSelection(hDlg, kModeCombo);
  if (selection < 0) return false;
  *mode = static_cast<DWORD>(SendDlgItemMessageW(hDlg, kModeCombo, CB_GETITEMDATA, selection, 0));
  return true;
}

void EnableForMode(HWND hDlg, bool parameters, DWORD mode) {
  DODisableEnableAll(hDlg, parameters ? TRUE : FALSE);
  EnableControls(hDlg, {RowEdit(kOffsetRow)}, parameters && DispenserOffsetEnabled(mode));
}

void PlaceRows(HWND hDlg, const DOCUMENT_UI& block, bool offsetRow, bool levelRow) {
  std::vector<SlotRow> rows;
  if (offsetRow) rows.push_back(ParameterRow(kOffsetRow, 90, 20));
  if (levelRow) rows.push_back(ParameterRow(kLevelRow, 100, 20));
  PlaceRowsFrom(hDlg, block, 1, rows);
}

void Fill(HWND hDlg, const DocumentRecords& records) {
  const DOCUMENT_UI& block = *records.block;
  XJ_DEVMODE& devmode = *records.devmode;
  const DWORD features = Features(block);
  const bool offsetRow = features != 0 && (features & DISPENSERFLAG_NO_OFFSET) == 0;
  const bool levelRow = (features & DISPENSERFLAG_NO_LEVEL) == 0;
  std::vector<int> shown = {kModeCombo, kModeLabel};
  if (offsetRow)
    shown.insert(shown.end(), {RowLabel(kOffsetRow), RowEdit(kOffsetRow), RowUnit(kOffsetRow)});
  if (levelRow)
    shown.insert(shown.end(), {RowLabel(kLevelRow), RowEdit(kLevelRow), RowUnit(kLevelRow)});
  ShowGroupControls(hDlg, shown);
  EnableControls(hDlg, {kModeCombo, kModeLabel}, true);
  const DWORD mode = devmode.dispenser_dwMode;
  if (devmode.applicator_dwMode != 0 &&
      (mode == kPhotocellMode || mode == kPhotocellContinuousMode))
    devmode.dispenser_dwMode = 0;
  FillModeCombo(hDlg, records);
  SelectMode(hDlg, devmode.dispenser_dwMode);
  SetTenths(hDlg, RowEdit(kOffsetRow), static_cast<INT>(devmode.dispenser_dwOffset));
  SetTenths(hDlg, RowEdit(kLevelRow), static_cast<INT>(devmode.dispenser_dwLevel));
  EnableForMode(hDlg, DispenserParametersEnabled(devmode.dispenser_dwMode),
                devmode.dispenser_dwMode);
  PlaceRows(hDlg, block, offsetRow, levelRow);
  ApplyDeviceOptionRights(hDlg, block);
  SetControlTexts(hDlg, block,
                  {{kModeLabel, IDS_MODE},
                   {RowLabel(kOffsetRow), IDS_OFFSET},
                   {RowLabel(kLevelRow), IDS_DISPENSER_LEVEL}});
  SetDlgItemTextW(hDlg, RowUnit(kOffsetRow), u"mm");
  SetDlgItemTextW(hDlg, RowUnit(kLevelRow), u"V");
}

DWORD EditFields(const DocumentRecords& records, EditFieldBinding* fields) {
  const auto& limits = records.block->DispenserLimits;
  XJ_DEVMODE& devmode = *records.devmode;
  fields[kOffsetRow] =
      TenthsField(&devmode.dispenser_dwOffset, LimitsOf(limits, &DISPENSER_PARAM::dwOffset), u"mm");
  fields[kLevelRow] =
      TenthsField(&devmode.dispenser_dwLevel, LimitsOf(limits, &DISPENSER_PARAM::dwLevel), u"V");
  return kLevelRow + 1;
}

// The first entry ("Off") disables the parameters; any other enables them, the offset only for
// the modes that use it.
BOOL ModeChanged(HWND hDlg, const DocumentRecords& records) {
  DWORD mode = 0;
  if (!ChosenMode(hDlg, &mode)) return FALSE;
  EnableForMode(hDlg, ComboSelection(hDlg, kModeCombo) != 0, mode);
  return mode != records.devmode->dispenser_dwMode;
}

BOOL NoSecondCombo(HWND, const DocumentRecords&) { return FALSE; }

void ReadCombos(HWND hDlg, const DocumentRecords& records) {
  ChosenMode(hDlg, &records.devmode->dispenser_dwMode);
}

}  // namespace

const DeviceOptionGroup kDispenserGroupSteps = {
    .fill = Fill,
    .editFields = EditFields,
    .modeChanged = ModeChanged,
    .secondChanged = NoSecondCombo,
    .rowComboChanged = nullptr,
    .readCombos = ReadCombos,
};
