// The 2D TrueType barcode mode of the barcode page: per 2D or ITF symbology whose face is
// installed, its sizing mode, rotation, datum point and up to six rows of its own parameters, in
// the sheet's copy of BARCODES_2D. List choices reach the block at once, typed numbers when the
// mode is saved or another symbology or sizing mode is chosen.
#include <iterator>

#include "settings/models/doc_features.h"
#include "ui/pages/barcodes/barcode_page_internal.h"
#include "ui/pages/page_controls.h"
#include "ui/sheets/page_framework.h"

namespace {

// Aztec's rows: the format and the error correction that only "Auto" lets the user choose.
constexpr int kAztecFormatRow = 1;
constexpr int kAztecCorrectionRow = 2;
constexpr int kAztecModeRow = 3;
constexpr int kSecondEditRow = 4;

int RowLabel(int row) { return kFirstRowLabel + row; }
int RowEdit(int row) { return IDC_BARCODE_EDIT_FIRST + row; }
int RowList(int row) { return kFirstRowList + row; }

using MatrixCurrent = CurrentRow<MatrixBlock>;

MatrixCurrent CurrentBlock(const BarcodePage& page) {
  return CurrentRowOf(page, kMode2D, MatrixBlockOf);
}

void HideRow(HWND hDlg, int row) {
  ShowControls(hDlg, {RowLabel(row), RowEdit(row), RowList(row)}, false);
  if (row == kSecondEditRow) ShowControls(hDlg, {kSecondEdit}, false);
}

void FillListRow(const BarcodePage& page, const MatrixCurrent& current, int row) {
  const MatrixRow& r = current.symbology->rows[row];
  TextRun runs[std::size(r.texts) + 1] = {};
  size_t count = 0;
  for (const TextRun& run : r.texts) {
    if (run.count != 0) runs[count++] = run;
  }
  const DWORD features = page.records.block->dwDocFeatures;
  if (current.symbology->id == kAztecId && row == kAztecModeRow &&
      (features & DOC_FEATURE_UNICODE) != 0)
    runs[count++] = {IDS_AZTEC_UNICODE, 1, false};
  FillRunList(page, RowList(row), runs, count);
  const INT value = ReadBlockField(current.bytes, r.field);
  SelectCombo(page.hDlg, RowList(row), r.plusOne ? value - 1 : value);
}

void FillRow(const BarcodePage& page, const MatrixCurrent& current, int row) {
  const HWND hDlg = page.hDlg;
  const MatrixRow& r = current.symbology->rows[row];
  if (r.kind == RowKind::Hidden) {
    HideRow(hDlg, row);
    return;
  }
  SetLabelText(hDlg, RowLabel(row), page.offset, r.labelId);
  const bool edit = r.kind == RowKind::Edit;
  ShowControls(hDlg, {RowEdit(row)}, edit);
  ShowControls(hDlg, {RowList(row)}, !edit);
  if (row == kSecondEditRow) ShowControls(hDlg, {kSecondEdit}, r.hasSecond);
  if (!edit) {
    FillListRow(page, current, row);
    return;
  }
  SetInteger(hDlg, RowEdit(row), ReadBlockField(current.bytes, r.field));
  if (r.hasSecond) SetInteger(hDlg, kSecondEdit, ReadBlockField(current.bytes, r.second));
}

// Aztec's error correction is chosen only with the format "Auto".
void EnableAztecCorrection(const BarcodePage& page, const MatrixCurrent& current) {
  if (current.symbology == nullptr || current.symbology->id != kAztecId) return;
  const bool manual = ReadBlockField(current.bytes, kAutoModusField) == 0;
  const bool automaticFormat =
      ReadBlockField(current.bytes, current.symbology->rows[kAztecFormatRow].field) == 0;
  EnableControls(page.hDlg, {RowLabel(kAztecCorrectionRow), RowList(kAztecCorrectionRow)},
                 manual && automaticFormat && !page.restricted);
}

// Each shown edit of the block with its field and limits.
template <typename Visit>
void ForEachShownEdit(const BarcodePage& page, const MatrixCurrent& current, Visit visit) {
  for (int row = 0; row < kMatrixRows; ++row) {
    const MatrixRow& r = current.symbology->rows[row];
    if (r.kind != RowKind::Edit) continue;
    if (ControlVisible(page.hDlg, RowEdit(row))) visit(RowEdit(row), r.field, r.limits);
    if (r.hasSecond && ControlVisible(page.hDlg, kSecondEdit))
      visit(kSecondEdit, r.second, r.secondLimits);
  }
}

}  // namespace

BOOL Barcode2DTTFAktivieren(const BarcodePage& page, bool refill) {
  const HWND hDlg = page.hDlg;
  if (!ShowSymbologyList(page, kMode2D, refill)) return FALSE;
  const MatrixCurrent current = CurrentBlock(page);
  FillCommonRows(page, current.bytes,
                 current.symbology != nullptr ? current.symbology->fusspunkt : BlockField{});
  if (current.symbology == nullptr) {
    for (int row = 0; row < kMatrixRows; ++row) HideRow(hDlg, row);
    ShowControls(hDlg, {IDC_BARCODE_UNIT_HEIGHT, IDC_BARCODE_UNIT_WIDTH}, false);
  } else {
    for (int row = 0; row < kMatrixRows; ++row) FillRow(page, current, row);
    ShowControls(hDlg, {IDC_BARCODE_UNIT_HEIGHT}, current.symbology->heightUnit);
    ShowControls(hDlg, {IDC_BARCODE_UNIT_WIDTH}, current.symbology->widthUnit);
  }
  ApplyEnableRules(page, kMode2D, current.bytes);
  EnableAztecCorrection(page, current);
  return TRUE;
}

BOOL MatrixComboChanged(const BarcodePage& page, int comboId) {
  const INT position = ChoiceToStore(page, kMode2D, comboId);
  if (position < 0) return FALSE;
  const MatrixCurrent current = CurrentBlock(page);
  if (current.symbology == nullptr) return FALSE;
  if (comboId == kAutomaticList) {
    ReadMatrixGroup(page);
    const BOOL changed = StoreChoice(current.bytes, kAutoModusField, position);
    RefillMode(page, kMode2D);
    return changed;
  }
  if (comboId == kRotationList) return StoreChoice(current.bytes, kDrehungField, position);
  if (comboId == kAnchorList)
    return StoreChoice(current.bytes, current.symbology->fusspunkt, position);
  const int row = comboId - kFirstRowList;
  if (row < 0 || row >= kMatrixRows || current.symbology->rows[row].kind != RowKind::List)
    return FALSE;
  const MatrixRow& r = current.symbology->rows[row];
  const BOOL changed = StoreChoice(current.bytes, r.field, r.plusOne ? position + 1 : position);
  if (row == kAztecFormatRow) EnableAztecCorrection(page, current);
  return changed;
}

void MatrixEditChanged(const BarcodePage& page, int) {
  const MatrixCurrent current = CurrentBlock(page);
  if (current.symbology == nullptr) return;
  // Marks the page changed where a number differs; the block takes the numbers when saved.
  ForEachShownEdit(page, current, [&](int editId, const BlockField& field, const FieldLimits& l) {
    ReadModeEdit(page, editId, ReadBlockField(current.bytes, field), l, true);
  });
}

void ReadMatrixGroup(const BarcodePage& page) {
  const MatrixCurrent current = CurrentBlock(page);
  if (current.symbology == nullptr) return;
  ForEachShownEdit(page, current, [&](int editId, const BlockField& field, const FieldLimits& l) {
    const INT value = ReadModeEdit(page, editId, ReadBlockField(current.bytes, field), l, false);
    WriteBlockField(current.bytes, field, Clamped(value, l));
  });
}
