// The rendering plug-in's feature masks on the settings core's lookup.
#include "renderer/readers/renderer_feature_masks.h"

namespace uni {

DWORD GetDocFeaturesIntern(HANDLE hPrinter, LPCWSTR modelName) {
  return LookUpDocFeatures(kFeatureMasks, hPrinter, modelName);
}

DWORD GetDeviceOptionsFlagsIntern(HANDLE hPrinter, LPCWSTR modelName) {
  return LookUpDeviceOptions(kFeatureMasks, hPrinter, modelName);
}

}  // namespace uni
