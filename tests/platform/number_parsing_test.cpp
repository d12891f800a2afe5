// Text to integers: the shell's StrToInt family and the runtime's _wtoi/_wtol.
#include <gtest/gtest.h>

#include <climits>

#include "platform.h"
#include "support/test_support.h"

namespace {

struct ParseCase {
  const char16_t* text;
  INT strToInt;  // wraps beyond 32 bits
  INT wtoi;      // stops at the nearest limit
};

TEST(NumberParsingTest, DecimalTable) {
  // Both parsers skip leading blanks, take one sign, and stop at the first non-digit, so "12b34"
  // gives 12 and "0x1A" gives 0. They differ only past 32 bits. StrToIntW wraps, so "4294967297",
  // which is 2^32 + 1, gives 1, and "-99999999999", which is -(23 * 2^32 + 1215752191), gives
  // -1215752191; _wtoi and _wtol clamp both to a limit.
  const ParseCase cases[] = {
      {u"123", 123, 123},
      {u"  -42", -42, -42},
      {u"+7", 7, 7},
      {u"\t 9 deg", 9, 9},
      {u"12b34", 12, 12},
      {u"abc", 0, 0},
      {u"", 0, 0},
      {u"-", 0, 0},
      {u"0x1A", 0, 0},
      {u"2147483647", INT_MAX, INT_MAX},
      {u"-2147483648", INT_MIN, INT_MIN},
      {u"2147483648", INT_MIN, INT_MAX},
      {u"4294967297", 1, INT_MAX},
      {u"-99999999999", -1215752191, INT_MIN},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(xjtest::Narrow(c.text));
    EXPECT_EQ(StrToIntW(c.text), c.strToInt);
    EXPECT_EQ(_wtoi(c.text), c.wtoi);
    EXPECT_EQ(_wtol(c.text), c.wtoi);
  }
  // A null string gives 0, and the ANSI variant parses the same way, stopping at the semicolon.
  EXPECT_EQ(StrToIntW(nullptr), 0);
  EXPECT_EQ(StrToIntA(" -15;x"), -15);
}

struct ParseExCase {
  const char16_t* text;
  DWORD flags;
  BOOL expectedResult;
  INT expectedValue;
};

TEST(NumberParsingTest, StrToIntExTable) {
  // Hexadecimal is read only with STIF_SUPPORT_HEX and a 0x or 0X prefix, and its full 32 bits may
  // land on a negative value. Without the flag, "0x1A" still succeeds, with the 0 before the x.
  const ParseExCase cases[] = {
      {.text = u"0x1A", .flags = STIF_SUPPORT_HEX, .expectedResult = TRUE, .expectedValue = 26},
      {.text = u"0X1a", .flags = STIF_SUPPORT_HEX, .expectedResult = TRUE, .expectedValue = 26},
      {.text = u"0x1A", .flags = STIF_DEFAULT, .expectedResult = TRUE, .expectedValue = 0},
      {.text = u"-0x10", .flags = STIF_SUPPORT_HEX, .expectedResult = TRUE, .expectedValue = -16},
      {.text = u"0xFFFFFFFF",
       .flags = STIF_SUPPORT_HEX,
       .expectedResult = TRUE,
       .expectedValue = -1},
      {.text = u"  12", .flags = STIF_DEFAULT, .expectedResult = TRUE, .expectedValue = 12},
      {.text = u"1A",
       .flags = STIF_SUPPORT_HEX,
       .expectedResult = TRUE,
       .expectedValue = 1},  // hexadecimal digits need the prefix
      {.text = u"xyz", .flags = STIF_DEFAULT, .expectedResult = FALSE, .expectedValue = 0},
      {.text = u"0xg", .flags = STIF_SUPPORT_HEX, .expectedResult = FALSE, .expectedValue = 0},
  };
  for (const ParseExCase& c : cases) {
    SCOPED_TRACE(xjtest::Narrow(c.text));
    // Starts as junk so the table checks what is stored even on failure: "xyz" and "0xg" both fail
    // and store 0.
    INT value = static_cast<INT>(0xdeadbeef);
    EXPECT_EQ(StrToIntExW(c.text, c.flags, &value), c.expectedResult);
    EXPECT_EQ(value, c.expectedValue);
  }
  INT value = 0;
  EXPECT_TRUE(StrToIntExA("0x7f", STIF_SUPPORT_HEX, &value));
  EXPECT_EQ(value, 127);
  // With no place to store the result, the call fails.
  EXPECT_FALSE(StrToIntExW(u"1", STIF_DEFAULT, nullptr));
}

}  // namespace
