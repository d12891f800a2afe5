// The plug-in's handlers of printer events, driver events and printer upgrades.
#pragma once

#include "platform.h"

// DRIVER_EVENT_INITIALIZE gives S_OK (at level 3 the DRIVER_INFO_3W's driver name is traced); every
// other event E_FAIL. Nothing is installed or changed here.
HRESULT hrOEMDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam);

// Placeholder until the printer events and the settings import are built: traces the call and
// answers S_OK, so that adding or upgrading a printer does not fail meanwhile.
HRESULT hrOEMPrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam);
HRESULT hrOEMUpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo,
                            IPrintOemDriverUI* pOEMDriverUI);
