// Port monitors: the local port monitor's configuration call XcvDataW (adding a port), the list
// of monitors and the adding of a port through a monitor's dialog, which the scripted user
// answers and which refuses a name with a control character, a line separator or a blank at an
// end.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include "internal/identity.h"
#include "internal/unicode.h"
#include "platform/modules.h"
#include "spooler/info_packer.h"
#include "spooler/spooler_internal.h"
#include "windows/windows_internal.h"

namespace xj::spl {
namespace {

constexpr std::u16string_view kAddPort = u"AddPort";

// The port name of "AddPort": UTF-16 text with its null within the input; empty when the input
// holds none.
std::u16string PortNameOf(const BYTE* input, DWORD size) {
  if (input == nullptr || size < 2 * sizeof(char16_t) || size % sizeof(char16_t) != 0) return {};
  std::u16string text(size / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), input, size);
  const size_t end = text.find(u'\0');
  return end == std::u16string::npos ? std::u16string() : text.substr(0, end);
}

DWORD AddPortStatus(sqlite3* db, const PrinterHandle& handle, const std::u16string& port) {
  if ((handle.access & SERVER_ACCESS_ADMINISTER) == 0) return ERROR_ACCESS_DENIED;
  if (port.empty()) return ERROR_INVALID_PARAMETER;
  return AddPort(db, port);
}

}  // namespace
}  // namespace xj::spl

BOOL XcvDataW(HANDLE hXcv, PCWSTR pszDataName, PBYTE pInputData, DWORD cbInputData, PBYTE, DWORD,
              PDWORD pcbOutputNeeded, PDWORD pdwStatus) {
  if (pdwStatus == nullptr || pcbOutputNeeded == nullptr)
    return xj::spl::Report(ERROR_INVALID_PARAMETER);
  *pcbOutputNeeded = 0;
  DWORD status = ERROR_INVALID_PARAMETER;
  try {
    const std::u16string port = xj::spl::PortNameOf(pInputData, cbInputData);
    const bool addPort = xj::WideView(pszDataName) == xj::spl::kAddPort;
    const DWORD result = xj::spl::WithHandle(
        hXcv, true, [&](sqlite3* db, xj::spl::PrinterHandle& handle, const std::u16string&) {
          if (!handle.portMonitor) return static_cast<DWORD>(ERROR_INVALID_HANDLE);
          if (addPort) status = xj::spl::AddPortStatus(db, handle, port);
          // The monitor's refusal is its answer, not a failed call: nothing is left to undo.
          return static_cast<DWORD>(ERROR_SUCCESS);
        });
    if (result != ERROR_SUCCESS) return xj::spl::Report(result);
  } catch (...) {
    return xj::spl::Report(ERROR_NOT_ENOUGH_MEMORY);
  }
  *pdwStatus = status;
  return TRUE;
}

namespace xj::spl {
namespace {

constexpr char16_t kTcpIpPortMonitor[] = u"Standard TCP/IP Port";
constexpr const char16_t* kSystemMonitors[] = {kLocalPortMonitor, kTcpIpPortMonitor, u"WSD Port"};

// A server name as the spooler's enumerations take it: none, or "\\server".
bool IsServerName(std::u16string_view server) {
  return server.empty() || server.substr(0, 2) == u"\\\\";
}

// The monitor of the list with that name, regardless of case; empty when there is none.
std::u16string KnownMonitor(sqlite3* db, std::u16string_view name, DWORD& error) {
  std::vector<std::u16string> monitors;
  error = ListMonitors(db, monitors);
  for (const std::u16string& monitor : monitors) {
    if (EqualsNoCase(monitor, name)) return monitor;
  }
  return {};
}

// What the monitor's dialog says to a port name it cannot keep: one that would look like another
// port's name, or that a line of a list cannot show. Null when it keeps the name.
const char16_t* PortNameRefusal(std::u16string_view name) {
  const auto holds = [name](bool (*kind)(WCHAR)) {
    return std::any_of(name.begin(), name.end(), kind);
  };
  if (holds(IsControlCharacter)) return u"A port name cannot hold control characters.";
  if (holds(IsLineSeparator)) return u"A port name cannot hold line or paragraph separators.";
  if (!name.empty() && (IsWhiteSpace(name.front()) || IsWhiteSpace(name.back())))
    return u"A port name cannot begin or end with a blank.";
  return nullptr;
}

// The port the user enters in the monitor's dialog; nullopt when the user cancels. A name that the
// monitor cannot keep is refused with a message box, and the dialog asks again.
std::optional<std::u16string> AskForPort(HWND owner, const std::u16string& monitor) {
  const std::string call = "AddPortW monitor=\"" + Utf16ToUtf8(monitor) + "\"";
  while (true) {
    std::optional<std::u16string> port;
    if (!ui::TakeScriptedPath(xjsim::ui::Step::Kind::Port, call, port)) port.reset();
    ui::RecordEvent(call + (port ? " port=\"" + Utf16ToUtf8(*port) + "\"" : " cancelled"));
    const char16_t* refusal = port ? PortNameRefusal(*port) : nullptr;
    if (refusal == nullptr) return port;
    MessageBoxW(owner, refusal, monitor.c_str(), MB_OK | MB_ICONERROR);
  }
}

// The port number of raw printing over TCP, and the monitor's protocol number for it.
constexpr DWORD kRawTcpPort = 9100;
constexpr DWORD kRawProtocol = 1;

// The settings the Standard TCP/IP port monitor keeps of a port of raw printing to an address.
DWORD WriteTcpIpSettings(sqlite3* db, reg::KeyId key, std::u16string_view address) {
  DWORD error = reg::WriteText(db, key, u"IPAddress", address);
  if (error == ERROR_SUCCESS) error = reg::WriteText(db, key, u"HostName", u"");
  const std::pair<const char16_t*, DWORD> numbers[] = {
      {u"PortNumber", kRawTcpPort}, {u"Protocol", kRawProtocol}, {u"Version", 1}};
  for (const auto& [name, value] : numbers) {
    if (error == ERROR_SUCCESS) error = reg::WriteDword(db, key, name, value);
  }
  return error;
}

// A server's right to administer its ports.
DWORD CheckServerAdministration(sqlite3* db, std::u16string_view user) {
  return (ServerAccessOf(db, user) & SERVER_ACCESS_ADMINISTER) != 0 ? ERROR_SUCCESS
                                                                    : ERROR_ACCESS_DENIED;
}

}  // namespace

std::u16string PortKeyPath(std::u16string_view monitor, std::u16string_view port) {
  return std::u16string(kMonitorsPath) + u"\\" + std::u16string(monitor) + u"\\Ports\\" +
         std::u16string(port);
}

DWORD AddTcpIpPort(sqlite3* db, std::u16string_view name, std::u16string_view address) {
  DWORD error = ERROR_SUCCESS;
  const std::u16string monitor = KnownMonitor(db, kTcpIpPortMonitor, error);
  if (error != ERROR_SUCCESS) return error;
  if (monitor.empty()) return ERROR_INVALID_PARAMETER;
  // The monitors' key lists the monitors once it exists: the system's ones come into it first.
  reg::KeyId key = 0;
  error = reg::FindKey(db, reg::kLocalMachineKey, kMonitorsPath, key);
  if (error == ERROR_FILE_NOT_FOUND) {
    error = SetMonitors(db, {std::begin(kSystemMonitors), std::end(kSystemMonitors)});
  }
  if (error != ERROR_SUCCESS) return error;
  if ((error = AddPort(db, name, monitor)) != ERROR_SUCCESS) return error;
  if ((error = reg::CreateKey(db, reg::kLocalMachineKey, PortKeyPath(monitor, name), key)) !=
      ERROR_SUCCESS) {
    return error;
  }
  return WriteTcpIpSettings(db, key, address);
}

DWORD ListMonitors(sqlite3* db, std::vector<std::u16string>& monitors) {
  monitors.clear();
  reg::KeyId key = 0;
  const DWORD error = reg::FindKey(db, reg::kLocalMachineKey, kMonitorsPath, key);
  if (error == ERROR_FILE_NOT_FOUND) {
    monitors.assign(std::begin(kSystemMonitors), std::end(kSystemMonitors));
    return ERROR_SUCCESS;
  }
  return error == ERROR_SUCCESS ? reg::SubKeyNames(db, key, monitors) : error;
}

DWORD SetMonitors(sqlite3* db, const std::vector<std::u16string>& monitors) {
  reg::KeyId key = 0;
  DWORD error = reg::CreateKey(db, reg::kLocalMachineKey, kMonitorsPath, key);
  if (error == ERROR_SUCCESS) error = reg::DeleteTree(db, key, true);
  for (const std::u16string& monitor : monitors) {
    reg::KeyId subKey = 0;
    if (error == ERROR_SUCCESS) error = reg::CreateKey(db, key, monitor, subKey);
  }
  return error;
}

}  // namespace xj::spl

BOOL EnumMonitorsW(LPWSTR pName, DWORD Level, LPBYTE pMonitor, DWORD cbBuf, LPDWORD pcbNeeded,
                   LPDWORD pcReturned) {
  return xj::spl::Enumerate(pcbNeeded, pcReturned, [&](sqlite3* db, DWORD& count) -> DWORD {
    if (Level != 1) return ERROR_INVALID_LEVEL;
    if (!xj::spl::IsServerName(xj::WideView(pName))) return ERROR_INVALID_NAME;
    std::vector<std::u16string> monitors;
    if (const DWORD error = xj::spl::ListMonitors(db, monitors); error != ERROR_SUCCESS)
      return error;
    count = static_cast<DWORD>(monitors.size());
    return xj::spl::PackInfo(monitors.size() * sizeof(MONITOR_INFO_1W), pMonitor, cbBuf, pcbNeeded,
                             [&](xj::spl::InfoPacker& packer) {
                               for (size_t i = 0; i < monitors.size(); ++i) {
                                 packer.Put(i * sizeof(MONITOR_INFO_1W),
                                            MONITOR_INFO_1W{packer.String(monitors[i])});
                               }
                             });
  });
}

BOOL AddPortW(LPWSTR pName, HWND hWnd, LPWSTR pMonitorName) {
  if (!xj::spl::IsServerName(xj::WideView(pName))) return xj::spl::Report(ERROR_INVALID_NAME);
  DWORD error = ERROR_SUCCESS;
  std::u16string monitor;
  try {
    error = xj::RunInTransaction(xj::StoreTransaction::Mode::Read, [&](sqlite3* db) {
      DWORD found = ERROR_SUCCESS;
      monitor = xj::spl::KnownMonitor(db, xj::WideView(pMonitorName), found);
      return found;
    });
    if (error != ERROR_SUCCESS) return xj::spl::Report(error);
    if (monitor.empty()) return xj::spl::Report(ERROR_INVALID_PARAMETER);
    // The dialog is answered outside the store's transaction: a user takes their time.
    const std::optional<std::u16string> port = xj::spl::AskForPort(hWnd, monitor);
    if (!port) return xj::spl::Report(ERROR_CANCELLED);
    error = xj::RunInTransaction(xj::StoreTransaction::Mode::Write,
                                 [&](sqlite3* db) { return xj::spl::AddPort(db, *port, monitor); });
  } catch (...) {
    error = ERROR_NOT_ENOUGH_MEMORY;
  }
  return xj::spl::Report(error);
}

BOOL DeletePortW(LPWSTR pName, HWND, LPWSTR pPortName) {
  if (pPortName == nullptr) return xj::spl::Report(ERROR_INVALID_PARAMETER);
  if (!xj::spl::IsServerName(xj::WideView(pName))) return xj::spl::Report(ERROR_INVALID_NAME);
  try {
    const std::u16string user = xj::CurrentUserName();
    return xj::spl::Report(
        xj::RunInTransaction(xj::StoreTransaction::Mode::Write, [&](sqlite3* db) {
          const DWORD error = xj::spl::CheckServerAdministration(db, user);
          return error != ERROR_SUCCESS ? error : xj::spl::DeletePort(db, xj::WideView(pPortName));
        }));
  } catch (...) {
    return xj::spl::Report(ERROR_NOT_ENOUGH_MEMORY);
  }
}
