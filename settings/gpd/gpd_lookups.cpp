// Lookups in the printer's GPD file: any keyword, the model name and the device fonts.
#include <algorithm>

#include "settings/gpd/gpd_reader.h"
#include "settings/library/driver_files.h"
#include "settings/library/trace_output.h"
#include "settings/stored/spooler_queries.h"

namespace {

using xjset::HeapPtr;

// Characters of the scratch text that holds the value of "*DeviceFonts:".
constexpr DWORD kDeviceFontsChars = MAX_PATH;

// A font's bit and the texts of the value that name it.
struct DeviceFont {
  LPCWSTR first;   // "(n": the font opens the list
  LPCWSTR listed;  // ",n": the font follows another; null when only the first form counts
  DWORD bit;
};
constexpr DeviceFont kDeviceFonts[] = {
    {TEXT("(1"), nullptr, 0x1},         {TEXT("(2"), TEXT(",2"), 0x2},
    {TEXT("(3"), TEXT(",3"), 0x4},      {TEXT("(4"), TEXT(",4"), 0x8},
    {TEXT("(5"), TEXT(",5"), 0x10},     {TEXT("(6"), TEXT(",6"), 0x40},
    {TEXT("(7"), TEXT(",7"), 0x100},    {TEXT("(8"), TEXT(",8"), 0x200},
    {TEXT("(9"), TEXT(",9"), 0x400},    {TEXT("(10"), TEXT(",10"), 0x800},
    {TEXT("(11"), TEXT(",11"), 0x1000}, {TEXT("(12"), TEXT(",12"), 0x2000},
};

// The printer's GPD text; null when it cannot be read.
HeapPtr<CHAR> LoadPrinterGpd(HANDLE hPrinter) {
  WCHAR path[MAX_PATH] = {};
  if (!GetDriverPath(hPrinter, path, FALSE, FALSE, FALSE, FALSE)) return nullptr;
  return HeapPtr<CHAR>(LoadGPDFile_new(path));
}

// The end of the quoted text that starts behind the quote at `open`; null when a line end or the
// end of the text comes first.
LPCSTR ClosingQuote(LPCSTR open) {
  for (LPCSTR c = open + 1; *c != 0; ++c) {
    if (*c == '"') return c;
    if (*c == '\n' || *c == '\r') return nullptr;
  }
  return nullptr;
}

}  // namespace

DWORD GetAnyGPDValueFromFile(LPCWSTR gpdPath, LPCSTR keyword, LPWSTR value, DWORD cchValue) {
  if (value != nullptr && cchValue != 0) value[0] = 0;
  const HeapPtr<CHAR> text(LoadGPDFile_new(gpdPath));
  return GetAnyGPDValue(text.get(), keyword, value, cchValue);
}

BOOL GetGpdModelName(LPCSTR gpdText, LPCSTR keyword, LPWSTR name, DWORD cchName) {
  if (name == nullptr || cchName == 0) return FALSE;
  name[0] = 0;
  if (gpdText == nullptr || keyword == nullptr) return FALSE;
  LPCSTR found = StrStrA(gpdText, keyword);
  if (found == nullptr) return FALSE;
  LPCSTR open = found + lstrlenA(keyword);
  while (*open != '"') {
    if (*open == 0 || *open == '\n' || *open == '\r') return FALSE;
    ++open;
  }
  LPCSTR close = ClosingQuote(open);
  if (close == nullptr) return FALSE;
  const INT length = static_cast<INT>(close - open - 1);
  if (length > 0) {
    const INT chars = std::min(length, static_cast<INT>(std::min<DWORD>(cchName - 1, 0x7FFFFFFF)));
    name[MultiByteToWideChar(CP_ACP, 0, open + 1, chars, name, chars)] = 0;
  }
  return TRUE;
}

BOOL GetModelNameFromGPD(HANDLE hPrinter, LPWSTR name, DWORD cchName) {
  if (name != nullptr && cchName > 0) name[0] = 0;
  const HeapPtr<CHAR> text = LoadPrinterGpd(hPrinter);
  return GetGpdModelName(text.get(), "*ModelName:", name, cchName);
}

DWORD GetGpdDeviceFonts(HANDLE hPrinter, BOOL* pbFound) {
  if (pbFound != nullptr) *pbFound = FALSE;
  const HeapPtr<WCHAR> value = xjset::AllocZeroed<WCHAR>(kDeviceFontsChars * sizeof(WCHAR));
  const HeapPtr<CHAR> text = LoadPrinterGpd(hPrinter);
  if (value == nullptr || text == nullptr) return 0;
  if (GetAnyGPDValue(text.get(), "*DeviceFonts:", value.get(), kDeviceFontsChars) == 0) return 0;
  if (pbFound != nullptr) *pbFound = TRUE;
  DWORD fonts = 0;
  for (const DeviceFont& font : kDeviceFonts) {
    if (StrStrW(value.get(), font.first) != nullptr ||
        (font.listed != nullptr && StrStrW(value.get(), font.listed) != nullptr)) {
      fonts |= font.bit;
    }
  }
  DebugPrintW(TEXT("UI(uiutil.cpp):  GetGpdDeviceFonts() %s = 0x%lx \r\n"), value.get(), fonts);
  return fonts;
}
