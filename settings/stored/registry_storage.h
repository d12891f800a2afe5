// Reading and writing the driver's stored values: the printer data and the per-user copy (see
// settings/stored/stored_values.h for the catalogue), the one key builder of the per-user copy, and
// the one reader that turns a stored value into a record.
#pragma once

#include <type_traits>

#include "platform.h"

// Characters of a key of the per-user copy, with its null.
inline constexpr size_t kUserCopyKeyChars = 300;

// TRUE when the printer name contains a backslash: a printer on another server, whose settings
// live only in the per-user copy.
BOOL IsServerPrinterName(LPCWSTR printerName);

// The per-user copy's key of a printer: "SOFTWARE\Pell Quorvant GmbH\Driver\<printer>", and for
// "\\server\printer" "SOFTWARE\Pell Quorvant GmbH\Driver\<server>\<printer>". FALSE (key emptied)
// for a null or empty name, a name whose server or printer part is empty or that holds further
// backslashes, or a key longer than cchKey - 1 characters.
BOOL GetUserCopyKey(LPCWSTR printerName, LPWSTR key, size_t cchKey);

// A printer-data value of 4 bytes; 0 when it cannot be read (traced).
DWORD GetRegistryData(HANDLE hPrinter, LPCWSTR valueName);

// The per-user "EkOfficeFlag" of printerName; when that read fails for another reason than a
// value too large for a DWORD (ERROR_MORE_DATA, which gives 0), the printer data's value.
DWORD GetEkOfficeFlag(HANDLE hPrinter, LPCWSTR printerName);

// A stored value in a new zero-filled block of the process heap, which the caller frees with
// HeapFree: from the per-user copy of printerName when that holds the value (no version test),
// else from the printer data. Null printer name: the printer data only. Null when the value is
// missing, empty or cannot be read; *pcbSize (when given) receives its size.
PBYTE GetRegistryBuffer_New(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter,
                            DWORD* pcbSize);

// Where a plug-in's reader of stored values looks: the per-user copy's key below HKEY_CURRENT_USER
// (null: not asked), then the printer data through hPrinter, or without a handle through the
// printer's data key below HKEY_LOCAL_MACHINE (null: not asked). tracePrefix starts its error line
// ("UI(RegistryUI.cpp):  ").
struct StoredValueSource {
  LPCWSTR userKey;
  HANDLE hPrinter;
  LPCWSTR machineKey;
  LPCWSTR tracePrefix;
};

// The value from the per-user copy when a probe of it finds the value, else from the printer data,
// in a new zero-filled block of max(its size, minimumSize) bytes of the process heap (the caller
// frees it with HeapFree); *pcbSize (when given) receives the bytes read. Null when the value is
// missing or empty, or (traced) cannot be read.
PBYTE ReadStoredValue(const StoredValueSource& source, LPCWSTR valueName, DWORD* pcbSize,
                      DWORD minimumSize);

// Writes data as REG_BINARY: with a printer name into its per-user copy, and unless the printer
// is on another server (with a name) or bServer is set (without one) into the printer data. FALSE
// when a write that was made failed.
BOOL SetBufferToRegistry(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter, LPCVOID data,
                         DWORD size, BOOL bServer);

// Deletes a printer's per-user copy and its DEVMODEs in Windows' per-user stores. A name that is
// empty, or whose server or printer part is empty, deletes nothing.
void HCURegistryLoeschen(LPCWSTR printerName);

// Copies a stored value into a record of recordSize bytes: the record is zero-filled and receives
// min(dataSize, recordSize) bytes, so a short value leaves zeros behind it.
void CopyStoredRecord(LPCVOID data, DWORD dataSize, LPVOID record, DWORD recordSize);

// Reads a stored value into a record as GetRegistryBuffer_New finds it, then CopyStoredRecord.
// FALSE (record untouched) when the value cannot be read. *pcbRead gets the value's own size.
BOOL ReadStoredRecord(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter, LPVOID record,
                      DWORD recordSize, DWORD* pcbRead = nullptr);

template <typename Record>
BOOL ReadStoredRecord(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter, Record& record,
                      DWORD* pcbRead = nullptr) {
  static_assert(std::is_trivially_copyable_v<Record>);
  return ReadStoredRecord(printerName, valueName, hPrinter, &record, sizeof(Record), pcbRead);
}
