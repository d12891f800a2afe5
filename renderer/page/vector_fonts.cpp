// Placeholder until the vector and command fonts are built: no face is a vector font, command-font
// text is taken and dropped, and no text converts to UTF-8.
#include "renderer/page/vector_fonts.h"

INT GetVectorTrueTypeIndex(POEMPDEV, FONTOBJ*, XJ_DEVMODE*) { return -1; }

INT VectorTextOut(POEMPDEV, STROBJ*, INT, BOOL, BOOL, DWORD*, LPCWSTR, XJ_DEVMODE*) { return 0; }

BOOL CommandTextOut(POEMPDEV, STROBJ*, DWORD*, DWORD, XJ_DEVMODE*) { return TRUE; }

DWORD UnicodeToUTF8Ex(LPSTR pszOut, LPCWSTR, DWORD* pdwLength) {
  if (pszOut != nullptr) *pszOut = 0;
  if (pdwLength != nullptr) *pdwLength = 0;
  return 1;
}
