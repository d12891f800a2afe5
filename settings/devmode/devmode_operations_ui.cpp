// The user-interface plug-in's DevMode requests, conversion cache and form lookups.
#include "settings/devmode/devmode_operations.h"
#include "settings/devmode/devmode_variant.h"
#include "settings/models/feature_masks.h"

namespace {

// The module's stored-settings cache of ConvertOEMDevmode.
DevmodeCache uiCache;

}  // namespace

// Writes the defaults for the model's document features. SetDevmodeDefaults also writes the
// header, and does nothing for a null record.
void WriteUiDevmodeDefaults(HANDLE hPrinter, XJ_DEVMODE* devmode) {
  SetDevmodeDefaults(devmode, GetDocFeaturesIntern(hPrinter, nullptr));
}

HRESULT hrOEMDevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  // All four modes share uiCache with ConvertOEMDevmode, so emptying it also makes the next merge
  // read the stored record again.
  return AnswerDevModeRequest(kUiDevmodeRequest, uiCache, dwMode, pOemDMParam);
}

BOOL ConvertOEMDevmode(HANDLE hPrinter, const XJ_DEVMODE* pOEMDMIn, XJ_DEVMODE* pOEMDMOut,
                       DWORD dwPriority) {
  // Priority 0 keeps the output's own settings. Any other value copies the stored record in when
  // the signatures match.
  return ConvertWithStoredSettings(kUiDevmodeRequest, uiCache, hPrinter, pOEMDMIn, pOEMDMOut,
                                   dwPriority != 0);
}

void EmptyConvertOEMDevmodeCache() { EmptyDevmodeCache(uiCache); }

BOOL GetFormIDfromSizes(HANDLE hPrinter, XJ_DEVMODE* devmode, LPWSTR formName) {
  return FindFormOfRecord(kUiDevmodeRequest, hPrinter, devmode, formName);
}

WORD GetFormIDfromSizes2(HANDLE hPrinter, WORD length, WORD width, LPWSTR formName) {
  return FormIdOfSizes(kUiDevmodeRequest, hPrinter, length, width, formName);
}
