// The barcode page's values without a window: the end of a command-font barcode in
// dwKommandoFontFlags, the 1D entries the list ids name with their limits, and the 2D blocks.
#include "ui/pages/barcodes/barcode_values.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct BarcodeEndCase {
  const char* name;
  DWORD flags;
  INT position;
  DWORD expected;
};
void PrintTo(const BarcodeEndCase& c, std::ostream* out) { *out << c.name; }

class BarcodeEndValuesTest : public ::testing::TestWithParam<BarcodeEndCase> {};

// CR LF (0x1) and FNC1 (0x4) exclude each other; the end detection (0x2) and other bits stay.
TEST_P(BarcodeEndValuesTest, SetsOneEndAtMost) {
  const BarcodeEndCase& c = GetParam();
  EXPECT_EQ(WithBarcodeEnd(c.flags, c.position), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, BarcodeEndValuesTest,
                         ::testing::Values(BarcodeEndCase{"NoneClearsBoth", 0x7, 0, 0x2},
                                           BarcodeEndCase{"CrLfClearsFnc1", 0x4, 1, 0x1},
                                           BarcodeEndCase{"Fnc1ClearsCrLf", 0x1, 2, 0x4},
                                           BarcodeEndCase{"CrLfFromBoth", 0x5, 1, 0x1},
                                           BarcodeEndCase{"OtherBitsStay", 0xF2, 2, 0xF6},
                                           BarcodeEndCase{"UnknownPositionClearsBoth", 0x5, 3,
                                                          0x0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BarcodeEndPosition, ShowsCrLfBeforeFnc1) {
  EXPECT_EQ(BarcodeEndPosition(0x0), 0);
  EXPECT_EQ(BarcodeEndPosition(0x2), 0);
  EXPECT_EQ(BarcodeEndPosition(0x1), 1);
  EXPECT_EQ(BarcodeEndPosition(0x4), 2);
  EXPECT_EQ(BarcodeEndPosition(0x5), 1);
}

struct LinearCase {
  const char* name;
  WORD id;
  size_t offset;  // of the entry in BARCODES_1D
  LinearFamily family;
  CheckDigits checkDigits;
  INT sizeMinimum;
  INT sizeMaximum;
};
void PrintTo(const LinearCase& c, std::ostream* out) { *out << c.name; }

class LinearEntryTest : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearEntryTest, FindsTheEntryOfTheListId) {
  const LinearCase& c = GetParam();
  const LinearEntry* entry = LinearEntryOf(c.id);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->offset, c.offset);
  EXPECT_EQ(entry->family, c.family);
  EXPECT_EQ(entry->checkDigits, c.checkDigits);
  const FieldLimits limits = LinearSizeLimits(*entry);
  EXPECT_EQ(limits.minimum, c.sizeMinimum);
  EXPECT_EQ(limits.maximum, c.sizeMaximum);
}

using LF = LinearFamily;
using CD = CheckDigits;
INSTANTIATE_TEST_SUITE_P(
    Ids, LinearEntryTest,
    ::testing::Values(LinearCase{"Code39_21", 30, 0, LF::Ratio, CD::All, 0, 10},
                      LinearCase{"Code39_52", 302, 56, LF::Ratio, CD::All, 0, 10},
                      LinearCase{"Code39Extended_31", 461, 112, LF::Ratio, CD::All, 0, 10},
                      LinearCase{"Code25I_52", 312, 224, LF::Ratio, CD::All, 0, 10},
                      LinearCase{"Pzn7_21", 41, 252, LF::Ratio, CD::YesOnly, 0, 10},
                      LinearCase{"Codabar", 36, 336, LF::Ratio, CD::NoOnly, 0, 10},
                      LinearCase{"Pzn8_52", 602, 420, LF::Ratio, CD::YesOnly, 0, 10},
                      LinearCase{"Ean8", 32, 448, LF::Ean, CD::YesOnly, 1, 10},
                      LinearCase{"UpcE", 35, 520, LF::Ean, CD::YesOnly, 1, 13},
                      LinearCase{"Gs1_128", 39, 568, LF::Ean, CD::YesOnly, 1, 10},
                      LinearCase{"Code128", 37, 592, LF::ModuleWidth, CD::YesOnly, 1, 15},
                      LinearCase{"Leitcode", 43, 640, LF::ModuleWidth, CD::YesOnly, 1, 15},
                      LinearCase{"Pharmacode", 49, 736, LF::ModuleWidth, CD::YesOnly, 1, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinearEntryOf, AnIdOfNoEntryFindsNone) {
  EXPECT_EQ(LinearEntryOf(0), nullptr);
  EXPECT_EQ(LinearEntryOf(50), nullptr);  // PDF417, a 2D code
}

TEST(MatrixBlockOf, FindsEveryBlockAtItsOffset) {
  const struct {
    WORD id;
    size_t offset;
  } blocks[] = {{56, 0},   {58, 28},  {55, 56},  {50, 84},  {51, 112}, {52, 132},
                {53, 156}, {54, 180}, {57, 204}, {59, 232}, {61, 256}};
  for (const auto& b : blocks) {
    const MatrixBlock* block = MatrixBlockOf(b.id);
    ASSERT_NE(block, nullptr) << b.id;
    EXPECT_EQ(block->offset, b.offset) << b.id;
  }
  EXPECT_EQ(MatrixBlockOf(0), nullptr);
  EXPECT_EQ(MatrixBlockOf(30), nullptr);
}

}  // namespace
