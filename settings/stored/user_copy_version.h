// The version stamp of a printer's per-user copy: the driver version and date that the copy was
// written with, and the tests by which readers decide whether the copy still applies.
#pragma once

#include "platform.h"

// Which text must contain the other for the per-user copy to count.
enum class VersionMatch {
  CurrentContainsStored,  // the current version text contains the stored "DriverVersion"
  StoredContainsCurrent,  // the stored "DriverVersion" contains the current version text
};

// The current version text (kVersionTextChars characters): the installed driver's "DriverVersion",
// else the plug-in's file version; empty when neither can be had.
void GetCurrentVersionText(HANDLE hPrinter, LPWSTR version);

// TRUE when the per-user copy of printerName has a "DriverVersion" (at most 30 bytes, not empty)
// that matches the current version text as match says.
BOOL UserCopyVersionMatches(HANDLE hPrinter, LPCWSTR printerName, VersionMatch match);

// The same test on the per-user copy's key itself (below HKEY_CURRENT_USER); FALSE for a null key.
BOOL UserCopyKeyVersionMatches(HANDLE hPrinter, LPCWSTR key, VersionMatch match);

// Characters of the stored "DriverVersion" that readers take, without the null.
inline constexpr DWORD kStoredVersionChars = 30;

// The per-user "DriverVersion" of printerName, at most kStoredVersionChars characters, into
// version (kStoredVersionChars + 1 characters); empty when it is missing, not a text or longer.
void ReadUserCopyVersion(LPCWSTR printerName, LPWSTR version);

// Writes the current version text and the installed driver's date into the per-user copy of
// printerName as "DriverVersion" and "DriverDate" (REG_SZ without their null); empty texts are
// not written. FALSE when a write failed or the name has no per-user copy.
BOOL WriteUserCopyVersion(HANDLE hPrinter, LPCWSTR printerName);
