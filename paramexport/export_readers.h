// The export's own readers of a printer's stored settings: the private DEVMODE, the
// printer-parameter record with its feature words, single stored values, the installed driver's
// version and the model masks. They are the settings core's readers with the export's rules as
// variants, and every one works with or without a printer handle: without one (the printer could
// not be opened) it reads the printer data below HKEY_LOCAL_MACHINE
// "SYSTEM\CurrentControlSet\Control\Print\Printers\<printer>\DodadovIvizuvData" (the machine key)
// and the per-user copy below HKEY_CURRENT_USER "SOFTWARE\Pell Quorvant GmbH\Driver\<printer>"
// (the user key). The names are the settings core's, kept apart in the namespace ekx.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "settings/records/printer_records.h"

namespace ekx {

// The export's trace lines: "EKX(<source>):  <function>() <message> \r\n".
#define EKX_TRACE(text) XJ_TRACE_LINE("EKX", "ParamExport.cpp", text)
#define EKX_ERROR(text) XJ_TRACE_LINE("ERROR EKX", "ParamExport.cpp", text)

// Characters of a printer's keys, with the null.
inline constexpr size_t kKeyChars = 2 * MAX_PATH + 64;

// Whether the backslash before the printer name is written always, or only when the name holds
// no backslash of its own (as "\\server\name" does).
enum class Separator { Always, WhenNeeded };

// The machine key and the user key of a printer; FALSE (key emptied) for a null or empty name or a
// key that does not fit.
BOOL BuildMachineKey(LPCWSTR printerName, Separator separator, LPWSTR key, size_t cchKey);
BOOL BuildUserKey(LPCWSTR printerName, Separator separator, LPWSTR key, size_t cchKey);

// A block of the process heap, freed when its owner goes.
struct HeapFreer {
  void operator()(void* block) const {
    if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
  }
};
template <typename T>
using HeapBlock = std::unique_ptr<T, HeapFreer>;

// A zero-filled block of the process heap; null when memory is short.
template <typename T>
HeapBlock<T> AllocateZeroed(SIZE_T bytes = sizeof(T)) {
  return HeapBlock<T>(static_cast<T*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes)));
}

// Copies the printer's stored private DEVMODE into devmode (optional, 2216 bytes) as the settings
// core reads it, searching the user's DEVMODE from 15 bytes before to 14 bytes behind its usual
// place, without a version test and without repairing its fixed data. The printer's real name
// (through the handle) goes into realName (optional, MAX_PATH characters); without a handle the
// printer is printerName. kDevmodeCopied, kDevmodeFound or kDevmodeMissing.
DWORD ReadDevmodeSettings(HANDLE hPrinter, XJ_DEVMODE* devmode, LPWSTR realName,
                          LPCWSTR printerName);

// Fills param (cleared, with dwSize and dwVersion): the feature words, then "PrinterInterface",
// "PhotocellParam" and "ShiftOptimParam" where their word is not 0, each from the per-user copy
// while its "DriverVersion" contains the installed driver's version, else from the printer data. A
// stored value shorter than its record leaves zeros behind it, a longer per-user value gives its
// leading bytes; a printer-data value too short to hold the record's group switch gets the switch
// on. TRUE when every record it needed was read; FALSE for a null record or without feature words
// (the other records are still read after a failed one).
BOOL GetPrinterParam(HANDLE hPrinter, PRINTER_PARAM* param, LPCWSTR printerName);

// "SuppFeatures" through the handle, else from machineKey: a shorter value leaves zeros behind it.
// TRUE also when the handle's printer has no such value (features untouched); FALSE without a
// handle or on any other failure.
BOOL GetFeatures(HANDLE hPrinter, SUPP_FEATURES* features, LPCWSTR machineKey);

// A stored value whole, in a zero-filled block of the process heap that the caller frees with
// HeapFree: from the per-user copy when a probe there finds it, else from the printer data (without
// a handle the machine key). Both keys put the separator only where needed. Null when the value is
// missing, empty or cannot be read; *size (optional) receives the bytes read.
PBYTE GetRegistryBuffer_New(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter, DWORD* size);

// Reads a stored value as GetRegistryBuffer_New finds it into a zero-filled record; a shorter value
// leaves zeros behind it, a longer one gives its leading bytes. FALSE (record zero) when missing.
template <typename Record>
BOOL ReadStoredRecord(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter, Record& record) {
  record = Record{};
  DWORD size = 0;
  const HeapBlock<BYTE> value(GetRegistryBuffer_New(printerName, valueName, hPrinter, &size));
  if (value == nullptr) return FALSE;
  std::memcpy(&record, value.get(), size < sizeof(Record) ? size : sizeof(Record));
  return TRUE;
}

// The installed driver's "DriverVersion" into version and its date ("day.month.year") into date
// (each optional, 15 characters, cleared first), for the driver named driverName or without a name
// the printer's driver. 0, or 1 when the printer's driver does not answer.
DWORD GetSetupInformation(HANDLE hPrinter, LPWSTR version, LPWSTR date, LPCWSTR driverName);

// The model masks of the catalogue: the model named modelName, else the printer's "DriverName",
// else the driver's model name; 0 for a model the catalogue does not know.
DWORD GetDocFeaturesIntern(HANDLE hPrinter, LPCWSTR modelName);
DWORD GetDeviceOptionsFlagsIntern(HANDLE hPrinter, LPCWSTR modelName);
DWORD GetDocFeatures(HANDLE hPrinter);
DWORD GetDeviceOptionsFlags(HANDLE hPrinter);

}  // namespace ekx
