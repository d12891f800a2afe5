// The rendering plug-in's GPD reader: the settings core's reader (settings/gpd/gpd_reader.h) with
// the renderer's trace lines, and fixed printer data without the smallest print width. The names
// are those of the settings core's functions, kept apart in the namespace uni.
#pragma once

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/gpd/gpd_reader.h"

namespace uni {

inline constexpr GpdReaderVariant kGpdReader{TEXT("UNI(gpdUNI.cpp):  "),
                                             TEXT("ERROR UNI(gpdUNI.cpp):  "), false};

// The whole file as a null-terminated text in a block of the process heap, which the caller frees
// with HeapFree; null for a null or empty path, or a file that cannot be opened or sized.
LPSTR LoadGPDFile_new(LPCWSTR path);

// The value of a keyword as the settings core's GetAnyGPDValue finds it; 1 when it has one.
DWORD GetAnyGPDValue(LPCSTR gpdText, LPCSTR keyword, LPWSTR value, DWORD cchValue);

// The numbers of a bracketed pair ("*MaxSize") and of "*OEMCustomData"'s quoted pair; the file is
// loaded from path when gpdText is null. The outputs are written only when the value has its
// bracket or quote.
DWORD GetGPDContentMaxSizePAIR(LPCWSTR path, LONG* x, LONG* y, LPCSTR gpdText, LPCSTR keyword);
DWORD GetGPDContentOEMCustomDataPAIR(LPCWSTR path, LONG* headBytes, LONG* masterUnit,
                                     LPCSTR gpdText);

// Fills FixedData of the record from the GPD as the settings core does, but leaves wMinPrintWidth
// as it was ("*MinSize" is not read); adds DOC_FEATURE_QUALITY to *docFeatures (optional) for
// colour planes. FALSE, with record and mask unchanged, when no GPD text can be read.
BOOL GetFixedPrinterSettingsFromGPD(XJ_DEVMODE* devmode, DWORD* docFeatures, LPCWSTR gpdPath);

}  // namespace uni
