#include "ui/pages/fonts/variable_models.h"

#include <span>
#include <string_view>

namespace {

// Models without a clock, models without a keyboard, and the later generations of either that
// have both (the key followed by "2").
constexpr std::u16string_view kNoClockKeys[] = {u"E20", u"E10"};
constexpr std::u16string_view kNoKeyboardKeys[] = {u"M60", u"M50"};
constexpr std::u16string_view kExemptKeys[] = {u"E202", u"M602", u"M502"};

bool ContainsAny(std::u16string_view name, std::span<const std::u16string_view> keys) {
  for (const std::u16string_view key : keys) {
    if (name.find(key) != std::u16string_view::npos) return true;
  }
  return false;
}

}  // namespace

VariableFieldRestrictions VariableFieldRestrictionsOf(LPCWSTR driverName) {
  const std::u16string_view name = driverName != nullptr ? driverName : u"";
  VariableFieldRestrictions restrictions;
  if (ContainsAny(name, kExemptKeys)) return restrictions;
  restrictions.noDateTime = ContainsAny(name, kNoClockKeys);
  restrictions.noUserPrompt = ContainsAny(name, kNoKeyboardKeys);
  return restrictions;
}
