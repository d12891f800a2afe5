// The range of the printer's vector fonts.
#include "settings/xml/vector_fonts.h"

#include "settings/library/trace_output.h"
#include "settings/models/feature_masks.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_values.h"
#include "settings/xml/settings_xml.h"
#include "settings/xml/xml_item_source.h"

namespace {

// The maximum of a model without "Max", and of the Unicode-font generation.
constexpr LONG kStandardHighestFont = 12;
// With no "Max" item the maximum stays 12; the Unicode-font generation gets 20 in every case.
constexpr LONG kUnicodeHighestFont = 20;

// Stores number as a REG_DWORD printer data value. A failed write is only traced, so
// SetupVectorFonts goes on and still returns TRUE.
void WriteFontNumber(HANDLE hPrinter, LPCWSTR valueName, LONG number) {
  DWORD data = static_cast<DWORD>(number);
  const DWORD error = SetPrinterDataW(hPrinter, const_cast<LPWSTR>(valueName), REG_DWORD,
                                      reinterpret_cast<LPBYTE>(&data), sizeof(data));
  if (error != ERROR_SUCCESS) {
    DebugPrintW(TEXT("ERROR UI(uiutil.cpp):  SetupVectorFonts() SetPrinterData %s ERROR %lu \r\n"),
                valueName, error);
  }
}

}  // namespace

BOOL GetVectorFontRange(HANDLE hPrinter, WORD* minFont, WORD* maxFont) {
  if (minFont == nullptr || maxFont == nullptr) return FALSE;
  *minFont = kLowestVectorFont;
  *maxFont = kHighestVectorFont;
  DWORD value = 0;
  if (xjset::ReadPrinterDataDword(hPrinter, kVectorFontMin.name, &value))
    *minFont = static_cast<WORD>(value);
  // Without "VectorFontMax" the result is FALSE, but *minFont already holds the stored minimum or
  // 1, and *maxFont stays 23.
  if (!xjset::ReadPrinterDataDword(hPrinter, kVectorFontMax.name, &value)) {
    DebugPrintW(TEXT("ERROR UI(uiutil.cpp):  GetVectorFontRange() VectorFontMax fehlt \r\n"));
    return FALSE;
  }
  *maxFont = static_cast<WORD>(value > kHighestVectorFont ? kHighestVectorFont : value);
  return TRUE;
}

BOOL SetupVectorFonts(HANDLE hPrinter) {
  LONG lowest = kLowestVectorFont;
  LONG highest = kStandardHighestFont;
  {
    // The source lives only in this block, so it is gone before the printer data is written and
    // before CloseXML runs.
    PrinterXmlSource source(hPrinter);
    if (!ReadXmlNumber(source, TEXT("Fonts"), TEXT("<SupportedTTF>"), TEXT("Min"), lowest) ||
        lowest <= 0 || lowest > kHighestVectorFont) {
      lowest = kLowestVectorFont;
    }
    // A missing "Max" leaves highest at 12. A found one is clamped below, e.g. 30 becomes 23 and
    // -4 becomes 0.
    ReadXmlNumber(source, TEXT("Fonts"), TEXT("<SupportedTTF>"), TEXT("Max"), highest);
  }
  if (highest < 0) highest = 0;
  if (highest > kHighestVectorFont) highest = kHighestVectorFont;
  // The Unicode feature overrides the clamped value, so even "Max" 5 is written as 20.
  if ((GetDocFeaturesIntern(hPrinter, nullptr) & DOC_FEATURE_UNICODE) != 0)
    highest = kUnicodeHighestFont;
  WriteFontNumber(hPrinter, kVectorFontMin.name, lowest);
  WriteFontNumber(hPrinter, kVectorFontMax.name, highest);
  // Runs whether or not one of the reads above opened the file.
  CloseXML();
  return TRUE;
}
