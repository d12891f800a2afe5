// The feature masks of the printer's model: the model name, the catalogue and the GPD's colour
// planes.
#include "settings/feature_masks.h"

#include "settings/driver_files.h"
#include "settings/gpd_reader.h"
#include "settings/model_catalogue.h"
#include "settings/spooler_queries_internal.h"
#include "settings/stored_values.h"
#include "settings/trace_output.h"

namespace {

// "DriverName" is read with a buffer of this size: a name of up to 19 characters and its null.
constexpr DWORD kDriverNameBytes = 40;

// The model name the masks are looked up by (kModelNameChars characters): the argument, else
// the printer's "DriverName"; GetDriverPath's model name when that leaves fewer than 2 characters.
void GetMaskModelName(HANDLE hPrinter, LPCWSTR modelName, LPWSTR name) {
  name[0] = 0;
  if (modelName != nullptr) {
    lstrcpynW(name, modelName, static_cast<INT>(kModelNameChars));
  } else {
    xjset::ReadPrinterDataText(hPrinter, kDriverName.name, name, kDriverNameBytes / sizeof(WCHAR) + 1);
  }
  if (lstrlenW(name) >= 2) return;
  WCHAR driverName[MAX_PATH] = {};
  GetDriverPath(hPrinter, driverName, FALSE, TRUE, FALSE, FALSE);
  lstrcpynW(name, driverName, static_cast<INT>(kModelNameChars));
}

// TRUE when the printer's GPD gives "*DevNumOfPlanes:" a value.
bool GpdHasColourPlanes(HANDLE hPrinter) {
  WCHAR gpdPath[MAX_PATH] = {};
  GetDriverPath(hPrinter, gpdPath, FALSE, FALSE, FALSE, FALSE);
  WCHAR value[kGpdValueChars] = {};
  return GetAnyGPDValueFromFile(gpdPath, "*DevNumOfPlanes:", value) != 0;
}

}  // namespace

DWORD GetDocFeaturesIntern(HANDLE hPrinter, LPCWSTR modelName) {
  WCHAR name[kModelNameChars] = {};
  GetMaskModelName(hPrinter, modelName, name);
  const CatalogueModel* model = FindCatalogueModel(name);
  DWORD features = model != nullptr ? model->docFeatures : 0;
  const bool readsGpd = model == nullptr || model->kind != ModelKind::Test;
  if (readsGpd && (features & DOC_FEATURE_QUALITY) == 0 && GpdHasColourPlanes(hPrinter)) {
    features |= DOC_FEATURE_QUALITY;
  }
  DebugPrintW(XJ_TRACE_LINE("UI", "SettingsInternUI.cpp", "GetDocFeaturesIntern() %s = 0x%lx \r\n"), name, features);
  return features;
}

DWORD GetDeviceOptionsFlagsIntern(HANDLE hPrinter, LPCWSTR modelName) {
  WCHAR name[kModelNameChars] = {};
  GetMaskModelName(hPrinter, modelName, name);
  const CatalogueModel* model = FindCatalogueModel(name);
  const DWORD options = model != nullptr ? model->deviceOptions : 0;
  DebugPrintW(XJ_TRACE_LINE("UI", "SettingsInternUI.cpp", "GetDeviceOptionsFlagsIntern() %s = 0x%lx \r\n"), name,
              options);
  return options;
}
