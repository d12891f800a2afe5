// The installer's start options: the language from the command line's switch or the system
// locale, and the package folder from "/dir" or the current directory.
#include "install/installer/start_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sim_processes.h"
#include "platform/sim_time.h"
#include "support/test_support.h"

namespace {

// Stands for an empty optional, so that a missing switch and an offset can be compared as plain
// ints.
constexpr int kNone = -1;

struct LanguageCase {
  const char* name;
  const char16_t* commandLine;
  int offset;  // kNone: no switch
};

class LanguageSwitchTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageSwitchTest, TheFirstSwitchOfDeEnFrEsWins) {
  const LanguageCase& c = GetParam();
  const std::optional<WORD> offset = LanguageOffsetFromCommandLine(c.commandLine);
  EXPECT_EQ(offset ? static_cast<int>(*offset) : kNone, c.offset);
}

// A switch counts only in lower case and standing alone: "/EN", "/english", "/dev" and a "/fr"
// glued to a path give none. With several switches the order de, en, fr, es decides, so "/en /de"
// gives German.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, LanguageSwitchTest,
    ::testing::Values(LanguageCase{"EnglishWithFolder", u"/en /dir \"D:\\XJ Driver\\WinDRV\"",
                                   kEnglishOffset},
                      LanguageCase{"French", u"/fr", kFrenchOffset},
                      LanguageCase{"Spanish", u"/es", kSpanishOffset},
                      LanguageCase{"GermanTestedBeforeEnglish", u"/en /de", kGermanOffset},
                      LanguageCase{"Empty", u"", kNone}, LanguageCase{"UpperCase", u"/EN", kNone},
                      LanguageCase{"InsideAWord", u"/english /dev", kNone},
                      LanguageCase{"InsideAFolder", u"/dir D:\\pkg/fr", kNone},
                      LanguageCase{"AfterOtherSwitches", u"/dir D:\\x  /es", kSpanishOffset}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocaleLanguageTest, GermanFrenchAndSpanishLocalesChooseTheirTexts) {
  // Only de, fr and es choose their own texts; any other name, the empty one included, falls back
  // to English.
  const struct {
    const char16_t* isoName;
    WORD offset;
  } kCases[] = {{u"de", kGermanOffset},  {u"fr", kFrenchOffset},  {u"es", kSpanishOffset},
                {u"en", kEnglishOffset}, {u"it", kEnglishOffset}, {u"", kEnglishOffset}};
  for (const auto& c : kCases)
    EXPECT_EQ(LanguageOffsetFromLocaleName(c.isoName), c.offset) << xjtest::Narrow(c.isoName);
}

// A switch wins over the locale. The setting 040c yields French and 0410 yields English, while an
// empty setting yields German rather than English.
TEST(LocaleLanguageTest, WithoutASwitchTheSystemLocaleChooses) {
  xjtest::UseFreshSystem();
  ASSERT_TRUE(xjsim::SetSystemSetting("Language", "040c"));
  EXPECT_EQ(ChooseLanguageOffset(u"/dir D:\\x"), kFrenchOffset);
  EXPECT_EQ(ChooseLanguageOffset(u"/es"), kSpanishOffset);
  ASSERT_TRUE(xjsim::SetSystemSetting("Language", "0410"));
  EXPECT_EQ(ChooseLanguageOffset(u""), kEnglishOffset);
  ASSERT_TRUE(xjsim::SetSystemSetting("Language", ""));
  EXPECT_EQ(ChooseLanguageOffset(u""), kGermanOffset);
}

struct FolderCase {
  const char* name;
  const char16_t* commandLine;
  const char16_t* folder;  // null: no "/dir"
};

class PackageFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PackageFolderTest, DirNamesTheFolder) {
  const FolderCase& c = GetParam();
  const std::optional<CString> folder = PackageFolderFromCommandLine(c.commandLine);
  // A folder must be returned exactly when the case names one.
  ASSERT_EQ(folder.has_value(), c.folder != nullptr);
  if (folder) {
    EXPECT_EQ(std::u16string(*folder), c.folder);
  }
}

// A quote may follow /dir directly, and a missing closing quote takes the rest of the line. An
// unquoted folder is the trimmed rest of the line, and a bare /dir yields an empty folder, not
// none.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, PackageFolderTest,
    ::testing::Values(
        FolderCase{"Quoted", u"/en /dir \"D:\\XJ Driver\\WinDRV\"", u"D:\\XJ Driver\\WinDRV"},
        FolderCase{"QuoteRightAfterTheSwitch", u"/dir\"D:\\pkg\" /fr", u"D:\\pkg"},
        FolderCase{"SecondQuoteMissing", u"/dir \"D:\\XJ Driver\\WinDRV", u"D:\\XJ Driver\\WinDRV"},
        FolderCase{"UnquotedTakesTheTrimmedRest", u"/en /dir  D:\\XJ Driver\\WinDRV \t",
                   u"D:\\XJ Driver\\WinDRV"},
        FolderCase{"UnquotedWithoutText", u"/dir", u""}, FolderCase{"NoSwitch", u"/en", nullptr},
        FolderCase{"SwitchInsideAWord", u"/directory \"D:\\pkg\"", nullptr},
        FolderCase{"SwitchInsideAFolder", u"C:\\x/dir \"D:\\pkg\"", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Without /dir, the package folder is WinDRV inside the current directory; /dir overrides it.
TEST(PackageFolderTest, WithoutDirTheCurrentDirectoryHoldsTheDriverFolder) {
  xjtest::UseFreshSystem();
  ASSERT_TRUE(CreateDirectoryW(u"C:\\XJ Driver", nullptr));
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\XJ Driver"));
  EXPECT_EQ(std::u16string(ChoosePackageFolder(u"/en")), u"C:\\XJ Driver\\WinDRV");
  EXPECT_EQ(std::u16string(ChoosePackageFolder(u"/dir \"D:\\pkg\"")), u"D:\\pkg");
  // Resets the simulated current directory so that later tests do not start in C:\XJ Driver.
  xjsim::processes::ResetCurrentDirectory();
}

}  // namespace
