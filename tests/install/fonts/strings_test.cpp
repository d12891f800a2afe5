// The font library's string table: every text in all four languages, and the English texts that
// its dialogs and message boxes show.
#include <gtest/gtest.h>

#include <string>

#include "install/fonts/resource_ids.h"
#include "platform.h"
#include "support/test_support.h"

namespace {

// LoadStringW is asked for the id in the running executable's own resources. A missing id loads
// nothing, and a zero or negative length is treated as zero, so an absent text becomes an empty
// string rather than garbage from the buffer.
std::u16string Text(UINT id) {
  WCHAR text[1024] = {};
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, text, 1024);
  return std::u16string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

// A base string id with its expected English text; the tests add a language offset to the id
// before loading it.
struct EnglishText {
  UINT id;
  const char16_t* text;
};

// These ids are also the set that the per-language test checks, so a text added to the dialogs but
// left out here is never checked in any language.
constexpr EnglishText kEnglish[] = {
    {IDS_NO_FONTS, u"No True Type Fonts could be found."},
    {IDS_ALL_FONTS_INSTALLED, u"All fonts have been installed."},
    {IDS_COUNT_FORMAT, u"Font %d of %d installed."},
    {IDS_ACCESS_DENIED,
     u"Registry Error \r\nAccess denied \r\nPlease run with administrator rights"},
    {IDS_CLOSE, u"Close"},
    {IDS_COPY_ACCESS_DENIED,
     u"File Error \r\nAccess denied \r\nPlease run with administrator rights"},
    {IDS_FONTS_CAPTION, u"Printer Driver Installation - Add Fonts"},
    {IDS_FONT_FOLDER_LABEL, u"Printer font directory:"},
    {IDS_INSTALL, u"Install"},
    {IDS_SELECT_ALL, u"Select &All"},
    {IDS_BROWSE, u"Browse"},
    {IDS_NOTE_TEXT,
     u"These fonts are printer fonts. They will be delivered together with the driver."},
    {IDS_NOTE_LABEL, u"Note: "},
    {IDS_AVAILABLE_FONTS, u"Available fonts:"},
    {IDS_STATUS_CAPTION, u"Installation status"},
    {IDS_CANCEL, u"Cancel"},
    {IDS_INSTALLING_FONT, u"Installing font:"},
};

TEST(FontLibraryStringsTest, EnglishTextsAreTheDialogsOwn) {
  for (const EnglishText& entry : kEnglish)
    EXPECT_EQ(Text(entry.id + IDS_OFFSET_ENGLISH), entry.text) << entry.id;
}

TEST(FontLibraryStringsTest, EveryTextIsThereInEachLanguage) {
  for (const EnglishText& entry : kEnglish) {
    for (const UINT offset :
         {IDS_OFFSET_GERMAN, IDS_OFFSET_ENGLISH, IDS_OFFSET_SPANISH, IDS_OFFSET_FRENCH}) {
      // Only presence is checked here, not wording, since just the English texts are known to the
      // test.
      EXPECT_FALSE(Text(entry.id + offset).empty()) << entry.id << " + " << offset;
    }
  }
}

// The count is formatted with two numbers in every language.
TEST(FontLibraryStringsTest, TheCountFormatTakesTwoNumbersInEachLanguage) {
  for (const UINT offset :
       {IDS_OFFSET_GERMAN, IDS_OFFSET_ENGLISH, IDS_OFFSET_SPANISH, IDS_OFFSET_FRENCH}) {
    const std::u16string format = Text(IDS_COUNT_FORMAT + offset);
    const size_t first = format.find(u"%d");
    ASSERT_NE(first, std::u16string::npos) << offset;
    // The second search starts two characters after the first "%d", so a lone "%d" fails; in "Font
    // %d of %d installed." the first is found at 5 and the search from 7 finds the second at 11.
    EXPECT_NE(format.find(u"%d", first + 2), std::u16string::npos) << offset;
  }
}

}  // namespace
