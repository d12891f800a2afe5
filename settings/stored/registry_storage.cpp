// The printer data and the per-user copy: reading and writing stored values, the key of the
// per-user copy, and deleting a printer's per-user settings.
#include "settings/stored/registry_storage.h"

#include <algorithm>
#include <cstring>

#include "settings/library/trace_output.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_values.h"

namespace {

using xjset::AllocZeroed;
using xjset::HeapPtr;

// A printer name split into its parts; server is empty for a local printer.
struct NameParts {
  // Points into the caller's name just after the leading "\\" and is not terminated at the
  // server's end, so serverChars gives its length; it stays zero for a local printer.
  LPCWSTR server = nullptr;
  size_t serverChars = 0;
  LPCWSTR printer = nullptr;
};

// Splits "name" or "\\server\name"; false for an empty part or a backslash anywhere else.
bool SplitPrinterName(LPCWSTR name, NameParts& parts) {
  // A null or empty name has no parts.
  if (name == nullptr || name[0] == 0) return false;
  // A local name may hold no backslash at all.
  if (name[0] != u'\\') {
    parts.printer = name;
    return StrChrW(name, u'\\') == nullptr;
  }
  // A single leading backslash, as in "\lab", is rejected.
  if (name[1] != u'\\') return false;
  parts.server = name + 2;
  LPCWSTR slash = StrChrW(parts.server, u'\\');
  // Rejects "\\\lab" (empty server) and "\\srv" (no printer part).
  if (slash == nullptr || slash == parts.server) return false;
  parts.serverChars = static_cast<size_t>(slash - parts.server);
  parts.printer = slash + 1;
  // "\\srv\lab" gives server "srv" (3 chars) and printer "lab"; "\\srv\" and "\\srv\a\b" fail.
  return parts.printer[0] != 0 && StrChrW(parts.printer, u'\\') == nullptr;
}

// Deletes a key with its subkeys, or as a single key when that fails.
LSTATUS DeleteKeyTree(HKEY parent, LPCWSTR subKey) {
  // SHDeleteKeyW removes the key with all its subkeys; RegDeleteKeyW removes only a key without
  // subkeys, and its status is what the caller sees.
  const LSTATUS status = SHDeleteKeyW(parent, subKey);
  return status == ERROR_SUCCESS ? status : RegDeleteKeyW(parent, subKey);
}

// Deletes the per-user copy's key of a printer below the driver key.
void DeleteUserCopy(const NameParts& parts) {
  HKEY driverKey = nullptr;
  LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, kUserCopyKey, 0, KEY_ALL_ACCESS, &driverKey);
  if (status != ERROR_SUCCESS) {
    DebugPrintW(
        TEXT("ERROR UI(RegistryUI.cpp):  HCURegistryLoeschen() RegOpenKeyEx %s ERROR %ld \r\n"),
        kUserCopyKey, status);
    return;
  }
  // Keys are laid out as GetUserCopyKey builds them: a local printer directly below the driver
  // key, a server printer below its server's key.
  if (parts.serverChars == 0) {
    status = DeleteKeyTree(driverKey, parts.printer);
  } else {
    WCHAR server[MAX_PATH] = {};
    HKEY serverKey = nullptr;
    // The server part is copied first because it is not terminated in the name; a truncated copy
    // counts as an invalid name. The server's own key is left in place.
    status = StringCchCopyNW(server, MAX_PATH, parts.server, parts.serverChars) == S_OK
                 ? RegOpenKeyExW(driverKey, server, 0, KEY_ALL_ACCESS, &serverKey)
                 : ERROR_INVALID_NAME;
    if (status == ERROR_SUCCESS) {
      status = DeleteKeyTree(serverKey, parts.printer);
      RegCloseKey(serverKey);
    }
  }
  // The status is traced whether the delete succeeded or not.
  RegCloseKey(driverKey);
  DebugPrintW(TEXT("UI(RegistryUI.cpp):  HCURegistryLoeschen() %s: %ld \r\n"), parts.printer,
              status);
}

// Deletes the printer's value from one of Windows' per-user DEVMODE stores.
void DeleteUserDevmode(LPCWSTR storeKey, LPCWSTR printerName) {
  HKEY key = nullptr;
  // Deleting a value needs only KEY_SET_VALUE.
  LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, storeKey, 0, KEY_SET_VALUE, &key);
  if (status == ERROR_SUCCESS) {
    status = RegDeleteValueW(key, printerName);
    RegCloseKey(key);
  }
  // A value that simply does not exist is traced here too.
  if (status != ERROR_SUCCESS) {
    DebugPrintW(TEXT("UI(RegistryUI.cpp):  HCURegistryLoeschen() %s\\%s: %ld \r\n"), storeKey,
                printerName, status);
  }
}

// The size of a value in the per-user copy; false when the copy does not hold it.
bool UserCopySize(LPCWSTR key, LPCWSTR valueName, DWORD& size) {
  // A value larger than the 4-byte probe still counts as present; size then holds its full length.
  BYTE probe[4] = {};
  DWORD type = REG_NONE;
  size = sizeof(probe);
  const LSTATUS status = SHGetValueW(HKEY_CURRENT_USER, key, valueName, &type, probe, &size);
  return status == ERROR_SUCCESS || status == ERROR_INSUFFICIENT_BUFFER ||
         status == ERROR_MORE_DATA;
}

// One read of a printer-data value into data (size bytes): through the spooler with a handle, else
// from the printer's data key below HKEY_LOCAL_MACHINE. *read receives the value's size.
DWORD ReadPrinterData(const StoredValueSource& source, LPCWSTR valueName, BYTE* data, DWORD size,
                      DWORD& read) {
  DWORD type = REG_NONE;
  // The machine key is used only without a handle; with a handle the spooler is asked even when
  // machineKey is set.
  if (source.hPrinter == nullptr && source.machineKey != nullptr) {
    // SHGetValueW takes the buffer size in read and returns the value's size in it.
    read = size;
    return static_cast<DWORD>(
        SHGetValueW(HKEY_LOCAL_MACHINE, source.machineKey, valueName, &type, data, &read));
  }
  return GetPrinterDataW(source.hPrinter, const_cast<LPWSTR>(valueName), &type, data, size, &read);
}

// The size of a printer-data value; 0 when it is missing or cannot be read.
DWORD PrinterDataSize(const StoredValueSource& source, LPCWSTR valueName) {
  BYTE probe[4] = {};
  DWORD needed = 0;
  const DWORD error = ReadPrinterData(source, valueName, probe, sizeof(probe), needed);
  // ERROR_MORE_DATA means the value exists and needed holds its full size; an empty value also
  // gives 0 and so counts as missing.
  return error == ERROR_SUCCESS || error == ERROR_MORE_DATA ? needed : 0;
}

}  // namespace

BOOL IsServerPrinterName(LPCWSTR printerName) {
  // Any backslash counts: "\\srv\lab" is TRUE, "lab" is FALSE.
  return printerName != nullptr && StrChrW(printerName, u'\\') != nullptr ? TRUE : FALSE;
}

BOOL GetUserCopyKey(LPCWSTR printerName, LPWSTR key, size_t cchKey) {
  if (key == nullptr || cchKey == 0) return FALSE;
  // Emptied first, so every FALSE return below leaves an empty key.
  key[0] = 0;
  NameParts parts;
  if (!SplitPrinterName(printerName, parts)) return FALSE;
  HRESULT hr = StringCchCopyW(key, cchKey, kUserCopyKey);
  if (SUCCEEDED(hr)) hr = StringCchCatW(key, cchKey, TEXT("\\"));
  // "\\srv\lab" gives kUserCopyKey + "\srv\lab"; a local "lab" gives kUserCopyKey + "\lab".
  if (SUCCEEDED(hr) && parts.serverChars != 0) {
    hr = StringCchCatNW(key, cchKey, parts.server, parts.serverChars);
    if (SUCCEEDED(hr)) hr = StringCchCatW(key, cchKey, TEXT("\\"));
  }
  if (SUCCEEDED(hr)) hr = StringCchCatW(key, cchKey, parts.printer);
  // A truncated, partly built key is not handed back.
  if (FAILED(hr)) key[0] = 0;
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

DWORD GetRegistryData(HANDLE hPrinter, LPCWSTR valueName) {
  DWORD value = 0;
  DWORD type = REG_NONE;
  DWORD needed = 0;
  // Only 4 bytes are read: a larger value fails with ERROR_MORE_DATA and gives 0.
  const DWORD error = GetPrinterDataW(hPrinter, const_cast<LPWSTR>(valueName), &type,
                                      reinterpret_cast<LPBYTE>(&value), sizeof(value), &needed);
  if (error != ERROR_SUCCESS) {
    DebugPrintW(TEXT("ERROR UI(RegistryUI.cpp):  GetRegistryData() %s = %lu, dwNeeded: %lu \r\n"),
                valueName, value, needed);
    DebugPrintW(TEXT("ERROR UI(RegistryUI.cpp):  GetRegistryData() GetLastError: %lu \r\n"), error);
    return 0;
  }
  return value;
}

DWORD GetEkOfficeFlag(HANDLE hPrinter, LPCWSTR printerName) {
  WCHAR key[kUserCopyKeyChars] = {};
  DWORD value = 0;
  DWORD size = sizeof(value);
  LSTATUS status = ERROR_FILE_NOT_FOUND;
  // A name that yields no key keeps ERROR_FILE_NOT_FOUND and so falls back to the printer data.
  if (GetUserCopyKey(printerName, key, kUserCopyKeyChars))
    status = SHGetValueW(HKEY_CURRENT_USER, key, kEkOfficeFlag.name, nullptr, &value, &size);
  if (status == ERROR_SUCCESS) return value;
  // A per-user value too large for a DWORD gives 0 without asking the printer data.
  if (status == ERROR_MORE_DATA) return 0;
  return GetRegistryData(hPrinter, kEkOfficeFlag.name);
}

PBYTE GetRegistryBuffer_New(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter,
                            DWORD* pcbSize) {
  WCHAR key[kUserCopyKeyChars] = {};
  const bool hasKey = GetUserCopyKey(printerName, key, kUserCopyKeyChars) != FALSE;
  // Without a key only the printer data is read, and with no machine key always through hPrinter.
  const StoredValueSource source{hasKey ? key : nullptr, hPrinter, nullptr,
                                 TEXT("UI(RegistryUI.cpp):  ")};
  return ReadStoredValue(source, valueName, pcbSize, 0);
}

PBYTE ReadStoredValue(const StoredValueSource& source, LPCWSTR valueName, DWORD* pcbSize,
                      DWORD minimumSize) {
  if (valueName == nullptr) return nullptr;
  DWORD size = 0;
  // The per-user copy wins whenever the probe finds the value there, whatever the printer data
  // holds.
  const bool fromUserCopy =
      source.userKey != nullptr && UserCopySize(source.userKey, valueName, size);
  if (!fromUserCopy) size = PrinterDataSize(source, valueName);
  if (size == 0) return nullptr;

  // minimumSize pads short values: a 40-byte value with minimumSize 64 gets a 64-byte block whose
  // last 24 bytes stay zero.
  const DWORD blockSize = std::max(size, minimumSize);
  // HeapPtr frees the block on every early return; release hands it to the caller.
  HeapPtr<BYTE> buffer = AllocZeroed<BYTE>(blockSize);
  if (buffer == nullptr) return nullptr;
  DWORD read = blockSize;
  DWORD type = REG_NONE;
  // The value can grow between probe and read; the read then fails and null is returned.
  const DWORD error = fromUserCopy
                          ? static_cast<DWORD>(SHGetValueW(HKEY_CURRENT_USER, source.userKey,
                                                           valueName, &type, buffer.get(), &read))
                          : ReadPrinterData(source, valueName, buffer.get(), blockSize, read);
  if (error != ERROR_SUCCESS) {
    DebugPrintW(
        TEXT("ERROR %sGetRegistryBuffer_New() ERROR szKey %s konnte nicht gelesen werden \r\n"),
        source.tracePrefix, valueName);
    return nullptr;
  }
  // The bytes actually read, which can be fewer than the block holds.
  if (pcbSize != nullptr) *pcbSize = read;
  return buffer.release();
}

BOOL SetBufferToRegistry(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter, LPCVOID data,
                         DWORD size, BOOL bServer) {
  BOOL result = TRUE;
  // The per-user write comes first; its failure does not stop the printer-data write.
  if (printerName != nullptr && printerName[0] != 0) {
    WCHAR key[kUserCopyKeyChars] = {};
    const LSTATUS status =
        GetUserCopyKey(printerName, key, kUserCopyKeyChars)
            ? SHSetValueW(HKEY_CURRENT_USER, key, valueName, REG_BINARY, data, size)
            : static_cast<LSTATUS>(ERROR_INVALID_PRINTER_NAME);
    if (status != ERROR_SUCCESS) {
      DebugPrintW(
          TEXT("ERROR UI(RegistryUI.cpp):  SetBufferToRegistry() SHSetValue %s ERROR %ld \r\n"),
          valueName, status);
      result = FALSE;
    }
    // With a name, the caller's bServer is replaced by what the name shows.
    bServer = IsServerPrinterName(printerName);
  }
  // Printers on another server keep their settings only in the per-user copy.
  if (!bServer) {
    const DWORD error = SetPrinterDataW(hPrinter, const_cast<LPWSTR>(valueName), REG_BINARY,
                                        static_cast<LPBYTE>(const_cast<LPVOID>(data)), size);
    if (error != ERROR_SUCCESS) {
      DebugPrintW(
          TEXT("ERROR UI(RegistryUI.cpp):  SetBufferToRegistry() SetPrinterData %s ERROR %lu \r\n"),
          valueName, error);
      result = FALSE;
    }
  }
  return result;
}

void HCURegistryLoeschen(LPCWSTR printerName) {
  if (printerName == nullptr || printerName[0] == 0) {
    DebugPrintW(TEXT("UI(RegistryUI.cpp):  HCURegistryLoeschen() der Druckername ist leer \r\n"));
    return;
  }
  NameParts parts;
  if (!SplitPrinterName(printerName, parts)) {
    DebugPrintW(
        TEXT("ERROR UI(RegistryUI.cpp):  HCURegistryLoeschen() ungueltiger Druckername %s \r\n"),
        printerName);
    return;
  }
  // Each of the three deletes runs on its own; failures are only traced.
  DeleteUserCopy(parts);
  // Windows names a printer's per-user DEVMODE after the printer as the spooler reports it.
  DeleteUserDevmode(kDevModePerUserKey, printerName);
  // The same value name is removed from the second per-user DEVMODE store.
  DeleteUserDevmode(kDevModes2Key, printerName);
}

void CopyStoredRecord(LPCVOID data, DWORD dataSize, LPVOID record, DWORD recordSize) {
  if (record == nullptr) return;
  // Zero-filled even when data is null, which leaves an all-zero record.
  std::memset(record, 0, recordSize);
  // A longer value is cut: 120 stored bytes into a 100-byte record copy 100.
  if (data != nullptr) std::memcpy(record, data, std::min(dataSize, recordSize));
}

BOOL ReadStoredRecord(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter, LPVOID record,
                      DWORD recordSize, DWORD* pcbRead) {
  if (record == nullptr) return FALSE;
  DWORD size = 0;
  // HeapPtr frees the block that GetRegistryBuffer_New allocated.
  const HeapPtr<BYTE> value(GetRegistryBuffer_New(printerName, valueName, hPrinter, &size));
  if (value == nullptr) return FALSE;
  CopyStoredRecord(value.get(), size, record, recordSize);
  // This size can exceed recordSize when the stored value was cut.
  if (pcbRead != nullptr) *pcbRead = size;
  return TRUE;
}
