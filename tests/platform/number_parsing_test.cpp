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
  const ParseExCase cases[] = {
      {u"0x1A", STIF_SUPPORT_HEX, TRUE, 26},
      {u"0X1a", STIF_SUPPORT_HEX, TRUE, 26},
      {u"0x1A", STIF_DEFAULT, TRUE, 0},
      {u"-0x10", STIF_SUPPORT_HEX, TRUE, -16},
      {u"0xFFFFFFFF", STIF_SUPPORT_HEX, TRUE, -1},
      {u"  12", STIF_DEFAULT, TRUE, 12},
      {u"1A", STIF_SUPPORT_HEX, TRUE, 1},  // hexadecimal digits need the prefix
      {u"xyz", STIF_DEFAULT, FALSE, 0},
      {u"0xg", STIF_SUPPORT_HEX, FALSE, 0},
  };
  for (const ParseExCase& c : cases) {
    SCOPED_TRACE(xjtest::Narrow(c.text));
    INT value = static_cast<INT>(0xdeadbeef);
    EXPECT_EQ(StrToIntExW(c.text, c.flags, &value), c.expectedResult);
    EXPECT_EQ(value, c.expectedValue);
  }
  INT value = 0;
  EXPECT_TRUE(StrToIntExA("0x7f", STIF_SUPPORT_HEX, &value));
  EXPECT_EQ(value, 127);
  EXPECT_FALSE(StrToIntExW(u"1", STIF_DEFAULT, nullptr));
}

}  // namespace
