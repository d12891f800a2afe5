// The 2D TrueType barcode mode of the barcode page: per 2D or ITF symbology whose face is
// installed, its sizing mode, rotation, datum point and up to six rows of its own parameters, in
// the sheet's copy of BARCODES_2D. List choices reach the block at once, typed numbers when the
// mode is saved or another symbology or sizing mode is chosen.
#include <iterator>

#include "settings/dialogs/numeric_fields.h"
#include "settings/models/doc_features.h"
#include "ui/pages/barcodes/barcode_page_internal.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/printer_faces.h"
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

struct MatrixCurrent {
  const MatrixBlock* block = nullptr;
  BYTE* bytes = nullptr;
};

MatrixCurrent CurrentBlock(const BarcodePage& page) {
  MatrixCurrent current;
  PDOCUMENT_UI ui = page.records.block;
  if (ui == nullptr) return current;
  current.block = MatrixBlockOf(SymbologyAt(page.hDlg, ui->dwCurrentIndex2DTTF));
  if (current.block != nullptr)
    current.bytes = reinterpret_cast<BYTE*>(&ui->Barcodes2D) + current.block->offset;
  return current;
}

void HideRow(HWND hDlg, int row) {
  ShowControls(hDlg, {RowLabel(row), RowEdit(row), RowList(row)}, false);
  if (row == kSecondEditRow) ShowControls(hDlg, {kSecondEdit}, false);
}

void FillListRow(const BarcodePage& page, const MatrixCurrent& current, int row) {
  const MatrixRow& r = current.block->rows[row];
  TextRun runs[std::size(r.texts) + 1] = {};
  size_t count = 0;
  for (const TextRun& run : r.texts) {
    if (run.count != 0) runs[count++] = run;
  }
  const DWORD features = page.records.block->dwDocFeatures;
  if (current.block->id == kAztecId && row == kAztecModeRow &&
      (features & DOC_FEATURE_UNICODE) != 0)
    runs[count++] = {IDS_AZTEC_UNICODE, 1, false};
  FillRunList(page, RowList(row), runs, count);
  const INT value = ReadBlockField(current.bytes, r.field);
  SelectCombo(page.hDlg, RowList(row), r.plusOne ? value - 1 : value);
}

void FillRow(const BarcodePage& page, const MatrixCurrent& current, int row) {
  const HWND hDlg = page.hDlg;
  const MatrixRow& r = current.block->rows[row];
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
  if (current.block == nullptr || current.block->id != kAztecId) return;
  const bool manual = ReadBlockField(current.bytes, kAutoModusField) == 0;
  const bool automaticFormat =
      ReadBlockField(current.bytes, current.block->rows[kAztecFormatRow].field) == 0;
  EnableControls(page.hDlg, {RowLabel(kAztecCorrectionRow), RowList(kAztecCorrectionRow)},
                 manual && automaticFormat && !page.restricted);
}

// Each shown edit of the block with its field and limits.
template <typename Visit>
void ForEachShownEdit(const BarcodePage& page, const MatrixCurrent& current, Visit visit) {
  for (int row = 0; row < kMatrixRows; ++row) {
    const MatrixRow& r = current.block->rows[row];
    if (r.kind != RowKind::Edit) continue;
    if (ControlVisible(page.hDlg, RowEdit(row))) visit(RowEdit(row), r.field, r.limits);
    if (r.hasSecond && ControlVisible(page.hDlg, kSecondEdit))
      visit(kSecondEdit, r.second, r.secondLimits);
  }
}

}  // namespace

BOOL Barcode2DTTFAktivieren(const BarcodePage& page, bool refill) {
  const HWND hDlg = page.hDlg;
  PDOCUMENT_UI ui = page.records.block;
  ShowBarcodeGroup(hDlg, kMode2D);
  if (!refill) {
    if (!Fill2DBarcodeList(hDlg, GetDlgItem(hDlg, kSymbologyList), page.offset, ui->dwDocFeatures,
                           page.records.param)) {
      ShowNoFacesNote(page, kMode2D);
      return FALSE;
    }
    SelectCombo(hDlg, kSymbologyList, ui->dwCurrentIndex2DTTF);
  }
  const MatrixCurrent current = CurrentBlock(page);
  FillCommonRows(page, current.bytes,
                 current.block != nullptr ? current.block->fusspunkt : BlockField{});
  if (current.block == nullptr) {
    for (int row = 0; row < kMatrixRows; ++row) HideRow(hDlg, row);
    ShowControls(hDlg, {IDC_BARCODE_UNIT_HEIGHT, IDC_BARCODE_UNIT_WIDTH}, false);
  } else {
    for (int row = 0; row < kMatrixRows; ++row) FillRow(page, current, row);
    ShowControls(hDlg, {IDC_BARCODE_UNIT_HEIGHT}, current.block->heightUnit);
    ShowControls(hDlg, {IDC_BARCODE_UNIT_WIDTH}, current.block->widthUnit);
  }
  ApplyEnableRules(page, kMode2D, current.bytes);
  EnableAztecCorrection(page, current);
  if (page.restricted) BarcodeDisableEnableAll(hDlg);
  return TRUE;
}

BOOL MatrixComboChanged(const BarcodePage& page, int comboId) {
  PDOCUMENT_UI ui = page.records.block;
  const INT position = ComboSelection(page.hDlg, comboId);
  if (ui == nullptr || position < 0) return FALSE;
  if (comboId == kSymbologyList) {
    SwitchSymbology(page, kMode2D, position);
    return FALSE;
  }
  const MatrixCurrent current = CurrentBlock(page);
  if (current.block == nullptr) return FALSE;
  if (comboId == kAutomaticList) {
    ReadMatrixGroup(page);
    const BOOL changed = StoreChoice(current.bytes, kAutoModusField, position);
    RefillMode(page, kMode2D);
    return changed;
  }
  if (comboId == kRotationList) return StoreChoice(current.bytes, kDrehungField, position);
  if (comboId == kAnchorList) return StoreChoice(current.bytes, current.block->fusspunkt, position);
  const int row = comboId - kFirstRowList;
  if (row < 0 || row >= kMatrixRows || current.block->rows[row].kind != RowKind::List) return FALSE;
  const MatrixRow& r = current.block->rows[row];
  const BOOL changed = StoreChoice(current.bytes, r.field, r.plusOne ? position + 1 : position);
  if (row == kAztecFormatRow) EnableAztecCorrection(page, current);
  return changed;
}

void MatrixEditChanged(const BarcodePage& page, int) {
  const MatrixCurrent current = CurrentBlock(page);
  if (current.block == nullptr) return;
  // Marks the page changed where a number differs; the block takes the numbers when saved.
  ForEachShownEdit(page, current, [&](int editId, const BlockField& field, const FieldLimits& l) {
    GetIntegerLevel(page.hDlg, editId, ReadBlockField(current.bytes, field), l.minimum, l.maximum,
                    TRUE, PageApplyActiveFlag(page.hDlg), FALSE);
  });
}

void ReadMatrixGroup(const BarcodePage& page) {
  const MatrixCurrent current = CurrentBlock(page);
  if (current.block == nullptr) return;
  ForEachShownEdit(page, current, [&](int editId, const BlockField& field, const FieldLimits& l) {
    const INT value =
        GetIntegerLevel(page.hDlg, editId, ReadBlockField(current.bytes, field), l.minimum,
                        l.maximum, FALSE, PageApplyActiveFlag(page.hDlg), FALSE);
    WriteBlockField(current.bytes, field, Clamped(value, l));
  });
}
