// The i-type print module's group: the mode and eight parameter rows, of which the module's
// features show up to six; the rows shown close up from the first slot.
#include <iterator>

#include "settings/library/option_text_ids.h"
#include "settings/records/feature_bits.h"
#include "settings/records/printer_records.h"
#include "ui/pages/option_slots.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/print_module/module_groups.h"
#include "ui/pages/print_module/module_values.h"
#include "ui/resource_ids.h"

namespace {

using ITypeRow = ModuleRow<RZTI_PARAM>;

// Lift and pressure are never shown: the module has no feature for them.
constexpr DWORD kNeverShown = 0;

// Row n of the page is entry n-1 here: RowEditId, RowLabelId and RowUnitId take that same 1-based
// number. The feature bit decides in PlaceRows whether the row is shown.
constexpr ITypeRow kRows[] = {
    {IDS_MODULE_OFFSET, &XJ_DEVMODE::rzti_dwOffset, &RZTI_PARAM::dwOffset, RZTFLAG_OFFSET, true,
     false, TEXT("mm"), 0},
    {IDS_PRINT_POSITION, &XJ_DEVMODE::rzti_dwPrintposition, &RZTI_PARAM::dwPrintposition,
     RZTFLAG_PRINTPOSITION, true, false, TEXT("mm"), 0},
    {IDS_CYCLE, &XJ_DEVMODE::rzti_dwCycle, &RZTI_PARAM::dwCycle, RZTFLAG_CYCLE, false, false,
     TEXT("#"), IDS_UNIT_PIECES},
    {IDS_BACK_SPEED, &XJ_DEVMODE::rzti_dwBackSpeed, &RZTI_PARAM::dwBackSpeed, RZTFLAG_BACKSPEED,
     false, true, TEXT("mm/s"), 0},
    {IDS_SERVICE_POINT_DISTANCE, &XJ_DEVMODE::rzti_dwServicePtDistance,
     &RZTI_PARAM::dwServicePtDistance, RZTFLAG_SERVICEPNT, false, false, TEXT("mm"), 0},
    {IDS_RIBBON_SPEED, &XJ_DEVMODE::rzti_dwRibbonSpeed, &RZTI_PARAM::dwRibbonSpeed,
     RZTFLAG_RIBBONSPEED, false, false, TEXT("%"), 0},
    {IDS_LIFT, &XJ_DEVMODE::rzti_dwLift, &RZTI_PARAM::dwLift, kNeverShown, false, false, TEXT("mm"),
     0},
    {IDS_PRESSURE, &XJ_DEVMODE::rzti_dwPressure, &RZTI_PARAM::dwPressure, kNeverShown, false, false,
     TEXT("N"), 0},
};
// Eight rows, so PlaceRows walks rows 1 to 8, while at most six carry a feature bit that can be
// set.
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// Row geometry in 96-dpi pixels; the labels of the service-point and ribbon-speed rows take two
// lines.
constexpr int kLabelWidth = 140;
// Only the rows that TallLabel names get this label height; every other row keeps the SlotRow
// default.
constexpr int kTallLabelHeight = 25;
constexpr int kUnitWidth = 30;
// Takes the 1-based page row, so 5 and 6 are the service-point distance and ribbon-speed entries
// of kRows.
bool TallLabel(int row) { return row == 5 || row == 6; }

// Zero when the i-type module's mount bit is missing. Every row is then hidden and the mode combo
// disabled.
DWORD Features(const DOCUMENT_UI& block) {
  return ModuleFeatures(block, P_OPTIONS_RZTI, FEATURE_RZT);
}

// Tested against the same equipment word as the module's own mount bit. It shortens the mode list
// in FillModeCombo.
bool ProductModuleMounted(const DOCUMENT_UI& block) {
  return (block.dwAusstattungRZT & P_OPTIONS_TESSIVO) != 0;
}

void FillModeCombo(const ModulePage& page) {
  const DOCUMENT_UI& block = *page.records.block;
  const bool productModule = ProductModuleMounted(block);
  // With the product module only the first two modes are offered. ITypeModeIndex is told which
  // list it maps into, so the stored mode is selected at its position in the shorter list.
  if (productModule)
    FillCombo(page.hDlg, IDC_OPTION_MODE_COMBO, block.dwSprachOffset,
              {IDS_MODULE_I_MODE_0, IDS_MODULE_I_MODE_1});
  else
    FillCombo(page.hDlg, IDC_OPTION_MODE_COMBO, block.dwSprachOffset,
              {IDS_MODULE_I_MODE_0, IDS_MODULE_I_MODE_1, IDS_MODULE_I_MODE_2, IDS_MODULE_I_MODE_3,
               IDS_MODULE_I_MODE_4});
  SelectCombo(page.hDlg, IDC_OPTION_MODE_COMBO,
              ITypeModeIndex(page.records.devmode->rzti_dwMode, productModule));
  // Without RZTFLAG_MODE the mode combo is shown but cannot be changed. ITypeAktivieren may still
  // disable it later through the rights rule.
  EnableControls(page.hDlg, {IDC_OPTION_MODE_COMBO}, (Features(block) & RZTFLAG_MODE) != 0);
}

// The rows the features show, each in the next slot from slot 1; the others hidden.
void PlaceRows(const ModulePage& page) {
  const DOCUMENT_UI& block = *page.records.block;
  const DWORD features = Features(block);
  // Pre-incremented below, so the first shown row gets slot 1. For example, with only offset and
  // cycle set, offset takes slot 1 and cycle slot 2, and the hidden print position takes no slot.
  int slot = 0;
  for (int row = 1; row <= kRowCount; ++row) {
    const bool shown = (features & kRows[row - 1].feature) != 0;
    ShowRow(page.hDlg, row, shown);
    if (!shown) continue;
    SlotRow place;
    place.labelId = RowLabelId(row);
    place.labelWidth = kLabelWidth;
    if (TallLabel(row)) place.labelHeight = kTallLabelHeight;
    place.fieldId = RowEditId(row);
    place.unitId = RowUnitId(row);
    place.unitWidth = kUnitWidth;
    PlaceSlotRow(page.hDlg, block, ++slot, place);
  }
}

}  // namespace

// ShowModuleFrame must run first: it enables everything and shows all rows, which PlaceRows then
// hides by feature and the rights check may disable again.
void ITypeAktivieren(const ModulePage& page) {
  if (!page.complete()) return;
  ShowModuleFrame(page, false);
  FillModeCombo(page);
  WriteModuleRows(page, kRows);
  PlaceRows(page);
  // Passing true means a switched-off partner switch also locks the values here, unlike the c-type
  // group.
  if (!ModuleValuesEditable(page, true)) ModuleDisableEnableAll(page.hDlg, FALSE);
}

DWORD ITypeEditFields(const ModulePage& page, EditFieldBinding* fields) {
  return ModuleFieldBindings(page, kRows, &DOCUMENT_UI::RZTiLimits, fields);
}

void ReadITypeCombos(const ModulePage& page) {
  if (page.records.devmode == nullptr) return;
  // A negative selection, meaning none, leaves the stored mode as it is.
  const INT selection = ComboSelection(page.hDlg, IDC_OPTION_MODE_COMBO);
  if (selection >= 0) page.records.devmode->rzti_dwMode = ITypeModeValue(selection);
}

// True only when the mode combo's selection maps to a mode other than the stored one. Any other
// combo id gives false.
bool ITypeComboChanged(const ModulePage& page, int comboId) {
  if (comboId != IDC_OPTION_MODE_COMBO || page.records.devmode == nullptr) return false;
  const INT selection = ComboSelection(page.hDlg, IDC_OPTION_MODE_COMBO);
  return selection >= 0 && ITypeModeValue(selection) != page.records.devmode->rzti_dwMode;
}
