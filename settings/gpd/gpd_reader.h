// Reading the printer model's GPD file: keyword values, the pairs of the printable area and the
// print head, the printer's fixed data, and the model name and device fonts. The file is ANSI text,
// read whole; nothing is written.
#pragma once

#include "platform.h"
#include "settings/devmode/xj_devmode.h"

// The whole file as a null-terminated text in a block of the process heap, which the caller frees
// with HeapFree; null for a null or empty path, or a file that cannot be opened or sized. A file
// that cannot be read gives an empty text.
LPSTR LoadGPDFile_new(LPCWSTR path);

// The value of a keyword (case-sensitive, first occurrence): the text behind the first blank
// after the keyword, up to the first ")" (kept), line feed or the end. Writes it, cut to fit
// cchValue - 1 characters, or an empty text into value (optional). 1 when the keyword has a value,
// else 0.
DWORD GetAnyGPDValue(LPCSTR gpdText, LPCSTR keyword, LPWSTR value, DWORD cchValue);

// The two numbers of a bracketed pair such as "PAIR(1370, 14173)" ("*MaxSize", "*MinSize"). Loads
// the file from path when gpdText is null. x and y are written only when the value has its "(".
// Returns GetAnyGPDValue's result.
DWORD GetGPDContentMaxSizePAIR(LPCWSTR path, LONG* x, LONG* y, LPCSTR gpdText, LPCSTR keyword);

// The two numbers of "*OEMCustomData", a quoted pair such as "160 300" or "160;300": head width in
// bytes and dots per inch. As GetGPDContentMaxSizePAIR, written only when the value has its quote.
DWORD GetGPDContentOEMCustomDataPAIR(LPCWSTR path, LONG* headBytes, LONG* masterUnit,
                                     LPCSTR gpdText);
DWORD GetGPDContentOEMCustomData(LPCWSTR path, LONG* headBytes, LONG* masterUnit);

// Fills FixedData of the record from the GPD (defaults for missing values) and adds
// DOC_FEATURE_QUALITY to *docFeatures (optional) when the model prints in colour planes. FALSE,
// with record and mask unchanged, when no GPD text can be read.
BOOL GetFixedPrinterSettingsFromGPD(XJ_DEVMODE* devmode, DWORD* docFeatures, LPCWSTR gpdPath);

// Where a plug-in's GPD reader differs: the trace lines, and whether the fixed data take the
// smallest print width from "*MinSize". The user-interface plug-in's reader is kUiGpdReader.
struct GpdReaderVariant {
  LPCWSTR tracePrefix;  // "UI(gpdUI.cpp):  "
  LPCWSTR errorPrefix;  // "ERROR UI(gpdUI.cpp):  "
  bool minPrintWidth;   // "*MinSize" gives wMinPrintWidth
};

inline constexpr GpdReaderVariant kUiGpdReader{TEXT("UI(gpdUI.cpp):  "),
                                               TEXT("ERROR UI(gpdUI.cpp):  "), true};

// LoadGPDFile_new, GetAnyGPDValue, the two pair readers and GetFixedPrinterSettingsFromGPD of a
// variant.
enum class GpdPairForm { Bracketed, Quoted };
LPSTR LoadGpdText(const GpdReaderVariant& variant, LPCWSTR path);
DWORD FindGpdValue(const GpdReaderVariant& variant, LPCSTR gpdText, LPCSTR keyword, LPWSTR value,
                   DWORD cchValue);
DWORD ReadGpdPair(const GpdReaderVariant& variant, LPCWSTR path, LPCSTR gpdText, LPCSTR keyword,
                  GpdPairForm form, LONG* first, LONG* second);
BOOL FillFixedDataFromGpd(const GpdReaderVariant& variant, XJ_DEVMODE* devmode, DWORD* docFeatures,
                          LPCWSTR gpdPath);

// Characters of the value buffer that callers of GetAnyGPDValueFromFile give.
inline constexpr DWORD kGpdValueChars = 100;

// GetAnyGPDValue on the file at gpdPath, into value (optional, cchValue characters).
DWORD GetAnyGPDValueFromFile(LPCWSTR gpdPath, LPCSTR keyword, LPWSTR value, DWORD cchValue);

// The text between the double quotes behind the keyword ("*ModelName:"), converted from the ANSI
// code page and cut to fit cchName - 1 characters; FALSE (name emptied) when a line end or the
// end of the text comes before either quote.
BOOL GetGpdModelName(LPCSTR gpdText, LPCSTR keyword, LPWSTR name, DWORD cchName);

// GetGpdModelName on the printer's GPD.
BOOL GetModelNameFromGPD(HANDLE hPrinter, LPWSTR name, DWORD cchName);

// The printer's device fonts from "*DeviceFonts:" of its GPD as a bit set (font 1 0x1, 2 0x2, 3
// 0x4, 4 0x8, 5 0x10, 6 0x40, 7 0x100, 8 0x200, 9 0x400, 10 0x800, 11 0x1000, 12 0x2000); *pbFound
// (optional) tells whether the keyword has a value.
DWORD GetGpdDeviceFonts(HANDLE hPrinter, BOOL* pbFound);
