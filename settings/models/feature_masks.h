// The two feature masks of a printer model: which settings the model offers (dwDocFeatures, bits
// in settings/models/doc_features.h) and which devices can be mounted on it (dwDeviceOptions). Both
// are derived from the model name by the catalogue (settings/models/model_catalogue.h) each time
// they are needed; nothing stores or caches them.
#pragma once

#include "platform.h"
#include "settings/models/doc_features.h"

// Bits of dwDeviceOptions.
inline constexpr DWORD DEVOPTFLAG_VARIANT =
    0x1;  // a left and a right variant (printer data "Variant")
inline constexpr DWORD DEVOPTFLAG_DISPENSER = 0x2;
inline constexpr DWORD DEVOPTFLAG_CUTTER = 0x4;
inline constexpr DWORD DEVOPTFLAG_SCANNER = 0x8;
inline constexpr DWORD DEVOPTFLAG_RZTI = 0x10;     // print module of type i
inline constexpr DWORD DEVOPTFLAG_RZTC = 0x20;     // print module of type c
inline constexpr DWORD DEVOPTFLAG_TESSIVO = 0x80;  // print module of the Tessivo family
inline constexpr DWORD DEVOPTFLAG_APPLICATOR = 0x100;
inline constexpr DWORD DEVOPTFLAG_RIBBON_SAVE = 0x400;
inline constexpr DWORD DEVOPTFLAG_FENWOLD = 0x8000;  // partner print module
inline constexpr DWORD DEVOPTFLAG_PROTOCOL =
    0x10000;  // always compression and the extended protocol

// Characters of the model name that the masks are looked up by, with its null.
inline constexpr size_t kModelNameChars = 40;

// Where a plug-in looks the masks up differently: its trace lines, the characters of the model
// name (with the null), whether a name of fewer than 2 characters is replaced by GetDriverPath's
// model name, and whether the GPD's "*DevNumOfPlanes:" adds DOC_FEATURE_QUALITY. The
// user-interface plug-in's lookup is kUiFeatureMasks.
struct FeatureMaskVariant {
  LPCWSTR tracePrefix;  // "UI(SettingsInternUI.cpp):  "
  size_t nameChars;     // at most kModelNameChars
  bool driverPathFallback;
  bool colourPlanesFromGpd;
};

inline constexpr FeatureMaskVariant kUiFeatureMasks{
    .tracePrefix = TEXT("UI(SettingsInternUI.cpp):  "),
    .nameChars = kModelNameChars,
    .driverPathFallback = true,
    .colourPlanesFromGpd = true};

// GetDocFeaturesIntern and GetDeviceOptionsFlagsIntern of a variant.
DWORD LookUpDocFeatures(const FeatureMaskVariant& variant, HANDLE hPrinter, LPCWSTR modelName);
DWORD LookUpDeviceOptions(const FeatureMaskVariant& variant, HANDLE hPrinter, LPCWSTR modelName);

// The document-feature mask of the model. The model name is modelName (cut to 39 characters);
// without it the printer data value "DriverName" when it fits 40 bytes; when that leaves fewer
// than 2 characters, GetDriverPath's name-only result for the printer (cut to 39 characters).
// DOC_FEATURE_QUALITY is added when the printer's GPD has a value for "*DevNumOfPlanes:", except
// for the test model. 0 for a name that no model of the catalogue recognises.
DWORD GetDocFeaturesIntern(HANDLE hPrinter, LPCWSTR modelName);

// The device-option mask of the model named as for GetDocFeaturesIntern; 0 for an unknown name.
DWORD GetDeviceOptionsFlagsIntern(HANDLE hPrinter, LPCWSTR modelName);
