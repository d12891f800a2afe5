// The family's names: the maker's own rows, then its partner firms' (the package's vendor data).
#include "install/installer/family_names.h"

#include "platform/class_library.h"

namespace FamilyNames {
namespace {

constexpr LPCWSTR kInfWords[] = {
    u"Quorvant", u"Ardell",  u"Bexmoor", u"Caltrine", u"Dovrel",
    u"Erskane",  u"Fennick", u"Galvor",  u"Hestrel",  u"Ivandor",
};

// The two provider lists differ in two rows: the maker's row is more specific for drivers in use,
// the last partner's row for drivers without printer.
constexpr LPCWSTR kProvidersInUse[] = {
    u"Pell Quorvant GmbH",       u"Ardell Labelling Ltd",  u"Bexmoor Etiketten GmbH",
    u"Caltrine Systems",         u"Dovrel Print AG",       u"Erskane Marking Inc",
    u"Fennick Kennzeichnung KG", u"Galvor Industrial Ltd", u"Ivandor",
};
constexpr LPCWSTR kProvidersUnused[] = {
    u"Pell Quorvant",
    u"Ardell Labelling Ltd",
    u"Bexmoor Etiketten GmbH",
    u"Caltrine Systems",
    u"Dovrel Print AG",
    u"Erskane Marking Inc",
    u"Fennick Kennzeichnung KG",
    u"Galvor Industrial Ltd",
    u"Ivandor Etikettiersysteme AG",
};

}  // namespace

const std::span<const LPCWSTR> InfWords(kInfWords);
const std::span<const LPCWSTR> ProvidersInUse(kProvidersInUse);
const std::span<const LPCWSTR> ProvidersUnused(kProvidersUnused);

bool Holds(LPCWSTR text, std::span<const LPCWSTR> rows) {
  if (text == nullptr) return false;
  const CString whole(text);
  for (LPCWSTR row : rows) {
    if (whole.Find(row) >= 0) return true;
  }
  return false;
}

}  // namespace FamilyNames
