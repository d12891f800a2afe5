// View 1 of the print-settings page, the print parameters the renderer sends with every job:
// contrast, speed, X and Y offset, tear-off offset, scan position, label change, memory card and
// the label photocell's PWM value. Each field is checked against the model's limits while the
// user types in another one, and read back into the DEVMODE when the view is left or applied.
#include <iterator>

#include "settings/dialogs/numeric_fields.h"
#include "settings/dialogs/window_helpers.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/models/feature_masks.h"
#include "settings/records/feature_bits.h"
#include "settings/records/printer_param.h"
#include "settings/records/printer_records.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"
#include "ui/bitmaps/page_picture_ids.h"
#include "ui/pages/print/print_page_internal.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// The printer family whose models call the label photocell "Lbl-PC" in the unit of its PWM
// value (the key occurs in the printer's "DriverName"); every other model says "Eti-LS".
constexpr WCHAR kPhotocellUnitFamily[] = TEXT("M600");
constexpr WCHAR kPhotocellUnitOfFamily[] = TEXT("Lbl-PC");
constexpr WCHAR kPhotocellUnitOther[] = TEXT("Eti-LS");

// The scan position and the photocell's PWM value have fixed limits; the PWM value's standard.
constexpr INT kScanPositionMin = 1;
constexpr INT kScanPositionMax = 99;
constexpr INT kPwmMin = 1;
constexpr INT kPwmMax = 255;
constexpr INT kPwmStandard = 18;

// fw_dwDlgEnable: the partner module's print-parameter switch, the second of its switch pairs.
// Present but off, the printer takes these parameters from the module, not from the document.
constexpr DWORD kPartnerParamSwitch = kSecondGroupSwitch;
constexpr DWORD kPartnerParamSwitchOff = 0x1000;  // present, not on

// The rows' controls.
constexpr int kContrastEdit = kEdit1;
constexpr int kSpeedEdit = kEdit1 + 1;
constexpr int kXOffsetEdit = kEdit1 + 2;
constexpr int kYOffsetEdit = kEdit1 + 3;
constexpr int kTearOffEdit = kEdit1 + 4;
constexpr int kScanEdit = kEdit1 + 5;
constexpr int kPwmEdit = IDC_PRINT_PWM_EDIT;
constexpr int kLabelChangeList = IDC_PRINT_LIST_7;
constexpr int kMemCardList = IDC_PRINT_LIST_8;
constexpr int kPhotocellList = IDC_PRINT_LIST_9;
constexpr int kPwmUnit = IDC_PRINT_PWM_UNIT;
constexpr int kMemCardLabel = kRowLabel1 + 7;

// Rows 5, 6, 7 and 9 move up into free rows: their tops in 96-dpi pixels, and the sizes they get.
constexpr int kRowTop4 = 161;
constexpr int kRowTop5 = 190;
constexpr int kRowTop6 = 219;
constexpr int kRowTop7 = 248;
constexpr int kPwmEditWidth = 38;
constexpr int kPwmListGap = 7;  // between the photocell list and the PWM field beside it

// One row of the view: its caption, its value control and its unit (0 for none).
struct ParameterRow {
  int label;
  int value;
  int unit;
};
constexpr ParameterRow kRows[] = {
    {kRowLabel1, kContrastEdit, kUnit1},        {kRowLabel1 + 1, kSpeedEdit, kUnit1 + 1},
    {kRowLabel1 + 2, kXOffsetEdit, kUnit1 + 2}, {kRowLabel1 + 3, kYOffsetEdit, kUnit1 + 3},
    {kRowLabel1 + 4, kTearOffEdit, kUnit1 + 4}, {kRowLabel1 + 5, kScanEdit, kUnit1 + 5},
    {kRowLabel1 + 6, kLabelChangeList, 0},      {kMemCardLabel, kMemCardList, 0},
    {kRowLabel1 + 8, kPhotocellList, kPwmUnit},
};
const ParameterRow& Row(int n) { return kRows[n - 1]; }

constexpr UINT kRowCaptions[] = {IDS_CONTRAST,     IDS_SPEED,       IDS_X_OFFSET,
                                 IDS_Y_OFFSET,     IDS_TEAR_OFF,    IDS_SCAN_POSITION,
                                 IDS_LABEL_CHANGE, IDS_MEMORY_CARD, IDS_PHOTOCELL_VALUE};

// The numbers of the offset fields, whose explanation pictures the page draws.
constexpr WORD kXOffsetNumber = 3;
constexpr WORD kYOffsetNumber = 4;

// The value fields: the number the page keeps for the field last handled, whether the field
// shows tenths with one decimal, and the unit of its limit text.
struct ValueField {
  int id;
  WORD number;
  bool tenths;
  LPCWSTR unit;
};
constexpr ValueField kFields[] = {
    {kContrastEdit, 1, false, TEXT("%")},
    {kSpeedEdit, 2, false, TEXT("mm/s")},
    {kXOffsetEdit, kXOffsetNumber, true, TEXT("mm")},
    {kYOffsetEdit, kYOffsetNumber, true, TEXT("mm")},
    {kTearOffEdit, 5, true, TEXT("mm")},
    {kScanEdit, 6, false, TEXT("%")},
    {kPwmEdit, 11, false, nullptr},
};

const ValueField* FieldOf(int id) {
  for (const ValueField& field : kFields) {
    if (field.id == id) return &field;
  }
  return nullptr;
}

// The lists: the number the page keeps for the list last changed.
struct ListField {
  int id;
  WORD number;
};
constexpr ListField kLists[] = {{kLabelChangeList, 7}, {kMemCardList, 8}, {kPhotocellList, 9}};

const ListField* ListOf(int id) {
  for (const ListField& list : kLists) {
    if (list.id == id) return &list;
  }
  return nullptr;
}

// What the printer offers on this view.
struct ParameterFacts {
  DWORD print = 0;      // FEATURE_PRINT word
  DWORD photocell = 0;  // FEATURE_PHOTOCELL word
  DWORD docFeatures = 0;
};

ParameterFacts FactsOf(const PrintRecords& records) {
  ParameterFacts facts;
  facts.docFeatures = PrintDocFeatures(records);
  SUPP_FEATURES features{};
  if (records.param != nullptr && GetFeatures(records.param->hPrinter, &features)) {
    facts.print = features.dwFeature[FEATURE_PRINT];
    facts.photocell = features.dwFeature[FEATURE_PHOTOCELL];
  }
  return facts;
}

bool TearOffShown(const ParameterFacts& f) { return (f.print & PRINTFLAG_TEAROFF_OFFSET) != 0; }
bool ScanShown(const ParameterFacts& f) { return (f.photocell & PHOTOCELLFLAG_SCANPOSITION) != 0; }
bool LabelChangeShown(const ParameterFacts& f) { return (f.print & PRINTFLAG_LABELCHANGE) != 0; }
bool MemCardShown(const ParameterFacts& f) {
  return (f.docFeatures & DOC_FEATURE_MEMCARD) != 0 && (f.docFeatures & DOC_FEATURE_EKOFFICE) == 0;
}
bool PwmShown(const ParameterFacts& f) { return (f.docFeatures & DOC_FEATURE_PHOTOCELL_PWM) != 0; }
bool OnlyContinuous(DWORD docFeatures) { return (docFeatures & DOC_FEATURE_ONLY_CONTINUOUS) != 0; }

// ---------------------------------------------------------------------------------------------
// Limits and the DEVMODE's values of the fields

struct FieldLimits {
  INT minimum = 0;
  INT maximum = 0;
  INT standard = 0;
  BOOL roundToTens = FALSE;
};

// With the Tessivo print module the speed is always set in tens, and the continuous type has a
// speed of its own.
bool Tessivo(const DOCUMENT_UI& block) { return (block.dwDeviceOptions & DEVOPTFLAG_TESSIVO) != 0; }
bool ContinuousTessivoSpeed(const DOCUMENT_UI& block) {
  return Tessivo(block) && block.dwTessivoType == 0;
}

FieldLimits SpeedLimits(const DOCUMENT_UI& block, DWORD printFeature) {
  const auto& l = block.PrintLimits;
  if (ContinuousTessivoSpeed(block)) {
    return {static_cast<INT>(l.Min.dwSpeed_Tessi_c), static_cast<INT>(l.Max.dwSpeed_Tessi_c),
            static_cast<INT>(l.Std.dwSpeed_Tessi_c), TRUE};
  }
  const bool tens = Tessivo(block) || (printFeature & PRINTFLAG_SPEED_STEPS10) != 0;
  return {static_cast<INT>(l.Min.dwSpeed), static_cast<INT>(l.Max.dwSpeed),
          static_cast<INT>(l.Std.dwSpeed), tens ? TRUE : FALSE};
}

FieldLimits LimitsOf(int id, const DOCUMENT_UI& block, DWORD printFeature) {
  const auto& l = block.PrintLimits;
  switch (id) {
    case kContrastEdit:
      return {static_cast<INT>(l.Min.dwContrast), static_cast<INT>(l.Max.dwContrast),
              static_cast<INT>(l.Std.dwContrast), TRUE};
    case kSpeedEdit:
      return SpeedLimits(block, printFeature);
    case kXOffsetEdit:
      return {l.Min.lXOffset, l.Max.lXOffset, l.Std.lXOffset};
    case kYOffsetEdit:
      return {l.Min.lYOffset, l.Max.lYOffset, l.Std.lYOffset};
    case kTearOffEdit:
      return {l.Min.lTearOffOffset, l.Max.lTearOffOffset, l.Std.lTearOffOffset};
    case kScanEdit:
      return {kScanPositionMin, kScanPositionMax, l.Std.wScanPosition};
    default:
      return {kPwmMin, kPwmMax, kPwmStandard};
  }
}

// The DEVMODE's value of a field; with a block, the speed field holds the continuous Tessivo
// speed when that is what it edits.
INT StoredValue(int id, const XJ_DEVMODE& dm, const DOCUMENT_UI* block) {
  switch (id) {
    case kContrastEdit:
      return static_cast<INT>(dm.dwContrast);
    case kSpeedEdit:
      return static_cast<INT>(
          block != nullptr && ContinuousTessivoSpeed(*block) ? dm.dwSpeed_Tessi_c : dm.dwSpeed);
    case kXOffsetEdit:
      return dm.lXOffset;
    case kYOffsetEdit:
      return dm.lYOffset;
    case kTearOffEdit:
      return dm.lTearOffOffset;
    case kScanEdit:
      return dm.wAbtastPosition;
    default:
      return dm.wPWMwertLS;
  }
}

void Store(int id, INT value, XJ_DEVMODE& dm, const DOCUMENT_UI& block) {
  switch (id) {
    case kContrastEdit:
      dm.dwContrast = static_cast<DWORD>(value);
      return;
    case kSpeedEdit:
      (ContinuousTessivoSpeed(block) ? dm.dwSpeed_Tessi_c : dm.dwSpeed) = static_cast<DWORD>(value);
      return;
    case kXOffsetEdit:
      dm.lXOffset = value;
      return;
    case kYOffsetEdit:
      dm.lYOffset = value;
      return;
    case kTearOffEdit:
      dm.lTearOffOffset = value;
      return;
    case kScanEdit:
      dm.wAbtastPosition = static_cast<WORD>(value);
      return;
    default:
      dm.wPWMwertLS = static_cast<WORD>(value);
  }
}

// Reads a field within its limits (the field shows the value it was corrected to) or, with
// noClamp, as typed; a value that differs from the DEVMODE's marks the page changed.
INT ReadField(HWND hDlg, const ValueField& field, const PrintRecords& records, DWORD printFeature,
              BOOL noClamp) {
  const FieldLimits limits = LimitsOf(field.id, *records.block, printFeature);
  const INT current = StoredValue(field.id, *records.devmode, records.block);
  if (field.tenths) {
    return GetFloatLevel(hDlg, field.id, current, limits.minimum, limits.maximum, noClamp,
                         PageApplyActiveFlag(hDlg));
  }
  return GetIntegerLevel(hDlg, field.id, current, limits.minimum, limits.maximum, noClamp,
                         PageApplyActiveFlag(hDlg), limits.roundToTens);
}

DWORD PrintFeatureOf(HWND hDlg) {
  const PrintPageData* data = PrintData(hDlg);
  return data != nullptr ? data->dwPrintFeature : 0;
}

// ---------------------------------------------------------------------------------------------
// Building the view

void FillValues(HWND hDlg, const PrintRecords& records) {
  const DWORD offset = PrintLanguageOffset(records);
  FillCombo(hDlg, kLabelChangeList, offset,
            {IDS_CHANGE_WITHOUT_CONFIRMATION, IDS_CHANGE_WITH_CONFIRMATION});
  FillCombo(hDlg, kMemCardList, offset,
            {IDS_MEMORY_CARD_PRINT_ONLY, IDS_MEMORY_CARD_WITHOUT_PRINT});
  FillCombo(hDlg, kPhotocellList, offset, {IDS_DO_NOT_SEND, IDS_TRANSMIT});
  if (records.devmode == nullptr) return;
  const XJ_DEVMODE& dm = *records.devmode;
  for (const ValueField& field : kFields) {
    const INT value = StoredValue(field.id, dm, records.block);
    if (field.tenths)
      SetTenths(hDlg, field.id, value);
    else
      SetInteger(hDlg, field.id, value);
  }
  SelectCombo(hDlg, kLabelChangeList, dm.wLabelChange);
  SelectCombo(hDlg, kMemCardList, dm.bMemCard);
  SelectCombo(hDlg, kPhotocellList, dm.wEtikettenLSEnable);
  EnableControls(hDlg, {kPwmEdit, kPwmUnit}, dm.wEtikettenLSEnable != 0);
}

void ShowRow(HWND hDlg, int n, bool show) {
  const ParameterRow& row = Row(n);
  ShowControls(hDlg, {row.label, row.value, row.unit}, show);
}

void EnableRow(HWND hDlg, int n, bool enable) {
  const ParameterRow& row = Row(n);
  EnableControls(hDlg, {row.label, row.value, row.unit}, enable);
}

void ApplyRowRules(HWND hDlg, const ParameterFacts& facts, const XJ_DEVMODE* dm) {
  if ((facts.print & PRINTFLAG_SPEED) == 0) EnableRow(hDlg, 2, false);
  if (OnlyContinuous(facts.docFeatures)) ShowRow(hDlg, 4, false);
  if (dm != nullptr && dm->dwLabelType == kLabelTypeContinuous) EnableRow(hDlg, 4, false);
  ShowRow(hDlg, 5, TearOffShown(facts));
  ShowRow(hDlg, 6, ScanShown(facts));
  ShowRow(hDlg, 7, LabelChangeShown(facts));
  ShowRow(hDlg, 8, MemCardShown(facts));
  ShowRow(hDlg, 9, PwmShown(facts));
  ShowControls(hDlg, {kPwmEdit}, PwmShown(facts));
}

// A caption, an edit field or list and a unit placed at row top r (96-dpi pixels).
void MoveRow(HWND hDlg, const DOCUMENT_UI& block, int n, int r) {
  const ParameterRow& row = Row(n);
  const bool list = row.value == kLabelChangeList;
  MovePrintRow(hDlg, block, row.label, row.value, list ? block.wComboW : block.wEditW, row.unit, r);
}

// Row 9 in row 7's place: the list narrowed and the PWM field beside it within the edit width.
void MovePwmRow(HWND hDlg, const DOCUMENT_UI& block) {
  const int top = block.iYOffset + kRowTop7;
  const int editW = block.wEditW;
  SetWindowPosEx(hDlg, Row(9).label, block.wTextX, top, kMovedCaptionWidth, kMovedRowHeight);
  SetWindowPosEx(hDlg, kPhotocellList, block.wEditX, top - kMovedFieldAbove,
                 editW - kPwmEditWidth - kPwmListGap, kMovedRowHeight);
  SetWindowPosEx(hDlg, kPwmEdit, block.wEditX + editW - kPwmEditWidth, top - kMovedFieldAbove,
                 kPwmEditWidth, kMovedRowHeight);
  SetWindowPosEx(hDlg, kPwmUnit, block.wEinheitX, top, kMovedUnitWidth, kMovedRowHeight);
}

// Rows 5 to 7 move up into the rows left free above them, and row 9 into row 7's place. With
// continuous material only, row 7 goes right under the last of rows 5 and 6 that is shown.
void MoveRows(HWND hDlg, const DOCUMENT_UI& block, const ParameterFacts& facts) {
  const bool tearOff = TearOffShown(facts);
  const bool scan = ScanShown(facts);
  if (OnlyContinuous(facts.docFeatures)) {
    MoveRow(hDlg, block, 5, kRowTop4);
    MoveRow(hDlg, block, 6, kRowTop5);
    MoveRow(hDlg, block, 7, scan && tearOff ? kRowTop6 : tearOff ? kRowTop5 : kRowTop4);
  } else if (tearOff && !scan) {
    MoveRow(hDlg, block, 7, kRowTop6);
  } else if (!tearOff) {
    if (scan) MoveRow(hDlg, block, 6, kRowTop5);
    MoveRow(hDlg, block, 7, kRowTop6);
  }
  if (!LabelChangeShown(facts) && PwmShown(facts)) MovePwmRow(hDlg, block);
}

void SetCaptions(HWND hDlg, const PrintRecords& records, const ParameterFacts& facts) {
  const DWORD offset = PrintLanguageOffset(records);
  for (int n = 1; n <= static_cast<int>(std::size(kRows)); ++n) {
    if (Row(n).label == kMemCardLabel && (facts.docFeatures & DOC_FEATURE_MEMCARD) == 0) continue;
    SetLabelText(hDlg, Row(n).label, offset, kRowCaptions[n - 1]);
  }
  constexpr LPCWSTR kUnits[] = {TEXT("%"),  TEXT("mm/s"), TEXT("mm"),
                                TEXT("mm"), TEXT("mm"),   TEXT("%")};
  for (int i = 0; i < static_cast<int>(std::size(kUnits)); ++i)
    SetDlgItemTextW(hDlg, kUnit1 + i, kUnits[i]);
  SetDlgItemTextW(hDlg, kLimitBox, kLimitCaptionRange);
}

// The unit of the photocell's PWM value, by the printer's family.
void SetPwmUnit(HWND hDlg, const PrintRecords& records) {
  WCHAR driverName[MAX_PATH] = {};
  if (records.param != nullptr)
    xjset::ReadPrinterDataText(records.param->hPrinter, kDriverName.name, driverName, MAX_PATH);
  const bool family = StrStrW(driverName, kPhotocellUnitFamily) != nullptr;
  SetDlgItemTextW(hDlg, kPwmUnit, family ? kPhotocellUnitOfFamily : kPhotocellUnitOther);
}

// When the printer takes no parameters from the document, only the memory card stays to choose.
void ApplyTransmitRules(HWND hDlg, const PrintRecords& records) {
  const bool noParameters =
      records.block != nullptr && records.block->dwTransmitParameter == kTransmitNoParameters;
  const bool partnerOff =
      records.devmode != nullptr &&
      (records.devmode->fw_dwDlgEnable & kPartnerParamSwitch) == kPartnerParamSwitchOff;
  if (!noParameters && !partnerOff) return;
  for (int n = 1; n <= static_cast<int>(std::size(kRows)); ++n) {
    if (Row(n).label != kMemCardLabel) EnableRow(hDlg, n, false);
  }
  EnableControls(hDlg, {kPwmEdit, kLimitBox, kLimitText}, false);
}

// ---------------------------------------------------------------------------------------------
// The user's input

// The user handled a field: every other shown field is checked against its limits (as the page's
// own rewrite, whose notifications are not the user's), the field itself is read as typed, and
// the limit text shows the field's limits.
void OnFieldNotified(HWND hDlg, const ValueField& field, const PrintRecords& records) {
  if (PrintPageData* data = PrintData(hDlg); data != nullptr) data->wEditfeld = field.number;
  if (records.block != nullptr && records.devmode != nullptr) {
    const DWORD printFeature = PrintFeatureOf(hDlg);
    SetPageRebuilding(hDlg, true);
    for (const ValueField& other : kFields) {
      if (other.id != field.id && ControlVisible(hDlg, other.id))
        ReadField(hDlg, other, records, printFeature, FALSE);
    }
    SetPageRebuilding(hDlg, false);
    ReadField(hDlg, field, records, printFeature, TRUE);
    const FieldLimits limits = LimitsOf(field.id, *records.block, printFeature);
    GrenzwertAnzeige(hDlg, static_cast<DWORD>(limits.standard), static_cast<DWORD>(limits.minimum),
                     static_cast<DWORD>(limits.maximum), field.unit, FALSE,
                     field.tenths ? TRUE : FALSE, FALSE);
  }
  RepaintExplanation(hDlg);
}

WORD StoredSelection(int id, const XJ_DEVMODE& dm) {
  switch (id) {
    case kLabelChangeList:
      return dm.wLabelChange;
    case kMemCardList:
      return static_cast<WORD>(dm.bMemCard);
    default:
      return dm.wEtikettenLSEnable;
  }
}

void OnListChosen(HWND hDlg, const ListField& list, const PrintRecords& records) {
  const INT selection = ComboSelection(hDlg, list.id);
  if (records.devmode != nullptr && selection != StoredSelection(list.id, *records.devmode))
    MarkPageChanged(hDlg);
  if (list.id == kPhotocellList) EnableControls(hDlg, {kPwmEdit, kPwmUnit}, selection > 0);
  if (PrintPageData* data = PrintData(hDlg); data != nullptr) data->wCombofeld = list.number;
  ClearLimitsDisplay(hDlg);
}

// The offsets of Y and of the tear-off are checked only when they get the focus or change.
bool FieldNotificationCounts(int id, WORD code) {
  if (id != kYOffsetEdit && id != kTearOffEdit) return true;
  return code == EN_SETFOCUS || code == EN_CHANGE;
}

// ---------------------------------------------------------------------------------------------
// Taking the values over

void TakeOverFields(HWND hDlg, const PrintRecords& records) {
  const DWORD printFeature = PrintFeatureOf(hDlg);
  for (const ValueField& field : kFields) {
    if (!ControlVisible(hDlg, field.id)) continue;
    Store(field.id, ReadField(hDlg, field, records, printFeature, FALSE), *records.devmode,
          *records.block);
  }
}

void TakeOverLists(HWND hDlg, const PrintRecords& records) {
  XJ_DEVMODE& dm = *records.devmode;
  if (ControlVisible(hDlg, kLabelChangeList))
    dm.wLabelChange = static_cast<WORD>(ComboSelection(hDlg, kLabelChangeList));
  if (ControlVisible(hDlg, kMemCardList) && (PrintDocFeatures(records) & DOC_FEATURE_MEMCARD) != 0)
    dm.bMemCard = static_cast<DWORD>(ComboSelection(hDlg, kMemCardList));
  if (ControlVisible(hDlg, kPhotocellList))
    dm.wEtikettenLSEnable = static_cast<WORD>(ComboSelection(hDlg, kPhotocellList));
}

// The label software's record is stored again as it was found, so that the printer data and the
// user's copy hold the same record.
void StoreLabelSoftwareRecord(const PrintRecords& records) {
  const POEMCUIPPARAM param = records.param;
  HANDLE highPrinter = nullptr;
  BOOL bServer = FALSE;
  GetHighPrinterHandle(param->hPrinter, &highPrinter, &bServer);
  const HANDLE hPrinter = highPrinter != nullptr ? highPrinter : param->hPrinter;
  ETIKORA_PARAM record{};
  if (ReadStoredRecord(param->pPrinterName, kEkOffice.name, hPrinter, record))
    SetBufferToRegistry(param->pPrinterName, kEkOffice.name, hPrinter, &record, sizeof record,
                        bServer);
  if (highPrinter != nullptr) ClosePrinter(highPrinter);
}

}  // namespace

void ParameterAnzeigen(HWND hDlg, bool show) {
  for (int n = 1; n <= static_cast<int>(std::size(kRows)); ++n) ShowRow(hDlg, n, show);
  ShowControls(hDlg, {kPwmEdit, kLimitBox, kLimitText}, show);
}

void ParameterAktivieren(HWND hDlg, LPARAM pageParam) {
  const PrintRecords records = PrintRecordsOf(pageParam);
  ShowPrintView(hDlg, kParameterView);
  // The label calibration is not offered.
  ShowControls(hDlg, {IDC_PRINT_MEASURE_BUTTON}, false);
  const ParameterFacts facts = FactsOf(records);
  FillValues(hDlg, records);
  ApplyRowRules(hDlg, facts, records.devmode);
  if (records.block != nullptr) MoveRows(hDlg, *records.block, facts);
  SetCaptions(hDlg, records, facts);
  SetPwmUnit(hDlg, records);
  ApplyPrintRights(hDlg, records);
  ApplyTransmitRules(hDlg, records);
}

bool ParameterCommand(HWND hDlg, LPARAM pageParam, int id, WORD code) {
  if (const ListField* list = ListOf(id); list != nullptr) {
    if (code == CBN_SELENDOK) OnListChosen(hDlg, *list, PrintRecordsOf(pageParam));
    return true;
  }
  const ValueField* field = FieldOf(id);
  if (field == nullptr) return false;
  if (FieldNotificationCounts(id, code) && !PageRebuilding(hDlg))
    OnFieldNotified(hDlg, *field, PrintRecordsOf(pageParam));
  return true;
}

void ParameterTakeOver(HWND hDlg, const PrintRecords& records, BOOL bSave) {
  if (records.devmode == nullptr) return;
  if (records.block != nullptr) TakeOverFields(hDlg, records);
  TakeOverLists(hDlg, records);
  if (bSave && records.param != nullptr) StoreLabelSoftwareRecord(records);
}

UINT ParameterPicture(const PrintRecords& records, WORD wEditfeld) {
  if (wEditfeld == kYOffsetNumber) return IDB_Y_OFFSET;
  if (wEditfeld != kXOffsetNumber) return 0;
  const bool continuous =
      OnlyContinuous(PrintDocFeatures(records)) ||
      (records.devmode != nullptr && records.devmode->dwLabelType == kLabelTypeContinuous);
  return continuous ? IDB_X_OFFSET_CONTINUOUS : IDB_X_OFFSET_LABELS;
}
