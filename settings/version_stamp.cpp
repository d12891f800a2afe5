// The version stamp of the per-user copy.
#include "settings/version_stamp.h"

#include "settings/registry_storage.h"
#include "settings/stored_values.h"
#include "settings/trace_output.h"
#include "settings/version_info.h"

namespace {

// Bytes of a stored "DriverVersion" that the test reads.
constexpr DWORD kStoredVersionBytes = 30;

// Writes a text as REG_SZ without its null; nothing for an empty text.
bool WriteStampText(LPCWSTR key, LPCWSTR valueName, LPCWSTR text) {
  // The byte count is the length times sizeof(WCHAR), so "2.1" is stored as 6 bytes without a
  // null; an empty text writes nothing and counts as success.
  const INT length = lstrlenW(text);
  if (length == 0) return true;
  const LSTATUS status =
      SHSetValueW(HKEY_CURRENT_USER, key, valueName, REG_SZ, text, static_cast<DWORD>(length) * sizeof(WCHAR));
  if (status != ERROR_SUCCESS) {
    DebugPrintW(TEXT("ERROR UI(PrnParamUI.cpp):  WriteUserCopyVersionStamp() %s ERROR %ld \r\n"), valueName, status);
  }
  return status == ERROR_SUCCESS;
}

}  // namespace

void GetCurrentVersionText(HANDLE hPrinter, LPWSTR version) {
  if (version == nullptr) return;
  WCHAR installed[kSetupTextChars] = {};
  GetSetupInformation(hPrinter, installed, nullptr);
  // The installed driver's version is preferred, and the plug-in's file version is used only when
  // GetSetupInformation gives none.
  if (installed[0] != 0) {
    static_cast<void>(StringCchCopyW(version, kVersionTextChars, installed));
  } else {
    GetPluginVersion(hPrinter, version, nullptr);
  }
}

BOOL UserCopyHasCurrentVersion(HANDLE hPrinter, LPCWSTR printerName) {
  WCHAR key[kUserCopyKeyChars] = {};
  if (!GetUserCopyKey(printerName, key, kUserCopyKeyChars)) return FALSE;
  // 15 characters hold the 30 bytes read, plus a zeroed element that ends a value stored without
  // its null.
  WCHAR stored[kStoredVersionBytes / sizeof(WCHAR) + 1] = {};
  DWORD size = kStoredVersionBytes;
  DWORD type = REG_NONE;
  // A failed read, a value over 30 bytes or a type other than REG_SZ gives FALSE; an empty stored
  // text gives FALSE below, since it cannot contain a non-empty current text.
  if (SHGetValueW(HKEY_CURRENT_USER, key, kDriverVersion.name, &type, stored, &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return FALSE;
  }
  WCHAR current[kVersionTextChars] = {};
  GetCurrentVersionText(hPrinter, current);
  const BOOL matches = current[0] != 0 && StrStrW(stored, current) != nullptr ? TRUE : FALSE;
  DebugPrintW(TEXT("UI(PrnParamUI.cpp):  UserCopyHasCurrentVersion() %s / %s: %d \r\n"), stored, current, matches);
  return matches;
}

BOOL WriteUserCopyVersionStamp(HANDLE hPrinter, LPCWSTR printerName) {
  WCHAR key[kUserCopyKeyChars] = {};
  if (!GetUserCopyKey(printerName, key, kUserCopyKeyChars)) return FALSE;
  WCHAR version[kVersionTextChars] = {};
  GetCurrentVersionText(hPrinter, version);
  WCHAR date[kSetupTextChars] = {};
  GetSetupInformation(hPrinter, nullptr, date);
  // Both writes are attempted even when the version fails, so the date can still be stamped.
  const bool versionWritten = WriteStampText(key, kDriverVersion.name, version);
  const bool dateWritten = WriteStampText(key, kDriverDate.name, date);
  return versionWritten && dateWritten ? TRUE : FALSE;
}
