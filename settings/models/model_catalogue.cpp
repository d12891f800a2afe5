// Looking a model name up in the catalogue, and the compile-time checks of the catalogue's order.
#include "settings/models/model_catalogue.h"

#include <iterator>
#include <string_view>

namespace {

using Fragment = std::u16string_view;

constexpr size_t kMinFragmentChars = 3;
constexpr size_t kMaxFragmentChars = 10;

// How many places of the rule's fragments its test reads.
constexpr size_t FragmentCount(const NameRule& rule) {
  size_t count = 0;
  while (count < std::size(rule.fragments) && rule.fragments[count] != nullptr) ++count;
  return count;
}

// The fragments that a name the rule matches may hold: all but the one it excludes.
constexpr size_t RequiredFragmentCount(const NameRule& rule) {
  return rule.test == NameTest::ContainsButNot ? 1 : FragmentCount(rule);
}

// The fragments each of which alone makes the rule match (the leading ones of the rule).
constexpr size_t SufficientFragmentCount(const NameRule& rule) {
  return rule.test == NameTest::Contains || rule.test == NameTest::ContainsAny ? FragmentCount(rule)
                                                                               : 0;
}

// The number of fragments each test needs: one; two to four; two; two.
constexpr bool HasItsFragments(const NameRule& rule) {
  const size_t count = FragmentCount(rule);
  switch (rule.test) {
    case NameTest::Contains:
      return count == 1;
    case NameTest::ContainsAny:
      return count >= 2;
    case NameTest::ContainsBoth:
    case NameTest::ContainsButNot:
      return count == 2;
  }
  return false;
}

// Short upper-case parts of model names.
constexpr bool IsFragment(Fragment fragment) {
  if (fragment.size() < kMinFragmentChars || fragment.size() > kMaxFragmentChars) return false;
  for (const char16_t c : fragment) {
    if (c >= u'a' && c <= u'z') return false;
  }
  return true;
}

constexpr bool RulesAreWellFormed() {
  for (const CatalogueModel& model : kModelCatalogue) {
    if (!HasItsFragments(model.rule)) return false;
    for (size_t i = 0; i < FragmentCount(model.rule); ++i) {
      if (!IsFragment(model.rule.fragments[i])) return false;
    }
  }
  return true;
}

// No fragment of a rule is a longer form of (or the same as) a fragment that alone makes an
// earlier rule match: that earlier rule would take the names meant for the later one.
constexpr bool SpecificFragmentsComeFirst() {
  for (size_t later = 0; later < std::size(kModelCatalogue); ++later) {
    const NameRule& laterRule = kModelCatalogue[later].rule;
    for (size_t earlier = 0; earlier < later; ++earlier) {
      const NameRule& earlierRule = kModelCatalogue[earlier].rule;
      for (size_t i = 0; i < RequiredFragmentCount(laterRule); ++i) {
        for (size_t j = 0; j < SufficientFragmentCount(earlierRule); ++j) {
          const Fragment specific = laterRule.fragments[i];
          const Fragment shorter = earlierRule.fragments[j];
          if (specific.find(shorter) != Fragment::npos) return false;
        }
      }
    }
  }
  return true;
}

constexpr bool FallbacksComeLast() {
  constexpr size_t count = std::size(kModelCatalogue);
  for (size_t i = 0; i + 2 < count; ++i) {
    if (kModelCatalogue[i].kind != ModelKind::Printer) return false;
  }
  return kModelCatalogue[count - 2].kind == ModelKind::Generic &&
         kModelCatalogue[count - 1].kind == ModelKind::Test;
}

static_assert(RulesAreWellFormed(),
              "every rule has the fragments its test reads, 3 to 10 upper-case characters");
static_assert(SpecificFragmentsComeFirst(),
              "a fragment must stand before every shorter fragment it contains");
static_assert(FallbacksComeLast(), "the generic model and then the test model end the catalogue");

bool Occurs(LPCWSTR modelName, LPCWSTR fragment) { return StrStrW(modelName, fragment) != nullptr; }

}  // namespace

BOOL ModelNameMatches(const NameRule& rule, LPCWSTR modelName) {
  if (modelName == nullptr) return FALSE;
  const LPCWSTR* fragments = rule.fragments;
  switch (rule.test) {
    case NameTest::Contains:
      return Occurs(modelName, fragments[0]) ? TRUE : FALSE;
    case NameTest::ContainsAny:
      for (size_t i = 0; i < FragmentCount(rule); ++i) {
        if (Occurs(modelName, fragments[i])) return TRUE;
      }
      return FALSE;
    case NameTest::ContainsBoth:
      return Occurs(modelName, fragments[0]) && Occurs(modelName, fragments[1]) ? TRUE : FALSE;
    case NameTest::ContainsButNot:
      return Occurs(modelName, fragments[0]) && !Occurs(modelName, fragments[1]) ? TRUE : FALSE;
  }
  return FALSE;
}

const CatalogueModel* FindCatalogueModel(LPCWSTR modelName) {
  for (const CatalogueModel& model : kModelCatalogue) {
    if (ModelNameMatches(model.rule, modelName)) return &model;
  }
  return nullptr;
}
