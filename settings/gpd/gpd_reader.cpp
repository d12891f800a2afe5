// The GPD reader: loading the file, keyword values, number pairs and the printer's fixed data.
#include "settings/gpd/gpd_reader.h"

#include <algorithm>

#include "settings/devmode/xj_devmode.h"
#include "settings/library/text_helpers.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/stored/spooler_queries.h"

namespace {

using xjset::HeapPtr;

// A pair value is short; this holds the longest the readers expect with room to spare.
constexpr DWORD kPairValueChars = 64;
// A number of a pair is read from at most this many characters.
constexpr size_t kNumberChars = 6;

// Defaults of the fixed data when the GPD has no usable value.
constexpr LONG kDefaultMaxSizeX = 1370;
constexpr LONG kDefaultMaxSizeY = 14173;
constexpr LONG kDefaultMinSize = 47;
constexpr LONG kDefaultHeadBytes = 160;

// The decimal number at the start of a text of `chars` characters, read from at most 6 of them.
LONG ReadNumber(LPCWSTR start, size_t chars) {
  WCHAR digits[kNumberChars + 1] = {};
  std::copy_n(start, std::min(chars, kNumberChars), digits);
  return _wtol(digits);
}

// Length of the text up to the first of the stop characters or the end.
size_t SpanUntil(LPCWSTR text, LPCWSTR stops) {
  size_t length = 0;
  while (text[length] != 0 && StrChrW(stops, text[length]) == nullptr) ++length;
  return length;
}

// The two numbers of a pair value: after `open`, the first runs to one of firstStops, separators
// are skipped, the second runs to one of secondStops. False when the value has no `open`.
bool ParsePair(LPCWSTR value, WCHAR open, LPCWSTR firstStops, LPCWSTR separators,
               LPCWSTR secondStops, LONG* first, LONG* second) {
  LPCWSTR text = StrChrW(value, open);
  if (text == nullptr) return false;
  ++text;
  const size_t firstChars = SpanUntil(text, firstStops);
  const LONG firstValue = ReadNumber(text, firstChars);
  text += firstChars;
  while (*text != 0 && StrChrW(separators, *text) != nullptr) ++text;
  const LONG secondValue = ReadNumber(text, SpanUntil(text, secondStops));
  if (first != nullptr) *first = firstValue;
  if (second != nullptr) *second = secondValue;
  return true;
}

// Opens the file for reading if it exists; traced on failure.
HANDLE OpenGpdFile(const GpdReaderVariant& variant, LPCWSTR path) {
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DebugPrintW(TEXT("%sLoadGPDFile_new() CreateFile %s ERROR %lu \r\n"), variant.errorPrefix, path,
                GetLastError());
  }
  return file;
}

// Reads the whole open file into a new text block; null when its size or memory fails.
LPSTR ReadWholeFile(const GpdReaderVariant& variant, HANDLE file) {
  // A failed size, and a size whose text would leave no room for the null, end here.
  const DWORD size = GetFileSize(file, nullptr);
  if (size == INVALID_FILE_SIZE) return nullptr;
  HeapPtr<CHAR> text = xjset::AllocZeroed<CHAR>(static_cast<SIZE_T>(size) + 1);
  if (text == nullptr) {
    DebugPrintW(TEXT("%snew CHAR[%u] failed\r\n"), variant.errorPrefix, size + 1);
    return nullptr;
  }
  DWORD read = 0;
  if (!ReadFile(file, text.get(), size, &read, nullptr)) {
    DebugPrintW(TEXT("%sLoadGPDFile_new() ReadFile ERROR %lu \r\n"), variant.errorPrefix,
                GetLastError());
    read = 0;
  }
  text.get()[read] = 0;
  return text.release();
}

// The derived lengths in 0.1 mm, rounded and kept in 16 bits; the smallest print width only when
// the variant reads one.
void FillDerivedLengths(const GpdReaderVariant& variant, FIXED_PRINTER_DATA& fixed, LONG minSize) {
  const double master = fixed.wMasterUnit;
  fixed.wPrintHeadWidth =
      static_cast<WORD>(RoundToInt(fixed.dwHeadWidthByte * 8.0 / master * 254.0));
  fixed.wDurchlassbreite = static_cast<WORD>(RoundToInt(fixed.lMaxSizeX * 254.0 / master));
  if (variant.minPrintWidth)
    fixed.wMinPrintWidth = static_cast<WORD>(RoundToInt(minSize * 254.0 / master) + 10);
}

}  // namespace

LPSTR LoadGpdText(const GpdReaderVariant& variant, LPCWSTR path) {
  if (path == nullptr) return nullptr;
  if (path[0] == 0) {
    DebugPrintW(TEXT("%sLoadGPDFile_new() ERROR pszGPDFile ist leer \r\n"), variant.errorPrefix);
    return nullptr;
  }
  const HANDLE file = OpenGpdFile(variant, path);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LPSTR text = ReadWholeFile(variant, file);
  CloseHandle(file);
  return text;
}

DWORD FindGpdValue(const GpdReaderVariant& variant, LPCSTR gpdText, LPCSTR keyword, LPWSTR value,
                   DWORD cchValue) {
  if (value != nullptr && cchValue > 0) value[0] = 0;
  if (gpdText == nullptr || keyword == nullptr) return 0;
  LPCSTR found = StrStrA(gpdText, keyword);
  if (found == nullptr) return 0;
  LPCSTR text = found + lstrlenA(keyword);
  for (; *text != ' '; ++text) {
    if (*text == '\n' || *text == 0) return 0;
  }
  const LPCSTR start = text + 1;
  LPCSTR end = start;
  while (*end != 0 && *end != '\n' && *end != ')') ++end;
  if (*end == ')') ++end;
  // A blank followed by the line's end is a value too, an empty one.
  const INT length = static_cast<INT>(end - start);
  if (length > 0 && value != nullptr && cchValue > 1) {
    const INT chars = std::min(length, static_cast<INT>(std::min<DWORD>(cchValue - 1, 0x7FFFFFFF)));
    const INT written = MultiByteToWideChar(CP_ACP, 0, start, chars, value, chars);
    value[written] = 0;
    DebugPrintW(TEXT("%sGetAnyGPDValue() %S = %s (%d) \r\n"), variant.tracePrefix, keyword, value,
                written);
  }
  return 1;
}

DWORD ReadGpdPair(const GpdReaderVariant& variant, LPCWSTR path, LPCSTR gpdText, LPCSTR keyword,
                  GpdPairForm form, LONG* first, LONG* second) {
  HeapPtr<CHAR> loaded;
  if (gpdText == nullptr) {
    loaded.reset(LoadGpdText(variant, path));
    gpdText = loaded.get();
  }
  WCHAR value[kPairValueChars] = {};
  const DWORD found = FindGpdValue(variant, gpdText, keyword, value, kPairValueChars);
  if (found == 0) return found;
  switch (form) {
    case GpdPairForm::Bracketed:
      ParsePair(value, u'(', TEXT(" ,)"), TEXT(" ,"), TEXT(")"), first, second);
      break;
    case GpdPairForm::Quoted:
      ParsePair(value, u'"', TEXT(" ;\""), TEXT(" ;"), TEXT("\""), first, second);
      break;
  }
  return found;
}

BOOL FillFixedDataFromGpd(const GpdReaderVariant& variant, XJ_DEVMODE* devmode, DWORD* docFeatures,
                          LPCWSTR gpdPath) {
  if (devmode == nullptr) return FALSE;
  const HeapPtr<CHAR> text(LoadGpdText(variant, gpdPath));
  if (text == nullptr) return FALSE;
  FIXED_PRINTER_DATA& fixed = devmode->FixedData;

  if (docFeatures != nullptr &&
      FindGpdValue(variant, text.get(), "*DevNumOfPlanes:", nullptr, 0) != 0) {
    *docFeatures |= DOC_FEATURE_QUALITY;
  }
  WCHAR value[kPairValueChars] = {};
  if (FindGpdValue(variant, text.get(), "*MaxPrintableWidth:", value, kPairValueChars) != 0) {
    const LONG width = _wtol(value);
    if (width > 0) fixed.wMaxPrintableWidth = static_cast<WORD>(width);
  }
  LONG x = 0;
  LONG y = 0;
  ReadGpdPair(variant, nullptr, text.get(), "*MaxSize", GpdPairForm::Bracketed, &x, &y);
  fixed.lMaxSizeX = x > 0 ? x : kDefaultMaxSizeX;
  fixed.lMaxSizeY = y > 0 ? y : kDefaultMaxSizeY;

  LONG minSize = 0;
  if (variant.minPrintWidth) {
    ReadGpdPair(variant, nullptr, text.get(), "*MinSize", GpdPairForm::Bracketed, &minSize,
                nullptr);
  }
  if (minSize <= 0) minSize = kDefaultMinSize;

  LONG headBytes = 0;
  LONG masterUnit = 0;
  ReadGpdPair(variant, nullptr, text.get(), "*OEMCustomData", GpdPairForm::Quoted, &headBytes,
              &masterUnit);
  fixed.dwHeadWidthByte = static_cast<DWORD>(headBytes > 0 ? headBytes : kDefaultHeadBytes);
  // A resolution beyond 16 bits cannot be stored: it counts as missing.
  fixed.wMasterUnit =
      static_cast<WORD>(masterUnit > 0 && masterUnit <= 0xFFFF ? masterUnit : kDefaultMasterUnit);
  FillDerivedLengths(variant, fixed, minSize);
  return TRUE;
}

LPSTR LoadGPDFile_new(LPCWSTR path) { return LoadGpdText(kUiGpdReader, path); }

DWORD GetAnyGPDValue(LPCSTR gpdText, LPCSTR keyword, LPWSTR value, DWORD cchValue) {
  return FindGpdValue(kUiGpdReader, gpdText, keyword, value, cchValue);
}

DWORD GetGPDContentMaxSizePAIR(LPCWSTR path, LONG* x, LONG* y, LPCSTR gpdText, LPCSTR keyword) {
  return ReadGpdPair(kUiGpdReader, path, gpdText, keyword, GpdPairForm::Bracketed, x, y);
}

DWORD GetGPDContentOEMCustomDataPAIR(LPCWSTR path, LONG* headBytes, LONG* masterUnit,
                                     LPCSTR gpdText) {
  return ReadGpdPair(kUiGpdReader, path, gpdText, "*OEMCustomData", GpdPairForm::Quoted, headBytes,
                     masterUnit);
}

DWORD GetGPDContentOEMCustomData(LPCWSTR path, LONG* headBytes, LONG* masterUnit) {
  return GetGPDContentOEMCustomDataPAIR(path, headBytes, masterUnit, nullptr);
}

BOOL GetFixedPrinterSettingsFromGPD(XJ_DEVMODE* devmode, DWORD* docFeatures, LPCWSTR gpdPath) {
  return FillFixedDataFromGpd(kUiGpdReader, devmode, docFeatures, gpdPath);
}
