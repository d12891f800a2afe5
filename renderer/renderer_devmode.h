// The rendering plug-in's answer to the universal driver's DevMode requests.
#pragma once

#include "platform.h"

// OEMDM_SIZE, OEMDM_DEFAULT, OEMDM_CONVERT and OEMDM_MERGE for the private DEVMODE.
HRESULT hrOEMDevMode(DWORD dwMode, POEMDMPARAM pOemDMParam);

// Empties the cache of the stored DEVMODE, so that the next conversion reads the stored settings.
void ResetDevmodeCache();
