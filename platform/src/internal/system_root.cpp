/*
 * Picks and remembers the host folder that holds the simulated system. The first SystemRoot call
 * fixes it from the environment, and every later call returns that same value. SetSystemRoot
 * closes the store before it swaps the folder, so the next transaction opens the store afresh.
 */
#include "internal/system_root.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "internal/store.h"

namespace xj {
namespace {

std::mutex rootMutex;
std::string chosenRoot;  // empty until first use

// The order of choice is XJ_SYSTEM_DIR, then $XDG_DATA_HOME/xjsystem, then
// $HOME/.local/share/xjsystem. When HOME is unset or empty, /tmp takes its place. A variable set
// to "" counts as unset.
std::string DefaultRoot() {
  if (const char* dir = std::getenv("XJ_SYSTEM_DIR"); dir != nullptr && *dir != 0) return dir;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != 0) {
    return std::string(data) + "/xjsystem";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && *home != 0 ? home : "/tmp") + "/.local/share/xjsystem";
}

// Keeps a lone "/" as it is, so "///" becomes "/" and not "".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

bool MakeHostDirectories(const std::string& hostDir) {
  if (hostDir.empty()) return false;
  // Creates every prefix that ends before a slash, then the whole path; for example, "/a/b" runs
  // mkdir on "/a" and then "/a/b". Starting at 1 keeps a leading slash from giving an empty
  // prefix.
  for (size_t pos = 1; pos <= hostDir.size(); ++pos) {
    if (pos == hostDir.size() || hostDir[pos] == '/') {
      const std::string prefix = hostDir.substr(0, pos);
      if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  // The stat check is needed because EEXIST also comes back when a plain file holds the name.
  struct stat info {};
  return stat(hostDir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string SystemRoot() {
  std::lock_guard<std::mutex> lock(rootMutex);
  if (chosenRoot.empty()) chosenRoot = WithoutTrailingSlash(DefaultRoot());
  return chosenRoot;
}

void SetSystemRoot(const std::string& hostDir) {
  CloseStore();
  std::lock_guard<std::mutex> lock(rootMutex);
  chosenRoot = WithoutTrailingSlash(hostDir);
}

}  // namespace xj
