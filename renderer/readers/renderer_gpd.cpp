// The rendering plug-in's GPD reader on the settings core's.
#include "renderer/readers/renderer_gpd.h"

namespace uni {

LPSTR LoadGPDFile_new(LPCWSTR path) { return LoadGpdText(kGpdReader, path); }

DWORD GetAnyGPDValue(LPCSTR gpdText, LPCSTR keyword, LPWSTR value, DWORD cchValue) {
  return FindGpdValue(kGpdReader, gpdText, keyword, value, cchValue);
}

// The caller's keyword goes to the core's pair reader in its bracketed form; ReadGpdPair takes the
// text before the keyword and the two outputs last, so the arguments are reordered here.
DWORD GetGPDContentMaxSizePAIR(LPCWSTR path, LONG* x, LONG* y, LPCSTR gpdText, LPCSTR keyword) {
  return ReadGpdPair(kGpdReader, path, gpdText, keyword, GpdPairForm::Bracketed, x, y);
}

DWORD GetGPDContentOEMCustomDataPAIR(LPCWSTR path, LONG* headBytes, LONG* masterUnit,
                                     LPCSTR gpdText) {
  // The same core reader as the bracketed pair, but with the keyword fixed and the quoted form.
  return ReadGpdPair(kGpdReader, path, gpdText, "*OEMCustomData", GpdPairForm::Quoted, headBytes,
                     masterUnit);
}

BOOL GetFixedPrinterSettingsFromGPD(XJ_DEVMODE* devmode, DWORD* docFeatures, LPCWSTR gpdPath) {
  return FillFixedDataFromGpd(kGpdReader, devmode, docFeatures, gpdPath);
}

}  // namespace uni
