// How the hosts name a system error: by its name and number, as "ERROR_FILE_NOT_FOUND (2)".
#pragma once

#include <string>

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

// "LoadLibraryExW("<path>") failed: ERROR_NAME (number)", and the loader's reason when it has one.
inline std::string ModuleLoadError(const std::u16string& path, DWORD error) {
  const std::string reason = xjsim::ModuleLoadErrorText();
  return SystemError("LoadLibraryExW(\"" + xjsim::ToUtf8(path) + "\")", error) +
         (reason.empty() ? "" : ": " + reason);
}

}  // namespace xjhost
