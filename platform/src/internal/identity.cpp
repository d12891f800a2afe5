#include "internal/identity.h"

#include <cstdlib>
#include <mutex>

#include "internal/store.h"
#include "internal/system_root.h"
#include "internal/unicode.h"
#include "platform/simulation.h"

namespace xj {
namespace {
std::mutex identityMutex;
std::u16string pinnedUser;
}  // namespace

std::u16string CurrentUserName() {
  {
    std::lock_guard<std::mutex> lock(identityMutex);
    if (!pinnedUser.empty()) return pinnedUser;
  }
  if (const char* user = std::getenv("XJ_USER"); user != nullptr && *user != 0)
    return Utf8ToUtf16(user);
  if (const auto stored = SystemSetting("UserName"); stored && !stored->empty())
    return Utf8ToUtf16(*stored);
  return u"user";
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

}  // namespace xjsim
