// The version stamp of the per-user copy: writing it and testing it against the current driver.
#include "settings/stored/user_copy_version.h"

#include "settings/library/trace_output.h"
#include "settings/library/version_info.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"

namespace {

// The stored "DriverVersion" is read with a buffer of this many bytes.
constexpr DWORD kStoredVersionBytes = 30;

// Writes a text as REG_SZ of its characters without the null; an empty text is not written.
bool WriteStampText(LPCWSTR key, LPCWSTR valueName, LPCWSTR text) {
  // lstrlenW counts characters, so the byte size becomes chars * sizeof(WCHAR) and the REG_SZ is
  // stored without its null; "1.2" is written as 6 bytes.
  const DWORD chars = static_cast<DWORD>(lstrlenW(text));
  // An empty text counts as written, so a value already under the key stays as it was.
  if (chars == 0) return true;
  const LSTATUS status =
      SHSetValueW(HKEY_CURRENT_USER, key, valueName, REG_SZ, text, chars * sizeof(WCHAR));
  // A failed write is traced with the value's name and status, and reported through the result.
  if (status != ERROR_SUCCESS) {
    DebugPrintW(TEXT("ERROR UI(devmodeUI.cpp):  WriteUserCopyVersion() %s ERROR %ld \r\n"),
                valueName, status);
  }
  return status == ERROR_SUCCESS;
}

}  // namespace

void GetCurrentVersionText(HANDLE hPrinter, LPWSTR version) {
  if (version == nullptr) return;
  WCHAR installed[kSetupTextChars] = {};
  // GetSetupInformation fills only the installed version here; an empty buffer afterwards selects
  // the plug-in's own version.
  GetSetupInformation(hPrinter, installed, nullptr);
  if (installed[0] != 0) {
    // StringCchCopyW truncates an overlong text to kVersionTextChars - 1 characters and still ends
    // it with a null.
    StringCchCopyW(version, kVersionTextChars, installed);
  } else {
    GetPluginVersion(hPrinter, version, nullptr);
  }
}

BOOL UserCopyVersionMatches(HANDLE hPrinter, LPCWSTR printerName, VersionMatch match) {
  WCHAR key[kUserCopyKeyChars] = {};
  // A name without a per-user key gives FALSE before the registry is read.
  if (!GetUserCopyKey(printerName, key, kUserCopyKeyChars)) return FALSE;
  return UserCopyKeyVersionMatches(hPrinter, key, match);
}

BOOL UserCopyKeyVersionMatches(HANDLE hPrinter, LPCWSTR key, VersionMatch match) {
  if (key == nullptr) return FALSE;
  // 30 bytes are 15 characters; the extra zeroed element ends a 30-byte value stored without its
  // null.
  WCHAR stored[kStoredVersionBytes / sizeof(WCHAR) + 1] = {};
  DWORD size = kStoredVersionBytes;
  DWORD type = REG_NONE;
  // Any failed read (a value over 30 bytes included), a type other than REG_SZ or an empty text
  // counts as no match.
  if (SHGetValueW(HKEY_CURRENT_USER, key, kDriverVersion.name, &type, stored, &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ || stored[0] == 0) {
    return FALSE;
  }
  WCHAR current[kVersionTextChars] = {};
  GetCurrentVersionText(hPrinter, current);
  if (current[0] == 0) return FALSE;
  // StrStrW is a case-sensitive substring test: with CurrentContainsStored, stored "1.2" matches
  // current "1.2.3"; with StoredContainsCurrent, stored "1.2.3" matches current "1.2".
  const bool matches = match == VersionMatch::CurrentContainsStored
                           ? StrStrW(current, stored) != nullptr
                           : StrStrW(stored, current) != nullptr;
  return matches ? TRUE : FALSE;
}

void ReadUserCopyVersion(LPCWSTR printerName, LPWSTR version) {
  if (version == nullptr) return;
  // Emptied first, so every early return leaves an empty text.
  version[0] = 0;
  WCHAR key[kUserCopyKeyChars] = {};
  if (!GetUserCopyKey(printerName, key, kUserCopyKeyChars)) return;
  // One character more than taken, and room for the null that a text stored without one gets.
  WCHAR stored[kStoredVersionChars + 2] = {};
  DWORD size = (kStoredVersionChars + 1) * sizeof(WCHAR);
  DWORD type = REG_NONE;
  // A 31-character value still reads in full but fails the length test, so it gives an empty text
  // rather than being cut to 30.
  if (SHGetValueW(HKEY_CURRENT_USER, key, kDriverVersion.name, &type, stored, &size) ==
          ERROR_SUCCESS &&
      type == REG_SZ && lstrlenW(stored) <= static_cast<INT>(kStoredVersionChars)) {
    StringCchCopyW(version, kStoredVersionChars + 1, stored);
  }
}

BOOL WriteUserCopyVersion(HANDLE hPrinter, LPCWSTR printerName) {
  WCHAR key[kUserCopyKeyChars] = {};
  if (!GetUserCopyKey(printerName, key, kUserCopyKeyChars)) return FALSE;
  WCHAR version[kVersionTextChars] = {};
  WCHAR date[kSetupTextChars] = {};
  GetCurrentVersionText(hPrinter, version);
  GetSetupInformation(hPrinter, nullptr, date);
  // Both writes are attempted even when the first fails, and the result is FALSE if either one
  // failed.
  const bool versionWritten = WriteStampText(key, kDriverVersion.name, version);
  const bool dateWritten = WriteStampText(key, kDriverDate.name, date);
  return versionWritten && dateWritten ? TRUE : FALSE;
}
