// The text-output hook's work: decides by the font whether a text becomes a printer object, printer
// commands, or pixels drawn by the universal driver.
#pragma once

#include "platform.h"

BOOL TextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
             RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix);
