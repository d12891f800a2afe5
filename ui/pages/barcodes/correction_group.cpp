// The corrections mode of the barcode page: five lists, each a dwFlags bit of the private
// DEVMODE, written when the mode is saved.
#include "settings/devmode/xj_devmode.h"
#include "ui/pages/barcodes/barcode_page_internal.h"
#include "ui/pages/barcodes/barcode_values.h"
#include "ui/pages/page_controls.h"
#include "ui/sheets/page_framework.h"

namespace {

int ListId(int row) { return IDC_COMBO_DATEN_1 + row; }
int LabelId(int row) { return kRowLabelFirstId + row; }

// The row of a list of the mode, or -1.
int RowOf(int comboId) {
  const int row = comboId - IDC_COMBO_DATEN_1;
  return row >= 0 && row < kCorrectionRows ? row : -1;
}

}  // namespace

void KorrekturenAktivieren(const BarcodePage& page) {
  const HWND hDlg = page.hDlg;
  ShowBarcodeGroup(hDlg, kModeCorrections);
  const XJ_DEVMODE* devmode = page.records.devmode;
  for (int row = 0; row < kCorrectionRows; ++row) {
    const CorrectionRow& c = kCorrectionTable[row];
    SetLabelText(hDlg, LabelId(row), page.offset, c.labelId);
    // Without a private DEVMODE there is no bit to show: the list stays empty.
    if (devmode == nullptr) {
      SendDlgItemMessageW(hDlg, ListId(row), CB_RESETCONTENT, 0, 0);
      continue;
    }
    FillCombo(hDlg, ListId(row), page.offset, {c.entryIds[0], c.entryIds[1]});
    SelectCombo(hDlg, ListId(row), (devmode->dwFlags & c.flag) != 0 ? 1 : 0);
  }
  for (int row = 0; row < kCorrectionRows; ++row) {
    EnableControls(hDlg, {LabelId(row), ListId(row)}, !page.restricted);
  }
}

BOOL CorrectionChanged(const BarcodePage& page, int comboId) {
  const int row = RowOf(comboId);
  if (row < 0 || page.records.devmode == nullptr) return FALSE;
  const bool on = ComboSelection(page.hDlg, comboId) == 1;
  return on != ((page.records.devmode->dwFlags & kCorrectionTable[row].flag) != 0);
}

void ReadCorrections(const BarcodePage& page) {
  XJ_DEVMODE* devmode = page.records.devmode;
  if (devmode == nullptr) return;
  for (int row = 0; row < kCorrectionRows; ++row) {
    if (!ControlVisible(page.hDlg, ListId(row))) continue;
    const DWORD flag = kCorrectionTable[row].flag;
    if (ComboSelection(page.hDlg, ListId(row)) == 1)
      devmode->dwFlags |= flag;
    else
      devmode->dwFlags &= ~flag;
  }
}
