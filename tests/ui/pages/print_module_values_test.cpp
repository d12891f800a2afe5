// The print-module page's value maps: the group shown per equipment word, the c-type module's
// modes (entries store 1, 3, 5, 6), the i-type module's modes (entry n stores n + 1, two entries
// with the product module) and the kind of print offset with its unit.
#include <gtest/gtest.h>

#include <string>

#include "settings/records/printer_records.h"
#include "ui/pages/print_module/module_values.h"

namespace {

constexpr DWORD kActive = kOptionActiveFactor;

TEST(PrintModuleGroup, TheCTypeModuleWinsThenTheITypeModule) {
  struct Case {
    DWORD modules;
    DWORD group;
  };
  const Case cases[] = {
      {P_OPTIONS_RZTC | P_OPTIONS_RZTC * kActive, kCTypeGroup},
      {P_OPTIONS_RZTI | P_OPTIONS_RZTI * kActive, kITypeGroup},
      {(P_OPTIONS_RZTC | P_OPTIONS_RZTI) * (1 + kActive), kCTypeGroup},
      // Mounted but not active: no group.
      {P_OPTIONS_RZTC | P_OPTIONS_RZTI, kNoModuleGroup},
      {P_OPTIONS_FENWOLD * (1 + kActive), kNoModuleGroup},
      {P_OPTIONS_TESSIVO * (1 + kActive), kNoModuleGroup},
      {0, kNoModuleGroup},
  };
  for (const Case& c : cases) EXPECT_EQ(ModuleGroupOf(c.modules), c.group) << c.modules;
}

TEST(PrintModuleCTypeModes, StoredModesAndTheirEntries) {
  struct Case {
    DWORD stored;
    int index;
  };
  const Case cases[] = {{1, 0},
                        {3, 1},
                        {5, 2},
                        {6, 3},
                        // Modes without an entry show the first.
                        {0, 0},
                        {2, 0},
                        {4, 0},
                        {7, 0},
                        {0xFFFFFFFF, 0}};
  for (const Case& c : cases) EXPECT_EQ(CTypeModeIndex(c.stored), c.index) << c.stored;
  const DWORD values[kCTypeModeEntries] = {1, 3, 5, 6};
  for (int index = 0; index < kCTypeModeEntries; ++index)
    EXPECT_EQ(CTypeModeValue(index), values[index]) << index;
}

TEST(PrintModuleITypeModes, EntryNStoresNPlusOneAndTheProductModuleOffersTwo) {
  EXPECT_EQ(ITypeModeEntries(false), 5);
  EXPECT_EQ(ITypeModeEntries(true), 2);
  struct Case {
    DWORD stored;
    bool productModule;
    int index;  // -1: no selection
  };
  const Case cases[] = {
      {1, false, 0},  {2, false, 1},  {3, false, 2},           {4, false, 3}, {5, false, 4},
      {0, false, -1}, {6, false, -1}, {0x80000000, false, -1}, {1, true, 0},  {2, true, 1},
      {3, true, -1},  {5, true, -1},  {0, true, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ITypeModeIndex(c.stored, c.productModule), c.index)
        << c.stored << (c.productModule ? " with" : " without") << " the product module";
  for (int index = 0; index < 5; ++index)
    EXPECT_EQ(ITypeModeValue(index), static_cast<DWORD>(index + 1));
}

TEST(PrintModuleOffsetKind, DistanceOrDelayAndTheirUnits) {
  EXPECT_EQ(OffsetKindIndex(0), 0);
  EXPECT_EQ(OffsetKindIndex(1), 1);
  EXPECT_EQ(OffsetKindIndex(2), -1);
  EXPECT_EQ(std::u16string(OffsetUnitText(0)), u"mm");
  EXPECT_EQ(std::u16string(OffsetUnitText(1)), u"ms");
  EXPECT_EQ(std::u16string(OffsetUnitText(-1)), u"mm");
}

}  // namespace
