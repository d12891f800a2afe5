// Barcode fonts: text in one of the driver's TrueType barcode faces becomes a printer barcode
// object with the symbology, elements and height derived from the face and the barcode settings.
#pragma once

#include "platform.h"
#include "renderer/plugin/oem_pdev.h"
#include "settings/devmode/xj_devmode.h"

// The barcode parameters of a face, filled by GetBarcodeFontID.
struct BARCODE_FONT_PARAM {
  WORD wId;  // barcode number, 30 to 61
  DWORD bAutoModus;
  WORD wDrehung;
  WORD wHoehe;
  WORD wV1Dick;
  WORD wV2Duenn;
  WORD wSCZahl;
  WORD wPruefziffer;
  WORD wKlarschrift;
  WORD wFusspunkt;
  WORD wZoom;
  WORD wHeightMultiplicator;  // tenths; 0 counts as 10
};

// The barcode font id of a face (the barcode number, or its ratio variant 301 ... 602) with the
// record filled; 0 when the face is no barcode face or its symbology is not supported.
DWORD GetBarcodeFontID(POEMPDEV pOemPDev, FONTOBJ* pfo, BARCODE_FONT_PARAM* pParam);

// Makes the text's glyph runs barcode objects or collects them in the barcode slot; FALSE when a
// run failed. *pdwStop becomes 1 when an end character finished the pending barcode.
BOOL BarcodeTextOut(POEMPDEV pOemPDev, STROBJ* pstro, BARCODE_FONT_PARAM* pParam,
                    LPCWSTR pszFaceName, DWORD* pdwStop, XJ_DEVMODE* pDevmode, DWORD dwFontId);
