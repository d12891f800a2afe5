// The current user's default printer: the first part of the "Device" value of the user's Windows
// key, as the platform keeps it.
#include <cstring>

#include "internal/unicode.h"
#include "platform/sim_spooler.h"
#include "platform/spooler.h"

namespace {

constexpr char kWindowsKey[] = "HKCU\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
constexpr char kDeviceValue[] = "Device";
// What follows the printer's name in the value.
constexpr char kDeviceTail[] = ",winspool,Ne00:";

// Sets the thread's last error and gives FALSE, the form that every failure of both functions
// below takes.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

BOOL GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer) {
  if (pcchBuffer == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  xjsim::RegistryValue device;
  if (xjsim::ReadRegistryValue(kWindowsKey, kDeviceValue, device) != ERROR_SUCCESS ||
      device.type != REG_SZ) {
    return Fail(ERROR_FILE_NOT_FOUND);
  }
  // The value's bytes are read as UTF-16 units; an odd last byte is dropped.
  std::u16string text(device.data.size() / 2, u'\0');
  std::memcpy(text.data(), device.data.data(), text.size() * 2);
  // The name ends at the first comma or null unit: "Laser A,winspool,Ne00:" gives "Laser A".
  const std::u16string name = text.substr(0, text.find_first_of(u",\0", 0, 2));
  if (name.empty()) return Fail(ERROR_FILE_NOT_FOUND);
  const DWORD needed = static_cast<DWORD>(name.size() + 1);
  // Without a buffer, or with one too small, *pcchBuffer gets the characters needed including the
  // null: 8 for a name of 7.
  if (pszBuffer == nullptr || *pcchBuffer < needed) {
    *pcchBuffer = needed;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  // Copies the name together with the terminating null that c_str supplies.
  std::copy(name.c_str(), name.c_str() + needed, pszBuffer);
  *pcchBuffer = needed;
  return TRUE;
}

BOOL SetDefaultPrinterW(LPCWSTR pszPrinter) {
  const std::string name = xjsim::ToUtf8(xj::WideView(pszPrinter));
  xjsim::Printer printer;
  // The name must match a printer the spooler knows; an empty name fails with the same error.
  if (name.empty() || xjsim::GetPrinter(name, printer) != ERROR_SUCCESS) {
    return Fail(ERROR_INVALID_PRINTER_NAME);
  }
  // The stored text uses the spooler record's name followed by the fixed tail, which
  // GetDefaultPrinterW cuts off again at its comma.
  const std::u16string text = xjsim::ToUtf16(printer.name + kDeviceTail);
  // The vector is one unit longer than the text and zero-filled, so the written REG_SZ ends with a
  // null.
  xjsim::RegistryValue device{kDeviceValue, REG_SZ, std::vector<BYTE>((text.size() + 1) * 2, 0)};
  std::memcpy(device.data.data(), text.data(), text.size() * 2);
  if (const DWORD error = xjsim::WriteRegistryValue(kWindowsKey, device); error != ERROR_SUCCESS) {
    return Fail(error);
  }
  return TRUE;
}
