// The device-options page's rules that need no window: the switch buttons of the active groups,
// the first group shown, the cutter's entries, the dispenser's entries and the enable rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/pages/device_options/device_option_values.h"
#include "ui/resource_ids.h"

namespace {

// Mounted and active.
constexpr DWORD D = 0x11, C = 0x1100, S = 0x110000, A = 0x11000000;

// Each case pairs an equipment word with the four switch buttons read from the left, where a slot
// holds a group number (1 dispenser, 2 cutter, 3 scanner, 4 applicator, as the case names use
// them) and 0 leaves the button unused.
struct ButtonsCase {
  const char* name;
  DWORD equipment;
  SwitchButtonGroups expected;
};

// Only the 0x10 bit of a group's byte makes it count: 0x01010101 gives no button, while 0x10 for
// the dispenser does. With a cutter but no dispenser the applicator gets no button (C | S | A
// gives 2, 3, 0, 0), yet with the dispenser all four stand.
TEST(DeviceOptionValuesTest, ActiveGroupsStandOnTheButtonsFromTheLeft) {
  const ButtonsCase cases[] = {
      {"AllFour", D | C | S | A, {{1, 2, 3, 4}}},
      {"DispenserCutterScannerWithoutApplicator", D | C | S, {{1, 2, 3, 0}}},
      {"DispenserAndApplicator", D | A, {{1, 4, 0, 0}}},
      {"DispenserScannerApplicator", D | S | A, {{1, 3, 4, 0}}},
      {"CutterKeepsTheApplicatorOff", C | S | A, {{2, 3, 0, 0}}},
      {"CutterAndApplicator", C | A, {{2, 0, 0, 0}}},
      {"ScannerAndApplicator", S | A, {{3, 4, 0, 0}}},
      {"ScannerOnly", S, {{3, 0, 0, 0}}},
      {"ApplicatorOnly", A, {{4, 0, 0, 0}}},
      // Mounted without the active bit: no button.
      {"MountedOnly", 0x01010101, {{0, 0, 0, 0}}},
      // An active but not mounted dispenser still counts for the buttons.
      {"ActiveNotMountedDispenser", 0x10 | C | A, {{1, 2, 4, 0}}},
  };
  for (const ButtonsCase& c : cases) {
    // Both sides become vectors so that a failure prints all four slots at once, not only the
    // first that differs.
    const SwitchButtonGroups buttons = ArrangeSwitchButtons(c.equipment);
    EXPECT_EQ(std::vector<DWORD>(buttons.groups, buttons.groups + 4),
              std::vector<DWORD>(c.expected.groups, c.expected.groups + 4))
        << c.name;
  }
}

// The modes are given in the order dispenser, cutter, applicator, and a group of 0 means that no
// group can be selected first.
struct FirstGroupCase {
  const char* name;
  DWORD equipment;
  OptionModes modes;
  DWORD group;
};

// Modes 0 and 7 count as not in use. A cutter in use holds the dispenser back (D | C with cutter 2
// gives 2), and both in use give 0 unless a scanner is active, which then comes first (3). With
// dispenser 1 and cutter 3 in use and the applicator active, group 4 is chosen.
TEST(DeviceOptionValuesTest, FirstGroupIsTheFirstThatNoGroupInUseStandsAgainst) {
  const FirstGroupCase cases[] = {
      {"NothingInUse", D | C | S | A, {0, 0, 0}, 1},
      {"CutterInUseKeepsTheDispenserBack", D | C, {0, 2, 0}, 2},
      {"DispenserInUse", D | C, {3, 0, 0}, 1},
      {"DispenserAndCutterInUse", D | C, {3, 2, 0}, 0},
      {"BothInUseScannerActive", D | C | S, {3, 2, 0}, 3},
      {"ApplicatorInUseDispenserOff", D | A, {0, 0, 1}, 4},
      {"ApplicatorInUseDispenserInUse", D | A, {1, 0, 1}, 1},
      {"ApplicatorInUseKeepsTheCutterBack", C | A, {0, 0, 2}, 4},
      {"CutterAndApplicatorInUse", C | A, {0, 3, 2}, 0},
      {"CutterInUseWithDispenserInUse", D | C | A, {1, 3, 0}, 4},
      {"CutterInUseKeepsTheApplicatorBack", C | A, {0, 3, 0}, 2},
      {"DispenserMode7IsNotInUse", D | C, {7, 2, 0}, 2},
      {"CutterMode7IsNotInUse", D | C, {0, 7, 0}, 1},
      {"InactiveGroupsDoNotCount", 0x01 | C, {3, 0, 0}, 2},
      {"ScannerOnly", S, {0, 0, 0}, 3},
      {"NoActiveGroup", 0x01010101, {0, 0, 0}, 0},
  };
  // Each case is named in the failure message, because several tables share equipment words.
  for (const FirstGroupCase& c : cases)
    EXPECT_EQ(FirstSelectableGroup(c.equipment, c.modes), c.group) << c.name;
}

// Cutter modes 1 and 2 share entry 1, so mode 1 maps only one way: entry 1 gives back mode 2.
// Modes 7 and 8 have no entry and give -1.
TEST(DeviceOptionValuesTest, CutterEntriesAndModesMapBothWays) {
  const struct {
    DWORD mode;
    int index;
  } toIndex[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, -1}, {8, -1}};
  for (const auto& c : toIndex) EXPECT_EQ(CutterIndexOfMode(c.mode), c.index) << c.mode;

  const struct {
    int index;
    bool mapped;
    DWORD mode;
  } toMode[] = {{0, true, 0}, {1, true, 2}, {2, true, 3},  {3, true, 4},  {4, true, 5},
                {5, true, 6}, {6, true, 7}, {7, false, 9}, {-1, false, 9}};
  for (const auto& c : toMode) {
    // The out value is preset to 9 so that an index without a mode shows that the function left it
    // untouched.
    DWORD mode = 9;
    EXPECT_EQ(CutterModeOfIndex(c.index, &mode), c.mapped) << c.index;
    EXPECT_EQ(mode, c.mode) << c.index;
  }
}

// Off (value 0) always comes first. The static bit adds values 1 and 3, the photocell bit adds 2
// and 4, and the dynamic bit adds 5 and 6. Entries come out in value order whatever the bits. An
// applicator mode of 3 drops the photocell's entries, so static and photocell give only 0, 1 and
// 3.
TEST(DeviceOptionValuesTest, DispenserOffersTheEntriesOfItsFeatures) {
  constexpr DWORD kStatic = 0x2, kDynamic = 0x4, kPhotocell = 0x8;
  const struct {
    const char* name;
    DWORD features;
    DWORD applicatorMode;
    std::vector<DWORD> values;
    std::vector<UINT> texts;
  } cases[] = {
      {"Everything",
       kStatic | kDynamic | kPhotocell,
       0,
       {0, 1, 2, 3, 4, 5, 6},
       {IDS_OFF, IDS_MODE_STATIC_IO, IDS_MODE_PHOTOCELL, IDS_MODE_STATIC_IO_CONTINUOUS,
        IDS_MODE_PHOTOCELL_CONTINUOUS, IDS_MODE_DYNAMIC_IO, IDS_MODE_DYNAMIC_IO_CONTINUOUS}},
      {"ApplicatorInUseTakesThePhotocell",
       kStatic | kPhotocell,
       3,
       {0, 1, 3},
       {IDS_OFF, IDS_MODE_STATIC_IO, IDS_MODE_STATIC_IO_CONTINUOUS}},
      {"PhotocellOnly",
       kPhotocell,
       0,
       {0, 2, 4},
       {IDS_OFF, IDS_MODE_PHOTOCELL, IDS_MODE_PHOTOCELL_CONTINUOUS}},
      {"DynamicOnly",
       kDynamic,
       0,
       {0, 5, 6},
       {IDS_OFF, IDS_MODE_DYNAMIC_IO, IDS_MODE_DYNAMIC_IO_CONTINUOUS}},
      {"NoFeatures", 0, 0, {0}, {IDS_OFF}},
  };
  for (const auto& c : cases) {
    // The buffer holds the largest list, and only the first count entries are filled and compared.
    DispenserEntry entries[kDispenserEntries];
    const size_t count = OfferedDispenserEntries(c.features, c.applicatorMode, entries);
    std::vector<DWORD> values;
    std::vector<UINT> texts;
    for (size_t i = 0; i < count; ++i) {
      values.push_back(entries[i].value);
      texts.push_back(entries[i].textId);
    }
    EXPECT_EQ(values, c.values) << c.name;
    EXPECT_EQ(texts, c.texts) << c.name;
  }
}

// Mode 0 enables nothing and mode 7 enables only the scanner. Mode 5 enables everything but the
// scanner, the interval is enabled only at mode 4, and the offset at modes 2, 4, 5 and 6.
TEST(DeviceOptionValuesTest, ModesEnableTheirRows) {
  // mode: dispenser parameters, offset; cutter parameters, interval; scanner parameters.
  const struct {
    DWORD mode;
    bool dispenser, offset, cutter, interval, scanner;
  } cases[] = {
      {0, false, false, false, false, false}, {1, true, false, true, false, true},
      {2, true, true, true, false, true},     {3, true, false, true, false, true},
      {4, true, true, true, true, true},      {5, true, true, true, true, false},
      {6, true, true, true, false, true},     {7, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DispenserParametersEnabled(c.mode), c.dispenser) << c.mode;
    EXPECT_EQ(DispenserOffsetEnabled(c.mode), c.offset) << c.mode;
    EXPECT_EQ(CutterParametersEnabled(c.mode), c.cutter) << c.mode;
    EXPECT_EQ(CutterIntervalEnabled(c.mode), c.interval) << c.mode;
    EXPECT_EQ(ScannerParametersEnabled(c.mode), c.scanner) << c.mode;
  }
}

// Applicator modes 0 and 4 enable nothing. The waiting position needs mode 2 with application mode
// 1, the roll time only mode 3, the cleaning time modes 1 and 3, and the blow time mode 2 in
// either application mode.
TEST(DeviceOptionValuesTest, ApplicatorModesEnableTheirRows) {
  const struct {
    DWORD mode, applicationMode;
    bool parameters, waiting, roll, cleaning, blow;
  } cases[] = {
      {0, 1, false, false, false, false, false}, {1, 0, true, false, false, true, false},
      {2, 0, true, false, false, false, true},   {2, 1, true, true, false, false, true},
      {3, 1, true, false, true, true, false},    {4, 1, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    const ApplicatorRows rows = ApplicatorRowsEnabled(c.mode, c.applicationMode);
    // A mode/application-mode pair such as "2/1" names the case in failure messages, because mode
    // 2 appears twice.
    const std::string name = std::to_string(c.mode) + "/" + std::to_string(c.applicationMode);
    EXPECT_EQ(ApplicatorParametersEnabled(c.mode), c.parameters) << name;
    EXPECT_EQ(rows.waitingPosition, c.waiting) << name;
    EXPECT_EQ(rows.rollTime, c.roll) << name;
    EXPECT_EQ(rows.cleaningTime, c.cleaning) << name;
    EXPECT_EQ(rows.blowTime, c.blow) << name;
  }
}

}  // namespace
