// The print-quality view of the print-settings page: the print mode, the graphic or photo filter,
// the brightness threshold and three brightness corrections, which the renderer applies when it
// turns the page image into printer dots. Mode and filter and, while the user types, the four
// values go into the DEVMODE at once, so that the preview shows them.
#include <iterator>

#include "settings/dialogs/numeric_fields.h"
#include "settings/dialogs/window_helpers.h"
#include "settings/library/option_text_ids.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/records/feature_bits.h"
#include "ui/pages/print/preview_views.h"
#include "ui/pages/print/print_preview.h"
#include "ui/resource_ids.h"

namespace {

constexpr int kModeList = kList1;
constexpr int kFilterList = kList1 + 1;
constexpr int kModeLabel = kRowLabel1;
constexpr int kFilterLabel = kRowLabel1 + 1;

constexpr WORD kModeStandard = 0;
constexpr WORD kModeGraphic = 1;
constexpr WORD kModePhoto = 2;
constexpr WORD kFilterBlackWhite = 0;
constexpr WORD kFilterThreshold = 1;

// The list that a wCombofeld names.
constexpr WORD kModeListNumber = 1;
constexpr WORD kFilterListNumber = 2;

// Rows 3 to 6: a value of the DEVMODE in an edit, within fixed limits.
struct QualityRow {
  WORD number;  // the row, also the number n of its edit
  UINT captionId;
  INT minimum;
  INT standard;
  INT maximum;
  INT highestToRise;  // the wheel's bounds
  INT lowestToFall;
  bool everyNotification;  // reacts to every edit notification, not only focus and change
  INT (*get)(const XJ_DEVMODE&);
  void (*set)(XJ_DEVMODE&, INT);
};

constexpr QualityRow kRows[] = {
    {3, IDS_THRESHOLD_LEVEL, 1, 128, 255, 250, 5, true,
     [](const XJ_DEVMODE& dm) { return static_cast<INT>(dm.wEmpfindlichkeit); },
     [](XJ_DEVMODE& dm, INT v) { dm.wEmpfindlichkeit = static_cast<WORD>(v); }},
    {4, IDS_BRIGHTNESS_OVERALL, -50, 0, 50, 45, -45, false,
     [](const XJ_DEVMODE& dm) { return static_cast<INT>(dm.lGammaGesamt); },
     [](XJ_DEVMODE& dm, INT v) { dm.lGammaGesamt = v; }},
    {5, IDS_BRIGHTNESS_CURVE, -50, 0, 50, 45, -45, false,
     [](const XJ_DEVMODE& dm) { return static_cast<INT>(dm.lGammaKurve); },
     [](XJ_DEVMODE& dm, INT v) { dm.lGammaKurve = v; }},
    {6, IDS_BRIGHTNESS_CONTRAST, 0, 0, 50, 45, 5, true,
     [](const XJ_DEVMODE& dm) { return static_cast<INT>(dm.wBrightnessContrast); },
     [](XJ_DEVMODE& dm, INT v) { dm.wBrightnessContrast = static_cast<WORD>(v); }},
};
constexpr INT kWheelStep = 5;
constexpr INT kThresholdFloor = 1;  // a threshold stepped down to 0 becomes 1
// The part of an edit over which the wheel steps its value (client pixels).
constexpr LONG kWheelWidth = 133;
constexpr LONG kWheelHeight = 16;

constexpr int EditOf(const QualityRow& row) { return kEdit1 + row.number - 1; }
constexpr int CaptionOf(const QualityRow& row) { return kRowLabel1 + row.number - 1; }
const QualityRow& Row(WORD number) { return kRows[number - kRows[0].number]; }

// Rows moved by the parameter view that this view puts back (96-dpi pixels below the layout's
// top): with continuous media only, rows 5 and 6 and the row of list 7; without the tear-off
// offset, row 6.
constexpr int kRow5Top = 190;
constexpr int kRow6Top = 219;
constexpr int kRow7Top = 248;

const std::initializer_list<int> kOwnPictureControls = {
    IDC_PRINT_OWN_BITMAP_TEXT, IDC_PRINT_REFRESH_BUTTON, IDC_PRINT_OWN_BITMAP_BUTTON};

// When the enable rules are applied: they differ for the threshold row of filter 0.
enum class RuleMoment { Build, ModeChange, FilterChange };

void EnableRow(HWND hDlg, const QualityRow& row, bool enable) {
  EnableControls(hDlg, {CaptionOf(row), EditOf(row)}, enable);
}

void FillModeList(HWND hDlg, const PrintRecords& records) {
  const XJ_DEVMODE& dm = *records.devmode;
  const UINT first =
      ColourPrinting(records) && dm.wFarbband != 0 ? UINT{IDS_MODE_SPEED} : UINT{IDS_STANDARD};
  FillCombo(hDlg, kModeList, PrintLanguageOffset(records),
            {first, IDS_MODE_GRAPHIC, IDS_MODE_PHOTO});
  SelectCombo(hDlg, kModeList, dm.wDruckmodus);
}

// The filters of the print mode, selected as stored.
void FilterListeFuellen(HWND hDlg, const XJ_DEVMODE& dm, DWORD offset) {
  if (dm.wDruckmodus == kModeGraphic) {
    FillCombo(
        hDlg, kFilterList, offset,
        {IDS_FILTER_BLACK_WHITE, IDS_FILTER_THRESHOLD, IDS_FILTER_CLUSTERED_4,
         IDS_FILTER_CLUSTERED_8, IDS_FILTER_CLUSTERED_16, IDS_FILTER_BEYER_4, IDS_FILTER_BEYER_8});
    SelectCombo(hDlg, kFilterList, dm.wGrafikFilter);
  } else if (dm.wDruckmodus == kModePhoto) {
    FillCombo(hDlg, kFilterList, offset,
              {IDS_FILTER_FLOYD_STEINBERG, IDS_FILTER_SIERRA, IDS_FILTER_BURKES, IDS_FILTER_JARVIS,
               IDS_FILTER_SIERRA_MODIFIED, IDS_FILTER_STUCKI});
    SelectCombo(hDlg, kFilterList, dm.wPhotoFilter);
  } else {
    FillCombo(hDlg, kFilterList, offset, {IDS_OFF});
    SelectCombo(hDlg, kFilterList, 0);
  }
}

// Rule 4: with a dithering filter the contrast row applies, and the threshold row as soon as a
// curve or contrast is set (or the filter is the threshold itself).
void EnableByCorrections(HWND hDlg, const XJ_DEVMODE& dm) {
  EnableRow(hDlg, Row(6), true);
  EnableRow(hDlg, Row(3),
            dm.lGammaKurve != 0 || dm.wBrightnessContrast != 0 ||
                (dm.wDruckmodus == kModeGraphic && dm.wGrafikFilter == kFilterThreshold));
}

// The filters with which the threshold and contrast rows follow the corrections.
bool CorrectionsApply(const XJ_DEVMODE& dm) {
  return dm.wDruckmodus == kModePhoto ||
         (dm.wDruckmodus == kModeGraphic && dm.wGrafikFilter != kFilterBlackWhite);
}

// The dithering filters, which the overall brightness and the curve serve.
bool BrightnessApplies(const XJ_DEVMODE& dm) {
  return dm.wDruckmodus == kModePhoto ||
         (dm.wDruckmodus == kModeGraphic && dm.wGrafikFilter > kFilterThreshold);
}

// The standard mode prints without the view's processing: only the colour split's threshold and
// contrast stay, with an active ribbon colour.
void ApplyStandardModeRules(HWND hDlg, const PrintRecords& records) {
  EnableControls(hDlg, {kFilterList, kFilterLabel}, false);
  EnableRow(hDlg, Row(4), false);
  EnableRow(hDlg, Row(5), false);
  const bool colour = ColourPrinting(records) && RibbonActive(*records.devmode);
  EnableRow(hDlg, Row(3), colour);
  EnableRow(hDlg, Row(6), colour);
  EnableControls(hDlg, kOwnPictureControls, colour);
}

// Which rows the print mode and filter leave to the user.
void ApplyQualityRules(HWND hDlg, const PrintRecords& records, RuleMoment moment) {
  const XJ_DEVMODE& dm = *records.devmode;
  if (!ColourPrinting(records)) ShowControls(hDlg, {IDC_PRINT_SWATCH}, false);
  if (dm.wDruckmodus == kModeStandard) {
    ApplyStandardModeRules(hDlg, records);
    return;
  }
  EnableRow(hDlg, Row(4), BrightnessApplies(dm));
  EnableRow(hDlg, Row(5), BrightnessApplies(dm));
  if (CorrectionsApply(dm)) {
    EnableByCorrections(hDlg, dm);
    return;
  }
  // Black and white: no contrast; the threshold as the moment and the colour setting say.
  EnableRow(hDlg, Row(6), false);
  const bool noOptimisation = dm.bKeineFarboptimierung == 1;
  const bool noColour = !ColourPrinting(records);
  bool thresholdOff = false;
  switch (moment) {
    case RuleMoment::Build:
      thresholdOff = noOptimisation || noColour;
      break;
    case RuleMoment::ModeChange:
      thresholdOff = noOptimisation;
      break;
    case RuleMoment::FilterChange:
      thresholdOff = noColour;
      break;
  }
  EnableRow(hDlg, Row(3), !thresholdOff);
}

void ShowRows(HWND hDlg, const XJ_DEVMODE& dm) {
  for (const QualityRow& row : kRows) SetInteger(hDlg, EditOf(row), row.get(dm));
}

void SetCaptions(HWND hDlg, DWORD offset) {
  SetLabelText(hDlg, kModeLabel, offset, IDS_PRINT_MODE);
  SetLabelText(hDlg, kFilterLabel, offset, IDS_FILTER);
  for (const QualityRow& row : kRows) SetLabelText(hDlg, CaptionOf(row), offset, row.captionId);
  SetLabelText(hDlg, IDC_PRINT_OWN_BITMAP_TEXT, offset, IDS_OWN_BITMAP);
  SetDlgItemTextW(hDlg, kLimitBox, kLimitCaptionRange);
}

// Puts back the rows that the parameter view moves up when it hides rows.
void PutBackRows(HWND hDlg, const PrintRecords& records) {
  const PrintPageData* data = PrintData(hDlg);
  if (records.block == nullptr || data == nullptr) return;
  const DOCUMENT_UI& block = *records.block;
  if ((block.dwDocFeatures & DOC_FEATURE_ONLY_CONTINUOUS) != 0) {
    MovePrintRow(hDlg, block, CaptionOf(Row(5)), EditOf(Row(5)), block.wEditW, 0, kRow5Top);
    MovePrintRow(hDlg, block, CaptionOf(Row(6)), EditOf(Row(6)), block.wEditW, 0, kRow6Top);
    MovePrintRow(hDlg, block, kRowLabel1 + 6, IDC_PRINT_LIST_7, block.wComboW, 0, kRow7Top);
  }
  if ((data->dwPrintFeature & PRINTFLAG_TEAROFF_OFFSET) == 0)
    MovePrintRow(hDlg, block, CaptionOf(Row(6)), EditOf(Row(6)), block.wEditW, 0, kRow6Top);
}

void SetFields(HWND hDlg, WORD editNumber, WORD listNumber) {
  if (PrintPageData* data = PrintData(hDlg); data != nullptr) {
    data->wEditfeld = editNumber;
    data->wCombofeld = listNumber;
  }
}

void ModeChanged(HWND hDlg, const PrintRecords& records) {
  XJ_DEVMODE& dm = *records.devmode;
  const INT selection = ComboSelection(hDlg, kModeList);
  if (selection < 0) return;
  if (selection != dm.wDruckmodus) {
    dm.wDruckmodus = static_cast<WORD>(selection);
    MarkPageChanged(hDlg);
  }
  const bool colourRibbon = ColourPrinting(records) && RibbonActive(dm);
  if (dm.wDruckmodus != kModeStandard) {
    EnableControls(hDlg, kOwnPictureControls, true);
    EnableControls(hDlg, {kFilterList, kFilterLabel}, true);
    for (const QualityRow& row : kRows) EnableRow(hDlg, row, true);
    if (colourRibbon) dm.bKeineFarboptimierung = 0;
  } else if (colourRibbon) {
    dm.bKeineFarboptimierung = 1;
  }
  FilterListeFuellen(hDlg, dm, PrintLanguageOffset(records));
  ApplyQualityRules(hDlg, records, RuleMoment::ModeChange);
  SetFields(hDlg, 0, kModeListNumber);
  PreviewSettingChanged(hDlg, records, false);
  ClearLimitsDisplay(hDlg);
}

void FilterChanged(HWND hDlg, const PrintRecords& records) {
  XJ_DEVMODE& dm = *records.devmode;
  const INT selection = ComboSelection(hDlg, kFilterList);
  WORD* filter = dm.wDruckmodus == kModeGraphic ? &dm.wGrafikFilter
                 : dm.wDruckmodus == kModePhoto ? &dm.wPhotoFilter
                                                : nullptr;
  if (selection < 0 || filter == nullptr) return;
  if (selection != *filter) {
    *filter = static_cast<WORD>(selection);
    MarkPageChanged(hDlg);
  }
  ApplyQualityRules(hDlg, records, RuleMoment::FilterChange);
  if (PrintPageData* data = PrintData(hDlg); data != nullptr) data->wCombofeld = kFilterListNumber;
  PreviewSettingChanged(hDlg, records, false);
}

INT ReadRow(HWND hDlg, const QualityRow& row, const XJ_DEVMODE& dm, BOOL noClamp,
            BOOL* applyActive) {
  return GetIntegerLevel(hDlg, EditOf(row), row.get(dm), row.minimum, row.maximum, noClamp,
                         applyActive, FALSE);
}

// The user typed in a row (or it got the focus): the other rows are clamped, the limits shown,
// and on focus and change the typed value goes into the DEVMODE for the preview. The page's own
// rewrites of the fields run as a rebuild, so their notifications are not taken as typing.
void RowEdited(HWND hDlg, const PrintRecords& records, const QualityRow& typed, WORD code) {
  XJ_DEVMODE& dm = *records.devmode;
  BOOL* applyActive = PageApplyActiveFlag(hDlg);
  SetPageRebuilding(hDlg, true);
  for (const QualityRow& row : kRows) {
    if (row.number != typed.number) ReadRow(hDlg, row, dm, FALSE, applyActive);
  }
  ReadRow(hDlg, typed, dm, TRUE, applyActive);
  GrenzwertAnzeige(hDlg, static_cast<DWORD>(typed.standard), static_cast<DWORD>(typed.minimum),
                   static_cast<DWORD>(typed.maximum), TEXT(""), FALSE, FALSE, FALSE);
  const bool takesValue = code == EN_SETFOCUS || code == EN_CHANGE;
  const bool quality = (PrintDocFeatures(records) & DOC_FEATURE_QUALITY) != 0;
  if (takesValue && quality) {
    typed.set(dm, ReadRow(hDlg, typed, dm, FALSE, applyActive));
    if ((typed.number == 5 || typed.number == 6) && CorrectionsApply(dm))
      EnableByCorrections(hDlg, dm);
  }
  SetPageRebuilding(hDlg, false);
  if (takesValue && quality) PreviewSettingChanged(hDlg, records, false);
  if (PrintPageData* data = PrintData(hDlg); data != nullptr) data->wEditfeld = typed.number;
}

// The universal driver's colour item follows the print mode: colour for graphic and photo.
void TakeOverColour(const PrintRecords& records) {
  if (records.publicDevmode == nullptr) return;
  const SHORT colour =
      records.devmode->wDruckmodus != kModeStandard ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  records.publicDevmode->dmColor = colour;
  if (records.param == nullptr || records.block == nullptr) return;
  POPTITEM item =
      FindDMPubOptItem(records.param->pDrvOptItems, records.param->cDrvOptItems, DMPUB_COLOR);
  if (item == nullptr) return;
  item->Flags |= OPTIF_CHANGED;
  item->Sel = colour - 1;
  IPrintOemDriverUI* driverUi = records.block->pOEMDriverUI;
  if (driverUi == nullptr ||
      FAILED(driverUi->DrvUpdateUISetting(records.param->poemuiobj, item, 0, OEMCUIP_DOCPROP)))
    DebugPrintW(XJ_TRACE_LINE("UI", "Drucken.cpp", "DrvUpdateUISetting() failed. \r\n"));
}

const QualityRow* RowOfEdit(int id) {
  for (const QualityRow& row : kRows) {
    if (EditOf(row) == id) return &row;
  }
  return nullptr;
}

}  // namespace

void QualitaetAnzeigen(HWND hDlg, bool show) {
  ShowControls(hDlg,
               {kModeList, kFilterList, kRowLabel1, kRowLabel1 + 1, kRowLabel1 + 2, kRowLabel1 + 3,
                kRowLabel1 + 4, kRowLabel1 + 5, kEdit1 + 2, kEdit1 + 3, kEdit1 + 4, kEdit1 + 5,
                IDC_PRINT_REFRESH_BUTTON, IDC_PRINT_OWN_BITMAP_BUTTON, IDC_PRINT_OWN_BITMAP_TEXT,
                IDC_PRINT_SWATCH, kLimitBox, kLimitText},
               show);
  // The view's limits are fixed numbers without units: the rows' unit texts stay hidden.
  if (show)
    ShowControls(hDlg, {kUnit1, kUnit1 + 1, kUnit1 + 2, kUnit1 + 3, kUnit1 + 4, kUnit1 + 5}, false);
}

void QualitaetAktivieren(HWND hDlg, LPARAM pageParam) {
  const PrintRecords records = PrintRecordsOf(pageParam);
  ShowPrintView(hDlg, kQualityView);
  const DWORD offset = PrintLanguageOffset(records);
  if (records.devmode != nullptr) {
    FillModeList(hDlg, records);
    FilterListeFuellen(hDlg, *records.devmode, offset);
    ApplyQualityRules(hDlg, records, RuleMoment::Build);
    ShowRows(hDlg, *records.devmode);
  } else {
    DebugPrintW(XJ_TRACE_LINE("UI", "Drucken.cpp", "QualitaetAktivieren() pXJ_Devmode ERROR \r\n"));
  }
  SetCaptions(hDlg, offset);
  PutBackRows(hDlg, records);
  ApplyPrintRights(hDlg, records);
}

bool QualityCommand(HWND hDlg, LPARAM pageParam, int id, WORD code) {
  const PrintRecords records = PrintRecordsOf(pageParam);
  if (id == kModeList || id == kFilterList) {
    if (code != CBN_SELENDOK || records.devmode == nullptr) return code == CBN_SELENDOK;
    if (id == kModeList)
      ModeChanged(hDlg, records);
    else
      FilterChanged(hDlg, records);
    return true;
  }
  if (id == IDC_PRINT_OWN_BITMAP_BUTTON) {
    if (code == BN_CLICKED) ChooseOwnPicture(hDlg, records);
    return true;
  }
  const QualityRow* row = RowOfEdit(id);
  if (row == nullptr) return false;
  if (PageRebuilding(hDlg) || records.devmode == nullptr) return true;
  if (row->everyNotification || code == EN_SETFOCUS || code == EN_CHANGE)
    RowEdited(hDlg, records, *row, code);
  return true;
}

bool QualityWheel(HWND hDlg, LPARAM pageParam, int delta, POINT screen) {
  const PrintRecords records = PrintRecordsOf(pageParam);
  if (records.devmode == nullptr || delta == 0) return false;
  XJ_DEVMODE& dm = *records.devmode;
  for (const QualityRow& row : kRows) {
    if (!WheelOverField(hDlg, EditOf(row), screen, kWheelWidth, kWheelHeight)) continue;
    const INT value = row.get(dm);
    INT stepped = WheelStep(value, delta, kWheelStep, row.highestToRise, row.lowestToFall);
    if (row.number == 3 && stepped < kThresholdFloor) stepped = kThresholdFloor;
    if (stepped == value) return false;
    row.set(dm, stepped);
    // The field's handler takes the new text as the user's: it frees the preview.
    SetInteger(hDlg, EditOf(row), stepped);
    MarkPageChanged(hDlg);
    return true;
  }
  return false;
}

void QualityTakeOver(HWND hDlg, const PrintRecords& records, BOOL bSave) {
  if (records.devmode == nullptr) return;
  XJ_DEVMODE& dm = *records.devmode;
  if (ControlVisible(hDlg, kModeList)) {
    if (const INT mode = ComboSelection(hDlg, kModeList); mode >= 0)
      dm.wDruckmodus = static_cast<WORD>(mode);
    if (bSave && (dm.wForceColor == 0 || !ColourPrinting(records))) TakeOverColour(records);
    if (dm.wDruckmodus == kModeStandard && ColourPrinting(records) && dm.wFarbband != 0)
      dm.bKeineFarboptimierung = 1;
  }
  if (ControlVisible(hDlg, kFilterList)) {
    const INT filter = ComboSelection(hDlg, kFilterList);
    if (filter >= 0 && dm.wDruckmodus == kModeGraphic) dm.wGrafikFilter = static_cast<WORD>(filter);
    if (filter >= 0 && dm.wDruckmodus == kModePhoto) dm.wPhotoFilter = static_cast<WORD>(filter);
  }
  for (const QualityRow& row : kRows) {
    if (ControlVisible(hDlg, EditOf(row))) row.set(dm, ReadRow(hDlg, row, dm, FALSE, nullptr));
  }
}
