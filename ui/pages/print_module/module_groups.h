// The two groups of the print-module page, the i-type and the c-type module: filling, the edit
// fields' bindings, reading the combo boxes back and their change checks, and what both share.
// Rows are numbered from 1: row n is edit 6110 + n - 1 with its label 6150 + n - 1 and its unit
// label 6190 + n - 1.
#pragma once

#include <cstddef>

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "ui/pages/document_records.h"
#include "ui/sheets/page_framework.h"
#include "ui/state/state_blocks.h"

// The rows of the template.
inline constexpr int kModuleRows = 8;

// The partner module's switch in its Enable word (fw_dwDlgEnable): the module has a switch (0x10)
// and it is on (0x1).
inline constexpr DWORD kPartnerSwitch = kFirstGroupSwitch;
inline constexpr DWORD kPartnerSwitchOn = 0x1;

// The page's dialog and the document sheet's records; a group is filled only when the block and
// the private DEVMODE are there.
struct ModulePage {
  HWND hDlg = nullptr;
  DocumentRecords records;
  bool complete() const { return records.block != nullptr && records.devmode != nullptr; }
};
ModulePage ModulePageOf(HWND hDlg, LPARAM pageParam);

// One parameter row of a module group: its label, the DEVMODE field and its limit, the feature
// bit that shows it (0: never shown), its scaling and its unit label's text (null: set by the
// group). The limits text repeats the unit label unless limitsUnitId names a unit of its own.
template <typename Limits>
struct ModuleRow {
  UINT labelId;
  DWORD XJ_DEVMODE::*field;
  DWORD Limits::*limit;
  DWORD feature;
  bool tenths;
  bool roundToTens;
  const WCHAR* unit;
  UINT limitsUnitId;
};

template <typename Limits>
EditFieldBinding ModuleFieldBinding(const ModuleRow<Limits>& row, XJ_DEVMODE& devmode,
                                    const LIMIT_RECORDS<Limits>& limits) {
  EditFieldBinding binding;
  binding.field = &(devmode.*row.field);
  binding.type = FieldType::Dword;
  binding.minimum = static_cast<INT>(limits.Min.*row.limit);
  binding.standard = static_cast<INT>(limits.Std.*row.limit);
  binding.maximum = static_cast<INT>(limits.Max.*row.limit);
  binding.unitTextId = row.limitsUnitId;
  binding.unitAsShown = row.limitsUnitId == 0;
  binding.oneDecimal = row.tenths;
  binding.roundToTens = row.roundToTens;
  return binding;
}

// The bindings of a group's rows, in row order; 0 without the records.
template <typename Limits, size_t N>
DWORD ModuleFieldBindings(const ModulePage& page, const ModuleRow<Limits> (&rows)[N],
                          LIMIT_RECORDS<Limits> DOCUMENT_UI::*limits, EditFieldBinding* fields) {
  if (!page.complete()) return 0;
  for (size_t i = 0; i < N; ++i)
    fields[i] = ModuleFieldBinding(rows[i], *page.records.devmode, page.records.block->*limits);
  return static_cast<DWORD>(N);
}

int RowEditId(int row);
int RowLabelId(int row);
int RowUnitId(int row);

// Writes the row's label and unit texts and its value from the DEVMODE ("%.1f" of tenths, else
// "%d").
void WriteRow(const ModulePage& page, int row, UINT labelId, const WCHAR* unit, DWORD value,
              bool tenths);
// Writes every row of a group.
template <typename Limits, size_t N>
void WriteModuleRows(const ModulePage& page, const ModuleRow<Limits> (&rows)[N]) {
  for (size_t i = 0; i < N; ++i) {
    const ModuleRow<Limits>& row = rows[i];
    WriteRow(page, static_cast<int>(i) + 1, row.labelId, row.unit, page.records.devmode->*row.field,
             row.tenths);
  }
}

// Shows or hides the row's edit, label and unit label.
void ShowRow(HWND hDlg, int row, bool show);

// What both groups show first: every value control enabled, the mode row with its label, the
// second combo box's row only with secondCombo, the limits display; "Enable" hidden.
void ShowModuleFrame(const ModulePage& page, bool secondCombo);

// The module's feature word of SUPP_FEATURES, 0 unless the module is mounted.
DWORD ModuleFeatures(const DOCUMENT_UI& block, DWORD mountedBit, size_t word);

// The rights rule of the module groups: "DisableNothing" leaves the values to every user;
// otherwise the user needs the right to manage the printer and, where the partner switch counts,
// the partner module's switch must not be turned off.
bool ModuleValuesEditable(const ModulePage& page, bool partnerSwitchCounts);

// Enables or disables the module's value controls (edits, their labels and units, both combo
// boxes and their labels).
void ModuleDisableEnableAll(HWND hDlg, BOOL enable);
// Enables or disables the rows that the partner module's switch governs.
void PartnerDisableEnableAll(HWND hDlg, BOOL enable);

// i-type group.
void ITypeAktivieren(const ModulePage& page);
DWORD ITypeEditFields(const ModulePage& page, EditFieldBinding* fields);
void ReadITypeCombos(const ModulePage& page);
bool ITypeComboChanged(const ModulePage& page, int comboId);

// c-type group.
void CTypeAktivieren(const ModulePage& page);
DWORD CTypeEditFields(const ModulePage& page, EditFieldBinding* fields);
void ReadCTypeCombos(const ModulePage& page);
bool CTypeComboChanged(const ModulePage& page, int comboId);
