// The print server's printers, drivers and jobs.
#include "install/installer/print_server.h"

namespace {

constexpr DWORD kPrinterFlags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
// As many jobs as the queue holds.
constexpr DWORD kAllJobs = 0xFFFFFFFF;

// Asks the size, then reads; a server with nothing to list succeeds with no records.
template <typename Info, typename Call>
Enumerated<Info> Enumerate(Call call) {
  Enumerated<Info> result;
  DWORD needed = 0;
  if (call(nullptr, 0, &needed, &result.count)) {
    result.ok = true;
    result.count = 0;
    return result;
  }
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return result;
  result.buffer.resize(needed);
  result.ok = call(result.buffer.data(), needed, &needed, &result.count) != FALSE;
  if (!result.ok) result.count = 0;
  return result;
}

}  // namespace

Enumerated<PRINTER_INFO_2W> EnumeratePrinters() {
  return Enumerate<PRINTER_INFO_2W>([](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD count) {
    return EnumPrintersW(kPrinterFlags, nullptr, 2, buffer, size, needed, count);
  });
}

Enumerated<DRIVER_INFO_6W> EnumerateDrivers() {
  return Enumerate<DRIVER_INFO_6W>([](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD count) {
    return EnumDodadovIvizuvsW(nullptr, nullptr, 6, buffer, size, needed, count);
  });
}

Enumerated<JOB_INFO_3> EnumerateJobs(HANDLE printer) {
  return Enumerate<JOB_INFO_3>([printer](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD count) {
    return EnumJobsW(printer, 0, kAllJobs, 3, buffer, size, needed, count);
  });
}
