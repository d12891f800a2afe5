// The shift-optimisation group of the device-settings page: five numeric fields of the shift
// record, each row shown when the model's shift-optimisation word names its value. The page frame
// checks the fields against the limit records and shows their limits.
#include "settings/dialogs/numeric_fields.h"
#include "settings/dialogs/window_helpers.h"
#include "settings/records/printer_records.h"
#include "ui/pages/device_settings/device_settings_groups.h"
#include "ui/pages/page_controls.h"
#include "ui/resource_ids.h"

namespace {

// One row of the group: its label, the feature bit that offers it, the record field, whether the
// field holds tenths of a millimetre, the unit beside the field and the unit of its limits.
struct ShiftRow {
  UINT labelId;
  DWORD feature;
  LONG SHIFT_OPTIM_PARAM::*field;
  bool tenths;
  const WCHAR* unit;
  const WCHAR* limitsUnit;  // null: none
};
constexpr ShiftRow kShiftRows[kRows] = {
    {IDS_R_CORRECTION, SHIFTOPTIMFLAG_RCORRECTION, &SHIFT_OPTIM_PARAM::lRCorrection, false,
     kMillimetre, kMillimetre},
    {IDS_X_SHIFT, SHIFTOPTIMFLAG_XSHIFT, &SHIFT_OPTIM_PARAM::lXShift, true, kMillimetre,
     kMillimetre},
    {IDS_Y_SHIFT, SHIFTOPTIMFLAG_YSHIFT, &SHIFT_OPTIM_PARAM::lYShift, true, kMillimetre,
     kMillimetre},
    {IDS_SHIFT_LANES, SHIFTOPTIMFLAG_LANES, &SHIFT_OPTIM_PARAM::lLanes, false, u"#", nullptr},
    {IDS_R_SHIFT, SHIFTOPTIMFLAG_RSHIFT, &SHIFT_OPTIM_PARAM::lRShift, true, kMillimetre,
     kMillimetre},
};

// Where the group puts the labels of rows 2 and 3, in 96-dpi pixels.
constexpr int kLabelWidth = 140;
constexpr int kLabelHeight = 20;
constexpr int kSecondRowLabelY = 103;
constexpr int kThirdRowLabelY = 132;

DWORD ShiftFeatures(const PRINTER_UI& block) {
  return block.PrinterParam.Features.dwFeature[FEATURE_SHIFTOPTIM];
}

void ShowShiftValue(HWND hDlg, int row, LONG value) {
  if (kShiftRows[row].tenths)
    SetTenths(hDlg, RowEdit(row), value);
  else
    SetInteger(hDlg, RowEdit(row), value);
}

}  // namespace

void ShiftoptimierungAktivieren(HWND hDlg, const DeviceSettingsRecords& records) {
  const PRINTER_UI& block = *records.block;
  const DWORD features = ShiftFeatures(block);
  ShowControls(hDlg, {RowCombo(0), RowCombo(1), RowCombo(2)}, false);
  ShowControls(hDlg, {kLimitLabelId, kLimitTextId}, true);
  SetWindowPosEx(hDlg, RowLabel(1), block.wLabelX, kSecondRowLabelY, kLabelWidth, kLabelHeight);
  SetWindowPosEx(hDlg, RowLabel(2), block.wLabelX, kThirdRowLabelY, kLabelWidth, kLabelHeight);
  for (int row = 0; row < kRows; ++row) {
    const ShiftRow& shiftRow = kShiftRows[row];
    const bool offered = (features & shiftRow.feature) != 0;
    ShowRowControls(hDlg, row, offered, offered, offered);
    ShowShiftValue(hDlg, row, block.PrinterParam.ShiftOptim.*shiftRow.field);
    SetLabelText(hDlg, RowLabel(row), block.dwSprachOffset, shiftRow.labelId);
    SetDlgItemTextW(hDlg, RowUnit(row), shiftRow.unit);
  }
}

DWORD ShiftOptimFields(const DeviceSettingsRecords& records, EditFieldBinding* fields) {
  PRINTER_UI& block = *records.block;
  const DWORD features = ShiftFeatures(block);
  for (int row = 0; row < kRows; ++row) {
    const ShiftRow& shiftRow = kShiftRows[row];
    EditFieldBinding& binding = fields[row];
    binding = EditFieldBinding{};
    if ((features & shiftRow.feature) == 0) continue;
    binding.field = &(block.PrinterParam.ShiftOptim.*shiftRow.field);
    binding.type = FieldType::Long;
    binding.minimum = block.PrinterParam_Min.ShiftOptim.*shiftRow.field;
    binding.standard = block.PrinterParam_Std.ShiftOptim.*shiftRow.field;
    binding.maximum = block.PrinterParam_Max.ShiftOptim.*shiftRow.field;
    binding.unitText = shiftRow.limitsUnit;
    binding.oneDecimal = shiftRow.tenths;
  }
  return kRows;
}
