// The print job's typed values: the print order as it is stored (separators, page numbers above
// the last page, the length of the stored field) and the copies of one page (the one bound of
// 9999, the whole number read).
#include "ui/pages/print/print_order.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct OrderCase {
  const char* name;
  std::u16string typed;
  std::u16string stored;
};
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class PrintOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PrintOrderTest, StoresTheNormalisedOrder) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(NormalisePrintOrder(c.typed), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PrintOrderTest,
    ::testing::Values(
        OrderCase{"Empty", u"", u""},
        OrderCase{"SeparatorsBecomeSemicolons", u"1,3.2:5", u"1;3;2;5"},
        OrderCase{"TwoDigitsAboveTenBecomeTen", u"1;12;3", u"1;10;3"},
        // Three digits: the first two become "10" and the third a separator.
        OrderCase{"ThreeDigitsLeaveATrailingSeparator", u"1;120", u"1;10;"},
        OrderCase{"TenStays", u"10;9;1", u"10;9;1"}, OrderCase{"FourDigits", u"1001", u"10;1"},
        // Each pass rewrites one place of a number; five passes reach a fifth "11".
        OrderCase{"RepeatedNumberFivePasses", u"11;11;11;11;11", u"10;10;10;10;10"},
        OrderCase{"RepeatedNumberBeyondFivePasses", u"11;11;11;11;11;11", u"10;10;10;10;10;11"},
        // Only the first 31 characters are taken: 18 for pages 1 to 9, 3 for "10;", 10 more.
        OrderCase{"CutToTheStoredLength", u"1;2;3;4;5;6;7;8;9;10;1;2;3;4;5;6;7",
                  u"1;2;3;4;5;6;7;8;9;10;1;2;3;4;5;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintOrderLengthTest, NeverLongerThanTheStoredField) {
  const std::u16string typed(40, u'7');
  EXPECT_EQ(NormalisePrintOrder(typed).size(), kPrintOrderChars);
}

struct CopiesCase {
  const char* name;
  std::u16string text;
  bool empty;
  WORD count;
  bool rewritten;
};
void PrintTo(const CopiesCase& c, std::ostream* out) { *out << c.name; }

class CopiesEntryTest : public ::testing::TestWithParam<CopiesCase> {};

TEST_P(CopiesEntryTest, KeepsTheWholeNumberWithinTheBound) {
  const CopiesCase& c = GetParam();
  const std::optional<CopiesEntry> entry = ReadCopies(c.text);
  ASSERT_EQ(!entry.has_value(), c.empty);
  if (c.empty) return;
  EXPECT_EQ(entry->count, c.count);
  EXPECT_EQ(entry->outOfRange, c.rewritten);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CopiesEntryTest,
    ::testing::Values(CopiesCase{"Empty", u"", true, 0, false},
                      CopiesCase{"Plain", u"3", false, 3, false},
                      CopiesCase{"Zero", u"0", false, 0, false},
                      CopiesCase{"Bound", u"9999", false, 9999, false},
                      // The whole number counts, not its first four characters.
                      CopiesCase{"FiveDigitsToTheBound", u"12345", false, 9999, true},
                      CopiesCase{"SixDigitsToTheBound", u"999999", false, 9999, true},
                      CopiesCase{"NegativeToZero", u"-5", false, 0, true},
                      CopiesCase{"MinusZero", u"-0", false, 0, false},
                      CopiesCase{"LettersReadAsZero", u"x", false, 0, false},
                      CopiesCase{"DigitsBeforeALetter", u"12a", false, 12, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
