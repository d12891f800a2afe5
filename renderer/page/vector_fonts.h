// Vector and command fonts: text in a TrueType face that names one of the printer's scalable
// vector fonts becomes a printer vector-text object, text in the command font "XJPL Command LP" is
// collected as printer commands.
#pragma once

#include "platform.h"
#include "renderer/plugin/oem_pdev.h"
#include "settings/devmode/xj_devmode.h"

// The vector index of a font: the printer's vector font number, 25 for a Unicode face, -1 for a
// face that is no vector font, -2 for an ordinary Windows face.
INT GetVectorTrueTypeIndex(POEMPDEV pOemPDev, FONTOBJ* pfo, XJ_DEVMODE* pDevmode);

// Makes the text's glyph runs vector-text objects or collects them in the vector slot: 0 failure,
// 1 done, 2 a run lay outside the label. *pdwStop becomes 1 when a stop character ended the text.
INT VectorTextOut(POEMPDEV pOemPDev, STROBJ* pstro, INT iVectorIndex, BOOL bItalic, BOOL bBold,
                  DWORD* pdwStop, LPCWSTR pszFaceName, XJ_DEVMODE* pDevmode);

// Collects the text's glyph runs as command entries; FALSE when a run could not be collected.
// *pdwStop becomes 1 when a stop character finished the pending command.
BOOL CommandTextOut(POEMPDEV pOemPDev, STROBJ* pstro, DWORD* pdwStop, DWORD dwKommandoFontFlags,
                    XJ_DEVMODE* pDevmode);

// Converts *pdwLength UTF-16 units into zero-terminated UTF-8 at pszOut and returns the bytes
// written through *pdwLength; 0, or 1 when the text or the length is missing.
DWORD UnicodeToUTF8Ex(LPSTR pszOut, LPCWSTR pwszText, DWORD* pdwLength);
