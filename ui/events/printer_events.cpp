/*
 * Handles the spooler's printer, driver and upgrade events for the plug-in. Arriving printers and
 * connections, and upgraded ones, get their settings imported through PrinterEventImportSettings.
 * Deleted printers lose their per-user copy. Printer names are reduced to short names first, and a
 * client-side rendering connection is resolved to the Description stored in the registry. A model
 * with DOC_FEATURE_COLOR2PRINTERS is then moved to the port "NUL:". Every failure only goes to
 * DebugPrintW.
 */
#include "ui/events/printer_events.h"

#include <iterator>

#include "settings/library/driver_files.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_param.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"
#include "settings/xml/vector_fonts.h"
#include "ui/settings_files/settings_import.h"

namespace {

constexpr WCHAR kNulPort[] = TEXT("NUL:");
// The leading comma and "XcvMonitor" form opens the local port monitor itself rather than a
// printer, so XcvDataW can send it "AddPort".
constexpr WCHAR kLocalPortMonitor[] = TEXT(",XcvMonitor Local Port");
constexpr WCHAR kClientSideServers[] = TEXT(
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Providers\\Client Side Rendering Print "
    "Provider\\Servers\\");

// A name of a client-side rendering connection holds a "{".
bool IsClientSideName(LPCWSTR name) { return StrChrW(name, u'{') != nullptr; }

// Copies count characters of text into out (MAX_PATH characters); false when they do not fit.
bool CopyPart(LPWSTR out, LPCWSTR text, size_t count) {
  // count must stay below MAX_PATH so the terminator fits: a count of 259 is copied and
  // terminated, while a count of 260 is refused.
  return count < MAX_PATH && SUCCEEDED(StringCchCopyNW(out, MAX_PATH, text, count));
}

// The text before the first (or last) occurrence of c, or the whole text.
size_t LengthBefore(LPCWSTR text, WCHAR c, bool last) {
  LPCWSTR found = last ? StrRChrW(text, nullptr, c) : StrChrW(text, c);
  // The result is an index into text. For example, "lp,x" with ',' gives 2, and a text without c
  // gives its full length.
  return static_cast<size_t>(found != nullptr ? found - text : lstrlenW(text));
}

// The short printer name: behind the last backslash, cut at the first comma; a name without a
// backslash whole. False (name emptied) when it does not fit.
bool ShortPrinterName(LPCWSTR printerName, LPWSTR name) {
  name[0] = 0;
  // For example, "\\srv\lp,winspool" gives "lp". A name without any backslash is copied whole,
  // commas included.
  LPCWSTR slash = StrRChrW(printerName, nullptr, u'\\');
  if (slash == nullptr) return SUCCEEDED(StringCchCopyW(name, MAX_PATH, printerName));
  return CopyPart(name, slash + 1, LengthBefore(slash + 1, u',', false));
}

// The printer name of a client-side rendering connection: the "Description" of its key below the
// servers key ("...|server\..." and "...{key,..."); false when it cannot be read or is longer than
// the buffer (MAX_PATH characters).
bool ClientSidePrinterName(LPCWSTR printerName, LPWSTR name) {
  // Callers pass only names holding "{", so brace is never null here. The server is the text after
  // the last '|' up to the last backslash. The key runs from '{' up to the last comma.
  LPCWSTR bar = StrRChrW(printerName, nullptr, u'|');
  LPCWSTR brace = StrRChrW(printerName, nullptr, u'{');
  WCHAR server[MAX_PATH] = {};
  WCHAR key[MAX_PATH] = {};
  WCHAR path[2 * MAX_PATH] = {};
  if (bar == nullptr || !CopyPart(server, bar + 1, LengthBefore(bar + 1, u'\\', true)) ||
      !CopyPart(key, brace, LengthBefore(brace, u',', true)) ||
      FAILED(StringCchPrintfW(path, std::size(path), TEXT("%s%s\\Printers\\%s"), kClientSideServers,
                              server, key))) {
    return false;
  }
  DWORD type = REG_NONE;
  // This is the buffer size in bytes. A Description longer than the buffer makes SHGetValueW fail
  // instead of being cut.
  DWORD size = MAX_PATH * sizeof(WCHAR);
  const LSTATUS status =
      SHGetValueW(HKEY_LOCAL_MACHINE, path, TEXT("Description"), &type, name, &size);
  if (status != ERROR_SUCCESS || type != REG_SZ) {
    DebugPrintW(TEXT("ERROR UI(printerevents.cpp):  PrinterEvent() Description %s ERROR %ld \r\n"),
                path, status);
    name[0] = 0;
    return false;
  }
  // A stored string is not always terminated, so the last character is forced to zero.
  name[MAX_PATH - 1] = 0;
  return true;
}

// PRINTER_EVENT_DELETE: the per-user copy of the printer goes.
void DeleteUserSettings(LPCWSTR printerName) {
  WCHAR name[MAX_PATH] = {};
  if (IsClientSideName(printerName)) {
    if (!ClientSidePrinterName(printerName, name)) return;
  } else if (FAILED(StringCchCopyW(name, MAX_PATH, printerName))) {
    return;
  }
  // For names with "LocalsplOnly", the part after the last backslash is used; otherwise the part
  // after the first backslash. For "\\srv\lp", the first backslash gives "\srv\lp", which starts
  // with a backslash, so the whole name is kept.
  LPCWSTR slash = StrStrW(name, TEXT("LocalsplOnly")) != nullptr ? StrRChrW(name, nullptr, u'\\')
                                                                 : StrChrW(name, u'\\');
  LPCWSTR rest = slash != nullptr ? slash + 1 : name;
  // "\\server\printer": its per-user copy is kept under the whole name (server and printer).
  if (rest[0] == u'\\') rest = name;
  WCHAR printer[MAX_PATH] = {};
  // The comma and anything after it are cut before the per-user copy is deleted.
  if (!CopyPart(printer, rest, LengthBefore(rest, u',', false))) return;
  HCURegistryLoeschen(printer);
}

// Sends the printer to the port "NUL:", adding the port through the local port monitor when the
// spooler does not know it.
void MoveToNulPort(HANDLE hPrinter, LPCWSTR printerName) {
  PRINTER_INFO_5W info{const_cast<LPWSTR>(printerName), const_cast<LPWSTR>(kNulPort),
                       PRINTER_ATTRIBUTE_LOCAL, 0, 0};
  // Level 5 carries the port name. When the spooler already knows "NUL:", this first call is all
  // that is needed.
  if (SetPrinterW(hPrinter, 5, reinterpret_cast<LPBYTE>(&info), 0)) return;
  const DWORD error = GetLastError();
  DebugPrintW(TEXT("ERROR UI(printerevents.cpp):  PrinterEvent() SetPrinter NUL: ERROR %lu \r\n"),
              error);
  // Only an unknown port, or a parameter the spooler rejects, leads to adding the port. Any other
  // failure ends the move.
  if (error != ERROR_UNKNOWN_PORT && error != ERROR_INVALID_PARAMETER) return;
  HANDLE monitor = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  if (!OpenPrinterW(const_cast<LPWSTR>(kLocalPortMonitor), &monitor, &defaults)) {
    DebugPrintW(TEXT("ERROR UI(printerevents.cpp):  PrinterEvent() OpenPrinter %s ERROR %lu \r\n"),
                kLocalPortMonitor, GetLastError());
    return;
  }
  DWORD needed = 0;
  DWORD status = 0;
  const BOOL called =
      XcvDataW(monitor, TEXT("AddPort"), reinterpret_cast<PBYTE>(const_cast<LPWSTR>(kNulPort)),
               sizeof(kNulPort), nullptr, 0, &needed, &status);
  // When XcvDataW itself succeeds, the monitor's answer is in status. ERROR_ALREADY_EXISTS still
  // allows the retry, since the port is there.
  const DWORD answer = called ? status : GetLastError();
  ClosePrinter(monitor);
  if (answer != ERROR_SUCCESS && answer != ERROR_ALREADY_EXISTS) {
    DebugPrintW(TEXT("ERROR UI(printerevents.cpp):  PrinterEvent() XcvData AddPort ERROR %lu \r\n"),
                answer);
    return;
  }
  // The port exists now, so the same level-5 request is sent once more.
  if (!SetPrinterW(hPrinter, 5, reinterpret_cast<LPBYTE>(&info), 0)) {
    DebugPrintW(
        TEXT("ERROR UI(printerevents.cpp):  PrinterEvent() SetPrinter NUL: 2 ERROR %lu \r\n"),
        GetLastError());
  }
}

// The set-up steps' failures, first the one that matters most; traced, as nobody can answer a
// message box in the spooler.
void TraceSetupFailure(BOOL vectorFonts, BOOL deviceOptions, BOOL printerParam) {
  // Only the first failure in this order is traced, even when several steps failed.
  LPCWSTR failed = !printerParam    ? TEXT("SetupPrinterParam()")
                   : !deviceOptions ? TEXT("SetupDeviceOptions()")
                   : !vectorFonts   ? TEXT("SetupVectorFonts()")
                                    : nullptr;
  if (failed == nullptr) return;
  DebugPrintW(
      TEXT("ERROR UI(printerevents.cpp):  PrinterEvent() Driver installation ERROR in function %s "
           "\r\n"),
      failed);
}

}  // namespace

HRESULT hrOEMDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM) {
  if (dwDriverEvent != DRIVER_EVENT_INITIALIZE) return E_FAIL;
  // Only level 3 is read as DRIVER_INFO_3W; other levels are accepted untraced.
  if (dwLevel == 3 && pDriverInfo != nullptr) {
    const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(pDriverInfo);
    DebugPrintW(XJ_TRACE_LINE("UI", "printerevents.cpp", "hrOEMDriverEvent() INITIALIZE %s \r\n"),
                info->pName != nullptr ? info->pName : TEXT(""));
  }
  return S_OK;
}

BOOL PrinterEventImportSettings(LPCWSTR printerName, LPCWSTR secondName) {
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  LPCWSTR name = printerName;
  if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, &defaults)) {
    DebugPrintW(TEXT("ERROR UI(printerevents.cpp):  PrinterEvent() OpenPrinter %s ERROR %lu \r\n"),
                printerName, GetLastError());
    // The second name is tried only after the first fails, and only when it is not a client-side
    // name.
    if (secondName == nullptr || IsClientSideName(secondName) ||
        !OpenPrinterW(const_cast<LPWSTR>(secondName), &printer, &defaults)) {
      return FALSE;
    }
    name = secondName;
  }
  // The result is handed by address to ImportPrivateDevmode further down.
  DWORD forceColor = SetupAdditionalSettings(printer, TRUE, TRUE);

  WCHAR driverName[MAX_PATH] = {};
  // The driver path is stored as "DriverName" before the device options, vector fonts and
  // parameters are set up. The same buffer also selects the device options and the document
  // features.
  GetDriverPath(printer, driverName, FALSE, TRUE, FALSE, FALSE);
  const DWORD error = SetPrinterDataW(
      printer, const_cast<LPWSTR>(kDriverName.name), REG_SZ, reinterpret_cast<LPBYTE>(driverName),
      static_cast<DWORD>((lstrlenW(driverName) + 1) * sizeof(WCHAR)));
  if (error != ERROR_SUCCESS) {
    DebugPrintW(
        TEXT(
            "ERROR UI(printerevents.cpp):  PrinterEvent() SetPrinterData DriverName ERROR %lu \r\n"),
        error);
  }
  const DWORD deviceOptions = GetDeviceOptionsFlagsIntern(printer, driverName);

  const BOOL vectorFonts = SetupVectorFonts(printer);
  const BOOL options = SetupDeviceOptions(printer);
  const BOOL printerParam = SetupPrinterParam(printer, deviceOptions, name, nullptr);
  // Setup failures are traced, but the import below still runs, and TRUE is returned.
  TraceSetupFailure(vectorFonts, options, printerParam);

  // A connection's settings live in the user's copy: the import stores under its name.
  OEMCUIPPARAM connection{};
  connection.cbSize = sizeof(connection);
  connection.hPrinter = printer;
  connection.pPrinterName = const_cast<PWSTR>(name);
  // Only a server printer name gets a parameter block, so the import stores under that name. For
  // other printers the block is null.
  POEMCUIPPARAM param = IsServerPrinterName(name) ? &connection : nullptr;
  if (!ImportPrivateDevmode(printer, nullptr, param, ImportSheet::None, 0, &forceColor)) {
    DebugPrintW(TEXT("ERROR UI(printerevents.cpp):  PrinterEvent() ImportPrivateDevmode %s \r\n"),
                name);
  }
  if ((GetDocFeaturesIntern(printer, driverName) & DOC_FEATURE_COLOR2PRINTERS) != 0)
    MoveToNulPort(printer, name);
  ClosePrinter(printer);
  return TRUE;
}

HRESULT hrOEMPrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM) {
  DebugPrintW(XJ_TRACE_LINE("UI", "printerevents.cpp", "hrOEMPrinterEvent() %s %d 0x%x \r\n"),
              pPrinterName != nullptr ? pPrinterName : TEXT(""), iDriverEvent, dwFlags);
  LPCWSTR printerName = pPrinterName != nullptr ? pPrinterName : TEXT("");
  WCHAR name[MAX_PATH] = {};
  switch (iDriverEvent) {
    case PRINTER_EVENT_ADD_CONNECTION:
      if (SUCCEEDED(StringCchCopyW(name, MAX_PATH, printerName)) && name[0] != 0 &&
          !IsClientSideName(name)) {
        // The same name is passed twice, so a failed open is retried once with that name.
        PrinterEventImportSettings(name, name);
      }
      return S_OK;
    case PRINTER_EVENT_DELETE_CONNECTION:
      // The name is passed unchanged, unlike DELETE, which shortens it first.
      HCURegistryLoeschen(printerName);
      return S_OK;
    case PRINTER_EVENT_INITIALIZE:
      // Names that cannot be shortened, come out empty or hold "{" are skipped, but the event
      // still answers S_OK.
      if (ShortPrinterName(printerName, name) && name[0] != 0 && !IsClientSideName(name))
        PrinterEventImportSettings(name, nullptr);
      return S_OK;
    case PRINTER_EVENT_DELETE:
      DeleteUserSettings(printerName);
      return S_OK;
    case PRINTER_EVENT_CACHE_REFRESH:
    case PRINTER_EVENT_CACHE_DELETE:
      return S_OK;
    default:
      return E_FAIL;
  }
}

HRESULT hrOEMUpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo, IPrintOemDriverUI*) {
  DebugPrintW(XJ_TRACE_LINE("UI", "printerevents.cpp", "hrOEMUpgradePrinter() level %u \r\n"),
              dwLevel);
  if (dwLevel == 1) return S_OK;
  // Level 2 needs DRIVER_UPGRADE_INFO_2W; a null pointer there fails.
  if (dwLevel != 2 || pDriverUpgradeInfo == nullptr) return E_FAIL;
  const auto* info = reinterpret_cast<const DRIVER_UPGRADE_INFO_2W*>(pDriverUpgradeInfo);
  // Printers whose name does not contain the driver's name are left alone and still answer S_OK.
  if (info->pPrinterName == nullptr || info->pName == nullptr ||
      StrStrW(info->pPrinterName, info->pName) == nullptr) {
    return S_OK;
  }
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(info->pPrinterName, &printer, &defaults)) {
    DebugPrintW(
        TEXT("ERROR UI(printerevents.cpp):  hrOEMUpgradePrinter() OpenPrinter %s ERROR %lu \r\n"),
        info->pPrinterName, GetLastError());
    return E_FAIL;
  }
  WCHAR name[MAX_PATH] = {};
  if (ShortPrinterName(info->pPrinterName, name) && name[0] != 0 && !IsClientSideName(name))
    PrinterEventImportSettings(name, nullptr);
  // This runs whenever the printer opened, even when the import above was skipped. In that case
  // name may be empty.
  SetupEtikoraParam(printer, name, GetDocFeaturesIntern(printer, nullptr),
                    GetDeviceOptionsFlagsIntern(printer, nullptr));
  ClosePrinter(printer);
  return S_OK;
}
