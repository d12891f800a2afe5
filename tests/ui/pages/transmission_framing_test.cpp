// The own start/stop characters without a window: the pair a dialog answer is kept as, the text
// of the list's own entry, the framing a choice sends, the characters typed into the dialog and
// their checks, and the dialog's language.
#include <gtest/gtest.h>

#include <string>

#include "platform/simulation.h"
#include "support/test_support.h"
#include "ui/pages/transmission/own_framing.h"

namespace {

struct PairCase {
  DWORD soh, etb;
  DWORD sohEtb, ownSoh, ownEtb;
};

TEST(OwnFramingTest, StandardPairsFallBackToTheirModes) {
  const PairCase cases[] = {
      {0x01, 0x17, 0, 0, 0},        // the SOH/ETB pair typed as an own pair
      {0x00, 0x00, 0, 0, 0},        // "Reset"
      {0x5E, 0x5F, 1, 0, 0},        // the caret pair
      {0x02, 0x03, 2, 0x02, 0x03},  // an own pair
      {0x5F, 0x5E, 2, 0x5F, 0x5E},  // the caret pair reversed is an own pair
      {0x17, 0x01, 2, 0x17, 0x01},
  };
  for (const PairCase& c : cases) {
    const OwnFraming kept = NormaliseOwnPair(c.soh, c.etb);
    EXPECT_EQ(kept.dwSohEtb, c.sohEtb) << c.soh << "/" << c.etb;
    EXPECT_EQ(kept.dwOwnSoh, c.ownSoh) << c.soh << "/" << c.etb;
    EXPECT_EQ(kept.dwOwnEtb, c.ownEtb) << c.soh << "/" << c.etb;
  }
}

TEST(OwnFramingTest, DialogAnswersSplitIntoTheirCharacters) {
  EXPECT_EQ(StartStopResult(0x02, 0x03), 0x2003);
  const OwnFraming own = OwnPairOfResult(0x2003);
  EXPECT_EQ(own.dwSohEtb, kFramingOwnPair);
  EXPECT_EQ(own.dwOwnSoh, 0x02u);
  EXPECT_EQ(own.dwOwnEtb, 0x03u);
  EXPECT_EQ(OwnPairOfResult(StartStopResult(0x5E, 0x5F)).dwSohEtb, kFramingCaret);
  EXPECT_EQ(OwnPairOfResult(kStartStopReset).dwSohEtb, kFramingSohEtb);
}

TEST(OwnFramingTest, OwnEntryNamesThePairInUpperCaseHex) {
  EXPECT_EQ(OwnEntryText(0x02, 0x1C, u"Customized"), u"SOH 0x02 / ETB 0x1C - Customized");
  EXPECT_EQ(OwnEntryText(0x7F, 0x3A, u"Benutzerdefiniert"),
            u"SOH 0x7F / ETB 0x3A - Benutzerdefiniert");
  EXPECT_EQ(OwnEntryText(0, 0x1C, u"Customized"), u"Customized");
  EXPECT_EQ(OwnEntryText(0x02, 0, u"Customized"), u"Customized");
}

TEST(OwnFramingTest, EachChoiceFramesWithItsCharacters) {
  EXPECT_EQ(FramingOfChoice(0, 0x02, 0x03).cSoh, 0x01);
  EXPECT_EQ(FramingOfChoice(0, 0x02, 0x03).cEtb, 0x17);
  EXPECT_EQ(FramingOfChoice(1, 0x02, 0x03).cSoh, 0x5E);
  EXPECT_EQ(FramingOfChoice(1, 0x02, 0x03).cEtb, 0x5F);
  EXPECT_EQ(FramingOfChoice(2, 0x02, 0x03).cSoh, 0x02);
  EXPECT_EQ(FramingOfChoice(2, 0x02, 0x03).cEtb, 0x03);
}

struct TypedCase {
  const char* text;
  bool refused;
  INT value;  // when accepted
};

TEST(OwnFramingTest, TypedCharactersAreCheckedAsTheDialogDoes) {
  const TypedCase cases[] = {
      {"02", false, 0x02}, {"03", false, 0x03}, {"3A", false, 0x3A},    // colon
      {"1G", false, 0x10},                                              // second digit counts 0
      {"5", false, 0x05},                                               // one digit: the low one
      {"1b", false, 0x1B}, {"7F", false, 0x7F}, {"1B33", false, 0x1B},  // cut after two
      {"41", true, 0},                                                  // letter A
      {"39", true, 0},                                                  // digit 9
      {"61", true, 0},                                                  // letter a
      {"80", true, 0},     {"FF", true, 0},                             // 0x80 and above
      {"G1", true, 0},     {"00", true, 0},     {"", true, 0},
  };
  for (const TypedCase& c : cases) {
    const INT value = TypedFramingCharacter(c.text);
    EXPECT_EQ(FramingCharacterRefused(value), c.refused) << c.text;
    if (!c.refused) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// The dialog follows the record's language only when its mode says so, else the system's.
TEST(OwnFramingTest, TheDialogsLanguageComesFromTheRecordOrTheSystem) {
  xjtest::UseFreshSystem();
  ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(xjsim::SetSystemSetting("Language", "0407"));
  PRN_INTERFACE record{};
  record.dwSprache = 1;
  record.dwSprachModus = 0;
  EXPECT_EQ(StartStopLanguageOffset(record), 0u);
  record.dwSprachModus = 1;
  const struct {
    DWORD language, offset;
  } languages[] = {{0, 0}, {1, 10000}, {2, 20000}, {3, 30000}, {4, 10000}, {9, 10000}};
  for (const auto& l : languages) {
    record.dwSprache = l.language;
    EXPECT_EQ(StartStopLanguageOffset(record), l.offset) << l.language;
  }
}

}  // namespace
