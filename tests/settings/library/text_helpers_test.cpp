// Text and number helpers: replacing text, hexadecimal bytes, printable ASCII and rounding.
#include "settings/library/text_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct ReplaceCase {
  const char* name;
  const char16_t* text;
  const char16_t* search;
  const char16_t* replacement;
  std::u16string_view expected;
};

class ReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

// The output is first filled with 0xbdbd so that a character the function fails to write shows up
// as a mismatch. The function must return the output pointer itself and leave a null-terminated
// string equal to the expected text.
TEST_P(ReplaceTest, ReplacesTheFirstOccurrenceOnly) {
  const ReplaceCase& c = GetParam();
  WCHAR output[kReplacedTextChars];
  std::fill(std::begin(output), std::end(output), 0xbdbd);
  EXPECT_EQ(ReplaceStringWithString_New(c.text, c.search, c.replacement, output), output);
  EXPECT_EQ(std::u16string_view(output), c.expected);
}

// "XJDRV-260.CHM" with "-" replaced by "-ES-" gives "XJDRV-ES-260.CHM". In "a-b-c" only the first
// "-" changes. An empty replacement deletes the match. No match, an empty search text and a null
// text all leave an empty string in the output.
INSTANTIATE_TEST_SUITE_P(Texts, ReplaceTest,
                         ::testing::Values(ReplaceCase{.name = "HelpFileSpanish",
                                                       .text = u"XJDRV-260.CHM",
                                                       .search = u"-",
                                                       .replacement = u"-ES-",
                                                       .expected = u"XJDRV-ES-260.CHM"},
                                           ReplaceCase{.name = "FirstOfTwo",
                                                       .text = u"a-b-c",
                                                       .search = u"-",
                                                       .replacement = u"+",
                                                       .expected = u"a+b-c"},
                                           ReplaceCase{.name = "AtTheStart",
                                                       .text = u"abc",
                                                       .search = u"ab",
                                                       .replacement = u"",
                                                       .expected = u"c"},
                                           ReplaceCase{.name = "NotFound",
                                                       .text = u"XJDRV260.CHM",
                                                       .search = u"-",
                                                       .replacement = u"-DE-",
                                                       .expected = u""},
                                           ReplaceCase{.name = "EmptySearch",
                                                       .text = u"abc",
                                                       .search = u"",
                                                       .replacement = u"x",
                                                       .expected = u""},
                                           ReplaceCase{.name = "NullText",
                                                       .text = nullptr,
                                                       .search = u"-",
                                                       .replacement = u"x",
                                                       .expected = u""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The text is one "-" and kReplacedTextChars-5 x's, so it has kReplacedTextChars-4 characters.
// Swapping that one character for the six of "-LONG-" gives kReplacedTextChars+1 characters, which
// is two more than fit. The buffer has four spare slots so that a write past the limit can be
// seen.
TEST(ReplaceTest, ResultIsCutToItsBuffer) {
  const std::u16string text = u"-" + std::u16string(kReplacedTextChars - 5, u'x');
  WCHAR output[kReplacedTextChars + 4];
  std::fill(std::begin(output), std::end(output), 0xbdbd);
  ReplaceStringWithString_New(text.c_str(), u"-", u"-LONG-", output);
  // The result is cut to kReplacedTextChars-1 characters, which leaves room for the terminator at
  // index kReplacedTextChars-1.
  EXPECT_EQ(std::u16string_view(output).size(), kReplacedTextChars - 1);
  // The slot after the terminator still holds the fill, so the function writes no more than
  // kReplacedTextChars characters.
  EXPECT_EQ(output[kReplacedTextChars], 0xbdbd);
}

// value is the expected result, and -1 stands for "no number".
struct HexCase {
  const char* name;
  const char* text;
  INT value;
};

class HexStringTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexStringTest, ReadsOneOrTwoDigitsWithoutTouchingTheText) {
  const HexCase& c = GetParam();
  // The text sits in a buffer of exactly its size, followed by a guard.
  char buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), '\xbd');
  const size_t length = std::char_traits<char>::length(c.text);
  // The terminator is copied as well, so the guard byte starts right after it.
  std::copy_n(c.text, length + 1, buffer);
  EXPECT_EQ(int_aus_hexstring(buffer), c.value);
  // The text must still read as before and the guard must be untouched: the function reads the
  // digits without writing into the text or past its end.
  EXPECT_EQ(std::string(buffer), c.text);
  EXPECT_EQ(buffer[length + 1], '\xbd');
}

// Digits of either case are read, so "7F" gives 7*16+15 = 127 and "fF" gives 255. Only the first
// two characters count, so "123" gives 0x12. A first non-digit followed by more text gives -1. A
// non-digit in second place counts as 0, so "1G" gives 1*16 = 16. A single "G" gives 0, while ""
// gives -1.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexStringTest,
    ::testing::Values(HexCase{"OneLetter", "a", 10}, HexCase{"TwoDigits", "7F", 127},
                      HexCase{"LowerAndUpperCase", "fF", 255}, HexCase{"FirstNoDigit", "G1", -1},
                      HexCase{"SecondNoDigit", "1G", 16},
                      HexCase{"OneNonDigitReadsAsZeroDigit", "G", 0},
                      HexCase{"OnlyTwoCharactersCount", "123", 0x12}, HexCase{"Empty", "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HexStringTest, NullTextIsNoNumber) { EXPECT_EQ(int_aus_hexstring(nullptr), -1); }

struct AsciiCase {
  const char* name;
  std::u16string_view text;
  // TRUE when at least one character is left after the cut.
  BOOL kept;
  std::u16string_view expected;
};

class StringAsciiTest : public ::testing::TestWithParam<AsciiCase> {};

TEST_P(StringAsciiTest, CutsAtTheFirstCharacterThatIsNotPrintableAscii) {
  const AsciiCase& c = GetParam();
  // The zeroed buffer of MAX_PATH characters terminates each copied text.
  WCHAR text[MAX_PATH] = {};
  std::copy(c.text.begin(), c.text.end(), text);
  EXPECT_EQ(StringASCII(text), c.kept);
  EXPECT_EQ(std::u16string_view(text), c.expected);
}

// Space through '~' are kept. The cut happens at the first character above 0x7e or below a space:
// the umlaut, the tab and 0x7f are all cut points. A text that loses every character, including
// the empty text, returns FALSE.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringAsciiTest,
    ::testing::Values(
        AsciiCase{.name = "Printable", .text = u"XJ 4T ~", .kept = TRUE, .expected = u"XJ 4T ~"},
        AsciiCase{.name = "Umlaut", .text = u"Gr\u00fc\u00dfe", .kept = TRUE, .expected = u"Gr"},
        AsciiCase{.name = "ControlCharacter", .text = u"ab\tc", .kept = TRUE, .expected = u"ab"},
        AsciiCase{.name = "Delete", .text = u"a\x7f", .kept = TRUE, .expected = u"a"},
        AsciiCase{.name = "NothingLeft", .text = u"\u00e4bc", .kept = FALSE, .expected = u""},
        AsciiCase{.name = "Empty", .text = u"", .kept = FALSE, .expected = u""}),
    [](const auto& info) { return std::string(info.param.name); });

// All MAX_PATH+1 characters are 'a' and there is no terminator. The function puts one at index
// MAX_PATH-1 and leaves index MAX_PATH alone, so it handles at most MAX_PATH characters. Text
// remains, so it returns TRUE.
TEST(StringAsciiTest, TextWithoutNullIsCutInsideItsBuffer) {
  WCHAR text[MAX_PATH + 1];
  std::fill(std::begin(text), std::end(text), u'a');
  EXPECT_TRUE(StringASCII(text));
  EXPECT_EQ(text[MAX_PATH - 1], 0);
  EXPECT_EQ(text[MAX_PATH], u'a');
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. Values beyond the int range give the
// int limits: 1e12 gives 2147483647 and -1e12 gives -2147483648.
TEST(RoundToIntTest, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(RoundToInt(2.5), 3);
  EXPECT_EQ(RoundToInt(-2.5), -3);
  EXPECT_EQ(RoundToInt(70000.4), 70000);
  EXPECT_EQ(RoundToInt(1.4999999), 1);
  EXPECT_EQ(RoundToInt(-0.4), 0);
  EXPECT_EQ(RoundToInt(1e12), 2147483647);
  EXPECT_EQ(RoundToInt(-1e12), -2147483647 - 1);
}

}  // namespace
