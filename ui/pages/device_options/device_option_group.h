// What the four groups of the device-options page (dispenser, cutter, scanner, applicator) share:
// the steps each group gives the page, and the helpers their fills use to show, enable, place and
// fill their controls.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform.h"
#include "ui/pages/document_records.h"
#include "ui/pages/option_slots.h"
#include "ui/sheets/page_framework.h"

// The controls of the groups beyond the framework's ids.
inline constexpr int kModeCombo = 6100;
inline constexpr int kSecondCombo = 6101;
inline constexpr int kSecondLabel = 6102;
inline constexpr int kModeLabel = 6103;
inline constexpr int kPairFirst = 6130;  // paired edits 6130 to 6135, two per row
inline constexpr int kLimitsFrame = 6261;
inline constexpr int kLimitsText = 6265;

// Row n (0 to 7) of the parameter rows: its label, edit and unit.
constexpr int RowLabel(int row) { return kRowLabelFirstId + row; }
constexpr int RowEdit(int row) { return IDC_EDIT_OPTIONEN_1 + row; }
constexpr int RowUnit(int row) { return kUnitLabelFirstId + row; }

// The steps of one group. The combo steps answer whether the user's choice differs from the
// stored value (a change to mark) and enable what depends on it.
struct DeviceOptionGroup {
  void (*fill)(HWND hDlg, const DocumentRecords& records);
  DWORD (*editFields)(const DocumentRecords& records, EditFieldBinding* fields);
  BOOL (*modeChanged)(HWND hDlg, const DocumentRecords& records);
  BOOL (*secondChanged)(HWND hDlg, const DocumentRecords& records);
  BOOL (*rowComboChanged)(HWND hDlg, const DocumentRecords& records, int comboId);  // may be null
  // Reads the group's combo boxes into the DEVMODE; one without a selection leaves its field.
  void (*readCombos)(HWND hDlg, const DocumentRecords& records);
};
extern const DeviceOptionGroup kDispenserGroupSteps;
extern const DeviceOptionGroup kCutterGroupSteps;
extern const DeviceOptionGroup kScannerGroupSteps;
extern const DeviceOptionGroup kApplicatorGroupSteps;

// The steps of group 1 to 4; null for any other number.
const DeviceOptionGroup* DeviceOptionGroupOf(DWORD group);

// True when the sheet's records hold what a group fill needs.
bool GroupRecordsComplete(const DocumentRecords& records);

// The group's feature word of the model; 0 unless the group is mounted.
DWORD GroupFeatures(const DOCUMENT_UI& block, DWORD group, int featureWord);

// Shows the controls of `shown` and the limits display, hides every other control of the groups.
void ShowGroupControls(HWND hDlg, const std::vector<int>& shown);

// Enables (1) or disables (0) the parameter controls of the groups: the row labels, edits, units
// and row combo boxes, and the second combo box with its label; the mode combo box stays.
BOOL DODisableEnableAll(HWND hDlg, BOOL enable);

// Ends a group fill: a user without the right to manage the printer (where "DisableNothing" does
// not override) sees the group read-only, its mode combo box included.
void ApplyDeviceOptionRights(HWND hDlg, const DOCUMENT_UI& block);

// Fills the combo box from string ids in the sheet's language, each entry's index as its item data,
// and selects the entry of index `value` (none when the value has no entry).
void FillIndexCombo(HWND hDlg, int id, const DOCUMENT_UI& block, std::initializer_list<UINT> texts,
                    DWORD value);
// The same with texts that every language shares.
void FillLiteralCombo(HWND hDlg, int id, std::initializer_list<const WCHAR*> texts, DWORD value);

// Sets the controls' texts from the string table in the sheet's language.
struct ControlText {
  int id;
  UINT textId;
};
void SetControlTexts(HWND hDlg, const DOCUMENT_UI& block, std::initializer_list<ControlText> texts);

// Stores the combo box's selection in the field; a combo box without a selection leaves it.
void ReadComboIndex(HWND hDlg, int id, DWORD* field);
// True when the combo box's selection differs from the stored value.
BOOL ComboDiffers(HWND hDlg, int id, DWORD stored);

// A field's minimum, standard and maximum from the group's limit records.
struct FieldLimits {
  DWORD minimum;
  DWORD standard;
  DWORD maximum;
};
template <typename Record>
FieldLimits LimitsOf(const LIMIT_RECORDS<Record>& limits, DWORD Record::*member) {
  return {limits.Min.*member, limits.Std.*member, limits.Max.*member};
}

// Bindings of the DEVMODE's DWORD fields to edits: tenths with one decimal, whole values (in
// milliseconds rounded to tens where asked), counts shown with the limits as "Pieces".
EditFieldBinding TenthsField(DWORD* field, FieldLimits limits, const WCHAR* unit);
EditFieldBinding WholeField(DWORD* field, FieldLimits limits, const WCHAR* unit, bool roundToTens);
EditFieldBinding PiecesField(DWORD* field, FieldLimits limits);

// The slot row of parameter row `row`: its label, edit and unit.
SlotRow ParameterRow(int row, int labelWidth, int unitWidth);

// The slot row of a combo box with its label, the combo box as wide as the sheet's combo boxes.
SlotRow ComboRow(const DOCUMENT_UI& block, int labelId, int comboId, int labelWidth);

// Places the rows one slot after the other from slot `first`.
void PlaceRowsFrom(HWND hDlg, const DOCUMENT_UI& block, int first,
                   const std::vector<SlotRow>& rows);
