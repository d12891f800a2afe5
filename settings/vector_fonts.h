// The range of the printer's vector fonts, kept in the printer data.
#pragma once

#include "platform.h"

// Lowest and highest vector font number a printer may have.
inline constexpr WORD kLowestVectorFont = 1;
inline constexpr WORD kHighestVectorFont = 23;

// Sets *minFont 1 and *maxFont 23, then takes "VectorFontMin" and "VectorFontMax" from the
// printer data (a maximum above 23 counts as 23). FALSE when "VectorFontMax" is missing.
BOOL GetVectorFontRange(HANDLE hPrinter, WORD* minFont, WORD* maxFont);
