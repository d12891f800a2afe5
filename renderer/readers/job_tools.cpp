/*
 * Helpers the renderer uses around a job. They find the driver's data file, build the registry
 * keys under which a printer's settings are stored, and read the vector-font range from printer
 * data. They also wait a given time and read a stored value through the settings core with both
 * per-user and machine keys. Keys are built into caller buffers, which are emptied when the key
 * does not fit. Every DEVMODE dump is routed line by line to the trace output through TraceLine.
 */
#include "renderer/readers/job_tools.h"

#include <algorithm>
#include <iterator>

#include "renderer/state/job_file_helpers.h"
#include "settings/devmode/devmode_operations.h"
#include "settings/library/trace_output.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"

namespace {

// The buffer for the driver's information when its size query answers 0.
constexpr DWORD kDriverInfoFallbackBytes = 9999;

// The vector fonts of a printer whose data do not name them.
constexpr WORD kDefaultVectorFontMin = 1;
// The range 1 to 23 stays in place wherever printer data holds no readable value.
constexpr WORD kDefaultVectorFontMax = 23;

// The longest sleep between two looks at the clock while waiting.
constexpr DWORD kWaitPollMs = 10;

// A value-initialised source; any field not set in GetRegistryBuffer_New keeps its default.
constexpr StoredValueSource kNoSource{};
constexpr LPCWSTR kRegistryTracePrefix = TEXT("UNI(job_tools.cpp):  ");

constexpr PublicDevmodeDumpVariant kUniPublicDevmodeDump{
    TEXT("UNI(job_tools.cpp):  DebugDevmode() DEVMODE-Struktur, generiert in der Funktion %s \r\n"),
    TEXT("UNI(job_tools.cpp):  DebugDevmode() pDevM ungültig \r\n"), true};

// base, a backslash unless the name holds one, the name and the tail; false (key emptied) when it
// does not fit.
bool BuildKey(LPCWSTR base, LPCWSTR printerName, LPCWSTR tail, LPWSTR key, size_t cchKey) {
  // A name that already holds a backslash is joined as it is. For example, base B, name P1 and
  // tail \T give B\P1\T.
  LPCWSTR separator = StrChrW(printerName, u'\\') != nullptr ? TEXT("") : TEXT("\\");
  if (SUCCEEDED(
          StringCchPrintfW(key, cchKey, TEXT("%s%s%s%s"), base, separator, printerName, tail)))
    return true;
  // A truncated result is emptied so that no partial key is ever used.
  key[0] = 0;
  return false;
}

// A 4-byte printer-data value; false when it cannot be read.
bool ReadPrinterDword(HANDLE hPrinter, LPCWSTR valueName, DWORD& value) {
  DWORD type = REG_NONE;
  DWORD needed = 0;
  DWORD read = 0;
  // The buffer is only 4 bytes, so a longer value fails the call. The stored type is not checked.
  const DWORD error = GetPrinterDataW(hPrinter, const_cast<LPWSTR>(valueName), &type,
                                      reinterpret_cast<LPBYTE>(&read), sizeof(read), &needed);
  if (error != ERROR_SUCCESS) {
    DebugPrintW(
        XJ_TRACE_LINE("UNI", "job_tools.cpp", "GetVectorFonts() %s not read, error %lu \r\n"),
        valueName, error);
    return false;
  }
  value = read;
  return true;
}

void TraceLine(LPCWSTR line, void* /*context*/) { DebugPrintW(TEXT("%s"), line); }

}  // namespace

// pOemPDev is unused. A null target returns TRUE without doing anything.
BOOL GetDriverPathComplete(POEMPDEV /*pOemPDev*/, HANDLE hPrinter, LPWSTR path) {
  if (path == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("UNI", "job_tools.cpp", "GetDriverPathComplete() no target \r\n"));
    return TRUE;
  }
  path[0] = 0;
  DWORD needed = 0;
  GetXJInstallW(hPrinter, nullptr, 2, nullptr, 0, &needed);
  // When the size query reports nothing, a fixed large buffer is tried instead.
  if (needed == 0) needed = kDriverInfoFallbackBytes;
  const HeapBytes info = AllocateHeapBytes(needed);
  if (info == nullptr || !GetXJInstallW(hPrinter, nullptr, 2, info.get(), needed, &needed)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_tools.cpp",
                              "GetDriverPathComplete() GetPrinterDriver Error = %u \r\n"),
                GetLastError());
    return FALSE;
  }
  const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(info.get());
  // lstrcpynW copies at most MAX_PATH - 1 characters plus a terminator. With no data file the path
  // stays empty and the result is still TRUE.
  if (driver->pDataFile != nullptr) lstrcpynW(path, driver->pDataFile, MAX_PATH);
  DebugPrintW(XJ_TRACE_LINE("UNI", "job_tools.cpp", "GetDriverPathComplete() %s \r\n"), path);
  return TRUE;
}

BOOL BuildUserCopyKey(LPCWSTR printerName, LPWSTR key, size_t cchKey) {
  if (key == nullptr || cchKey == 0) return FALSE;
  // A named printer's key comes from the settings core's one builder, as its writers store it.
  if (printerName != nullptr && printerName[0] != 0)
    return GetUserCopyKey(printerName, key, cchKey);
  const bool built = SUCCEEDED(StringCchCopyW(key, cchKey, kUserCopyKey));
  if (!built) key[0] = 0;
  return built ? TRUE : FALSE;
}

BOOL BuildPrinterDataKey(LPCWSTR printerName, LPWSTR key, size_t cchKey) {
  if (key == nullptr || cchKey == 0) return FALSE;
  key[0] = 0;
  if (printerName == nullptr || printerName[0] == 0) return FALSE;
  WCHAR tail[32] = {};
  // The tail is a backslash followed by kPrinterDataKey; the key is rooted at kPrintersKey.
  StringCchPrintfW(tail, std::size(tail), TEXT("\\%s"), kPrinterDataKey);
  return BuildKey(kPrintersKey, printerName, tail, key, cchKey) ? TRUE : FALSE;
}

// The minimum is optional but the maximum is required. For example, if min reads 5 and max is
// missing, the result is min 5, max 23 and FALSE.
BOOL GetVectorFonts(HANDLE hPrinter, DRUCKDATEN* printData) {
  if (printData == nullptr) return FALSE;
  printData->wVectorFontMin = kDefaultVectorFontMin;
  printData->wVectorFontMax = kDefaultVectorFontMax;
  DWORD value = 0;
  if (ReadPrinterDword(hPrinter, kVectorFontMin.name, value))
    printData->wVectorFontMin = LOWORD(value);
  if (!ReadPrinterDword(hPrinter, kVectorFontMax.name, value)) return FALSE;
  printData->wVectorFontMax = LOWORD(value);
  return TRUE;
}

// Each round sleeps for whatever time is left, capped at 10 ms. A 25 ms wait sleeps about 10, 10
// and 5 ms, and 0 returns at once.
void WaitMilliseconds(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    // Unsigned differences stay right across the wrap of the tick count.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= milliseconds) return;
    Sleep(std::min(milliseconds - elapsed, kWaitPollMs));
  }
}

namespace uni {

// Each key is set only when it was built, so an unnamed printer is read only through hPrinter.
// Which source wins is up to ReadStoredValue.
PBYTE GetRegistryBuffer_New(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter, DWORD* pcbSize,
                            DWORD minimumSize) {
  WCHAR userKey[kUserCopyKeyChars] = {};
  WCHAR machineKey[kUserCopyKeyChars] = {};
  StoredValueSource source = kNoSource;
  source.hPrinter = hPrinter;
  source.tracePrefix = kRegistryTracePrefix;
  if (printerName != nullptr && printerName[0] != 0) {
    if (BuildUserCopyKey(printerName, userKey, std::size(userKey))) source.userKey = userKey;
    if (BuildPrinterDataKey(printerName, machineKey, std::size(machineKey)))
      source.machineKey = machineKey;
  }
  return ReadStoredValue(source, valueName, pcbSize, minimumSize);
}

void DebugDevmode(LPCWSTR caller, const DEVMODEW* devmode) {
  DebugDevmodeLines(kUniPublicDevmodeDump, caller, devmode, TraceLine, nullptr);
}

// Returns whatever DumpDevmodeLines reports.
BOOL Dump(const XJ_DEVMODE* devmode) { return DumpDevmodeLines(devmode, TraceLine, nullptr); }

}  // namespace uni
