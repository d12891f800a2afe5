// The 1D TrueType barcode mode of the barcode page: per symbology whose face is installed, its
// sizing mode, rotation, datum point, height, check digit, human-readable line and size parameter,
// in the sheet's copy of BARCODES_1D. List choices reach the table at once; typed numbers too,
// kept within the limits that saving the mode applies, so that the table never holds a number
// out of range.
#include "settings/library/resource_strings.h"
#include "ui/pages/barcodes/barcode_page_internal.h"
#include "ui/pages/page_controls.h"
#include "ui/plugin/ui_module.h"
#include "ui/sheets/page_framework.h"

namespace {

constexpr int kHeightEdit = IDC_BARCODE_EDIT_FIRST;
constexpr int kSizeEdit = IDC_BARCODE_EDIT_FIRST + 3;
constexpr int kCheckDigitList = kFirstRowList + 1;
constexpr int kReadableList = kFirstRowList + 2;
constexpr int kHeightLabel = kFirstRowLabel;
constexpr int kSizeLabel = kFirstRowLabel + 3;

using LinearCurrent = CurrentRow<LinearEntry>;

LinearCurrent CurrentEntry(const BarcodePage& page) {
  return CurrentRowOf(page, kMode1D, LinearEntryOf);
}

// The check-digit choices in the list's order, each with its item data: 1 for a check digit, 4
// for inverse printing.
struct CheckDigitChoice {
  UINT textId;
  LRESULT data;
};
constexpr CheckDigitChoice kCheckDigitChoices[] = {
    {IDS_NO, 0}, {IDS_YES, 1}, {IDS_NO_INVERSE, 4}, {IDS_YES_INVERSE, 5}};

bool Offered(CheckDigits choices, const CheckDigitChoice& choice) {
  switch (choices) {
    case CheckDigits::All:
      return true;
    case CheckDigits::NoOnly:
      return (choice.data & 1) == 0;
    case CheckDigits::YesOnly:
      return (choice.data & 1) != 0;
  }
  return true;
}

void FillCheckDigits(const BarcodePage& page, CheckDigits choices) {
  const HWND hDlg = page.hDlg;
  SendDlgItemMessageW(hDlg, kCheckDigitList, CB_RESETCONTENT, 0, 0);
  for (const CheckDigitChoice& choice : kCheckDigitChoices) {
    if (!Offered(choices, choice)) continue;
    const LPCWSTR text = GetResourceString(ghInstance, page.offset + choice.textId);
    const LRESULT index =
        SendDlgItemMessageW(hDlg, kCheckDigitList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (index >= 0)
      SendDlgItemMessageW(hDlg, kCheckDigitList, CB_SETITEMDATA, static_cast<WPARAM>(index),
                          choice.data);
  }
}

// The rows below the datum point: height, check digit, human-readable line, size parameter.
void FillEntryRows(const BarcodePage& page, const LinearCurrent& current) {
  const HWND hDlg = page.hDlg;
  const DWORD o = page.offset;
  SetLabelText(hDlg, kHeightLabel, o, IDS_SYMBOL_HEIGHT);
  SetLabelText(hDlg, kHeightLabel + 1, o, IDS_CHECK_DIGIT);
  SetLabelText(hDlg, kHeightLabel + 2, o, IDS_HUMAN_READABLE);
  ShowControls(
      hDlg,
      {kFirstRowList, IDC_BARCODE_EDIT_FIRST + 1, IDC_BARCODE_EDIT_FIRST + 2, kFirstRowList + 3},
      false);
  FillCheckDigits(page,
                  current.symbology != nullptr ? current.symbology->checkDigits : CheckDigits::All);
  FillCombo(hDlg, kReadableList, o, {IDS_NO, IDS_YES});
  if (current.symbology == nullptr) {
    SetDlgItemTextW(hDlg, kHeightEdit, u"");
    ShowControls(hDlg, {kSizeLabel, kSizeEdit}, false);
    return;
  }
  const LinearLayout& layout = LinearLayoutOf(current.symbology->family);
  SetInteger(hDlg, kHeightEdit, ReadBlockField(current.bytes, kLinearHeightField));
  SelectCombo(hDlg, kCheckDigitList, ReadBlockField(current.bytes, layout.pruefziffer));
  SelectCombo(hDlg, kReadableList, ReadBlockField(current.bytes, layout.klarschrift));
  SetLabelText(hDlg, kSizeLabel, o, layout.sizeLabelId);
  SetInteger(hDlg, kSizeEdit, ReadBlockField(current.bytes, layout.size));
}

// The list's field of the entry, or null for a list that stores nothing in it.
const BlockField* ChoiceField(int comboId, const LinearLayout& layout) {
  switch (comboId) {
    case kAutomaticList:
      return &kAutoModusField;
    case kRotationList:
      return &kDrehungField;
    case kAnchorList:
      return &layout.fusspunkt;
    case kCheckDigitList:
      return &layout.pruefziffer;
    case kReadableList:
      return &layout.klarschrift;
    default:
      return nullptr;
  }
}

// Reads the edit into the field, clamped to the limits (the edit shows the clamped number unless
// typed, which keeps the user's text).
void ReadEdit(const BarcodePage& page, BYTE* bytes, int editId, const BlockField& field,
              const FieldLimits& limits, bool typed) {
  const INT value = ReadModeEdit(page, editId, ReadBlockField(bytes, field), limits, typed);
  WriteBlockField(bytes, field, Clamped(value, limits));
}

}  // namespace

BOOL Barcode1DTTFAktivieren(const BarcodePage& page, bool refill) {
  if (!ShowSymbologyList(page, kMode1D, refill)) return FALSE;
  const LinearCurrent current = CurrentEntry(page);
  const BlockField fusspunkt = current.symbology != nullptr
                                   ? LinearLayoutOf(current.symbology->family).fusspunkt
                                   : BlockField{};
  FillCommonRows(page, current.bytes, fusspunkt);
  FillEntryRows(page, current);
  ApplyEnableRules(page, kMode1D, current.bytes);
  return TRUE;
}

BOOL LinearComboChanged(const BarcodePage& page, int comboId) {
  const INT position = ChoiceToStore(page, kMode1D, comboId);
  if (position < 0) return FALSE;
  const LinearCurrent current = CurrentEntry(page);
  if (current.symbology == nullptr) return FALSE;
  const BlockField* field = ChoiceField(comboId, LinearLayoutOf(current.symbology->family));
  if (field == nullptr) return FALSE;
  if (comboId == kAutomaticList) ReadLinearGroup(page);
  const BOOL changed = StoreChoice(current.bytes, *field, position);
  if (comboId == kAutomaticList) RefillMode(page, kMode1D);
  return changed;
}

void LinearEditChanged(const BarcodePage& page, int editId) {
  const LinearCurrent current = CurrentEntry(page);
  if (current.symbology == nullptr || (editId != kHeightEdit && editId != kSizeEdit)) return;
  const LinearLayout& layout = LinearLayoutOf(current.symbology->family);
  const FieldLimits sizeLimits = LinearSizeLimits(*current.symbology);
  const bool ratioOrEan = current.symbology->family != LinearFamily::ModuleWidth;
  // The other edit, read back, is rewritten by the page, not typed by the user.
  const bool rebuilding = PageRebuilding(page.hDlg);
  SetPageRebuilding(page.hDlg, true);
  if (editId == kHeightEdit) {
    ReadEdit(page, current.bytes, kHeightEdit, kLinearHeightField, kLinearHeightLimits, true);
    if (ratioOrEan) ReadEdit(page, current.bytes, kSizeEdit, layout.size, sizeLimits, false);
  } else {
    ReadEdit(page, current.bytes, kSizeEdit, layout.size, sizeLimits, true);
    if (ratioOrEan)
      ReadEdit(page, current.bytes, kHeightEdit, kLinearHeightField, kLinearHeightLimits, false);
  }
  SetPageRebuilding(page.hDlg, rebuilding);
}

void ReadLinearGroup(const BarcodePage& page) {
  const LinearCurrent current = CurrentEntry(page);
  if (current.symbology == nullptr) return;
  if (ControlVisible(page.hDlg, kHeightEdit))
    ReadEdit(page, current.bytes, kHeightEdit, kLinearHeightField, kLinearHeightLimits, false);
  if (ControlVisible(page.hDlg, kSizeEdit))
    ReadEdit(page, current.bytes, kSizeEdit, LinearLayoutOf(current.symbology->family).size,
             LinearSizeLimits(*current.symbology), false);
}
