#include "internal/identity.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "internal/store.h"
#include "internal/system_root.h"
#include "internal/unicode.h"
#include "platform/simulation.h"

namespace xj {
namespace {
std::mutex identityMutex;
std::u16string pinnedUser;
// The stored user as first read for a system folder: like a real process's user it does not
// change under a running process, and it is asked for on every per-user key and path.
std::optional<std::u16string> storedUser;
std::string storedUserRoot;
}  // namespace

std::u16string CurrentUserName() {
  {
    std::lock_guard<std::mutex> lock(identityMutex);
    if (!pinnedUser.empty()) return pinnedUser;
  }
  if (const char* user = std::getenv("XJ_USER"); user != nullptr && *user != 0)
    return Utf8ToUtf16(user);
  const std::string root = SystemRoot();
  {
    std::lock_guard<std::mutex> lock(identityMutex);
    if (storedUser && storedUserRoot == root) return *storedUser;
  }
  // Read without the lock: the store's own lock may be held by a caller of this function.
  const auto stored = SystemSetting("UserName");
  const std::u16string user = stored && !stored->empty() ? Utf8ToUtf16(*stored) : u"user";
  std::lock_guard<std::mutex> lock(identityMutex);
  storedUser = user;
  storedUserRoot = root;
  return user;
}

void ForgetStoredUser() {
  std::lock_guard<std::mutex> lock(identityMutex);
  storedUser.reset();
}

}  // namespace xj

namespace xjsim {

void PinUser(const char16_t* userName) {
  std::lock_guard<std::mutex> lock(xj::identityMutex);
  xj::pinnedUser = userName == nullptr ? std::u16string() : std::u16string(userName);
}

void SetSystemDir(const std::string& hostDir) { xj::SetSystemRoot(hostDir); }

std::string SystemDir() { return xj::SystemRoot(); }

std::string StoreErrorText() { return xj::StoreErrorText(); }
void LeaveStoreLogAtExit() { xj::LeaveStoreLogAtClose(); }

}  // namespace xjsim
