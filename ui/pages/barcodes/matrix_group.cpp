// The 2D TrueType barcode mode of the barcode page.
#include "ui/pages/barcodes/barcode_page_internal.h"
#include "ui/pages/page_controls.h"
#include "ui/resource_ids.h"

BOOL Barcode2DTTFAktivieren(const BarcodePage& page, bool) {
  ShowBarcodeGroup(page.hDlg, 0);
  ShowControls(page.hDlg, {IDC_BARCODE_NOTE}, true);
  SetLabelText(page.hDlg, IDC_BARCODE_NOTE, page.offset, IDS_NO_BARCODE_FONTS);
  return FALSE;
}
BOOL MatrixComboChanged(const BarcodePage&, int) { return FALSE; }
void MatrixEditChanged(const BarcodePage&, int) {}
void ReadMatrixGroup(const BarcodePage&) {}
void RunCommandFontTest(HWND, PDOCUMENT_UI) {}
