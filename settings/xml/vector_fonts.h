// The range of the printer's vector fonts, kept in the printer data.
#pragma once

#include "platform.h"

// Lowest and highest vector font number a printer may have.
inline constexpr WORD kLowestVectorFont = 1;
inline constexpr WORD kHighestVectorFont = 23;

// Sets *minFont 1 and *maxFont 23, then takes "VectorFontMin" and "VectorFontMax" from the
// printer data (a maximum above 23 counts as 23). FALSE when "VectorFontMax" is missing.
BOOL GetVectorFontRange(HANDLE hPrinter, WORD* minFont, WORD* maxFont);

// At installation and import: writes "VectorFontMin" and "VectorFontMax" from the items "Min" and
// "Max" of the settings XML's "Fonts"/"SupportedTTF" block. The minimum is 1 when missing, 0 or
// less, or above 23; the maximum 12 when missing, 0 when negative, at most 23, and 20 for a model
// of the Unicode-font generation. Closes the settings XML; TRUE.
BOOL SetupVectorFonts(HANDLE hPrinter);
