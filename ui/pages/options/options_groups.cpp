#include "ui/pages/options/options_groups.h"

#include "settings/dialogs/window_helpers.h"
#include "ui/pages/device_records.h"
#include "ui/pages/page_controls.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"

namespace {

constexpr DWORD kPrintModuleOptions = DEVOPTFLAG_RZTI | DEVOPTFLAG_RZTC | DEVOPTFLAG_TESSIVO;

// The rows of the groups, 1 to 4 from the top: a label and its list.
constexpr int kRowCount = 4;
constexpr int kDispenserRow = 1, kCutterRow = 2, kScannerRow = 3, kApplicatorRow = 4;
constexpr int kVariantRow = 1, kTypeRow = 2, kPartnerModeRow = 1;
constexpr int RowLabel(int row) { return kRowLabelFirstId + row - 1; }
constexpr int RowCombo(int row) { return IDC_COMBO_DATEN_1 + row - 1; }

// Where a row that moves up goes, in 96-dpi pixels: its list at the y of the row it takes the
// place of, its label 3 pixels lower.
constexpr int kLabelX = 24;
constexpr int kLabelWidth = 140;
constexpr int kRowHeight = 20;
constexpr int kRowComboY[kRowCount] = {70, 99, 128, 157};
constexpr int kLabelBelowCombo = 3;

// The list entry that says a device is mounted.
constexpr INT kMountedEntry = 1;
// The switch word's bits when the group's switch is off.
constexpr DWORD kSwitchedOff = kFirstGroupSwitch & ~DWORD{0x1};

PRINTER_OPTIONS& RecordOf(const OptionsPage& page) {
  return page.options->AusstattungParam.Options;
}
DWORD MaskOf(const OptionsPage& page) { return page.options->AusstattungParam.dwOptions; }

void ShowRow(const OptionsPage& page, int row, bool show) {
  ShowControls(page.hDlg, {RowLabel(row), RowCombo(row)}, show);
}
void EnableRow(const OptionsPage& page, int row, bool enable) {
  EnableControls(page.hDlg, {RowLabel(row), RowCombo(row)}, enable);
}

// Shows the row's list with the entries and selects the record's value.
void FillRow(const OptionsPage& page, int row, std::initializer_list<UINT> textIds, WORD value) {
  ShowRow(page, row, true);
  FillCombo(page.hDlg, RowCombo(row), page.languageOffset, textIds);
  SelectCombo(page.hDlg, RowCombo(row), value);
}

// Moves the row's label into the place of row `place`, and its list too when the sheet's
// layout numbers are there.
void MoveLabel(const OptionsPage& page, int row, int place) {
  SetWindowPosEx(page.hDlg, RowLabel(row), kLabelX, kRowComboY[place - 1] + kLabelBelowCombo,
                 kLabelWidth, kRowHeight);
}
void MoveRow(const OptionsPage& page, int row, int place) {
  MoveLabel(page, row, place);
  if (page.printerUi == nullptr) return;
  SetWindowPosEx(page.hDlg, RowCombo(row), page.printerUi->wComboX, kRowComboY[place - 1],
                 page.printerUi->wComboW, kRowHeight);
}

void SetLabel(const OptionsPage& page, int id, UINT textId) {
  SetLabelText(page.hDlg, id, page.languageOffset, textId);
}

void ShowSecondLabel(const OptionsPage& page, bool show) {
  ShowControls(page.hDlg, {IDC_OPTIONEN_ALT_LABEL, IDC_OPTIONEN_TYPE_TEXT}, show);
}

void FillEquipmentRow(const OptionsPage& page, int row, WORD value) {
  FillRow(page, row, {IDS_NOT_MOUNTED, IDS_MOUNTED}, value);
}

// The equipment group: a row per device the model can have; a missing cutter or scanner lets
// the rows below it move up.
void EquipmentAktivieren(const OptionsPage& page) {
  const DWORD mask = MaskOf(page);
  const PRINTER_OPTIONS& record = RecordOf(page);
  const bool cutter = (mask & DEVOPTFLAG_CUTTER) != 0;
  const bool scanner = (mask & DEVOPTFLAG_SCANNER) != 0;
  const bool applicator = (mask & DEVOPTFLAG_APPLICATOR) != 0;
  ShowSecondLabel(page, false);
  if ((mask & DEVOPTFLAG_DISPENSER) != 0)
    FillEquipmentRow(page, kDispenserRow, record.wDispenser);
  else
    ShowRow(page, kDispenserRow, false);
  // A mounted dispenser and a mounted cutter exclude each other, the cutter the applicator too.
  if (record.wDispenser != 0) EnableRow(page, kCutterRow, false);
  if (cutter) {
    FillEquipmentRow(page, kCutterRow, record.wCutter);
  } else {
    ShowRow(page, kCutterRow, false);
    if (scanner) MoveRow(page, kScannerRow, kCutterRow);
  }
  if (record.wCutter != 0) {
    EnableRow(page, kDispenserRow, false);
    EnableRow(page, kApplicatorRow, false);
  }
  if (scanner) {
    FillEquipmentRow(page, kScannerRow, record.wScanner);
  } else {
    ShowRow(page, kScannerRow, false);
    if (page.printerUi != nullptr && applicator)
      MoveRow(page, kApplicatorRow, cutter ? kScannerRow : kCutterRow);
  }
  if (applicator)
    FillEquipmentRow(page, kApplicatorRow, record.wApplicator);
  else
    ShowRow(page, kApplicatorRow, false);
  SetLabel(page, RowLabel(kDispenserRow), IDS_DISPENSER);
  SetLabel(page, RowLabel(kCutterRow), IDS_CUTTER);
  SetLabel(page, RowLabel(kScannerRow), IDS_SCANNER);
  SetLabel(page, RowLabel(kApplicatorRow), IDS_APPLICATOR);
}

// The print-module group: the module's side, and its type where the model offers both types;
// a model with one type names it in the value text instead.
void PrintModuleAktivieren(const OptionsPage& page) {
  const DWORD mask = MaskOf(page);
  const PRINTER_OPTIONS& record = RecordOf(page);
  const bool variant = (mask & DEVOPTFLAG_VARIANT) != 0;
  ShowRow(page, kScannerRow, false);
  ShowRow(page, kApplicatorRow, false);
  if (variant)
    FillRow(page, kVariantRow, {IDS_PRINT_MODULE_RIGHT, IDS_PRINT_MODULE_LEFT}, record.wVariant);
  else
    ShowRow(page, kVariantRow, false);
  const bool typeI = (mask & DEVOPTFLAG_RZTI) != 0;
  const bool typeC = (mask & DEVOPTFLAG_RZTC) != 0;
  if (typeI && typeC) {
    FillRow(page, kTypeRow, {IDS_MODULE_C_TYPE, IDS_MODULE_I_TYPE}, record.dwTessivoType);
    if (!variant && page.printerUi != nullptr) MoveRow(page, kTypeRow, kVariantRow);
    ShowSecondLabel(page, false);
  } else {
    ShowRow(page, kTypeRow, false);
    ShowSecondLabel(page, true);
    if (typeI)
      SetLabel(page, IDC_OPTIONEN_TYPE_TEXT, IDS_MODULE_I_TYPE);
    else if (typeC)
      SetLabel(page, IDC_OPTIONEN_TYPE_TEXT, IDS_MODULE_C_TYPE);
    else
      SetDlgItemTextW(page.hDlg, IDC_OPTIONEN_TYPE_TEXT, TEXT(""));
  }
  SetLabel(page, RowLabel(kVariantRow), IDS_VERSION);
  SetLabel(page, RowLabel(kTypeRow), IDS_MODE);
  SetLabel(page, IDC_OPTIONEN_ALT_LABEL, IDS_MODE);
}

// The partner group: the partner module's sending mode in the first row. "Enable" is hidden
// here; the transmission note's rule shows it again when the printer block is there.
void PartnerAktivieren(const OptionsPage& page) {
  for (int row = kTypeRow; row <= kRowCount; ++row) ShowRow(page, row, false);
  ShowSecondLabel(page, false);
  ShowControls(page.hDlg, {kEnableCheckId}, false);
  if ((MaskOf(page) & DEVOPTFLAG_FENWOLD) != 0)
    FillRow(page, kPartnerModeRow, {IDS_SEND_ALL_PARAMETERS, IDS_SEND_NO_PARAMETERS},
            RecordOf(page).wPartnerMode);
  else
    ShowRow(page, kPartnerModeRow, false);
  SetLabel(page, RowLabel(kPartnerModeRow), IDS_MODE);
}

// A model without any of the groups: the frame stays empty.
void NoGroupAktivieren(const OptionsPage& page) {
  for (int row = 1; row <= kRowCount; ++row) ShowRow(page, row, false);
  ShowSecondLabel(page, false);
}

// Without the right to manage the printer, or with the group switched off, every value control
// is disabled, unless "DisableNothing" is set; without the printer block nothing is.
void ApplyRightsAndSwitch(const OptionsPage& page) {
  const PRINTER_UI* block = page.printerUi;
  if (block == nullptr || block->dwDisableNothing != 0) return;
  const bool mayManage = (block->dwBerechtigung & kRightManagePrinter) != 0;
  const bool switchedOff = (RecordOf(page).dwDlgEnable & kFirstGroupSwitch) == kSwitchedOff;
  if (!mayManage || switchedOff) PageDisableEnableAll(page.hDlg, FALSE);
}

// The record word that the row's list edits in the group; null for a row the group does not use.
WORD* RowField(PRINTER_OPTIONS& record, DWORD group, int row) {
  switch (group) {
    case kEquipmentGroup: {
      WORD* const fields[kRowCount] = {&record.wDispenser, &record.wCutter, &record.wScanner,
                                       &record.wApplicator};
      return fields[row - 1];
    }
    case kPrintModuleGroup:
      return row == kVariantRow ? &record.wVariant
             : row == kTypeRow  ? &record.dwTessivoType
                                : nullptr;
    case kPartnerGroup:
      return row == kPartnerModeRow ? &record.wPartnerMode : nullptr;
    default:
      return nullptr;
  }
}

bool Mounted(const OptionsPage& page, int row) {
  return ControlVisible(page.hDlg, RowCombo(row)) &&
         ComboSelection(page.hDlg, RowCombo(row)) == kMountedEntry;
}

}  // namespace

DWORD OptionsGroupOf(DWORD deviceOptions) {
  if ((deviceOptions & DEVOPTFLAG_FENWOLD) != 0 && (deviceOptions & DEVOPTFLAG_PROTOCOL) == 0)
    return kPartnerGroup;
  if ((deviceOptions & kPrintModuleOptions) != 0) return kPrintModuleGroup;
  if ((deviceOptions & kEquipmentOptions) != 0) return kEquipmentGroup;
  return kNoOptionsGroup;
}

OptionsPage OptionsPageOf(HWND hDlg, LPARAM pageParam) {
  OptionsPage page;
  page.hDlg = hDlg;
  page.param = pageParam;
  const DeviceRecords records = DeviceRecordsOf(pageParam);
  page.options = records.options;
  page.printerUi = records.block;
  page.languageOffset = page.printerUi != nullptr ? page.printerUi->dwSprachOffset : 0;
  return page;
}

void SetOptionsEnableCheck(const OptionsPage& page) {
  const DWORD bits = RecordOf(page).dwDlgEnable & kFirstGroupSwitch;
  if (bits == kFirstGroupSwitch) CheckDlgButton(page.hDlg, kEnableCheckId, BST_CHECKED);
  if (bits == kSwitchedOff) CheckDlgButton(page.hDlg, kEnableCheckId, BST_UNCHECKED);
}

void FillOptionsGroup(const OptionsPage& page, DWORD group) {
  PageDisableEnableAll(page.hDlg, TRUE);
  switch (group) {
    case kEquipmentGroup:
      EquipmentAktivieren(page);
      break;
    case kPrintModuleGroup:
      PrintModuleAktivieren(page);
      break;
    case kPartnerGroup:
      PartnerAktivieren(page);
      break;
    default:
      // A model without any of the groups: the page shows its frame with every row hidden,
      // and reads nothing back (our choice; no group means nothing to offer).
      NoGroupAktivieren(page);
      break;
  }
  ApplyRightsAndSwitch(page);
  SetOptionsEnableCheck(page);
  if (page.printerUi != nullptr)
    ShowTransmissionNote(page.hDlg, PageSheetOf(PageSheetKind::Device, page.param));
}

void ApplyOptionsEnableRules(const OptionsPage& page, DWORD group) {
  PageDisableEnableAll(page.hDlg, TRUE);
  if (group == kEquipmentGroup) {
    // The devices the lists now call mounted exclude each other as in the lists' own rules.
    const bool cutter = Mounted(page, kCutterRow);
    EnableRow(page, kCutterRow, !Mounted(page, kDispenserRow) && !Mounted(page, kApplicatorRow));
    EnableRow(page, kDispenserRow, !cutter);
    EnableRow(page, kApplicatorRow, !cutter);
  }
  ApplyRightsAndSwitch(page);
  SetOptionsEnableCheck(page);
}

BOOL OptionsComboChanged(const OptionsPage& page, DWORD group, int comboId) {
  const int row = comboId - IDC_COMBO_DATEN_1 + 1;
  if (row < 1 || row > kRowCount) return FALSE;
  const WORD* field = RowField(RecordOf(page), group, row);
  if (field == nullptr) return FALSE;
  const INT selection = ComboSelection(page.hDlg, comboId);
  if (group == kEquipmentGroup) {
    const bool mounted = selection == kMountedEntry;
    if (row == kDispenserRow || row == kApplicatorRow) EnableRow(page, kCutterRow, !mounted);
    if (row == kCutterRow) {
      EnableRow(page, kDispenserRow, !mounted);
      EnableRow(page, kApplicatorRow, !mounted);
    }
  }
  return selection != *field ? TRUE : FALSE;
}

void ReadOptionsGroup(const OptionsPage& page, DWORD group) {
  if (page.options == nullptr) return;
  for (int row = 1; row <= kRowCount; ++row) {
    WORD* field = RowField(RecordOf(page), group, row);
    if (field == nullptr || !ControlVisible(page.hDlg, RowCombo(row))) continue;
    // A list without a selection (a stored value beyond its entries) keeps the record's value.
    const INT selection = ComboSelection(page.hDlg, RowCombo(row));
    if (selection >= 0) *field = static_cast<WORD>(selection);
  }
}
