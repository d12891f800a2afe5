#include "ui/pages/fonts/variable_models.h"

#include <string>
#include <string_view>

namespace {

enum class Lacks { Clock, Keyboard };

// The model families whose printers fill variable fields themselves, by the key their names hold:
// what they lack, and whether their later generation, the key followed by "2", has it.
struct ModelFamily {
  std::u16string_view key;
  Lacks lacks;
  bool laterGenerationComplete;
};
constexpr ModelFamily kModelFamilies[] = {
    {u"E20", Lacks::Clock, true},
    {u"E10", Lacks::Clock, false},
    {u"M60", Lacks::Keyboard, true},
    {u"M50", Lacks::Keyboard, true},
};
constexpr char16_t kLaterGeneration = u'2';

bool Contains(std::u16string_view name, std::u16string_view key) {
  return name.find(key) != std::u16string_view::npos;
}

// A name of a later generation that has everything keeps every field.
bool LaterGenerationComplete(std::u16string_view name) {
  for (const ModelFamily& family : kModelFamilies) {
    if (family.laterGenerationComplete &&
        Contains(name, std::u16string(family.key) + kLaterGeneration))
      return true;
  }
  return false;
}

}  // namespace

VariableFieldRestrictions VariableFieldRestrictionsOf(LPCWSTR driverName) {
  const std::u16string_view name = driverName != nullptr ? driverName : u"";
  VariableFieldRestrictions restrictions;
  if (LaterGenerationComplete(name)) return restrictions;
  for (const ModelFamily& family : kModelFamilies) {
    if (!Contains(name, family.key)) continue;
    if (family.lacks == Lacks::Clock) restrictions.noDateTime = true;
    if (family.lacks == Lacks::Keyboard) restrictions.noUserPrompt = true;
  }
  return restrictions;
}
