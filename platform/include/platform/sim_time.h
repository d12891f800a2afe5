// Controls of the simulated system's clock and settings for the hosts and the tests. Deliverables
// never include this header.
#pragma once

#include <string>

#include "platform/base.h"

namespace xjsim {

// Fixes the local time at localTime: from then on the clock stands still, and Sleep advances it
// and the tick count instead of waiting. Null releases it: back to the time that XJ_CLOCK
// ("2026-03-04 05:06:07.089", local time) fixes, else the host's clock. FALSE for a time that is
// no valid date (the clock stays as it was).
bool PinClock(const SYSTEMTIME* localTime);

// Writes a system setting of the simulated system ("ComputerName", "DomainName", "OSVersion",
// "ProductType", "Language", "TimeZoneBiasMinutes", "UserName"); an empty value removes it, so
// that the default applies again. FALSE when the system store cannot be written.
bool SetSystemSetting(const std::string& name, const std::string& value);

}  // namespace xjsim
