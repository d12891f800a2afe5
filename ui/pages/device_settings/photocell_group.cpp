// The photocell group of the device-settings page: the label photocell's type, the ribbon control
// and the ribbon saving, each in a combo box, filled from the photocell record and read back into
// it. Rows the model does not offer are hidden and the rows below move up.
#include <initializer_list>

#include "settings/dialogs/numeric_fields.h"
#include "settings/dialogs/window_helpers.h"
#include "settings/library/resource_strings.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_records.h"
#include "ui/pages/device_settings/device_settings_groups.h"
#include "ui/pages/page_controls.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"

namespace {

// The photocell types in the order of the list; a type with a feature bit is offered only when
// the model's photocell word has it. An entry's item data, its type code, is found by the entry's
// text, which finds the first entry that begins with it: "Transmission normal" must stand before
// "Transmission normal type 2".
struct PhotocellType {
  UINT textId;
  WORD code;
  DWORD feature;  // 0: always offered
};
constexpr PhotocellType kPhotocellTypes[] = {
    {IDS_PHOTOCELL_TRANSMISSION, 0, 0},
    {IDS_PHOTOCELL_REFLEXION, 1, PHOTOCELLFLAG_REFLEXION},
    {IDS_PHOTOCELL_TRANSMISSION_INVERSE, 2, 0},
    {IDS_PHOTOCELL_REFLEXION_INVERSE, 3, PHOTOCELLFLAG_REFLEXION},
    {IDS_PHOTOCELL_TRANSMISSION_TYPE_2, 5, PHOTOCELLFLAG_NORMAL_2},
    {IDS_PHOTOCELL_ULTRASONIC, 4, PHOTOCELLFLAG_ULTRASONIC},
};

// The ribbon control's value for "on" on a model that offers only off and on.
constexpr DWORD kRibbonControlOn = 3;

// Where a combo row moves when the rows above it are hidden, in 96-dpi pixels.
constexpr int kMovedLabelX = 24;
constexpr int kMovedLabelWidth = 140;
constexpr int kMovedLabelHeight = 25;
constexpr int kMovedComboHeight = 20;
constexpr int kFirstRowLabelY = 73;
constexpr int kFirstRowComboY = 70;
constexpr int kSecondRowLabelY = 102;
constexpr int kSecondRowComboY = 99;

// What of the model decides the group's rows.
struct PhotocellFacts {
  DWORD features = 0;  // the FEATURE_PHOTOCELL word
  bool typeRow = false;
  bool ribbonControlRow = false;
  bool onOffOnly = false;  // the ribbon control knows only off and on
  bool ribbonSaveRow = false;
};

PhotocellFacts PhotocellFactsOf(const PRINTER_UI& block) {
  PhotocellFacts facts;
  facts.features = block.PrinterParam.Features.dwFeature[FEATURE_PHOTOCELL];
  facts.typeRow = (facts.features & (PHOTOCELLFLAG_TYPE | PHOTOCELLFLAG_ULTRASONIC)) != 0;
  facts.ribbonControlRow =
      (facts.features & (PHOTOCELLFLAG_RIBBON_CONTROL | PHOTOCELLFLAG_RIBBON_CONT_2)) != 0;
  facts.onOffOnly = (facts.features & PHOTOCELLFLAG_RIBBON_CONT_2) != 0;
  facts.ribbonSaveRow = (block.dwDeviceOptions & DEVOPTFLAG_RIBBON_SAVE) != 0;
  return facts;
}

bool Offered(const PhotocellType& type, DWORD features) {
  return type.feature == 0 || (features & type.feature) != 0;
}

// The entry whose item data is the code; CB_ERR for none.
LRESULT EntryOfCode(HWND combo, DWORD code) {
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    if (static_cast<DWORD>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)) ==
        code)
      return index;
  }
  return CB_ERR;
}

void FillTypeCombo(HWND hDlg, const DeviceSettingsRecords& records, const PhotocellFacts& facts) {
  const DWORD offset = records.block->dwSprachOffset;
  HWND combo = GetDlgItem(hDlg, kTypeCombo);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const PhotocellType& type : kPhotocellTypes) {
    if (!Offered(type, facts.features)) continue;
    SendMessageW(combo, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(GetResourceString(ghInstance, offset + type.textId)));
  }
  for (const PhotocellType& type : kPhotocellTypes) {
    if (Offered(type, facts.features))
      SetComboItemDataByString(combo, offset + type.textId, type.code,
                               records.options->pOEMCUIPParam);
  }
  SelectCombo(hDlg, kTypeCombo,
              EntryOfCode(combo, records.block->PrinterParam.Photocell.dwPhotocellType));
}

// The ribbon control's entry of a stored value, and the value an entry stores.
LRESULT RibbonControlEntry(DWORD ribbonControl, bool onOffOnly) {
  if (onOffOnly) return ribbonControl != 0 ? 1 : 0;
  return static_cast<LRESULT>(ribbonControl);
}
DWORD RibbonControlOfEntry(INT entry, bool onOffOnly) {
  if (onOffOnly) return entry == 1 ? kRibbonControlOn : 0;
  return static_cast<DWORD>(entry);
}

void FillRibbonControlCombo(HWND hDlg, const PRINTER_UI& block, const PhotocellFacts& facts) {
  const DWORD offset = block.dwSprachOffset;
  if (facts.onOffOnly)
    FillCombo(hDlg, kRibbonControlCombo, offset, {IDS_OFF, IDS_ON});
  else
    FillCombo(hDlg, kRibbonControlCombo, offset,
              {IDS_OFF, IDS_RIBBON_ON_WEAK, IDS_RIBBON_ON_STRONG});
  SelectCombo(hDlg, kRibbonControlCombo,
              RibbonControlEntry(block.PrinterParam.Photocell.dwRibbonControl, facts.onOffOnly));
}

void FillRibbonSaveCombo(HWND hDlg, const PRINTER_UI& block) {
  FillCombo(hDlg, kRibbonSaveCombo, block.dwSprachOffset, {IDS_DO_NOT_SEND, IDS_OFF, IDS_ON});
  SelectCombo(hDlg, kRibbonSaveCombo, block.PrinterParam.Photocell.wRibbonSave);
}

// Puts a combo row into the first (0) or second (1) row's place.
void PlaceComboRow(HWND hDlg, const PRINTER_UI& block, int row, int place) {
  const int labelY = place == 0 ? kFirstRowLabelY : kSecondRowLabelY;
  const int comboY = place == 0 ? kFirstRowComboY : kSecondRowComboY;
  SetWindowPosEx(hDlg, RowLabel(row), kMovedLabelX, labelY, kMovedLabelWidth, kMovedLabelHeight);
  SetWindowPosEx(hDlg, RowCombo(row), block.wComboX, comboY, block.wComboW, kMovedComboHeight);
}

// The rows below a hidden row move up over it.
void MoveRowsUp(HWND hDlg, const PRINTER_UI& block, const PhotocellFacts& facts) {
  if (facts.typeRow) {
    if (!facts.ribbonControlRow) PlaceComboRow(hDlg, block, 2, 1);
    return;
  }
  PlaceComboRow(hDlg, block, 1, 0);
  if (facts.ribbonSaveRow) PlaceComboRow(hDlg, block, 2, 1);
}

void SetPhotocellLabels(HWND hDlg, DWORD offset, const PhotocellFacts& facts) {
  SetLabelText(hDlg, RowLabel(0), offset, IDS_LABEL_PHOTOCELL);
  SetLabelText(hDlg, RowLabel(1), offset, IDS_RIBBON_CONTROL);
  SetLabelText(hDlg, RowLabel(2), offset,
               facts.ribbonControlRow ? IDS_RIBBON_SAVING : IDS_OPTIMIZATION);
  SetLabelText(hDlg, RowLabel(3), offset, IDS_LP_SENSIBILITY);
  SetDlgItemTextW(hDlg, RowUnit(3), u"PWM");
}

// The record's value that a combo box shows.
DWORD RecordValue(const PHOTOCELL_PARAM& photocell, int comboId) {
  if (comboId == kTypeCombo) return photocell.dwPhotocellType;
  if (comboId == kRibbonControlCombo) return photocell.dwRibbonControl;
  return photocell.wRibbonSave;
}

void SetRecordValue(PHOTOCELL_PARAM& photocell, int comboId, DWORD value) {
  if (comboId == kTypeCombo)
    photocell.dwPhotocellType = value;
  else if (comboId == kRibbonControlCombo)
    photocell.dwRibbonControl = value;
  else
    photocell.wRibbonSave = static_cast<WORD>(value);
}

// The value that the combo box's entry stores; the record's own while no entry is chosen.
DWORD ChosenValue(HWND hDlg, const PRINTER_UI& block, int comboId) {
  const INT entry = ComboSelection(hDlg, comboId);
  if (entry < 0) return RecordValue(block.PrinterParam.Photocell, comboId);
  if (comboId == kTypeCombo)
    return static_cast<DWORD>(
        SendDlgItemMessageW(hDlg, kTypeCombo, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
  if (comboId == kRibbonControlCombo)
    return RibbonControlOfEntry(entry, PhotocellFactsOf(block).onOffOnly);
  return static_cast<DWORD>(entry);
}

}  // namespace

void LichtschrankenAktivieren(HWND hDlg, const DeviceSettingsRecords& records) {
  const PRINTER_UI& block = *records.block;
  const PhotocellFacts facts = PhotocellFactsOf(block);
  for (int row = 0; row < kRows; ++row) {
    const bool comboRow = row < kComboRows;
    ShowRowControls(hDlg, row, comboRow, false, false);
    if (comboRow) ShowControls(hDlg, {RowCombo(row)}, true);
  }
  ShowControls(hDlg, {kLimitLabelId, kLimitTextId}, false);

  FillTypeCombo(hDlg, records, facts);
  if (!facts.typeRow) ShowControls(hDlg, {RowLabel(0), kTypeCombo}, false);
  if (facts.ribbonControlRow)
    FillRibbonControlCombo(hDlg, block, facts);
  else
    ShowControls(hDlg, {RowLabel(1), kRibbonControlCombo}, false);
  if (facts.ribbonSaveRow)
    FillRibbonSaveCombo(hDlg, block);
  else
    ShowControls(hDlg, {RowLabel(2), kRibbonSaveCombo}, false);
  MoveRowsUp(hDlg, block, facts);
  SetPhotocellLabels(hDlg, block.dwSprachOffset, facts);
}

void ReadPhotocellCombos(HWND hDlg, const DeviceSettingsRecords& records) {
  PHOTOCELL_PARAM& photocell = records.block->PrinterParam.Photocell;
  for (const int comboId : {kTypeCombo, kRibbonControlCombo, kRibbonSaveCombo}) {
    if (ControlVisible(hDlg, comboId))
      SetRecordValue(photocell, comboId, ChosenValue(hDlg, *records.block, comboId));
  }
}

BOOL PhotocellComboChanged(HWND hDlg, const DeviceSettingsRecords& records, int comboId) {
  if (comboId < kTypeCombo || comboId > kRibbonSaveCombo) return FALSE;
  const DWORD chosen = ChosenValue(hDlg, *records.block, comboId);
  return chosen != RecordValue(records.block->PrinterParam.Photocell, comboId) ? TRUE : FALSE;
}
