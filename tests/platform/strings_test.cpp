// The lstr* and Str* functions: bounded copies, comparisons with and without case, searches.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform.h"
#include "support/test_support.h"

namespace {

using xjtest::Narrow;

// Collapses a comparison result to -1, 0 or 1, so the tables check only the order two strings sort
// in and not the magnitude; for example, 37 becomes 1.
int Sign(INT value) { return (value > 0) - (value < 0); }

// One lstrcpynW case. The source is always "abcdef", and maxLength counts the units the call may
// write, including the terminating null.
struct CopynCase {
  const char* name;
  INT maxLength;
  const char16_t* expected;  // null: nothing written
};

// maxLength caps the units written, null included. "Cut" (4) keeps 3 characters and a null, while
// "Large" (12) stops at the source's own null after 7 units. With 0, nothing is written, yet the
// buffer pointer is still returned.
TEST(StringsTest, LstrcpynTable) {
  const CopynCase cases[] = {
      {"Cut", 4, u"abc"},      {"WholeText", 7, u"abcdef"}, {"Large", 12, u"abcdef"},
      {"OnlyTheNull", 1, u""}, {"Zero", 0, nullptr},
  };
  for (const CopynCase& c : cases) {
    SCOPED_TRACE(c.name);
    WCHAR buffer[16];
    // The 0xbd fill makes every unwritten unit read 0xbdbd, so a write past the expected null
    // shows up as a changed unit.
    std::memset(buffer, 0xbd, sizeof buffer);
    EXPECT_EQ(lstrcpynW(buffer, u"abcdef", c.maxLength), buffer);
    // Counts the units the copy should have written, text plus null. For "Cut" this is 3 + 1 = 4,
    // so buffer[4] must still hold the fill.
    const size_t written = c.expected == nullptr ? 0 : std::u16string_view(c.expected).size() + 1;
    if (c.expected != nullptr) {
      EXPECT_EQ(Narrow(buffer), Narrow(c.expected));
    }
    EXPECT_EQ(buffer[written], 0xbdbd);
  }
  CHAR narrow[8];
  // The narrow form counts bytes the same way: 3 leaves two characters and a null.
  EXPECT_EQ(lstrcpynA(narrow, "abcdef", 3), narrow);
  EXPECT_STREQ(narrow, "ab");
}

TEST(StringsTest, CopyAppendAndLength) {
  WCHAR buffer[16];
  EXPECT_EQ(lstrcpyW(buffer, u"ab"), buffer);
  EXPECT_EQ(lstrcatW(buffer, u"cd"), buffer);
  EXPECT_EQ(Narrow(buffer), "abcd");
  EXPECT_EQ(lstrlenW(buffer), 4);
  // Null arguments do not fault. The length is 0, and the copy and append return null instead of
  // the destination.
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrcpyW(nullptr, u"ab"), nullptr);
  EXPECT_EQ(lstrcatW(buffer, nullptr), nullptr);

  CHAR narrow[16];
  lstrcpyA(narrow, "ab");
  lstrcatA(narrow, "cd");
  EXPECT_STREQ(narrow, "abcd");
  EXPECT_EQ(lstrlenA(narrow), 4);
}

struct CompareCase {
  const char16_t* a;
  const char16_t* b;
  int sign;
  int signIgnoringCase;
};

// Every case runs through both the lstr and Str forms of each comparison, and the two forms must
// agree in sign. Without case folding, units compare by value, so 'A' (0x41) sorts before 'a'
// (0x61), and Ä (0xC4) before ä (0xE4). A null string sorts before the empty string, and two nulls
// are equal.
TEST(StringsTest, CompareTable) {
  const CompareCase cases[] = {
      {.a = u"abc", .b = u"abc", .sign = 0, .signIgnoringCase = 0},
      {.a = u"abc", .b = u"abd", .sign = -1, .signIgnoringCase = -1},
      {.a = u"abc", .b = u"ab", .sign = 1, .signIgnoringCase = 1},
      {.a = u"", .b = u"a", .sign = -1, .signIgnoringCase = -1},
      {.a = u"ABC", .b = u"abc", .sign = -1, .signIgnoringCase = 0},
      {.a = u"\u00c4\u00d6\u00dc", .b = u"\u00e4\u00f6\u00fc", .sign = -1, .signIgnoringCase = 0},
      {.a = u"\u0416", .b = u"\u0436", .sign = -1, .signIgnoringCase = 0},
      {.a = nullptr, .b = nullptr, .sign = 0, .signIgnoringCase = 0},
      {.a = nullptr, .b = u"", .sign = -1, .signIgnoringCase = -1},
      {.a = u"", .b = nullptr, .sign = 1, .signIgnoringCase = 1},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(Narrow(c.a != nullptr ? c.a : u"(null)") + " / " +
                 Narrow(c.b != nullptr ? c.b : u"(null)"));
    EXPECT_EQ(Sign(lstrcmpW(c.a, c.b)), c.sign);
    EXPECT_EQ(Sign(StrCmpW(c.a, c.b)), c.sign);
    EXPECT_EQ(Sign(lstrcmpiW(c.a, c.b)), c.signIgnoringCase);
    EXPECT_EQ(Sign(StrCmpIW(c.a, c.b)), c.signIgnoringCase);
  }
  EXPECT_EQ(lstrcmpiA("\xc4"
                      "BC",
                      "\xe4"
                      "bc"),
            0);  // 1252: A- and a-umlaut
  EXPECT_EQ(Sign(lstrcmpA("abc", "abd")), -1);
  EXPECT_EQ(Sign(lstrcmpA("\xe4", "a")), 1);  // bytes compare unsigned
}

// At most n units are compared. With 3, both sides read "abc" and are equal; with 4, 'd' sorts
// before 'x'. A count past both terminators stops at the null, and a count of 0 always gives
// equality.
TEST(StringsTest, CompareCountedPrefixes) {
  EXPECT_EQ(StrCmpNW(u"abcdef", u"abcxyz", 3), 0);
  EXPECT_EQ(Sign(StrCmpNW(u"abcdef", u"abcxyz", 4)), -1);
  EXPECT_EQ(StrCmpNW(u"ab", u"ab", 10), 0);
  EXPECT_EQ(StrCmpNW(u"abc", u"xyz", 0), 0);
  EXPECT_EQ(StrCmpNIW(u"ABCdef", u"abcXYZ", 3), 0);
  EXPECT_EQ(Sign(StrCmpNIW(u"ABCdef", u"abcXYZ", 4)), -1);
  EXPECT_EQ(StrCmpNA("abcdef", "abcxyz", 3), 0);
  EXPECT_EQ(StrCmpNIA("ABCdef", "abcXYZ", 3), 0);
}

// "Rotate " is 7 units, so "<@" is found at index 7 and ";i" at index 11. The exact search does
// not match ";I", and an empty needle yields null rather than the start of the text.
TEST(StringsTest, SearchForTexts) {
  const WCHAR* text = u"Rotate <@90;i> here";
  EXPECT_EQ(StrStrW(text, u"<@"), text + 7);
  EXPECT_EQ(StrStrW(text, u";I"), nullptr);
  EXPECT_EQ(StrStrIW(text, u";I"), text + 11);
  EXPECT_EQ(StrStrW(text, u"here!"), nullptr);
  EXPECT_EQ(StrStrW(text, u""), nullptr);
  EXPECT_EQ(StrStrW(nullptr, u"a"), nullptr);
  const WCHAR* umlauts = u"stra\u00dfe \u00c4RGER";
  // In "straße ÄRGER" the Ä sits at index 7, and the search without case matches it against a
  // lowercase ä.
  EXPECT_EQ(StrStrIW(umlauts, u"\u00e4rger"), umlauts + 7);

  const CHAR* narrow = "Label;Text";
  EXPECT_EQ(StrStrA(narrow, ";T"), narrow + 5);
  // In "Label;Text", ';' is at 5 and 'T' at 6, so each search returns the start of its match.
  EXPECT_EQ(StrStrIA(narrow, "TEXT"), narrow + 6);
}

TEST(StringsTest, SearchForCharacters) {
  const WCHAR* text = u"a,b,c";
  EXPECT_EQ(StrChrW(text, u','), text + 1);
  EXPECT_EQ(StrChrW(text, u';'), nullptr);
  // Searching for the null unit returns null rather than a pointer to the terminator.
  EXPECT_EQ(StrChrW(text, 0), nullptr);
  // A null end makes the reverse search scan to the terminator, so the last comma, at index 3, is
  // found.
  EXPECT_EQ(StrRChrW(text, nullptr, u','), text + 3);
  EXPECT_EQ(StrRChrW(text, text + 3, u','), text + 1);  // the end is not searched
  EXPECT_EQ(StrRChrW(text, nullptr, u'x'), nullptr);

  const CHAR* narrow = "x]y]z";
  EXPECT_EQ(StrChrA(narrow, ']'), narrow + 1);
  EXPECT_EQ(StrRChrA(narrow, nullptr, ']'), narrow + 3);
  const CHAR* high = "a\xe4";
  EXPECT_EQ(StrChrA(high, 0xE4), high + 1);  // bytes match unsigned
}

}  // namespace
