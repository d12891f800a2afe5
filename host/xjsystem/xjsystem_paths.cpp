// The platform paths of the files that commands name.
#include <filesystem>

#include "host/xjsystem/xjsystem.h"

namespace xjsystem {

std::u16string PlatformPath(const std::string& file) {
  if (file.size() >= 2 && file[1] == ':') return xjsim::ToUtf16(file);
  std::u16string path = u"Z:";
  for (const char c : std::filesystem::absolute(file).lexically_normal().string())
    path += c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c));
  return path;
}

}  // namespace xjsystem
