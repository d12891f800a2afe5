// CharUpper/CharLower in their three forms and the character classes, wide and through the
// ANSI code page.
#include <gtest/gtest.h>

#include <string>

#include "platform.h"
#include "support/test_support.h"

namespace {

using xjtest::HexDump;
using xjtest::Narrow;

// CharUpperW and CharLowerW change the string where it lies and return the pointer they were
// given, so the EXPECT_EQs on the return compare it with text.data().
TEST(CharCaseTest, ConvertsTextInPlace) {
  // The sharp s has no one-character capital and stays as it is, while the y-diaeresis goes to
  // U+0178, outside Latin-1; lowering then brings back the whole text unchanged.
  std::u16string text = u"stra\u00dfe \u00e4\u00f6\u00fc \u00ff \u03b1\u0436 x1";
  EXPECT_EQ(CharUpperW(text.data()), text.data());
  EXPECT_EQ(Narrow(text), Narrow(u"STRA\u00dfE \u00c4\u00d6\u00dc \u0178 \u0391\u0416 X1"));
  EXPECT_EQ(CharLowerW(text.data()), text.data());
  EXPECT_EQ(Narrow(text), Narrow(u"stra\u00dfe \u00e4\u00f6\u00fc \u00ff \u03b1\u0436 x1"));
}

TEST(CharCaseTest, ConvertsOneCharacterPassedAsPointer) {
  // A pointer whose upper bits are all zero is taken as one character rather than a string, so the
  // lambda widens the character to a pointer-sized integer, and the converted character comes back
  // in the same form.
  auto asPointer = [](WCHAR c) { return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)); };
  EXPECT_EQ(CharUpperW(asPointer(u'a')), asPointer(u'A'));
  EXPECT_EQ(CharUpperW(asPointer(u'\u00e4')), asPointer(u'\u00c4'));
  EXPECT_EQ(CharLowerW(asPointer(u'\u0416')), asPointer(u'\u0436'));
  auto asNarrowPointer = [](BYTE c) { return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(c)); };
  // The narrow form maps the byte through the ANSI code page: 0xE4 comes back as 0xC4.
  EXPECT_EQ(CharUpperA(asNarrowPointer(0xE4)), asNarrowPointer(0xC4));
}

// The Buff forms touch only the first n characters, need no terminator and return n: upper 3 of
// "abcdef" gives "ABCdef", and lower 2 then leaves the C of the first call, giving "abCdef".
TEST(CharCaseTest, BufferFormsConvertTheCountGiven) {
  std::u16string text = u"abcdef";
  EXPECT_EQ(CharUpperBuffW(text.data(), 3), 3u);
  EXPECT_EQ(Narrow(text), "ABCdef");
  EXPECT_EQ(CharLowerBuffW(text.data(), 2), 2u);
  EXPECT_EQ(Narrow(text), "abCdef");
  std::string narrow = "abc";
  EXPECT_EQ(CharUpperBuffA(narrow.data(), 2), 2u);
  EXPECT_EQ(narrow, "ABc");
  EXPECT_EQ(CharLowerBuffA(narrow.data(), 3), 3u);
  EXPECT_EQ(narrow, "abc");
}

TEST(CharCaseTest, NarrowFormsGoThroughTheAnsiCodePage) {
  std::string text = "\xe4\xff\x9a\xb5x";  // a-umlaut, y-diaeresis, s-caron, micro sign
  CharUpperA(text.data());
  // Y-diaeresis is 0x9F and S-caron 0x8A in 1252; the capital of the micro sign is not there.
  EXPECT_EQ(HexDump(text), "c4 9f 8a b5 58");
  // The byte 0xB5 is unchanged by both calls, and lowering restores every other byte that
  // CharUpperA rewrote.
  CharLowerA(text.data());
  EXPECT_EQ(HexDump(text), "e4 ff 9a b5 78");
}

struct ClassCase {
  WCHAR c;
  BOOL alpha;
  BOOL alphaNumeric;
  BOOL upper;
  BOOL lower;
};

TEST(CharCaseTest, ClassTable) {
  // U+00DF counts as lower but not upper, since it has no capital of its own; 0xD800, a lone
  // surrogate code unit, is in no class at all.
  const ClassCase cases[] = {
      {.c = u'a', .alpha = TRUE, .alphaNumeric = TRUE, .upper = FALSE, .lower = TRUE},
      {.c = u'Z', .alpha = TRUE, .alphaNumeric = TRUE, .upper = TRUE, .lower = FALSE},
      {.c = u'7', .alpha = FALSE, .alphaNumeric = TRUE, .upper = FALSE, .lower = FALSE},
      {.c = u'_', .alpha = FALSE, .alphaNumeric = FALSE, .upper = FALSE, .lower = FALSE},
      {.c = u' ', .alpha = FALSE, .alphaNumeric = FALSE, .upper = FALSE, .lower = FALSE},
      {.c = u'\u00e4', .alpha = TRUE, .alphaNumeric = TRUE, .upper = FALSE, .lower = TRUE},
      {.c = u'\u00df', .alpha = TRUE, .alphaNumeric = TRUE, .upper = FALSE, .lower = TRUE},
      {.c = u'\u0416', .alpha = TRUE, .alphaNumeric = TRUE, .upper = TRUE, .lower = FALSE},
      {.c = 0xD800, .alpha = FALSE, .alphaNumeric = FALSE, .upper = FALSE, .lower = FALSE},
  };
  for (const ClassCase& c : cases) {
    // The character's code names the failing row in the test output.
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(IsCharAlphaW(c.c), c.alpha);
    EXPECT_EQ(IsCharAlphaNumericW(c.c), c.alphaNumeric);
    EXPECT_EQ(IsCharUpperW(c.c), c.upper);
    EXPECT_EQ(IsCharLowerW(c.c), c.lower);
  }
  // The narrow forms classify bytes through the same ANSI code page that
  // NarrowFormsGoThroughTheAnsiCodePage converts with.
  EXPECT_TRUE(IsCharAlphaA('\xe4'));
  EXPECT_TRUE(IsCharUpperA('\x8a'));
  EXPECT_FALSE(IsCharAlphaNumericA('-'));
  EXPECT_TRUE(IsCharLowerA('\xff'));
}

}  // namespace
