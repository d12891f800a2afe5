// The range of the printer's vector fonts.
#include "settings/vector_fonts.h"

#include "settings/spooler_queries_internal.h"
#include "settings/stored_values.h"
#include "settings/trace_output.h"

BOOL GetVectorFontRange(HANDLE hPrinter, WORD* minFont, WORD* maxFont) {
  if (minFont == nullptr || maxFont == nullptr) return FALSE;
  *minFont = kLowestVectorFont;
  *maxFont = kHighestVectorFont;
  DWORD value = 0;
  // A missing "VectorFontMin" keeps 1, and a stored one is taken as its low 16 bits without a
  // check against 23.
  if (xjset::ReadPrinterDataDword(hPrinter, kVectorFontMin.name, &value)) *minFont = static_cast<WORD>(value);
  // On this FALSE, *maxFont is still 23 and a minimum read above stays set.
  if (!xjset::ReadPrinterDataDword(hPrinter, kVectorFontMax.name, &value)) {
    DebugPrintW(TEXT("ERROR UI(uiutil.cpp):  GetVectorFontRange() VectorFontMax fehlt \r\n"));
    return FALSE;
  }
  *maxFont = static_cast<WORD>(value > kHighestVectorFont ? kHighestVectorFont : value);
  return TRUE;
}
