// The text-output hook's work: decides by the font whether a text becomes a printer object (device,
// vector and barcode fonts), printer commands (the command font), or pixels drawn by the universal
// driver, and keeps the text's colour and the job-log line of every text.
#pragma once

#include "platform.h"
#include "renderer/state/oem_pdev.h"

// The vector index of a text in the job-log line: command-font text and device-font text.
inline constexpr INT kCommandFontIndex = -2;
inline constexpr INT kDeviceFontIndex = -3;
// The printer's Unicode vector font, whose texts go to the job log as UTF-8.
inline constexpr INT kUnicodeVectorFont = 25;
// A face name is kept to this many characters.
inline constexpr size_t kFaceNameChars = 31;
// A page in colour whose palette has this many entries names the colours of its texts in the log.
inline constexpr DWORD kFullPalette = 256;

// The body of the DrvTextOut hook, with its ten arguments. TRUE for text it handled or dropped;
// text it does not take goes, with all ten arguments unchanged, to the universal driver's own
// DrvTextOut, whose result it returns. FALSE without the device object or the plug-in's PDEV.
BOOL TextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
             RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix);

// The colour number of a text colour (red in the low byte) on the ribbon: the ribbon's entry of the
// palette (1 to 6 for ribbons 0 to 5, 8 for ribbon 6) when the colour lies nearer to it than the
// tolerance (the square root of a tolerance above 999); else 0, and always 0 for black (the signed
// sum of the differences to entry 1 is 0) and for ribbons 7 and above.
DWORD MatchRibbonColor(ULONG ulColor, const RGBQUAD* prgbq250Grey, DWORD dwTolerance,
                       WORD wFarbband);

// The format of a text's job-log line on a colour page by its colour number (face name, text):
// the colour's name between them for the ribbon colours 2 to 6 and the own colours 8 and 9.
LPCWSTR ColourLogFormat(ULONG ulColour);

// The face name of the font's metrics, or null without a font object or metrics.
LPWSTR GetFontFaceName(FONTOBJ* pfo);

// One job-log line for a text with its face name (and its colour on a colour page), while the job
// keeps a log; iVectorIndex kUnicodeVectorFont writes the text as UTF-8. Nothing for a command-font
// text of one blank.
void TextToLogfile(POEMPDEV pOemPDev, STROBJ* pstro, FONTOBJ* pfo, INT iVectorIndex);

// Rewrite the count characters of a text in place: ConvertCrystalString makes each its low byte
// plus 29, ConvertToNormalWide its low byte. FALSE only without a text.
BOOL ConvertCrystalString(LPWSTR pwszText, ULONG cCount);
BOOL ConvertToNormalWide(LPWSTR pwszText, ULONG cCount);
