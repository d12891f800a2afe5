// The feature masks of the printer's model: the model name, the catalogue and the GPD's colour
// planes.
#include "settings/models/feature_masks.h"

#include <algorithm>
#include <iterator>

#include "settings/gpd/gpd_reader.h"
#include "settings/library/driver_files.h"
#include "settings/library/trace_output.h"
#include "settings/models/model_catalogue.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_values.h"

namespace {

// "DriverName" is read with a buffer of this size: a name of up to 19 characters and its null.
constexpr DWORD kDriverNameBytes = 40;

// The model name the masks are looked up by (variant.nameChars characters, cut to fit): the
// argument, else the printer's "DriverName"; where the variant falls back, GetDriverPath's model
// name when that leaves fewer than 2 characters.
void GetMaskModelName(const FeatureMaskVariant& variant, HANDLE hPrinter, LPCWSTR modelName,
                      WCHAR (&name)[kModelNameChars]) {
  const INT nameChars = static_cast<INT>(std::min(variant.nameChars, kModelNameChars));
  name[0] = 0;
  if (modelName != nullptr) {
    lstrcpynW(name, modelName, nameChars);
  } else {
    WCHAR stored[kDriverNameBytes / sizeof(WCHAR) + 1] = {};
    xjset::ReadPrinterDataText(hPrinter, kDriverName.name, stored,
                               static_cast<DWORD>(std::size(stored)));
    lstrcpynW(name, stored, nameChars);
  }
  if (!variant.driverPathFallback || lstrlenW(name) >= 2) return;
  WCHAR driverName[MAX_PATH] = {};
  GetDriverPath(hPrinter, driverName, FALSE, TRUE, FALSE, FALSE);
  lstrcpynW(name, driverName, nameChars);
}

// TRUE when the printer's GPD gives "*DevNumOfPlanes:" a value.
bool GpdHasColourPlanes(HANDLE hPrinter) {
  WCHAR gpdPath[MAX_PATH] = {};
  GetDriverPath(hPrinter, gpdPath, FALSE, FALSE, FALSE, FALSE);
  WCHAR value[kGpdValueChars] = {};
  return GetAnyGPDValueFromFile(gpdPath, "*DevNumOfPlanes:", value, kGpdValueChars) != 0;
}

}  // namespace

DWORD LookUpDocFeatures(const FeatureMaskVariant& variant, HANDLE hPrinter, LPCWSTR modelName) {
  WCHAR name[kModelNameChars] = {};
  GetMaskModelName(variant, hPrinter, modelName, name);
  const CatalogueModel* model = FindCatalogueModel(name);
  DWORD features = model != nullptr ? model->docFeatures : 0;
  const bool readsGpd =
      variant.colourPlanesFromGpd && (model == nullptr || model->kind != ModelKind::Test);
  if (readsGpd && (features & DOC_FEATURE_QUALITY) == 0 && GpdHasColourPlanes(hPrinter)) {
    features |= DOC_FEATURE_QUALITY;
  }
  DebugPrintW(TEXT("%sGetDocFeaturesIntern() %s = 0x%lx \r\n"), variant.tracePrefix, name,
              features);
  return features;
}

DWORD LookUpDeviceOptions(const FeatureMaskVariant& variant, HANDLE hPrinter, LPCWSTR modelName) {
  WCHAR name[kModelNameChars] = {};
  GetMaskModelName(variant, hPrinter, modelName, name);
  const CatalogueModel* model = FindCatalogueModel(name);
  const DWORD options = model != nullptr ? model->deviceOptions : 0;
  DebugPrintW(TEXT("%sGetDeviceOptionsFlagsIntern() %s = 0x%lx \r\n"), variant.tracePrefix, name,
              options);
  return options;
}

DWORD GetDocFeaturesIntern(HANDLE hPrinter, LPCWSTR modelName) {
  return LookUpDocFeatures(kUiFeatureMasks, hPrinter, modelName);
}

DWORD GetDeviceOptionsFlagsIntern(HANDLE hPrinter, LPCWSTR modelName) {
  return LookUpDeviceOptions(kUiFeatureMasks, hPrinter, modelName);
}
