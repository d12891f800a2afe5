// The font commands of xjsystem: a font file installed into the simulated system and removed.
#include "host/xjsystem/xjsystem.h"

namespace xjsystem {

int InstallFontCommand(const Arguments& args) {
  const std::string& file = args.positional[0];
  const std::string what = "install font \"" + file + "\"";
  const DWORD error = xjsim::InstallFont(file, args.Get("--name"));
  if (error == ERROR_INVALID_DATA) return Complain(what + ": not a font file");
  return Done(error, what);
}

int RemoveFontCommand(const Arguments& args) {
  const std::string& name = args.positional[0];
  return Done(xjsim::RemoveFont(name), "remove font \"" + name + "\"");
}

}  // namespace xjsystem
