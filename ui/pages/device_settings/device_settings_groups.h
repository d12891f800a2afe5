// What the two groups of the device-settings page share: the page's records as the device sheet
// hands them over, the controls of template 5112, and each group's steps for the page frame.
#pragma once

#include "platform.h"
#include "ui/pages/device_records.h"
#include "ui/sheets/page_framework.h"
#include "ui/state/state_blocks.h"

// The page's groups.
inline constexpr DWORD kPhotocellGroup = 1;
inline constexpr DWORD kShiftOptimGroup = 2;

// Controls of template 5112 beside the framework's: five rows of label, edit field and unit, and
// combo boxes in the first three rows.
inline constexpr int kRows = 5;
inline constexpr int kComboRows = 3;
inline constexpr int kTypeCombo = IDC_COMBO_DATEN_1;  // photocell type
inline constexpr int kRibbonControlCombo = IDC_COMBO_DATEN_1 + 1;
inline constexpr int kRibbonSaveCombo = IDC_COMBO_DATEN_1 + 2;

inline constexpr int RowLabel(int row) { return kRowLabelFirstId + row; }  // row 0 to 4
inline constexpr int RowEdit(int row) { return IDC_EDIT_OPTIONEN_1 + row; }
inline constexpr int RowUnit(int row) { return kUnitLabelFirstId + row; }
inline constexpr int RowCombo(int row) { return IDC_COMBO_DATEN_1 + row; }  // row 0 to 2

// The unit of the millimetre fields; every language writes it alike.
inline constexpr const WCHAR* kMillimetre = u"mm";

// The device sheet's blocks as the page reaches them from its parameter.
using DeviceSettingsRecords = DeviceRecords;
inline DeviceSettingsRecords DeviceSettingsRecordsOf(LPARAM pageParam) {
  return DeviceRecordsOf(pageParam);
}

// Shows or hides the controls of a row.
void ShowRowControls(HWND hDlg, int row, bool label, bool edit, bool unit);

// The photocell group: photocell type, ribbon control and ribbon saving in combo boxes.
void LichtschrankenAktivieren(HWND hDlg, const DeviceSettingsRecords& records);
// Reads the shown combo boxes into the photocell record.
void ReadPhotocellCombos(HWND hDlg, const DeviceSettingsRecords& records);
// TRUE when the combo box's choice would store another value than the record holds.
BOOL PhotocellComboChanged(HWND hDlg, const DeviceSettingsRecords& records, int comboId);

// The shift-optimisation group: five numeric fields.
void ShiftoptimierungAktivieren(HWND hDlg, const DeviceSettingsRecords& records);
// The group's fields in the order of their rows; a row the model lacks has no field.
DWORD ShiftOptimFields(const DeviceSettingsRecords& records, EditFieldBinding* fields);
