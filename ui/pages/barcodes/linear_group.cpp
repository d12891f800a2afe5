// The 1D TrueType barcode mode of the barcode page.
#include "ui/pages/barcodes/barcode_page_internal.h"
#include "ui/pages/page_controls.h"
#include "ui/resource_ids.h"

BOOL Barcode1DTTFAktivieren(const BarcodePage& page, bool) {
  ShowBarcodeGroup(page.hDlg, kMode1D);
  ShowBarcodeGroup(page.hDlg, 0);
  ShowControls(page.hDlg, {IDC_BARCODE_NOTE}, true);
  SetLabelText(page.hDlg, IDC_BARCODE_NOTE, page.offset, IDS_NO_BARCODE_FONTS);
  return FALSE;
}
BOOL LinearComboChanged(const BarcodePage&, int) { return FALSE; }
void LinearEditChanged(const BarcodePage&, int) {}
void ReadLinearGroup(const BarcodePage&) {}
