// Reading the simulated system's settings with their defaults.
#pragma once

#include <string>
#include <string_view>

namespace xj {

// The setting's value, else fallback (also when the store cannot be read or the value is empty).
std::string SettingOr(std::string_view name, std::string_view fallback);

}  // namespace xj
