// The user-interface plug-in among a printer driver's files, as the spooler finds it for the
// hosts that load it (xjsystem's printer events, xjuidriver), and the names of the driver's two
// plug-ins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace xjhost {

inline constexpr char16_t kUiPluginFile[] = u"XJDRVUI-260.DLL";
inline constexpr char16_t kRendererPluginFile[] = u"XJDRVUNI-260.DLL";

// A function pointer as another function pointer type, as GetProcAddress needs.
template <typename To>
To FunctionCast(FARPROC function) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}

// Whether a driver file, by its full path or its name alone, is the file of that name (in any
// case).
inline bool IsDriverFile(std::u16string_view path, const char16_t* file) {
  const size_t slash = path.rfind(u'\\');
  const std::u16string name(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
  return lstrcmpiW(name.c_str(), file) == 0;
}

// The full path of the user-interface plug-in when the printer's driver has it among its
// configuration and dependent files, else empty.
inline std::u16string UiPluginPathOf(HANDLE printer) {
  DWORD needed = 0;
  GetXJInstallW(printer, nullptr, 3, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  if (needed == 0 || !GetXJInstallW(printer, nullptr, 3, buffer.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  std::vector<std::u16string> files;
  if (info->pConfigFile != nullptr) files.emplace_back(info->pConfigFile);
  for (LPCWSTR file = info->pDependentFiles; file != nullptr && *file != 0;
       file += lstrlenW(file) + 1) {
    files.emplace_back(file);
  }
  std::u16string found;
  for (const std::u16string& file : files) {
    if (IsDriverFile(file, kUiPluginFile)) found = file;
  }
  return found;
}

}  // namespace xjhost
