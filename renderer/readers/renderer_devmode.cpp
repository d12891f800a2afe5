// The rendering plug-in's DevMode requests, conversion cache, form lookups and stored-settings
// readers: the settings core's code with the renderer's variant.
#include "renderer/readers/renderer_devmode.h"

#include "renderer/readers/job_tools.h"
#include "renderer/readers/renderer_gpd.h"
#include "settings/devmode/devmode_variant.h"
#include "settings/stored/stored_values.h"

namespace uni {

namespace {

// Characters of the printer data's key below HKEY_LOCAL_MACHINE, with its null.
constexpr size_t kPrinterDataKeyChars = 2 * MAX_PATH;

// The printer data through the spooler with a printer handle; without one from the printer's key
// below HKEY_LOCAL_MACHINE, found by its name.
DWORD ReadPrinterValue(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR valueName, LPBYTE data,
                       DWORD size, DWORD* needed) {
  if (hPrinter != nullptr)
    return ReadPrinterValueBySpooler(hPrinter, printerName, valueName, data, size, needed);
  WCHAR key[kPrinterDataKeyChars];
  if (!BuildPrinterDataKey(printerName, key, kPrinterDataKeyChars)) return ERROR_FILE_NOT_FOUND;
  DWORD type = REG_NONE;
  DWORD bytes = size;
  const LSTATUS status = SHGetValueW(HKEY_LOCAL_MACHINE, key, valueName, &type, data, &bytes);
  *needed = bytes;
  return static_cast<DWORD>(status);
}

// The driver's data file, as the job start finds it.
BOOL ReadGpdPathOfDriverInfo(HANDLE hPrinter, LPWSTR path) {
  return GetDriverPathComplete(nullptr, hPrinter, path);
}

constexpr StoredSettingsVariant kStoredSettings{.tracePrefix = TEXT("UNI(devmodeUNI.cpp):  "),
                                                .errorPrefix = TEXT("ERROR UNI(devmodeUNI.cpp):  "),
                                                .readPrinterValue = ReadPrinterValue,
                                                .gpdPath = ReadGpdPathOfDriverInfo,
                                                .gpdReader = &kGpdReader,
                                                .searchBefore = 15,
                                                .searchBehind = 14,
                                                .versionTest = false,
                                                .deriveFtkn = false};

// OEMDM_DEFAULT of the rendering plug-in: the defaults of a model without document features,
// without flags and own colour; paper size, length, width and the document features stay.
void WriteDevmodeDefaults(HANDLE /*hPrinter*/, XJ_DEVMODE* devmode) {
  const DWORD paperSize = devmode->dmPaperSize;
  const SHORT paperLength = devmode->dmPaperLength;
  const SHORT paperWidth = devmode->dmPaperWidth;
  const DWORD docFeatures = devmode->FixedData.dwDocFeatures;
  SetDevmodeDefaults(devmode, 0);
  devmode->dwFlags = 0;
  devmode->dwRGBColorOwn1 = 0;
  devmode->dmPaperSize = paperSize;
  devmode->dmPaperLength = paperLength;
  devmode->dmPaperWidth = paperWidth;
  devmode->FixedData.dwDocFeatures = docFeatures;
}

constexpr DevmodeRequestVariant kDevmodeRequest{.tracePrefix = TEXT("UNI(devmodeUNI.cpp):  "),
                                                .errorPrefix = TEXT("ERROR UNI(devmodeUNI.cpp):  "),
                                                .stored = &kStoredSettings,
                                                .writeDefaults = WriteDevmodeDefaults,
                                                .convertWithoutPriority = true,
                                                .traceSizeAnswer = true,
                                                .formTolerance = 1,
                                                .traceEachForm = false};

// The module's stored-settings cache of ConvertOEMDevmode.
DevmodeCache cache;

}  // namespace

HRESULT hrOEMDevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  return AnswerDevModeRequest(kDevmodeRequest, cache, dwMode, pOemDMParam);
}

BOOL ConvertOEMDevmode(HANDLE hPrinter, const XJ_DEVMODE* pOEMDMIn, XJ_DEVMODE* pOEMDMOut) {
  return ConvertWithStoredSettings(kDevmodeRequest, cache, hPrinter, pOEMDMIn, pOEMDMOut, true);
}

void ResetDevmodeCache() { EmptyDevmodeCache(cache); }

BOOL GetFormIDfromSizes(HANDLE hPrinter, XJ_DEVMODE* devmode, LPWSTR formName) {
  return FindFormOfRecord(kDevmodeRequest, hPrinter, devmode, formName);
}

WORD GetFormIDfromSizes2(HANDLE hPrinter, WORD length, WORD width, LPWSTR formName) {
  return FormIdOfSizes(kDevmodeRequest, hPrinter, length, width, formName);
}

DWORD ReadDevmodeSettings(HANDLE hPrinter, XJ_DEVMODE* devmode, LPWSTR printerName) {
  return ReadStoredDevmode(kStoredSettings, hPrinter, devmode, printerName);
}

DWORD ReadBarcodeSettings(HANDLE hPrinter, LPCWSTR printerName, BARCODES_1D* barcodes1D,
                          BARCODES_2D* barcodes2D) {
  return ReadStoredBarcodes(kStoredSettings, hPrinter, printerName, barcodes1D, barcodes2D);
}

void ReadDevmodeFtknSettings(HANDLE hPrinter, LPCWSTR printerName, WORD* wPrioritaet,
                             WORD* wDruckmodus, WORD* wFarbband, WORD* wForceColor,
                             DWORD* dwDocFeatures, WORD* wFormSizeID) {
  ReadStoredFtknFields(kStoredSettings, hPrinter, printerName, wPrioritaet, wDruckmodus, wFarbband,
                       wForceColor, dwDocFeatures, wFormSizeID);
}

}  // namespace uni
