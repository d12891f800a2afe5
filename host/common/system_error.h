// How the hosts name a system error: by its name and number, as "ERROR_FILE_NOT_FOUND (2)"; and
// an exception that ends a host, in the host's words.
#pragma once

#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "platform.h"
#include "platform/sim_modules.h"
#include "platform/sim_spooler.h"

namespace xjhost {

// "ERROR_NAME (number)".
inline std::string ErrorName(DWORD error) {
  return std::string(ErrorCodeName(error)) + " (" + std::to_string(error) + ")";
}

// "<call> failed: ERROR_NAME (number)".
inline std::string SystemError(const std::string& call, DWORD error) {
  return call + " failed: " + ErrorName(error);
}

// How every host names a printer that the system does not have: no printer named "NAME".
inline std::string NoPrinterNamed(const std::string& printer) {
  return "no printer named \"" + printer + "\"";
}

// Why OpenPrinterW of the printer failed with error: no printer of that name, else
// "OpenPrinterW("<printer>") failed: ERROR_NAME (number)".
inline std::string PrinterOpenError(const std::string& printer, DWORD error) {
  if (error == ERROR_INVALID_PRINTER_NAME) return NoPrinterNamed(printer);
  return SystemError("OpenPrinterW(\"" + printer + "\")", error);
}

// "LoadLibraryExW("<path>") failed: ERROR_NAME (number)", and the loader's reason when it has one.
inline std::string ModuleLoadError(const std::u16string& path, DWORD error) {
  const std::string reason = xjsim::ModuleLoadErrorText();
  return SystemError("LoadLibraryExW(\"" + xjsim::ToUtf8(path) + "\")", error) +
         (reason.empty() ? "" : ": " + reason);
}

// What a host says, in its own words, when an exception it did not expect ends it: the standard
// library's own texts ("basic_filebuf::underflow error reading the file") tell a user nothing.
inline std::string UnexpectedFailureText(const std::exception& failure) {
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return "out of memory";
  if (const auto* file = dynamic_cast<const std::filesystem::filesystem_error*>(&failure);
      file != nullptr && !file->path1().empty()) {
    return "cannot use \"" + file->path1().string() + "\": " + file->code().message();
  }
  if (const auto* call = dynamic_cast<const std::system_error*>(&failure))
    return "a system call failed: " + call->code().message();
  return "stopped by an unexpected failure";
}

}  // namespace xjhost
