// Vector fonts: text in a TrueType face that names one of the printer's scalable vector fonts
// becomes a printer vector-text object, in the printer's Unicode vector font as UTF-8 for the faces
// the DEVMODE lists as Unicode fonts.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"
#include "renderer/state/oem_pdev.h"
#include "settings/devmode/xj_devmode.h"

// The vector index of a face that is no vector font, and of an ordinary Windows face.
inline constexpr INT kNoVectorFont = -1;
inline constexpr INT kWindowsFace = -2;

// The vector index of a font: the printer's vector font number of the first face-table row the
// face name contains (with simulated bold only a bold row counts), kUnicodeVectorFont for a face
// the DEVMODE lists as a Unicode font (while the job has Unicode fonts), kWindowsFace for an
// ordinary Windows face, kNoVectorFont otherwise and while the job does not use the vector fonts.
INT GetVectorTrueTypeIndex(POEMPDEV pOemPDev, FONTOBJ* pfo, XJ_DEVMODE* pDevmode);

// Makes the text's glyph runs vector-text objects or collects them in the vector slot: 0 failure
// (a run could not be made), 1 done, 2 a run lay outside the label (it and the rest of the text are
// dropped). *pdwStop is set to 0: vector text has no stop character.
INT VectorTextOut(POEMPDEV pOemPDev, STROBJ* pstro, INT iVectorIndex, BOOL bItalic, BOOL bBold,
                  DWORD* pdwStop, LPCWSTR pszFaceName, XJ_DEVMODE* pDevmode);

// One run of cGlyphs characters at pptlPos: converted to ANSI (its text cut at the first
// character StringALNUM does not keep) or, in the Unicode vector font, to UTF-8, and made an object
// at once (DrawGlyphs' result) or collected in the vector slot (TRUE). TRUE for no glyphs; FALSE
// without a text, a position or the slots, or without memory.
BOOL DrawVectorGlyphs(POEMPDEV pOemPDev, ULONG cGlyphs, LPCWSTR pwszText, const POINTL* pptlPos,
                      INT iRotation, LONG lCellHeight, INT iVectorIndex, BOOL bItalic, BOOL bBold,
                      DWORD* pdwStop, LPCWSTR pszFaceName, XJ_DEVMODE* pDevmode);

// The object description of a vector text: the printer's font number (the italic style, and with
// simulated bold the bold style, of the index's font), the rotation, and the size of a cell of
// lCellHeight dots in the font's scale. The face name and the inverse flag are the caller's.
void GetVectorDescription(DESCRIPTION* pDescription, INT iVectorIndex, INT iRotation,
                          LONG lCellHeight, BOOL bItalic, BOOL bBold);

// Cuts the text (at most 259 characters are kept) at its first character that is neither a letter
// or digit (by its Unicode category), ASCII punctuation, a blank, nor one of the German letters and
// the section sign. FALSE without a text.
BOOL StringALNUM(LPWSTR pwszText);

// The 1 to 4 bytes of a code point in UTF-8, in a cleared 5-byte buffer, and their count; 0, or 2
// with a count of 0 for 0xFFFE, 0xFFFF and code points above 0x10FFFF.
DWORD CodePointToUTF8(LPSTR pszOut, DWORD dwCodePoint, DWORD* pdwLength);

// Converts *pdwLength UTF-16 units, each unit by itself (a surrogate pair becomes two 3-byte
// sequences; a unit without an encoding is written as DEL), into zero-terminated UTF-8 at pszOut,
// which has room for 3 bytes a unit and the zero, and returns the bytes written through
// *pdwLength: 0, or 1 when the text, the buffer or the length is missing.
DWORD UnicodeToUTF8Ex(LPSTR pszOut, LPCWSTR pwszText, DWORD* pdwLength);
