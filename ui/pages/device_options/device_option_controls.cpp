// The helpers of the device-options page's group fills.
#include "settings/library/resource_strings.h"
#include "ui/pages/device_options/device_option_group.h"
#include "ui/pages/device_options/device_option_values.h"
#include "ui/pages/page_controls.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"

namespace {

// Rows 0 to 7 of label, edit and unit ids.
constexpr int kRows = 8;
// The paired edits kPairFirst to kPairFirst + 5.
constexpr int kPairedEdits = 6;
// Every id from the first to the last row combo is shown or hidden, including unused ones between
// them.
constexpr int kFirstRowCombo = IDC_COMBO_DATEN_1;
constexpr int kLastRowCombo = IDC_DEVOPT_PORT_COMBO;
// The row combo boxes a group uses; 6220 to 6222 stay hidden.
constexpr int kFirstUsedRowCombo = IDC_DEVOPT_VACUUM_COMBO;

// Every control a group may show or hide, the limits display included.
std::vector<int> GroupControlIds() {
  // The limits frame and text are part of the list but are always shown by ShowGroupControls.
  std::vector<int> ids = {kModeCombo, kSecondCombo, kSecondLabel,
                          kModeLabel, kLimitsFrame, kLimitsText};
  for (int row = 0; row < kRows; ++row) {
    ids.push_back(RowLabel(row));
    ids.push_back(RowEdit(row));
    ids.push_back(RowUnit(row));
  }
  for (int i = 0; i < kPairedEdits; ++i) ids.push_back(kPairFirst + i);
  for (int id = kFirstRowCombo; id <= kLastRowCombo; ++id) ids.push_back(id);
  return ids;
}

void EnableControl(HWND hDlg, int id, BOOL enable) {
  // A control id missing from the dialog is skipped.
  if (HWND control = GetDlgItem(hDlg, id); control != nullptr) EnableWindow(control, enable);
}

}  // namespace

// The mapping behind DeviceOptionGroupOf; the step tables live in each group's file.
const DeviceOptionGroup* DeviceOptionGroupOf(DWORD group) {
  switch (group) {
    case kDispenserGroup:
      return &kDispenserGroupSteps;
    case kCutterGroup:
      return &kCutterGroupSteps;
    case kScannerGroup:
      return &kScannerGroupSteps;
    case kApplicatorGroup:
      return &kApplicatorGroupSteps;
    default:
      return nullptr;
  }
}

// The param, block and devmode pointers are checked together.
bool GroupRecordsComplete(const DocumentRecords& records) {
  return records.param != nullptr && records.block != nullptr && records.devmode != nullptr;
}

DWORD GroupFeatures(const DOCUMENT_UI& block, DWORD group, int featureWord) {
  // Returning 0 when not mounted makes every feature bit read as clear.
  if (!GroupMounted(block.dwAusstattung, group)) return 0;
  return block.SuppFeatures.dwFeature[featureWord];
}

// Each id is shown only if it is the limits display or listed in `shown`. Controls left from
// another group are hidden.
void ShowGroupControls(HWND hDlg, const std::vector<int>& shown) {
  for (const int id : GroupControlIds()) {
    bool show = id == kLimitsFrame || id == kLimitsText;
    for (const int wanted : shown) show = show || wanted == id;
    ShowControls(hDlg, {id}, show);
  }
}

// Always returns TRUE, and the mode combo box is never touched.
BOOL DODisableEnableAll(HWND hDlg, BOOL enable) {
  for (int row = 0; row < kRows; ++row) {
    EnableControl(hDlg, RowLabel(row), enable);
    EnableControl(hDlg, RowEdit(row), enable);
    EnableControl(hDlg, RowUnit(row), enable);
  }
  for (int i = 0; i < kPairedEdits; ++i) EnableControl(hDlg, kPairFirst + i, enable);
  for (int id = kFirstUsedRowCombo; id <= kLastRowCombo; ++id) EnableControl(hDlg, id, enable);
  EnableControl(hDlg, kSecondCombo, enable);
  EnableControl(hDlg, kSecondLabel, enable);
  return TRUE;
}

void ApplyDeviceOptionRights(HWND hDlg, const DOCUMENT_UI& block) {
  // A nonzero dwDisableNothing or the manage-printer right keeps the group as filled. Otherwise
  // everything is disabled, the mode combo box too.
  if (block.dwDisableNothing != 0 || (block.dwBerechtigung & kRightManagePrinter) != 0) return;
  DODisableEnableAll(hDlg, FALSE);
  EnableControls(hDlg, {kModeCombo, kModeLabel}, false);
}

void FillIndexCombo(HWND hDlg, int id, const DOCUMENT_UI& block, std::initializer_list<UINT> texts,
                    DWORD value) {
  FillCombo(hDlg, id, block.dwSprachOffset, texts);
  // A value at or past the entry count selects nothing; for example, value 2 with two texts gives
  // CB_ERR.
  SelectCombo(hDlg, id, value < texts.size() ? static_cast<LRESULT>(value) : CB_ERR);
}

void FillLiteralCombo(HWND hDlg, int id, std::initializer_list<const WCHAR*> texts, DWORD value) {
  // The contents are cleared first so a refill does not append duplicates.
  SendDlgItemMessageW(hDlg, id, CB_RESETCONTENT, 0, 0);
  for (const WCHAR* text : texts)
    SendDlgItemMessageW(hDlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SelectCombo(hDlg, id, value < texts.size() ? static_cast<LRESULT>(value) : CB_ERR);
}

void SetControlTexts(HWND hDlg, const DOCUMENT_UI& block,
                     std::initializer_list<ControlText> texts) {
  for (const ControlText& text : texts)
    SetLabelText(hDlg, text.id, block.dwSprachOffset, text.textId);
}

void ReadComboIndex(HWND hDlg, int id, DWORD* field) {
  const INT selection = ComboSelection(hDlg, id);
  // A negative selection (none) leaves the field unchanged.
  if (selection >= 0) *field = static_cast<DWORD>(selection);
}

BOOL ComboDiffers(HWND hDlg, int id, DWORD stored) {
  const INT selection = ComboSelection(hDlg, id);
  return selection >= 0 && static_cast<DWORD>(selection) != stored;
}

EditFieldBinding TenthsField(DWORD* field, FieldLimits limits, const WCHAR* unit) {
  // Tenths never round to tens; only the one-decimal flag differs from a whole field.
  EditFieldBinding binding = WholeField(field, limits, unit, false);
  binding.oneDecimal = true;
  return binding;
}

EditFieldBinding WholeField(DWORD* field, FieldLimits limits, const WCHAR* unit, bool roundToTens) {
  EditFieldBinding binding;
  binding.field = field;
  binding.type = FieldType::Dword;
  // The DWORD limits are cast to INT for the binding.
  binding.minimum = static_cast<INT>(limits.minimum);
  binding.standard = static_cast<INT>(limits.standard);
  binding.maximum = static_cast<INT>(limits.maximum);
  binding.unitText = unit;
  binding.roundToTens = roundToTens;
  return binding;
}

EditFieldBinding PiecesField(DWORD* field, FieldLimits limits) {
  // No unit string; the unit comes from the IDS_UNIT_PIECES string id instead.
  EditFieldBinding binding = WholeField(field, limits, nullptr, false);
  binding.unitTextId = IDS_UNIT_PIECES;
  return binding;
}

SlotRow ParameterRow(int row, int labelWidth, int unitWidth) {
  return {.labelId = RowLabel(row),
          .labelWidth = labelWidth,
          .fieldId = RowEdit(row),
          .unitId = RowUnit(row),
          .unitWidth = unitWidth};
}

// A combo row has no unit; the combo box takes the sheet's combo width.
SlotRow ComboRow(const DOCUMENT_UI& block, int labelId, int comboId, int labelWidth) {
  return {.labelId = labelId,
          .labelWidth = labelWidth,
          .fieldId = comboId,
          .fieldWidth = block.wComboW};
}

void PlaceRowsFrom(HWND hDlg, const DOCUMENT_UI& block, int first,
                   const std::vector<SlotRow>& rows) {
  // Consecutive slots from `first`, in vector order.
  int slot = first;
  for (const SlotRow& row : rows) PlaceSlotRow(hDlg, block, slot++, row);
}
