// The font dialog's choices: where the package's fonts lie, which rows are offered, when all
// printer fonts count as installed, and the language of the system's locale.
#include "install/fonts/font_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/fonts/resource_ids.h"
#include "support/test_support.h"

namespace {

std::vector<CString> Names(std::initializer_list<const char16_t*> names) {
  std::vector<CString> out;
  for (const char16_t* name : names) out.emplace_back(name);
  return out;
}

TEST(PackageFontFolderTest, IsTheTtfFolderBesideTheLibrary) {
  struct Case {
    const char16_t* library;
    const char16_t* folder;
  };
  const Case cases[] = {
      {u"D:\\XJ Driver\\XJSetup.dll", u"D:\\XJ Driver\\TTF\\"},
      {u"D:\\Pkg\\Install\\XJSetup.dll", u"D:\\Pkg\\Install\\TTF\\"},
      {u"D:\\XJSetup.dll", u"D:\\TTF\\"},
      {u"\\\\server\\share\\Driver\\XJSetup.dll", u"\\\\server\\share\\Driver\\TTF\\"},
      // No folder at all: nothing to look in, not the current directory or a drive.
      {u"XJSetup.dll", u""},
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::u16string(PackageFontFolder(c.library)), c.folder) << xjtest::Narrow(c.library);
  }
}

TEST(OffersRowTest, NeedsTheExactFileNameAndAFaceNotInstalled) {
  const PrinterFontEntry& zevor = PrinterFontTable::TextFaces[1];        // "TT0003M_.TTF"
  const PrinterFontEntry& databar = PrinterFontTable::BarcodeFaces[30];  // "gs1datab.ttf"
  ASSERT_EQ(std::u16string(zevor.file), u"TT0003M_.TTF");
  ASSERT_EQ(std::u16string(databar.file), u"gs1datab.ttf");
  struct Case {
    const char* what;
    const PrinterFontEntry& row;
    std::vector<CString> files;
    std::vector<CString> installed;
    bool offered;
  };
  const Case cases[] = {
      {"file present", zevor, Names({u"TT0001M_.TTF", u"TT0003M_.TTF"}), {}, true},
      {"lower-case extension", zevor, Names({u"TT0003M_.ttf"}), {}, false},
      {"lower-case name", zevor, Names({u"tt0003m_.TTF"}), {}, false},
      {"the table's own lower case", databar, Names({u"gs1datab.ttf"}), {}, true},
      {"the table's lower case upper-cased", databar, Names({u"GS1DATAB.TTF"}), {}, false},
      {"no such file", zevor, Names({u"TT0005M_.TTF"}), {}, false},
      {"face installed", zevor, Names({u"TT0003M_.TTF"}), Names({u"Zevor 721 AR"}), false},
      {"another face installed", zevor, Names({u"TT0003M_.TTF"}), Names({u"Swiss 721 Bold LP"}),
       true},
      // Installed faces are compared exactly: another font of the family does not protect it.
      {"face differs in case", zevor, Names({u"TT0003M_.TTF"}), Names({u"zevor 721 ar"}), true},
      {"a longer full name", zevor, Names({u"TT0003M_.TTF"}), Names({u"Zevor 721 AR Bold"}), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OffersRow(c.row, c.files, c.installed), c.offered) << c.what;
}

TEST(LanguageOffsetOfLocaleTest, LaterMatchesWin) {
  struct Case {
    const char16_t* name;
    WORD offset;
  };
  const Case cases[] = {
      {u"de", IDS_OFFSET_GERMAN},
      {u"en", IDS_OFFSET_ENGLISH},
      {u"fr", IDS_OFFSET_FRENCH},
      {u"es", IDS_OFFSET_SPANISH},
      {u"it", IDS_OFFSET_ENGLISH},
      {u"", IDS_OFFSET_ENGLISH},
      // Each test follows the one before, so a name holding two takes the later one.
      {u"defr", IDS_OFFSET_FRENCH},
      {u"esde", IDS_OFFSET_SPANISH},
      {u"frde", IDS_OFFSET_FRENCH},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageOffsetOfLocale(c.name), c.offset) << xjtest::Narrow(c.name);
}

}  // namespace
