// Placeholder until the barcode fonts are built: no face is a barcode face.
#include "renderer/page/barcode_fonts.h"

DWORD GetBarcodeFontID(POEMPDEV, FONTOBJ*, BARCODE_FONT_PARAM*) { return 0; }

BOOL BarcodeTextOut(POEMPDEV, STROBJ*, BARCODE_FONT_PARAM*, LPCWSTR, DWORD*, XJ_DEVMODE*, DWORD) {
  return FALSE;
}
