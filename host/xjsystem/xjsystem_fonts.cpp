// The font commands of xjsystem: a font file installed into the simulated system and removed.
#include <filesystem>

#include "host/xjsystem/xjsystem.h"
#include "platform/sim_files.h"
#include "platform/sim_fonts.h"

namespace xjsystem {

int InstallFontCommand(const Arguments& args) {
  const std::string& file = args.positional[0];
  const std::string what = "install font \"" + file + "\"";
  // A pipe would hold the copy until a writer came, a device would be read without end.
  if (const std::string kind = xjsim::NonRegularKindOf(file); !kind.empty())
    return Complain(what + ": it is " + kind + ", not a font file");
  const DWORD error = xjsim::InstallFont(file, args.Get("--name"));
  if (error == ERROR_INVALID_DATA) return Complain(what + ": not a font file");
  if (error == ERROR_FILE_TOO_LARGE) {
    std::error_code unknown;
    return Complain(
        what + ": " +
        xjsim::TooLargeText(std::filesystem::file_size(file, unknown), xjsim::kMaxFontFileBytes));
  }
  return Done(error, what);
}

int RemoveFontCommand(const Arguments& args) {
  const std::string& name = args.positional[0];
  return Done(xjsim::RemoveFont(name), "remove font \"" + name + "\"");
}

}  // namespace xjsystem
