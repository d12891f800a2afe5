// Barcode faces: the driver's TrueType barcode faces, one per symbology and bar ratio, with the
// barcode parameters each takes from the document's barcode settings, and the object description
// of a barcode (elements, height, rotation, check digit and human-readable line) derived from them
// and from the size of the drawn glyphs.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"
#include "renderer/state/oem_pdev.h"

// The barcode parameters of a face, filled by GetBarcodeFontID; every field starts at 0.
struct BARCODE_FONT_PARAM {
  WORD wId = 0;  // barcode number, 30 to 61
  DWORD bAutoModus = 0;
  WORD wDrehung = 0;
  WORD wHoehe = 0;
  WORD wV1Dick = 0;
  WORD wV2Duenn = 0;
  WORD wSCZahl = 0;
  WORD wPruefziffer = 0;
  WORD wKlarschrift = 0;
  WORD wFusspunkt = 0;
  WORD wZoom = 0;
  WORD wHeightMultiplicator = 0;  // tenths; 0 counts as 10
};

// The barcode font id of a face (the barcode number, or its ratio variant 301 ... 602) with the
// record filled from the symbology's settings entry of the job; 0 when the face is no barcode face
// (ordinary Windows faces never are) or its symbology is not supported as a printer barcode.
DWORD GetBarcodeFontID(POEMPDEV pOemPDev, FONTOBJ* pfo, BARCODE_FONT_PARAM* pParam);

// The object description of a barcode drawn with rotation iRotation in cells lCellHeight high and
// lCharWidth wide per character: from the glyphs in automatic mode, from the settings otherwise.
// 1, or 0 (traced) for a barcode number without elements.
DWORD GetBarcodeDescription(DESCRIPTION* pDescription, const BARCODE_FONT_PARAM* pParam,
                            INT iRotation, LONG lCellHeight, LONG lCharWidth, WORD wMasterUnit);

// The module factor of a code with a bar ratio: the character width over three narrow and two wide
// elements, rounded, at least 1 (1 for a ratio of 0).
WORD GetModulFaktor(const BARCODE_FONT_PARAM* pParam, LONG lCharWidth);
