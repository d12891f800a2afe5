// Who is running: the simulated user, pinned by xjsim::PinUser or XJ_USER, else the system's
// default user from the store, else "user".
#pragma once

#include <string>

namespace xj {

std::u16string CurrentUserName();

// Makes the next CurrentUserName read the stored user again (after the setting changed).
void ForgetStoredUser();

// Name of the built-in system account, whose profile lies below the system32 folder.
inline constexpr char16_t kSystemAccount[] = u"SYSTEM";

}  // namespace xj
