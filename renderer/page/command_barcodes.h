// The barcode lines of the command font: a line "<#NAME;KEY:value;...>data" becomes a complete
// barcode object of the extended protocol (field definition, ITF14 bars, field content) with the
// page's next field number. Names and keys are read from the header before the first '>' only, so
// that the printed data cannot change the symbol.
#pragma once

#include "platform.h"

// The ITF14 bearer bar, its width and the quiet zone: set at the start of each sending of a page's
// command list, changed by a line's "BT:", "BW:" and "QZ:" keys for the later ITF14 lines.
struct Itf14Bars {
  int bt = 1;
  int bw = 150;
  int qz = 600;
};

// What a barcode line gave.
struct BarcodeLineResult {
  bool unknown;      // no known name, or no '>': nothing sent, the caller logs the line
  bool contentSent;  // the field content was sent (the caller's colour record follows it)
  HRESULT hr;        // S_OK, or the first failed write's result
};

// Sends the barcode object of the line at the printer position (x, y) in 1/100 mm, with the
// layout's rotation in quarter turns. line is the caller's copy: its header is upper-cased in place
// and a Maxicode's data cut to 86 characters. A barcode outside the label sends nothing and gives
// back its field number.
BarcodeLineResult SendBarcodeLine(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, LPSTR line,
                                  POINTL at, DWORD layoutRotation, Itf14Bars& bars);
