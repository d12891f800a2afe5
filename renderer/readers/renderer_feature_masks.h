// The rendering plug-in's feature masks of a printer model: the settings core's catalogue lookup
// (settings/models/feature_masks.h) with the renderer's model name of at most 19 characters,
// without the driver's model name as a fall-back and without the GPD's colour planes. The names are
// those of the settings core's functions, kept apart in the namespace uni.
#pragma once

#include "platform.h"
#include "settings/models/feature_masks.h"

namespace uni {

// Characters of the renderer's model name, with its null.
inline constexpr size_t kModelNameChars = 20;

inline constexpr FeatureMaskVariant kFeatureMasks{
    .tracePrefix = TEXT("UNI(SettingsInternUNI.cpp):  "),
    .nameChars = kModelNameChars,
    .driverPathFallback = false,
    .colourPlanesFromGpd = false};

// The masks of the model named modelName (cut to 19 characters), else of the printer's
// "DriverName" (a name of up to 19 characters); 0 for a name that no model recognises, and for no
// name at all (no argument and no printer).
DWORD GetDocFeaturesIntern(HANDLE hPrinter, LPCWSTR modelName);
DWORD GetDeviceOptionsFlagsIntern(HANDLE hPrinter, LPCWSTR modelName);

}  // namespace uni
