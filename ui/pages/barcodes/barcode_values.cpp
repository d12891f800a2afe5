#include "ui/pages/barcodes/barcode_values.h"

#include "settings/devmode/xj_devmode.h"
#include "ui/resource_ids.h"

const CorrectionRow kCorrectionTable[kCorrectionRows] = {
    {IDS_FORMAT_CORRECTION, {IDS_OFF, IDS_ON}, PDMFLAG_BARCODE_AUTOCORR},
    {IDS_DESEGMENTATION, {IDS_OFF, IDS_ON}, PDMFLAG_BARCODE_DESEGMENT},
    {IDS_BARCODE_END, {IDS_NO_ADDITION, IDS_APPEND_FNC1}, PDMFLAG_BARCODE_FNC1_ENDE},
    {IDS_END_DETECTION_1D, {IDS_OTHER_FONT, IDS_SPACE_OR_CR_LF}, PDMFLAG_ENDCHAR_CRLF},
    {IDS_BARCODE_SEPARATION, {IDS_OFF, IDS_CORRECT}, PDMFLAG_SPLITKORR},
};

INT BarcodeEndPosition(DWORD kommandoFontFlags) {
  if ((kommandoFontFlags & kCommandFontCrLf) != 0) return kBarcodeEndCrLf;
  if ((kommandoFontFlags & kCommandFontFnc1) != 0) return kBarcodeEndFnc1;
  return kBarcodeEndNone;
}

DWORD WithBarcodeEnd(DWORD kommandoFontFlags, INT position) {
  DWORD flags = kommandoFontFlags & ~(kCommandFontCrLf | kCommandFontFnc1);
  if (position == kBarcodeEndCrLf) flags |= kCommandFontCrLf;
  if (position == kBarcodeEndFnc1) flags |= kCommandFontFnc1;
  return flags;
}
