// The c-type print module's group: the mode, the kind of print offset (a distance or a delay) in
// slot 1, the offset in slot 2 and the cycle in slot 3, each row as the module's features show it.
#include <iterator>

#include "settings/dialogs/numeric_fields.h"
#include "settings/library/option_text_ids.h"
#include "settings/records/feature_bits.h"
#include "settings/records/printer_records.h"
#include "ui/pages/option_slots.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/print_module/module_groups.h"
#include "ui/pages/print_module/module_values.h"
#include "ui/resource_ids.h"

namespace {

using CTypeRow = ModuleRow<RZTC_PARAM>;

// The offset's unit label follows the kind of offset (OffsetUnitText); the limits repeat it.
constexpr int kOffsetRow = 1;
constexpr CTypeRow kRows[] = {
    {IDS_MODULE_OFFSET, &XJ_DEVMODE::rztc_dwOffset, &RZTC_PARAM::dwOffset, RZTCFLAG_OFFSET, true,
     false, nullptr, 0},
    {IDS_CYCLE, &XJ_DEVMODE::rztc_dwCycle, &RZTC_PARAM::dwCycle, RZTCFLAG_CYCLE, false, false,
     TEXT("#"), IDS_UNIT_PIECES},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));
// The slots of the kind's row and of the two parameter rows.
constexpr int kKindSlot = 1;
constexpr int kFirstRowSlot = 2;

// Row geometry in 96-dpi pixels; the kind's row stands one pixel above its slot.
constexpr int kLabelWidth = 140;
constexpr int kUnitWidth = 30;
constexpr int kKindRowRaise = 1;

DWORD Features(const DOCUMENT_UI& block) {
  return ModuleFeatures(block, P_OPTIONS_RZTC, FEATURE_RZTC);
}

void FillCombos(const ModulePage& page) {
  const HWND hDlg = page.hDlg;
  const DWORD language = page.records.block->dwSprachOffset;
  const XJ_DEVMODE& devmode = *page.records.devmode;
  FillCombo(hDlg, IDC_OPTION_MODE_COMBO, language,
            {IDS_MODE_STATIC_IO, IDS_MODE_STATIC_IO_CONTINUOUS, IDS_MODE_DYNAMIC_IO,
             IDS_MODE_DYNAMIC_IO_CONTINUOUS});
  SelectCombo(hDlg, IDC_OPTION_MODE_COMBO, CTypeModeIndex(devmode.rztc_dwMode));
  FillCombo(hDlg, IDC_OPTION_SECOND_COMBO, language,
            {IDS_OFFSET_KIND_OFFSET, IDS_OFFSET_KIND_DELAY});
  SelectCombo(hDlg, IDC_OPTION_SECOND_COMBO, OffsetKindIndex(devmode.rztc_dwOffsetUnit));
  SetLabelText(hDlg, IDC_OPTION_SECOND_LABEL, language, IDS_OFFSET_KIND);
}

void WriteRows(const ModulePage& page) {
  WriteModuleRows(page, kRows);
  SetDlgItemTextW(page.hDlg, RowUnitId(kOffsetRow),
                  OffsetUnitText(ComboSelection(page.hDlg, IDC_OPTION_SECOND_COMBO)));
}

// Shows the rows that the features name, the limits only with one of them, and places them.
void PlaceRows(const ModulePage& page) {
  const HWND hDlg = page.hDlg;
  const DOCUMENT_UI& block = *page.records.block;
  const DWORD features = Features(block);
  SlotRow kind;
  kind.labelId = IDC_OPTION_SECOND_LABEL;
  kind.labelWidth = kLabelWidth;
  kind.fieldId = IDC_OPTION_SECOND_COMBO;
  kind.fieldWidth = block.wComboW;
  kind.raise = kKindRowRaise;
  PlaceSlotRow(hDlg, block, kKindSlot, kind);
  bool anyRow = false;
  for (int row = 1; row <= kRowCount; ++row) {
    const bool shown = (features & kRows[row - 1].feature) != 0;
    ShowRow(hDlg, row, shown);
    anyRow = anyRow || shown;
    SlotRow place;
    place.labelId = RowLabelId(row);
    place.labelWidth = kLabelWidth;
    place.fieldId = RowEditId(row);
    place.unitId = RowUnitId(row);
    place.unitWidth = kUnitWidth;
    PlaceSlotRow(hDlg, block, kFirstRowSlot + row - 1, place);
  }
  ShowControls(hDlg, {kLimitLabelId, kLimitTextId}, anyRow);
}

}  // namespace

void CTypeAktivieren(const ModulePage& page) {
  if (!page.complete()) return;
  ShowModuleFrame(page, true);
  FillCombos(page);
  WriteRows(page);
  for (int row = kRowCount + 1; row <= kModuleRows; ++row) ShowRow(page.hDlg, row, false);
  PlaceRows(page);
  if (!ModuleValuesEditable(page, false)) ModuleDisableEnableAll(page.hDlg, FALSE);
}

DWORD CTypeEditFields(const ModulePage& page, EditFieldBinding* fields) {
  return ModuleFieldBindings(page, kRows, &DOCUMENT_UI::RZTcLimits, fields);
}

void ReadCTypeCombos(const ModulePage& page) {
  if (page.records.devmode == nullptr) return;
  XJ_DEVMODE& devmode = *page.records.devmode;
  const INT mode = ComboSelection(page.hDlg, IDC_OPTION_MODE_COMBO);
  if (mode >= 0) devmode.rztc_dwMode = CTypeModeValue(mode);
  const INT kind = ComboSelection(page.hDlg, IDC_OPTION_SECOND_COMBO);
  if (kind >= 0) devmode.rztc_dwOffsetUnit = static_cast<DWORD>(kind);
}

bool CTypeComboChanged(const ModulePage& page, int comboId) {
  if (page.records.devmode == nullptr) return false;
  const XJ_DEVMODE& devmode = *page.records.devmode;
  const INT selection = ComboSelection(page.hDlg, comboId);
  if (comboId == IDC_OPTION_MODE_COMBO)
    return selection >= 0 && CTypeModeValue(selection) != devmode.rztc_dwMode;
  if (comboId != IDC_OPTION_SECOND_COMBO) return false;
  SetDlgItemTextW(page.hDlg, RowUnitId(kOffsetRow), OffsetUnitText(selection));
  return selection >= 0 && static_cast<DWORD>(selection) != devmode.rztc_dwOffsetUnit;
}
