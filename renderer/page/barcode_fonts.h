// Barcode fonts: text in one of the driver's TrueType barcode faces becomes a printer barcode
// object: run by run at once, or collected in the barcode slot so that a code drawn in pieces
// becomes one object.
#pragma once

#include "platform.h"
#include "renderer/page/barcode_faces.h"
#include "renderer/state/oem_pdev.h"
#include "settings/devmode/xj_devmode.h"

// Makes the text's glyph runs barcode objects or collects them in the barcode slot; FALSE when a
// run failed (no memory, a barcode number without elements). A run outside the label drops it and
// the rest of the text (TRUE). A run that repeats the pending barcode higher on the page is
// dropped with a job-log line. *pdwStop becomes 1 when an end character finished the pending
// barcode. dwFontId is GetBarcodeFontID's answer, which the page's image parts record.
BOOL BarcodeTextOut(POEMPDEV pOemPDev, STROBJ* pstro, BARCODE_FONT_PARAM* pParam,
                    LPCWSTR pszFaceName, DWORD* pdwStop, XJ_DEVMODE* pDevmode, DWORD dwFontId);

// One run of cGlyphs characters at pptlPos, drawn with rotation iRotation in cells lCellHeight
// high and lCellWidth wide: converted to bytes by the first code page that takes it, with its
// description; made an object at once (DrawGlyphs' result) or, with PDMFLAG_BARCODE_DESEGMENT in
// dwFlags, collected (TRUE). An end character (PDMFLAG_ENDCHAR_CRLF) finishes the pending barcode.
// FALSE without memory or for a barcode number without elements.
BOOL DrawBarcodeGlyphs(POEMPDEV pOemPDev, ULONG cGlyphs, LPCWSTR pwszText, const POINTL* pptlPos,
                       BARCODE_FONT_PARAM* pParam, INT iRotation, LONG lCellHeight, LONG lCellWidth,
                       LPCWSTR pszFaceName, DWORD dwFlags, DWORD* pdwStop, XJ_DEVMODE* pDevmode);

// Copies the low byte of each of the count characters; 1, or 0 when a buffer is missing.
DWORD ConvertWideToSmall(LPCWSTR pwszText, LPSTR pszOut, ULONG cCount);
