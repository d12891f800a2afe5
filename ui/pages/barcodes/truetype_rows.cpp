// What the 1D and 2D TrueType barcode modes of the barcode page share: the symbology list's
// current entry, the rows of the automatic mode, rotation and datum point, and the enabling.
#include <iterator>

#include "settings/dialogs/numeric_fields.h"
#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "ui/pages/barcodes/barcode_page_internal.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/printer_faces.h"
#include "ui/plugin/ui_module.h"
#include "ui/sheets/page_framework.h"

namespace {

// The TrueType modes' edits, lists, labels and units, as BarcodeDisableEnableAll greys them.
constexpr int kLastLabel = IDC_BARCODE_LABEL_FIRST + 9;
constexpr int kLastList = IDC_BARCODE_LIST_FIRST + 9;

void EnableRange(HWND hDlg, int first, int last, bool enable) {
  for (int id = first; id <= last; ++id) EnableControls(hDlg, {id}, enable);
}

}  // namespace

WORD SymbologyAt(HWND hDlg, DWORD position) {
  const LRESULT data = SendDlgItemMessageW(hDlg, kSymbologyList, CB_GETITEMDATA, position, 0);
  return data == CB_ERR ? 0 : static_cast<WORD>(data);
}

DWORD& CurrentIndex(const BarcodePage& page, DWORD mode) {
  return mode == kMode1D ? page.records.block->dwCurrentIndex1DTTF
                         : page.records.block->dwCurrentIndex2DTTF;
}

BYTE* ModeTable(const BarcodePage& page, DWORD mode) {
  DOCUMENT_UI* ui = page.records.block;
  return mode == kMode1D ? reinterpret_cast<BYTE*>(&ui->Barcodes1D)
                         : reinterpret_cast<BYTE*>(&ui->Barcodes2D);
}

void FillCommonRows(const BarcodePage& page, const BYTE* block, const BlockField& fusspunkt) {
  const HWND hDlg = page.hDlg;
  const DWORD o = page.offset;
  SetLabelText(hDlg, IDC_BARCODE_LABEL_FIRST, o, IDS_BARCODE);
  SetLabelText(hDlg, IDC_BARCODE_LABEL_FIRST + 1, o, IDS_MODE);
  SetLabelText(hDlg, IDC_BARCODE_LABEL_FIRST + 2, o, IDS_ROTATION);
  SetLabelText(hDlg, IDC_BARCODE_LABEL_FIRST + 3, o, IDS_DATUM_POINT);
  FillCombo(hDlg, kAutomaticList, o, {IDS_COPIES_MANUAL, IDS_COPIES_AUTOMATIC});
  FillCombo(hDlg, kRotationList, o,
            {IDS_NO_ROTATION, IDS_ROTATE_90, IDS_ROTATE_180, IDS_ROTATE_270});
  constexpr TextRun kAnchors[] = {{IDS_ANCHOR_DO_NOT_SEND, 10, false}};
  FillRunList(page, kAnchorList, kAnchors, std::size(kAnchors));
  if (block == nullptr) return;
  SelectCombo(hDlg, kAutomaticList, ReadBlockField(block, kAutoModusField));
  SelectCombo(hDlg, kRotationList, ReadBlockField(block, kDrehungField));
  SelectCombo(hDlg, kAnchorList, ReadBlockField(block, fusspunkt));
}

void EnableManualRows(HWND hDlg, DWORD mode, bool enable) {
  EnableRange(hDlg, IDC_BARCODE_LABEL_FIRST + 2, kLastLabel, enable);
  EnableRange(hDlg, kRotationList, kLastList, enable);
  const int lastEdit = IDC_BARCODE_EDIT_FIRST + (mode == kMode1D ? 3 : 5);
  EnableRange(hDlg, IDC_BARCODE_EDIT_FIRST, lastEdit, enable);
  if (mode == kMode2D) EnableControls(hDlg, {kSecondEdit, IDC_BARCODE_UNIT_WIDTH}, enable);
  EnableControls(hDlg, {IDC_BARCODE_UNIT_HEIGHT}, enable);
}

void BarcodeDisableEnableAll(HWND hDlg) {
  EnableRange(hDlg, IDC_BARCODE_LIST_FIRST, kLastList, false);
  EnableRange(hDlg, IDC_BARCODE_LABEL_FIRST, kLastLabel, false);
  EnableRange(hDlg, IDC_BARCODE_EDIT_FIRST, IDC_BARCODE_EDIT_FIRST + 5, false);
  EnableControls(hDlg, {kSecondEdit, IDC_BARCODE_UNIT_HEIGHT, IDC_BARCODE_UNIT_WIDTH}, false);
}

void ShowNoFacesNote(const BarcodePage& page, DWORD mode) {
  DebugPrintW(TEXT("UI(barcode.cpp): keine Barcode-Schriftart installiert (Modus %u) \r\n"), mode);
  ShowBarcodeGroup(page.hDlg, 0);
  ShowControls(page.hDlg, {IDC_BARCODE_NOTE}, true);
  SetLabelText(page.hDlg, IDC_BARCODE_NOTE, page.offset, IDS_NO_BARCODE_FONTS);
}

void FillRunList(const BarcodePage& page, int listId, const TextRun* runs, size_t count) {
  const HWND hDlg = page.hDlg;
  SendDlgItemMessageW(hDlg, listId, CB_RESETCONTENT, 0, 0);
  WPARAM position = 0;
  for (size_t r = 0; r < count; ++r) {
    const DWORD offset = runs[r].base ? 0 : page.offset;
    for (UINT i = 0; i < runs[r].count; ++i, ++position) {
      const LPCWSTR text = GetResourceString(ghInstance, offset + runs[r].first + i);
      const LRESULT index =
          SendDlgItemMessageW(hDlg, listId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      if (index >= 0)
        SendDlgItemMessageW(hDlg, listId, CB_SETITEMDATA, static_cast<WPARAM>(index), position);
    }
  }
}

bool ShowSymbologyList(const BarcodePage& page, DWORD mode, bool refill) {
  const HWND hDlg = page.hDlg;
  const DOCUMENT_UI* ui = page.records.block;
  ShowBarcodeGroup(hDlg, mode);
  if (refill) return true;
  const HWND list = GetDlgItem(hDlg, kSymbologyList);
  const BOOL found = mode == kMode1D ? Fill1DBarcodeList(hDlg, list, page.records.param)
                                     : Fill2DBarcodeList(hDlg, list, page.offset, ui->dwDocFeatures,
                                                         page.records.param);
  if (!found) {
    ShowNoFacesNote(page, mode);
    return false;
  }
  SelectCombo(hDlg, kSymbologyList, CurrentIndex(page, mode));
  return true;
}

void ApplyEnableRules(const BarcodePage& page, DWORD mode, const BYTE* block) {
  const bool manual = block == nullptr || ReadBlockField(block, kAutoModusField) == 0;
  EnableManualRows(page.hDlg, mode, manual);
  if (page.restricted) BarcodeDisableEnableAll(page.hDlg);
}

INT ChoiceToStore(const BarcodePage& page, DWORD mode, int comboId) {
  const INT position = ComboSelection(page.hDlg, comboId);
  if (page.records.block == nullptr || position < 0) return -1;
  if (comboId != kSymbologyList) return position;
  SwitchSymbology(page, mode, position);
  return -1;
}

void SwitchSymbology(const BarcodePage& page, DWORD mode, INT position) {
  ReadTrueTypeMode(page, mode);
  CurrentIndex(page, mode) = static_cast<DWORD>(position);
  RefillMode(page, mode);
}

void ReadTrueTypeMode(const BarcodePage& page, DWORD mode) {
  if (mode == kMode1D) ReadLinearGroup(page);
  if (mode == kMode2D) ReadMatrixGroup(page);
}

void RefillMode(const BarcodePage& page, DWORD mode) {
  const bool rebuilding = PageRebuilding(page.hDlg);
  SetPageRebuilding(page.hDlg, true);
  if (mode == kMode1D) Barcode1DTTFAktivieren(page, true);
  if (mode == kMode2D) Barcode2DTTFAktivieren(page, true);
  SetPageRebuilding(page.hDlg, rebuilding);
}

BOOL StoreChoice(BYTE* block, const BlockField& field, INT value) {
  const BOOL changed = ReadBlockField(block, field) != value;
  WriteBlockField(block, field, value);
  return changed;
}

INT ReadModeEdit(const BarcodePage& page, int editId, INT stored, const FieldLimits& limits,
                 bool noClamp) {
  const INT value = GetIntegerLevel(page.hDlg, editId, stored, limits.minimum, limits.maximum,
                                    noClamp ? TRUE : FALSE, PageApplyActiveFlag(page.hDlg), FALSE);
  // The user's emptied field is an entry of its own: the minimum, kept like a typed number.
  if (GetWindowTextLengthW(GetDlgItem(page.hDlg, editId)) == 0 && value != stored)
    MarkPageChanged(page.hDlg);
  return value;
}
