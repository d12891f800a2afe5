// The plug-in's handlers of printer events, driver events and printer upgrades: a printer or a
// connection that comes, or a printer whose driver is upgraded, gets its model's settings; one
// that goes loses the user's copy of them. They run in the spooler, where nobody can answer a
// message box: failures are traced only.
#pragma once

#include "platform.h"

// DRIVER_EVENT_INITIALIZE gives S_OK (at level 3 the DRIVER_INFO_3W's driver name is traced); every
// other event E_FAIL. Nothing is installed or changed here.
HRESULT hrOEMDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam);

// ADD_CONNECTION imports the settings of the connection's name; INITIALIZE those of the short
// name (behind the last backslash, cut at the first comma); DELETE_CONNECTION and DELETE remove
// the per-user copy (of a client-side rendering connection, "{" in its name, under the
// "Description" its key gives); names with "{" import nothing; CACHE_REFRESH and CACHE_DELETE do
// nothing. S_OK for these events, E_FAIL for any other.
HRESULT hrOEMPrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam);

// Level 1: S_OK. Level 2 (DRIVER_UPGRADE_INFO_2W): for a printer whose name contains the driver's
// name, imports its settings and renews its "EkOffice" record (E_FAIL when it cannot be opened
// with full access); other printers S_OK without work. Other levels E_FAIL.
HRESULT hrOEMUpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo,
                            IPrintOemDriverUI* pOEMDriverUI);

// Opens the printer by printerName with full access (else by secondName when given and without
// "{"), stores the page switches, "DriverName", the vector-font range, the device options, the
// printer parameters and the imported private DEVMODE from the per-model settings file, and sends
// a model that splits colour jobs to the port "NUL:" (added when missing). FALSE when no printer
// could be opened.
BOOL PrinterEventImportSettings(LPCWSTR printerName, LPCWSTR secondName);
