// The stored form values of a printer that the layout page writes on Apply and reads back when it
// shows its size group: the chosen form's name ("FormName", printer data and per-user copy), the
// tray table ("TrayFormTable") and the printer variant ("Variant").
#pragma once

#include <vector>

#include "platform.h"

// Characters of the form name GetRegistry_FormName writes, with its null.
inline constexpr size_t kStoredFormNameChars = MAX_PATH;
// Characters of the per-user key of the form values, with its null.
inline constexpr size_t kFormUserKeyChars = MAX_PATH;

// The stored form name in formName (kStoredFormNameChars characters): the per-user "FormName"
// of the printer, else the printer data's "FormName", else the public DEVMODE's dmFormName (or
// empty). FALSE only when the printer data could not be read for another reason than a name too
// long for the buffer (ERROR_MORE_DATA).
BOOL GetRegistry_FormName(LPWSTR formName, HANDLE hPrinter, const DEVMODEW* pPublicDM);

// The per-user key of the printer's form values in key (kFormUserKeyChars characters). FALSE
// (key emptied, traced) for a name that gives no key or a key that does not fit, so that no
// value is read from or written to a key cut short.
BOOL GetFormUserKey(LPCWSTR printerName, LPWSTR key);

// Writes "FormName" into the printer data through hPrinter (an administrator handle where there
// is one) unless the printer is on another server, and into the printer's per-user copy. A
// failed write is traced and the other one still made.
void SaveFormName(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR formName);

// The bytes of the tray table: the tray's name, the form name and "0", each with its null, then
// the closing null.
std::vector<BYTE> TrayFormTableBytes(LPCWSTR trayName, LPCWSTR formName);

// Writes "TrayFormTable" for the form (the tray's name: string IDS_TRAY_LABEL_ROLL in the
// sheet's language, at most 31 characters) unless the printer is on another server; a failure
// is traced.
void SaveTrayFormTable(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR formName, HMODULE hModule,
                       DWORD dwSprachOffset);

// Writes "Variant" = 0 for a model in two variants (DEVOPTFLAG_VARIANT) whose alignment
// dwAusrichtung is 1 or 2, unless the printer is on another server; a failure is traced.
void SaveFormVariant(HANDLE hPrinter, LPCWSTR printerName, DWORD dwDeviceOptions,
                     DWORD dwAusrichtung);
