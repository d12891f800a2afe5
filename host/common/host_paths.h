// The platform path of a file that a host's command line names: a path with a drive letter
// ("C:\Users\...") is the simulated system's as it stands; any other is a file of this machine,
// relative to the working folder or absolute, which the system sees below drive Z:.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform.h"
#include "platform/sim_spooler.h"

namespace xjhost {

inline std::u16string PlatformPathOfHostFile(const std::string& file) {
  if (file.size() >= 2 && file[1] == ':') return xjsim::ToUtf16(file);
  std::u16string path =
      u"Z:" + xjsim::ToUtf16(std::filesystem::absolute(file).lexically_normal().string());
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

}  // namespace xjhost
