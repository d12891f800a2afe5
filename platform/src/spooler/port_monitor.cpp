// The local port monitor's configuration call XcvDataW: adding a port.
#include <cstring>

#include "internal/unicode.h"
#include "spooler/spooler_internal.h"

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
