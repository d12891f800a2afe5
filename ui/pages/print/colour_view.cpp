// The colour-print view of the print-settings page: the colour contrast, how colour pixels are
// told apart from black and grey (tolerance, colour fringe, colour channel), the ribbon colour
// with its swatch, and either the colour optimisation or the split of a job between a black and
// a colour printer. Settings that the preview shows go into the DEVMODE while the user edits.
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>

#include "settings/dialogs/numeric_fields.h"
#include "settings/library/option_text_ids.h"
#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"
#include "ui/pages/print/preview_views.h"
#include "ui/pages/print/printer_list.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"

namespace {

// The contrast, tolerance, ribbon and fringe rows reuse the page's shared row ids, counted from
// kEdit1, kList1 and kRowLabel1. The channel, sixth list, gap and partner lists have ids of their
// own.
constexpr int kContrastEdit = kEdit1;
constexpr int kToleranceEdit = kEdit1 + 1;
constexpr int kRibbonList = kList1 + 2;
constexpr int kFringeList = kList1 + 3;
constexpr int kChannelList = IDC_PRINT_CHANNEL_LIST;
constexpr int kSixthList = IDC_PRINT_OPTIMISATION_LIST;
constexpr int kGapEdit = IDC_PRINT_CORR_GAP_EDIT;
constexpr int kBlackPrinterList = IDC_PRINT_LIST_7;
constexpr int kColourPrinterList = IDC_PRINT_LIST_8;
constexpr int kContrastLabel = kRowLabel1;
constexpr int kToleranceLabel = kRowLabel1 + 1;
constexpr int kRibbonLabel = kRowLabel1 + 2;
constexpr int kFringeLabel = kRowLabel1 + 3;
constexpr int kChannelLabel = kRowLabel1 + 4;
constexpr int kSixthLabel = kRowLabel1 + 5;
constexpr int kBlackPrinterLabel = kRowLabel1 + 6;
constexpr int kColourPrinterLabel = kRowLabel1 + 7;

// The numbers n of the fields in wEditfeld and wCombofeld.
constexpr WORD kContrastNumber = 1;
constexpr WORD kToleranceNumber = 2;
constexpr WORD kGapNumber = 26;
constexpr WORD kRibbonNumber = 3;
constexpr WORD kFringeNumber = 4;
constexpr WORD kChannelNumber = 15;
constexpr WORD kSixthNumber = 16;
constexpr WORD kBlackPrinterNumber = 7;
constexpr WORD kColourPrinterNumber = 8;

// Ribbons (wFarbband) with a meaning of their own.
constexpr WORD kRibbonOff = 0;
// The ribbon values equal the positions in kRibbons and in the ribbon list, so a list selection is
// stored in wFarbband as it is. Value 6 takes its colour from the chooser; EnableForRibbon and
// ApplyRibbonPresets count both 0 and 7 as no active ribbon.
constexpr WORD kRibbonOwn = 6;
constexpr WORD kRibbonOffHead2 = 7;

// Fringe and channel presets of a new ribbon colour: the colours that show in the horizontal
// direction (yellow, orange) get the horizontal correction, the others the vertical one.
constexpr WORD kFringeColourAndGrey = 2;
// The channel values are the positions in the channel list: 0 colour only, 1 horizontal, 2
// vertical, 3 vertical extended, 4 horizontal extended. Only 1 and 4 use the correction gap
// (GapApplies).
constexpr WORD kChannelHorizontal = 1;
constexpr WORD kChannelVertical = 2;
constexpr WORD kChannelHorizontalExtended = 4;

// Tolerances stored by older versions as their square.
constexpr DWORD kSquaredToleranceFrom = 1000;

// The wheel's steps and bounds, and the part of each edit it acts over (client pixels).
constexpr INT kToleranceStep = 1;
// These go to WheelStep with the current value and the wheel's delta. The widths and the height
// tell WheelOverField the part of the tolerance or gap edit over which the wheel acts.
constexpr INT kToleranceHighestToRise = 124;
constexpr INT kToleranceLowestToFall = 26;
constexpr INT kGapStep = 5;
constexpr INT kGapHighestToRise = 95;
constexpr INT kGapLowestToFall = 10;
constexpr LONG kToleranceWheelWidth = 133;
constexpr LONG kGapWheelWidth = 51;
constexpr LONG kWheelHeight = 16;
// The correction gap while typing, before the model's limits apply at take-over.
constexpr INT kGapTypingMin = 0;
constexpr INT kGapTypingMax = 100;

// CC_RGBINIT opens the chooser at rgbResult, the stored own colour; CC_FULLOPEN shows the
// custom-colour part at once.
constexpr DWORD kChooserFlags = CC_RGBINIT | CC_FULLOPEN;

// Characters of a partner printer's name field, with its null.
constexpr size_t kPartnerNameChars = sizeof(XJ_DEVMODE::szFarbeExtraDruckerSW) / sizeof(WCHAR);
// Both partner names fit one buffer size, so PartnerChanged and TakePartnerName check every list
// entry against kPartnerNameChars alone.
static_assert(kPartnerNameChars == sizeof(XJ_DEVMODE::szFarbeExtraDruckerCol) / sizeof(WCHAR));

struct Ribbon {
  UINT textId;
  COLORREF colour;  // the own colour (6) is the DEVMODE's
};
// Indexed by wFarbband. The swatch shows the black of entries 0 and 7 as it stands; RibbonColour
// replaces entry 6 with dwRGBColorOwn1.
constexpr Ribbon kRibbons[] = {
    {IDS_OFF, RGB(0, 0, 0)},
    {IDS_RIBBON_RED, RGB(0xEF, 0x41, 0x36)},
    {IDS_RIBBON_YELLOW, RGB(0xFF, 0xF2, 0x00)},
    {IDS_RIBBON_GREEN, RGB(0x00, 0xB2, 0x5A)},
    {IDS_RIBBON_BLUE, RGB(0x00, 0x9F, 0xDB)},
    {IDS_RIBBON_ORANGE, RGB(0xF7, 0x94, 0x28)},
    {IDS_RIBBON_OWN, RGB(0, 0, 0)},
    {IDS_RIBBON_OFF_HEAD_2, RGB(0, 0, 0)},
};

const std::initializer_list<int> kFringeAndChannelRows = {kFringeLabel, kFringeList, kChannelLabel,
                                                          kChannelList};
const std::initializer_list<int> kPrinterRows = {kBlackPrinterLabel, kBlackPrinterList,
                                                 kColourPrinterLabel, kColourPrinterList};

bool SplitsColour(const PrintRecords& records) {
  return (PrintDocFeatures(records) & DOC_FEATURE_COLOR2PRINTERS) != 0;
}

bool HasQuality(const PrintRecords& records) {
  return (PrintDocFeatures(records) & DOC_FEATURE_QUALITY) != 0;
}

// The limits of the view's three fields: the model's colour limits of the print parameters.
struct ColourField {
  // The limit member picks the same field from the Min, Max and Std limit records, and the gap is
  // bounded by the horizontal-pixel limits. kFields[1] must stay the tolerance, because
  // TakeOverPreviewFields reads it by index.
  int editId;
  WORD number;
  DWORD DEVMODE_PRINT_PARAM::*limit;
  bool roundToTens;
  const WCHAR* unit;
};
constexpr ColourField kFields[] = {
    {kContrastEdit, kContrastNumber, &DEVMODE_PRINT_PARAM::dwColorContrast, true, TEXT("%")},
    {kToleranceEdit, kToleranceNumber, &DEVMODE_PRINT_PARAM::dwColorTolerance, false, TEXT("")},
    {kGapEdit, kGapNumber, &DEVMODE_PRINT_PARAM::dwHorizontalPixel, false, TEXT("")},
};

// Any id other than the contrast and the tolerance answers the gap; callers pass only kFields'
// edit ids.
INT CurrentValue(const XJ_DEVMODE& dm, int editId) {
  if (editId == kContrastEdit) return static_cast<INT>(dm.dwColorContrast);
  if (editId == kToleranceEdit) return static_cast<INT>(dm.dwColorTolerance);
  return dm.wHorizontalCorrGap;
}

// Passes the DEVMODE's current value and the model's minimum and maximum to GetIntegerLevel.
// records.block must be set; ColourCommand and ColourTakeOver check it before every call.
INT ReadField(HWND hDlg, const ColourField& field, const PrintRecords& records, BOOL noClamp,
              BOOL* applyActive) {
  const auto& limits = records.block->PrintLimits;
  return GetIntegerLevel(hDlg, field.editId, CurrentValue(*records.devmode, field.editId),
                         static_cast<INT>(limits.Min.*field.limit),
                         static_cast<INT>(limits.Max.*field.limit), noClamp, applyActive,
                         field.roundToTens ? TRUE : FALSE);
}

// The largest integer whose square is at most value.
DWORD IntegerSquareRoot(DWORD value) {
  // Counts up from 0. For 2500 the loop stops at 50, since 51 * 51 = 2601 exceeds it. The 64-bit
  // product keeps (root + 1) squared from wrapping for values near the DWORD maximum.
  DWORD root = 0;
  while (static_cast<unsigned long long>(root + 1) * (root + 1) <= value) ++root;
  return root;
}

// 0 for either number means no field of that kind. The list handlers pass 0 as the edit number,
// and FieldEdited sets only wEditfeld.
void SetFields(HWND hDlg, WORD editNumber, WORD listNumber) {
  if (PrintPageData* data = PrintData(hDlg); data != nullptr) {
    data->wEditfeld = editNumber;
    data->wCombofeld = listNumber;
  }
}

// ---------------------------------------------------------------------------
// Building the view

void FillRibbonList(HWND hDlg, DWORD offset, WORD ribbon) {
  // Filled without item data, unlike FillCombo's lists: the list position is the ribbon value
  // itself.
  SendDlgItemMessageW(hDlg, kRibbonList, CB_RESETCONTENT, 0, 0);
  for (const Ribbon& entry : kRibbons)
    SendDlgItemMessageW(
        hDlg, kRibbonList, CB_ADDSTRING, 0,
        reinterpret_cast<LPARAM>(GetResourceString(ghInstance, offset + entry.textId)));
  SelectCombo(hDlg, kRibbonList, ribbon);
}

// The partner printer list: "do not print", then the family's printers; the stored name is
// selected when the list holds it exactly, else "do not print".
LRESULT FillPrinterList(HWND hDlg, int listId, DWORD offset, const WCHAR* stored) {
  // Position 0 is always "do not print", and DruckerListeFuellen adds the family's printers after
  // it. The returned entry is what PartnerChanged goes back to when it refuses a chosen name.
  HWND list = GetDlgItem(hDlg, listId);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  SendMessageW(list, CB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(GetResourceString(ghInstance, offset + IDS_DO_NOT_PRINT)));
  DruckerListeFuellen(list);
  LRESULT entry = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(stored));
  // The search ignores case; the stored name must match as written.
  WCHAR text[MAX_PATH] = {};
  // The MAX_PATH test keeps CB_GETLBTEXT within text. A longer entry counts as not found, so "do
  // not print" is selected.
  if (entry != CB_ERR &&
      (SendMessageW(list, CB_GETLBTEXTLEN, entry, 0) >= MAX_PATH ||
       SendMessageW(list, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text)) == CB_ERR ||
       lstrcmpW(text, stored) != 0))
    entry = CB_ERR;
  if (entry == CB_ERR) entry = 0;
  SelectCombo(hDlg, listId, entry);
  return entry;
}

void FillLists(HWND hDlg, const PrintRecords& records) {
  const XJ_DEVMODE& dm = *records.devmode;
  const DWORD offset = PrintLanguageOffset(records);
  FillRibbonList(hDlg, offset, dm.wFarbband);
  FillCombo(hDlg, kFringeList, offset, {IDS_OFF, IDS_FRINGE_GREY_ONLY, IDS_FRINGE_COLOR_AND_GREY});
  SelectCombo(hDlg, kFringeList, dm.wFarbsaum);
  FillCombo(hDlg, kChannelList, offset,
            {IDS_CHANNEL_COLOR_ONLY, IDS_CHANNEL_HORIZONTAL, IDS_CHANNEL_VERTICAL,
             IDS_CHANNEL_VERTICAL_EXT, IDS_CHANNEL_HORIZONTAL_EXT});
  SelectCombo(hDlg, kChannelList, dm.wFarbkanal);
  // Without the split, the sixth list asks Yes/No for optimisation and is selected by
  // bKeineFarboptimierung: 0 selects "Yes" (optimise), 1 selects "No". With the split the order
  // flips to No/Yes, selected by bFarbeExtra, so index 1 means a split job. In both cases the
  // index equals the flag.
  if (!SplitsColour(records)) {
    FillCombo(hDlg, kSixthList, offset, {IDS_YES, IDS_NO});
    SelectCombo(hDlg, kSixthList, dm.bKeineFarboptimierung);
    ShowControls(hDlg, kPrinterRows, false);
    return;
  }
  FillCombo(hDlg, kSixthList, offset, {IDS_NO, IDS_YES});
  SelectCombo(hDlg, kSixthList, dm.bFarbeExtra);
  const LRESULT black = FillPrinterList(hDlg, kBlackPrinterList, offset, dm.szFarbeExtraDruckerSW);
  const LRESULT colour =
      FillPrinterList(hDlg, kColourPrinterList, offset, dm.szFarbeExtraDruckerCol);
  // These are the last accepted partner entries, which PartnerChanged restores after refusing a
  // name.
  if (PrintPageData* data = PrintData(hDlg); data != nullptr) {
    data->partnerEntries[0] = black;
    data->partnerEntries[1] = colour;
  }
}

bool GapApplies(const XJ_DEVMODE& dm) {
  return dm.wFarbkanal == kChannelHorizontal || dm.wFarbkanal == kChannelHorizontalExtended;
}

// The colour rows apply with an active ribbon colour; the fringe, channel and optimisation not
// in the standard print mode, which prints the colour unprocessed.
void ApplyColourRules(HWND hDlg, const XJ_DEVMODE& dm) {
  // Later steps override earlier ones. Example: an active ribbon with channel 2 (vertical) first
  // enables the gap edit, and the last step disables it again. In the standard print mode
  // (wDruckmodus 0) with any ribbon but 0, the fringe, channel, sixth row and gap are disabled
  // whatever the optimisation is. Ribbon 7 leaves the contrast row as it was.
  const bool active = RibbonActive(dm);
  if (dm.wFarbband < kRibbonOffHead2) EnableControls(hDlg, {kContrastLabel, kContrastEdit}, active);
  EnableControls(hDlg,
                 {kToleranceLabel, kToleranceEdit, kFringeLabel, kFringeList, kChannelLabel,
                  kChannelList, kSixthLabel, kSixthList, kGapEdit, IDC_PRINT_REFRESH_BUTTON},
                 active);
  if (active) {
    EnableControls(hDlg, kPrinterRows, dm.bFarbeExtra != 0);
    EnableControls(hDlg, kFringeAndChannelRows, dm.bKeineFarboptimierung == 0);
    EnableControls(hDlg, {kGapEdit}, dm.bKeineFarboptimierung == 0);
  }
  if (dm.wDruckmodus == 0 && dm.wFarbband != kRibbonOff)
    EnableControls(
        hDlg,
        {kFringeLabel, kFringeList, kChannelLabel, kChannelList, kSixthLabel, kSixthList, kGapEdit},
        false);
  if (!GapApplies(dm)) EnableControls(hDlg, {kGapEdit}, false);
}

void SetCaptions(HWND hDlg, const PrintRecords& records) {
  const DWORD offset = PrintLanguageOffset(records);
  SetLabelText(hDlg, kContrastLabel, offset, IDS_CONTRAST);
  SetLabelText(hDlg, kToleranceLabel, offset, IDS_COLOR_TOLERANCE);
  SetLabelText(hDlg, kRibbonLabel, offset, IDS_RIBBON_COLOR);
  SetLabelText(hDlg, kFringeLabel, offset, IDS_COLOR_FRINGE);
  SetLabelText(hDlg, kChannelLabel, offset, IDS_COLOR_CHANNEL);
  // The sixth row's caption follows the list's meaning: separate print files with the split,
  // colour optimisation without it.
  SetLabelText(hDlg, kSixthLabel, offset,
               SplitsColour(records) ? IDS_SEPARATE_PRN_FILES : IDS_COLOR_OPTIMIZATION);
  SetLabelText(hDlg, kBlackPrinterLabel, offset, IDS_PRINTER_NAME_BW);
  SetLabelText(hDlg, kColourPrinterLabel, offset, IDS_PRINTER_NAME_COLOR);
  SetDlgItemTextW(hDlg, kUnit1, TEXT("%"));
  SetDlgItemTextW(hDlg, kLimitBox, kLimitCaptionRange);
}

void BuildColourRows(HWND hDlg, const PrintRecords& records) {
  XJ_DEVMODE& dm = *records.devmode;
  // Rewrites the DEVMODE itself, so an old squared tolerance such as 2500 becomes 50 before it is
  // shown. Values below 1000 count as plain.
  if (dm.dwColorTolerance >= kSquaredToleranceFrom)
    dm.dwColorTolerance = IntegerSquareRoot(dm.dwColorTolerance);
  // The contrast edit is filled by the caller, FarbDruckAktivieren.
  SetInteger(hDlg, kToleranceEdit, static_cast<INT>(dm.dwColorTolerance));
  SetInteger(hDlg, kGapEdit, dm.wHorizontalCorrGap);
  FillLists(hDlg, records);
  ApplyColourRules(hDlg, dm);
}

// ---------------------------------------------------------------------------
// The ribbon colour

// The colour chooser for the own colour, with the custom colours of the printer's settings.
// True when the user chose a colour.
bool ChooseOwnColour(HWND hDlg, const PrintRecords& records, XJ_DEVMODE& dm, WORD previous) {
  PrintPageData* data = PrintData(hDlg);
  // data must exist, because its customColours array is the chooser's buffer.
  if (data == nullptr || records.param == nullptr) return false;
  LPCWSTR printer = records.param->pPrinterName;
  DWORD size = 0;
  if (PBYTE stored =
          GetRegistryBuffer_New(printer, kChooseColor.name, records.param->hPrinter, &size);
      stored != nullptr) {
    // A stored block shorter than the array is ignored, and the array keeps its previous colours.
    // The buffer is freed from the process heap either way.
    if (size >= sizeof data->customColours)
      std::memcpy(data->customColours, stored, sizeof data->customColours);
    HeapFree(GetProcessHeap(), 0, stored);
  }
  CHOOSECOLORW chooser{};
  chooser.lStructSize = sizeof chooser;
  chooser.hwndOwner = hDlg;
  chooser.rgbResult = dm.dwRGBColorOwn1;
  chooser.lpCustColors = data->customColours;
  chooser.Flags = kChooserFlags;
  // ChooseColorW also fails when the user cancels, and CommDlgExtendedError then answers 0; so
  // only a real error is traced.
  if (!ChooseColorW(&chooser)) {
    if (const DWORD error = CommDlgExtendedError(); error != 0)
      DebugPrintW(XJ_TRACE_LINE("UI", "Drucken.cpp", "ChooseColor() ERROR 0x%lx \r\n"), error);
    return false;
  }
  // The page is marked changed when the own colour is newly picked or its colour differs; picking
  // the same own colour again marks nothing. The custom colours are written back in both cases.
  if (previous != kRibbonOwn || chooser.rgbResult != dm.dwRGBColorOwn1) MarkPageChanged(hDlg);
  dm.dwRGBColorOwn1 = chooser.rgbResult;
  SetBufferToRegistry(printer, kChooseColor.name, records.param->hPrinter, data->customColours,
                      sizeof data->customColours, FALSE);
  PaintSwatch(hDlg, chooser.rgbResult);
  return true;
}

// A new ribbon colour brings the fringe and channel settings that suit it; list and DEVMODE
// hold the same values.
void ApplyRibbonPresets(HWND hDlg, XJ_DEVMODE& dm, WORD ribbon) {
  // Off and off-for-head-2 keep the user's fringe and channel. Example: yellow (2) or orange (5)
  // set fringe 2 and channel 1 (horizontal); green (3) or the own colour (6) set fringe 2 and
  // channel 2 (vertical).
  if (ribbon == kRibbonOff || ribbon == kRibbonOffHead2) return;
  const bool horizontal = ribbon == 2 || ribbon == 5;
  dm.wFarbsaum = kFringeColourAndGrey;
  dm.wFarbkanal = horizontal ? kChannelHorizontal : kChannelVertical;
  SelectCombo(hDlg, kFringeList, dm.wFarbsaum);
  SelectCombo(hDlg, kChannelList, dm.wFarbkanal);
}

void EnableForRibbon(HWND hDlg, const XJ_DEVMODE& dm, WORD ribbon) {
  // Mirrors ApplyColourRules for the new selection before it is stored. The fringe, channel, sixth
  // label and partner rows need an active ribbon and a print mode other than the standard one (0).
  const bool active = ribbon != kRibbonOff && ribbon != kRibbonOffHead2;
  if (ribbon != kRibbonOffHead2) EnableControls(hDlg, {kContrastLabel, kContrastEdit}, active);
  EnableControls(hDlg, {kToleranceLabel, kToleranceEdit}, active);
  const bool processed = active && dm.wDruckmodus != 0;
  EnableControls(hDlg, kFringeAndChannelRows, processed);
  EnableControls(hDlg, {kSixthLabel}, processed);
  EnableControls(hDlg, kPrinterRows, processed);
}

void RibbonChanged(HWND hDlg, const PrintRecords& records) {
  XJ_DEVMODE& dm = *records.devmode;
  const INT selection = ComboSelection(hDlg, kRibbonList);
  // Guards the cast to WORD: a selection outside the table's eight entries leaves everything
  // untouched.
  if (selection < 0 || selection >= static_cast<INT>(std::size(kRibbons))) return;
  const auto ribbon = static_cast<WORD>(selection);
  const WORD previous = dm.wFarbband;
  // A switch to the own colour is marked by ChooseOwnColour, and only when the colour really
  // changes.
  if (ribbon != previous && ribbon != kRibbonOwn) MarkPageChanged(hDlg);
  bool cancelled = false;
  if (ribbon == kRibbonOwn) {
    cancelled = !ChooseOwnColour(hDlg, records, dm, previous);
    // Cancelling the chooser puts the list back on the previous ribbon; wFarbband was never
    // changed.
    if (cancelled) SelectCombo(hDlg, kRibbonList, previous);
  } else {
    PaintSwatch(hDlg, RibbonTableColour(ribbon));
  }
  const BOOL* applyActive = PageApplyActiveFlag(hDlg);
  // The presets, the enable rules and the new wFarbband are written only while the page's apply
  // flag is set. Otherwise only the list shows the choice until ColourTakeOver reads it. Both
  // helpers take the new ribbon as a parameter, so they run before wFarbband changes.
  if (!cancelled && applyActive != nullptr && *applyActive) {
    ApplyRibbonPresets(hDlg, dm, ribbon);
    EnableForRibbon(hDlg, dm, ribbon);
    dm.wFarbband = ribbon;
  }
  // With the quality feature, the preview is freed before the repaint below.
  if (!cancelled && HasQuality(records)) FreePreview(hDlg, true);
  SetFields(hDlg, 0, kRibbonNumber);
  RepaintPreview(hDlg);
  ClearLimitsDisplay(hDlg);
}

// ---------------------------------------------------------------------------
// The other lists

// Writes a list's new selection into its DEVMODE field at once; true when it changed.
template <typename Field>
bool TakeSelection(HWND hDlg, int listId, Field& field) {
  // Example: list at 2 and field 2 returns false and marks nothing; list at 3 stores 3 and marks
  // the page. No selection (-1) also leaves the field alone.
  const INT selection = ComboSelection(hDlg, listId);
  if (selection < 0 || static_cast<Field>(selection) == field) return false;
  field = static_cast<Field>(selection);
  MarkPageChanged(hDlg);
  return true;
}

void SixthListChanged(HWND hDlg, const PrintRecords& records) {
  XJ_DEVMODE& dm = *records.devmode;
  const INT selection = ComboSelection(hDlg, kSixthList);
  if (SplitsColour(records)) {
    // The split is written at take-over; the printer lists serve it only.
    if (selection >= 0 && static_cast<DWORD>(selection) != dm.bFarbeExtra) MarkPageChanged(hDlg);
    // In the split's No/Yes order, index 1 is "Yes", the only selection that enables the partner
    // printer rows.
    EnableControls(hDlg, kPrinterRows, selection == 1);
  } else {
    // Index 0 ("Yes") stores 0, which means optimisation on. That enables the fringe and channel
    // rows, and the gap as well on a horizontal channel.
    TakeSelection(hDlg, kSixthList, dm.bKeineFarboptimierung);
    const bool optimised = dm.bKeineFarboptimierung == 0;
    EnableControls(hDlg, kFringeAndChannelRows, optimised);
    EnableControls(hDlg, {kGapEdit}, optimised && GapApplies(dm));
    PreviewSettingChanged(hDlg, records, false);
  }
  SetFields(hDlg, 0, kSixthNumber);
}

// A partner printer: a name that does not fit the DEVMODE's field is refused (a cut name could
// be another printer's), and the list goes back to the entry it showed.
void PartnerChanged(HWND hDlg, const PrintRecords& records, int listId) {
  const bool black = listId == kBlackPrinterList;
  const WCHAR* stored =
      black ? records.devmode->szFarbeExtraDruckerSW : records.devmode->szFarbeExtraDruckerCol;
  PrintPageData* data = PrintData(hDlg);
  const INT entry = ComboSelection(hDlg, listId);
  if (data == nullptr || entry < 0) return;
  LRESULT& accepted = data->partnerEntries[black ? 0 : 1];
  const LRESULT length = SendDlgItemMessageW(hDlg, listId, CB_GETLBTEXTLEN, entry, 0);
  // An entry of kPartnerNameChars characters or more leaves no room for the null in the DEVMODE's
  // field.
  if (length >= static_cast<LRESULT>(kPartnerNameChars)) {
    const DWORD offset = PrintLanguageOffset(records);
    const std::u16string caption = GetResourceString(ghInstance, offset + IDS_TAB_COLOR_PRINT);
    const std::u16string message =
        GetResourceString(ghInstance, offset + IDS_PARTNER_NAME_TOO_LONG);
    MessageBoxW(hDlg, message.c_str(), caption.c_str(), MB_ICONWARNING | MB_OK);
    SelectCombo(hDlg, listId, accepted);
  } else {
    WCHAR text[kPartnerNameChars] = {};
    SendDlgItemMessageW(hDlg, listId, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text));
    if (lstrcmpW(text, stored) != 0) MarkPageChanged(hDlg);
    // Only an accepted entry becomes the one to go back to; ColourTakeOver writes the name into
    // the DEVMODE.
    accepted = entry;
  }
  SetFields(hDlg, 0, black ? kBlackPrinterNumber : kColourPrinterNumber);
}

// Returns true for each of the view's lists, changed or not, and false for any other id.
bool ListChanged(HWND hDlg, const PrintRecords& records, int id) {
  XJ_DEVMODE& dm = *records.devmode;
  switch (id) {
    case kRibbonList:
      RibbonChanged(hDlg, records);
      return true;
    case kFringeList:
      TakeSelection(hDlg, kFringeList, dm.wFarbsaum);
      SetFields(hDlg, 0, kFringeNumber);
      PreviewSettingChanged(hDlg, records, false);
      return true;
    case kChannelList:
      TakeSelection(hDlg, kChannelList, dm.wFarbkanal);
      EnableControls(hDlg, {kGapEdit}, GapApplies(dm));
      SetFields(hDlg, 0, kChannelNumber);
      PreviewSettingChanged(hDlg, records, false);
      return true;
    case kSixthList:
      SixthListChanged(hDlg, records);
      return true;
    case kBlackPrinterList:
    case kColourPrinterList:
      PartnerChanged(hDlg, records, id);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Typing

const ColourField* FieldOfEdit(int id) {
  for (const ColourField& field : kFields) {
    if (field.editId == id) return &field;
  }
  return nullptr;
}

// The tolerance and the gap go into the DEVMODE at once, for the preview.
void TakeOverPreviewFields(HWND hDlg, const PrintRecords& records, BOOL* applyActive) {
  // The tolerance is read against the model's limits through kFields[1]. The gap is read only
  // against 0..100, since the model's gap limits apply at take-over.
  XJ_DEVMODE& dm = *records.devmode;
  dm.dwColorTolerance =
      static_cast<DWORD>(ReadField(hDlg, kFields[1], records, FALSE, applyActive));
  dm.wHorizontalCorrGap =
      static_cast<WORD>(GetIntegerLevel(hDlg, kGapEdit, dm.wHorizontalCorrGap, kGapTypingMin,
                                        kGapTypingMax, FALSE, applyActive, FALSE));
}

// The user typed in a field (or it got the focus): the other fields are clamped and the typed
// field's limits shown. The page's own rewrites run as a rebuild, so that their notifications
// are not taken as typing.
void FieldEdited(HWND hDlg, const PrintRecords& records, const ColourField& typed, WORD code) {
  BOOL* applyActive = PageApplyActiveFlag(hDlg);
  SetPageRebuilding(hDlg, true);
  // Every other field is clamped to its limits. The typed one is read with noClamp set, so what
  // the user is typing stays as typed.
  for (const ColourField& field : kFields) {
    if (field.editId != typed.editId) ReadField(hDlg, field, records, FALSE, applyActive);
  }
  ReadField(hDlg, typed, records, TRUE, applyActive);
  const auto& limits = records.block->PrintLimits;
  GrenzwertAnzeige(hDlg, limits.Std.*typed.limit, limits.Min.*typed.limit, limits.Max.*typed.limit,
                   typed.unit, FALSE, FALSE, FALSE);
  // Only EN_SETFOCUS and EN_CHANGE, with the quality feature, copy the tolerance and the gap into
  // the DEVMODE. The contrast waits for ColourTakeOver.
  const bool takesValue = (code == EN_SETFOCUS || code == EN_CHANGE) && HasQuality(records);
  if (takesValue) TakeOverPreviewFields(hDlg, records, applyActive);
  // The rebuild flag is cleared before FreePreview and the repaint, so it covers only the reads
  // and rewrites above.
  SetPageRebuilding(hDlg, false);
  if (takesValue) FreePreview(hDlg, false);
  RepaintPreview(hDlg);
  if (PrintPageData* data = PrintData(hDlg); data != nullptr) data->wEditfeld = typed.number;
}

void TakePartnerName(HWND hDlg, int listId, WCHAR (&name)[kPartnerNameChars]) {
  const INT entry = ComboSelection(hDlg, listId);
  // A hidden list (no split, or the label software's reduced view) or no selection leaves the
  // stored name as it is. So does an entry too long for name, so a name is never cut.
  if (entry < 0 || !ControlVisible(hDlg, listId)) return;
  if (SendDlgItemMessageW(hDlg, listId, CB_GETLBTEXTLEN, entry, 0) >=
      static_cast<LRESULT>(std::size(name)))
    return;
  SendDlgItemMessageW(hDlg, listId, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(name));
}

}  // namespace

COLORREF RibbonTableColour(WORD ribbon) {
  // Values past the table paint black.
  return ribbon < std::size(kRibbons) ? kRibbons[ribbon].colour : RGB(0, 0, 0);
}

COLORREF RibbonColour(const XJ_DEVMODE& devmode) {
  return devmode.wFarbband == kRibbonOwn ? devmode.dwRGBColorOwn1
                                         : RibbonTableColour(devmode.wFarbband);
}

void FarbflaecheZeichnen(HDC hdc, HWND hDlg, COLORREF colour) {
  RECT area{};
  // Draws into the swatch's client area. The pen has the fill colour, so the border merges into
  // it.
  if (hdc == nullptr || !GetClientRect(GetDlgItem(hDlg, IDC_PRINT_SWATCH), &area)) return;
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldPen = SelectObject(hdc, pen);
  HGDIOBJ oldBrush = SelectObject(hdc, brush);
  Rectangle(hdc, area.left, area.top, area.right, area.bottom);
  // The old pen and brush go back into the DC before the new ones are deleted; GDI objects should
  // not be deleted while still selected into a DC.
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void PaintSwatch(HWND hDlg, COLORREF colour) {
  HWND swatch = GetDlgItem(hDlg, IDC_PRINT_SWATCH);
  if (swatch == nullptr) return;
  // Paints at once through the swatch's own DC, outside WM_PAINT.
  if (HDC hdc = GetDC(swatch); hdc != nullptr) {
    FarbflaecheZeichnen(hdc, hDlg, colour);
    ReleaseDC(swatch, hdc);
  }
}

void FarbDruckAnzeigen(HWND hDlg, bool show) {
  ShowControls(hDlg,
               {kContrastLabel,
                kContrastEdit,
                kUnit1,
                kToleranceLabel,
                kToleranceEdit,
                kRibbonLabel,
                kRibbonList,
                kFringeLabel,
                kFringeList,
                kChannelLabel,
                kChannelList,
                kSixthLabel,
                kSixthList,
                kGapEdit,
                kBlackPrinterLabel,
                kBlackPrinterList,
                kColourPrinterLabel,
                kColourPrinterList,
                IDC_PRINT_SWATCH,
                IDC_PRINT_REFRESH_BUTTON,
                kLimitBox,
                kLimitText},
               show);
  // The other views' units and the threshold edit, which share the rows, stay hidden.
  if (show)
    ShowControls(hDlg, {kUnit1 + 1, kUnit1 + 2, kUnit1 + 3, kUnit1 + 4, kUnit1 + 5, kEdit1 + 2},
                 false);
}

void FarbDruckAktivieren(HWND hDlg, LPARAM pageParam) {
  const PrintRecords records = PrintRecordsOf(pageParam);
  ShowPrintView(hDlg, kColourView);
  // Without a DEVMODE nothing is filled, but the swatch, captions and rights below are still set.
  if (records.devmode == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("UI", "Drucken.cpp", "FarbDruckAktivieren() pXJ_Devmode ERROR \r\n"));
  } else {
    SetInteger(hDlg, kContrastEdit, static_cast<INT>(records.devmode->dwColorContrast));
    if ((PrintDocFeatures(records) & DOC_FEATURE_EKOFFICE) != 0) {
      // The label software sets the colour itself: only the colour contrast stays.
      ShowControls(hDlg,
                   {kToleranceLabel, kToleranceEdit, kRibbonLabel, kRibbonList, kFringeLabel,
                    kFringeList, kChannelLabel, kChannelList, kSixthLabel, kSixthList, kGapEdit,
                    kBlackPrinterLabel, kBlackPrinterList, kColourPrinterLabel, kColourPrinterList,
                    IDC_PRINT_REFRESH_BUTTON, IDC_PRINT_OWN_BITMAP_BUTTON, IDC_PRINT_SWATCH},
                   false);
    } else {
      BuildColourRows(hDlg, records);
    }
  }
  // The swatch stays disabled in every branch; it is only painted.
  EnableControls(hDlg, {IDC_PRINT_SWATCH}, false);
  SetCaptions(hDlg, records);
  ApplyPrintRights(hDlg, records);
}

bool ColourCommand(HWND hDlg, LPARAM pageParam, int id, WORD code) {
  const PrintRecords records = PrintRecordsOf(pageParam);
  // Every notification of the three edits is claimed, also during a rebuild, so the page's own
  // text changes end here without reading the fields. The lists answer only to CBN_SELENDOK.
  if (const ColourField* field = FieldOfEdit(id); field != nullptr) {
    if (!PageRebuilding(hDlg) && records.devmode != nullptr && records.block != nullptr)
      FieldEdited(hDlg, records, *field, code);
    return true;
  }
  if (code != CBN_SELENDOK || records.devmode == nullptr) return false;
  return ListChanged(hDlg, records, id);
}

bool ColourWheel(HWND hDlg, LPARAM pageParam, int delta, POINT screen) {
  const PrintRecords records = PrintRecordsOf(pageParam);
  if (records.devmode == nullptr || delta == 0) return false;
  XJ_DEVMODE& dm = *records.devmode;
  int editId = 0;
  INT value = 0;
  INT stepped = 0;
  // The tolerance edit is tested first, and the stepped value goes straight into the DEVMODE and
  // the edit. If the pointer is over neither edit, or WheelStep returns the same value, the
  // function returns false and marks nothing.
  if (WheelOverField(hDlg, kToleranceEdit, screen, kToleranceWheelWidth, kWheelHeight)) {
    editId = kToleranceEdit;
    value = static_cast<INT>(dm.dwColorTolerance);
    stepped =
        WheelStep(value, delta, kToleranceStep, kToleranceHighestToRise, kToleranceLowestToFall);
    dm.dwColorTolerance = static_cast<DWORD>(stepped);
  } else if (WheelOverField(hDlg, kGapEdit, screen, kGapWheelWidth, kWheelHeight)) {
    editId = kGapEdit;
    value = dm.wHorizontalCorrGap;
    stepped = WheelStep(value, delta, kGapStep, kGapHighestToRise, kGapLowestToFall);
    dm.wHorizontalCorrGap = static_cast<WORD>(stepped);
  }
  if (editId == 0 || stepped == value) return false;
  SetInteger(hDlg, editId, stepped);
  MarkPageChanged(hDlg);
  return true;
}

void ColourTakeOver(HWND hDlg, const PrintRecords& records, BOOL) {
  // Nothing is read unless the job prints colour. Lists are read only while they are visible and
  // have a selection, so hidden rows keep their DEVMODE values.
  if (records.devmode == nullptr || !ColourPrinting(records)) return;
  XJ_DEVMODE& dm = *records.devmode;
  auto takeList = [&](int listId, auto& field) {
    const INT selection = ComboSelection(hDlg, listId);
    if (ControlVisible(hDlg, listId) && selection >= 0)
      field = static_cast<std::remove_reference_t<decltype(field)>>(selection);
  };
  takeList(kRibbonList, dm.wFarbband);
  takeList(kFringeList, dm.wFarbsaum);
  takeList(kChannelList, dm.wFarbkanal);
  if (SplitsColour(records)) {
    // The sixth list's index goes into bFarbeExtra with the split and into bKeineFarboptimierung
    // without it, matching the order FillLists gave the list.
    takeList(kSixthList, dm.bFarbeExtra);
    TakePartnerName(hDlg, kBlackPrinterList, dm.szFarbeExtraDruckerSW);
    TakePartnerName(hDlg, kColourPrinterList, dm.szFarbeExtraDruckerCol);
  } else {
    takeList(kSixthList, dm.bKeineFarboptimierung);
  }
  // The localised "do not print" text is stored with the job, cut by lstrcpynW to the field's
  // size.
  lstrcpynW(dm.szTextNichtDrucken,
            GetResourceString(ghInstance, PrintLanguageOffset(records) + IDS_DO_NOT_PRINT),
            static_cast<int>(std::size(dm.szTextNichtDrucken)));
  // Without the model's limits block the lists are stored but no edit is read. Otherwise each
  // visible edit is read against its limits, with the DEVMODE's current value passed along.
  if (records.block == nullptr) return;
  for (const ColourField& field : kFields) {
    if (!ControlVisible(hDlg, field.editId)) continue;
    const INT value = ReadField(hDlg, field, records, FALSE, nullptr);
    if (field.editId == kContrastEdit) dm.dwColorContrast = static_cast<DWORD>(value);
    if (field.editId == kToleranceEdit) dm.dwColorTolerance = static_cast<DWORD>(value);
    if (field.editId == kGapEdit) dm.wHorizontalCorrGap = static_cast<WORD>(value);
  }
}
