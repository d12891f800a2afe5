// The width check of multi-track printing: the examples on a 104.0 mm print head, a print width
// that is not known, values that cannot be lowered far enough, and the print width taken from the
// printer's fixed data.
#include "ui/pages/material/multitrack_check.h"

#include <gtest/gtest.h>

namespace {

struct CheckCase {
  const char* name;
  MultiTrackValues typed;  // label width, gap width (tenths of a mm), columns
  INT printWidth;
  MultiTrackField edited;
  MultiTrackValues expected;
  LONGLONG total;
  BOOL fits;
  bool unreachable;
};
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class MultiTrackCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(MultiTrackCheckTest, LowersOnlyTheEditedValue) {
  const CheckCase& c = GetParam();
  const MultiTrackResult result = CheckMultiTrack(c.typed, c.printWidth, c.edited);
  EXPECT_EQ(result.values.labelWidth, c.expected.labelWidth);
  EXPECT_EQ(result.values.gapWidth, c.expected.gapWidth);
  EXPECT_EQ(result.values.columns, c.expected.columns);
  EXPECT_EQ(result.totalWidth, c.total);
  EXPECT_EQ(result.fits, c.fits);
  EXPECT_EQ(result.unreachable, c.unreachable);
}

using F = MultiTrackField;
INSTANTIATE_TEST_SUITE_P(
    Rows, MultiTrackCheckTest,
    ::testing::Values(
        // Two columns of 50.0 mm with 2.0 mm gaps fill a 104.0 mm head exactly.
        CheckCase{"ExactFit", {500, 20, 2}, 1040, F::GapWidth, {500, 20, 2}, 1040, TRUE, false},
        // A gap of 5.0 mm is lowered to 2.0 mm: 2 x (500 + 20) = 1040.
        CheckCase{
            "GapLoweredTo2mm", {500, 50, 2}, 1040, F::GapWidth, {500, 20, 2}, 1040, FALSE, false},
        // Three columns of 50.0 + 2.0 mm are lowered to two.
        CheckCase{"ColumnsLoweredToTwo",
                  {500, 20, 3},
                  1040,
                  F::Columns,
                  {500, 20, 2},
                  1040,
                  FALSE,
                  false},
        CheckCase{"LabelWidthLowered",
                  {600, 20, 2},
                  1040,
                  F::LabelWidth,
                  {500, 20, 2},
                  1040,
                  FALSE,
                  false},
        // The lowered value is the largest that fits, not a multiple of anything: 1041 / 2 = 520.
        CheckCase{"LargestFittingWidth",
                  {600, 0, 2},
                  1041,
                  F::LabelWidth,
                  {520, 0, 2},
                  1040,
                  FALSE,
                  false},
        // Apply checks without an edited field: nothing is lowered.
        CheckCase{"TooWideWithoutEditedField",
                  {500, 50, 2},
                  1040,
                  F::None,
                  {500, 50, 2},
                  1100,
                  FALSE,
                  false},
        // A print width of 0 (unknown) checks nothing.
        CheckCase{
            "UnknownPrintWidth", {500, 50, 2}, 0, F::GapWidth, {500, 50, 2}, 1100, TRUE, false},
        CheckCase{"UnknownPrintWidthColumns",
                  {500, 20, 9},
                  0,
                  F::Columns,
                  {500, 20, 9},
                  4680,
                  TRUE,
                  false},
        // Nine columns with 50.0 mm gaps do not fit even with labels of 1.0 mm: the typed 20.0
        // mm stays.
        CheckCase{"LabelWidthCannotFit",
                  {200, 500, 9},
                  1040,
                  F::LabelWidth,
                  {200, 500, 9},
                  6300,
                  FALSE,
                  true},
        // A 110.0 mm label does not fit in one column either: the typed gap stays.
        CheckCase{
            "GapCannotFit", {1100, 30, 1}, 1040, F::GapWidth, {1100, 30, 1}, 1130, FALSE, true},
        CheckCase{
            "OneColumnCannotFit", {1100, 0, 2}, 1040, F::Columns, {1100, 0, 2}, 2200, FALSE, true},
        // A gap of 0 keeps its minimum.
        CheckCase{
            "GapLoweredToZero", {520, 40, 2}, 1040, F::GapWidth, {520, 0, 2}, 1040, FALSE, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PrintWidthCase {
  const char* name;
  WORD headWidth;
  WORD masterUnit;
  WORD maxPrintableDots;
  INT expected;
};
void PrintTo(const PrintWidthCase& c, std::ostream* out) { *out << c.name; }

class MultiTrackPrintWidthTest : public ::testing::TestWithParam<PrintWidthCase> {};

TEST_P(MultiTrackPrintWidthTest, ComesFromTheHeadOrThePrintableDots) {
  const PrintWidthCase& c = GetParam();
  FIXED_PRINTER_DATA fixed{};
  fixed.wPrintHeadWidth = c.headWidth;
  fixed.wMasterUnit = c.masterUnit;
  fixed.wMaxPrintableWidth = c.maxPrintableDots;
  EXPECT_EQ(MultiTrackPrintWidth(fixed), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, MultiTrackPrintWidthTest,
                         ::testing::Values(PrintWidthCase{"HeadWidth", 1040, 300, 1248, 1040},
                                           // 832 dots at 203 dpi: 832 x 254 / 203 = 1041.0 tenths.
                                           PrintWidthCase{"PrintableDots", 0, 203, 832, 1041},
                                           PrintWidthCase{"PrintableDotsRounded", 0, 300, 1229,
                                                          1041},
                                           PrintWidthCase{"NothingKnown", 0, 0, 832, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
