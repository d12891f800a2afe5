// The version stamp of the per-user copy: the "DriverVersion" and "DriverDate" of the driver that
// wrote it, and the test whether the copy belongs to the driver installed now.
#pragma once

#include "platform.h"

// The current version text into version (kVersionTextChars characters): the installed driver's
// "DriverVersion", or when that is empty the user-interface plug-in's file version.
void GetCurrentVersionText(HANDLE hPrinter, LPWSTR version);

// TRUE when the per-user copy of printerName has a "DriverVersion" (at most 30 bytes) that
// contains the current version text; FALSE for a missing value, a null name or an empty current
// text.
BOOL UserCopyHasCurrentVersion(HANDLE hPrinter, LPCWSTR printerName);

// Writes the current version text as "DriverVersion" and the installed driver's date as
// "DriverDate" into the per-user copy of printerName, as REG_SZ of the text's characters without
// the null; an empty text is not written. FALSE when a write failed.
BOOL WriteUserCopyVersionStamp(HANDLE hPrinter, LPCWSTR printerName);
