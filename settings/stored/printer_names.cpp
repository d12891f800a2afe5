// The name under which a printer's per-user values are kept, and a second handle of a printer
// with administrator rights.
#include "settings/library/trace_output.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"

namespace {

using xjset::HeapPtr;

// "printerName" of the printer's "DsSpooler" key is read with a buffer of this many bytes.
constexpr DWORD kPublishedNameBytes = 260;

// The printer's name as the spooler publishes it into name (kPublishedNameBytes / 2 + 1
// characters, always terminated); false when it cannot be read.
bool ReadPublishedName(HANDLE hPrinter, LPWSTR name) {
  DWORD type = REG_NONE;
  DWORD needed = 0;
  const DWORD error =
      GetPrinterDataExW(hPrinter, kDsSpoolerKey, kPrinterNameDs.name, &type,
                        reinterpret_cast<LPBYTE>(name), kPublishedNameBytes, &needed);
  name[kPublishedNameBytes / sizeof(WCHAR)] = 0;
  return error == ERROR_SUCCESS && type == REG_SZ;
}

// For "\\client\printer|server\...": "\\server\<published name>" into name; false for any other
// form of name or when the published name cannot be read or the result does not fit.
bool RedirectedPrinterName(HANDLE hPrinter, LPCWSTR printerName, LPWSTR name) {
  LPCWSTR bar = StrChrW(printerName, u'|');
  if (StrStrW(printerName, TEXT("\\\\")) == nullptr || bar == nullptr) return false;
  LPCWSTR server = bar + 1;
  LPCWSTR serverEnd = StrChrW(server, u'\\');
  const size_t serverChars =
      serverEnd != nullptr ? static_cast<size_t>(serverEnd - server) : lstrlenW(server);
  WCHAR published[kPublishedNameBytes / sizeof(WCHAR) + 1] = {};
  if (!ReadPublishedName(hPrinter, published)) return false;
  WCHAR serverName[kPrinterNameChars] = {};
  if (FAILED(StringCchCopyNW(serverName, kPrinterNameChars, server, serverChars))) return false;
  return SUCCEEDED(
      StringCchPrintfW(name, kPrinterNameChars, TEXT("\\\\%s\\%s"), serverName, published));
}

}  // namespace

void GetRealPrinterName(HANDLE hPrinter, LPWSTR name) {
  if (name == nullptr) return;
  const HeapPtr<BYTE> info = xjset::ReadPrinterInfo(hPrinter, 2);
  if (info == nullptr) return;
  LPCWSTR printerName = reinterpret_cast<const PRINTER_INFO_2W*>(info.get())->pPrinterName;
  if (printerName == nullptr) return;
  WCHAR found[kPrinterNameChars] = {};
  if (!RedirectedPrinterName(hPrinter, printerName, found) &&
      FAILED(StringCchCopyW(found, kPrinterNameChars, printerName))) {
    return;
  }
  StringCchCopyW(name, kPrinterNameChars, found);
}

BOOL GetHighPrinterHandle(HANDLE hPrinter, HANDLE* phHighPrinter, BOOL* pbServer) {
  if (phHighPrinter != nullptr) *phHighPrinter = nullptr;
  if (pbServer != nullptr) *pbServer = FALSE;
  if (hPrinter == nullptr || phHighPrinter == nullptr) return FALSE;
  const HeapPtr<BYTE> info = xjset::ReadPrinterInfo(hPrinter, 4);
  LPWSTR printerName =
      info != nullptr ? reinterpret_cast<PRINTER_INFO_4W*>(info.get())->pPrinterName : nullptr;
  if (printerName == nullptr) {
    DebugPrintW(TEXT("ERROR UI(devmodeUI.cpp):  GetHighPrinterHandle() GetPrinter ERROR %lu \r\n"),
                GetLastError());
    return FALSE;
  }
  if (IsServerPrinterName(printerName)) {
    if (pbServer != nullptr) *pbServer = TRUE;
    return FALSE;
  }
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
  if (!OpenPrinterW(printerName, phHighPrinter, &defaults)) {
    *phHighPrinter = nullptr;
    DebugPrintW(
        TEXT("ERROR UI(devmodeUI.cpp):  GetHighPrinterHandle() OpenPrinter %s ERROR %lu \r\n"),
        printerName, GetLastError());
    return FALSE;
  }
  return TRUE;
}
