// The barcode page's values without a window: the DEVMODE bits of the corrections and of the
// printer-resident barcodes, and what a list position of those groups stores.
#pragma once

#include "platform.h"

// The bits of dwKommandoFontFlags that the printer-resident barcodes group edits.
inline constexpr DWORD kCommandFontCrLf = 0x1;        // CR LF behind a barcode's data
inline constexpr DWORD kCommandFontSingleStop = 0x2;  // a single blank or CR LF ends a barcode
inline constexpr DWORD kCommandFontFnc1 = 0x4;        // FNC1 (GS) behind a barcode's data

// The position of the "Bar code end" list: 0 no addition, 1 CR LF, 2 FNC1.
inline constexpr INT kBarcodeEndNone = 0;
inline constexpr INT kBarcodeEndCrLf = 1;
inline constexpr INT kBarcodeEndFnc1 = 2;

// The position the "Bar code end" list shows for the flags: CR LF before FNC1.
INT BarcodeEndPosition(DWORD kommandoFontFlags);
// The flags with the barcode end of the list position: CR LF and FNC1 exclude each other, so a
// barcode never gets both; any position but 1 and 2 clears both.
DWORD WithBarcodeEnd(DWORD kommandoFontFlags, INT position);

// One list of the corrections group: its row label, its two entries and the dwFlags bit that the
// second entry sets.
struct CorrectionRow {
  UINT labelId;
  UINT entryIds[2];
  DWORD flag;
};
inline constexpr int kCorrectionRows = 5;
extern const CorrectionRow kCorrectionTable[kCorrectionRows];
