// The printer's vector-font range from its printer data.
#include <gtest/gtest.h>

#include <string>

#include "printer_fixture.h"
#include "settings/vector_fonts.h"

namespace {

using xjsettest::DwordBytes;

// One row of the table: which of the two DWORDs are written to the printer data before the call,
// and the BOOL and the two WORDs that GetVectorFontRange must give back.
struct RangeCase {
  const char* name;
  int storedMin;  // -1: not stored
  int storedMax;
  BOOL result;
  WORD min;
  WORD max;
};

class VectorFontRangeTest : public xjsettest::PrinterTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(VectorFontRangeTest, TakesTheStoredRangeWithinOneToTwentyThree) {
  const RangeCase& c = GetParam();
  InstallPrinter("XJ 4T", "Pell XJ 4T", {xjsettest::DataFile("gpd/XJ4T.GPD")});
  // Only non-negative fields are written, so a -1 case runs the call with that printer data value
  // absent.
  if (c.storedMin >= 0) SetData("XJ 4T", "VectorFontMin", REG_DWORD, DwordBytes(static_cast<DWORD>(c.storedMin)));
  if (c.storedMax >= 0) SetData("XJ 4T", "VectorFontMax", REG_DWORD, DwordBytes(static_cast<DWORD>(c.storedMax)));
  // Both outputs start at 0xbdbd, and every case expects other values, so a case passes only if
  // the call writes both, even when it returns FALSE.
  WORD min = 0xbdbd;
  WORD max = 0xbdbd;
  EXPECT_EQ(GetVectorFontRange(Open(u"XJ 4T"), &min, &max), c.result);
  EXPECT_EQ(min, c.min);
  EXPECT_EQ(max, c.max);
}

// In this table, a missing maximum makes the result FALSE with 23 as maximum, and a stored 40 is
// cut to 23.
INSTANTIATE_TEST_SUITE_P(Ranges, VectorFontRangeTest,
                         ::testing::Values(RangeCase{"Stored", 2, 20, TRUE, 2, 20},
                                           RangeCase{"MaximumAboveTwentyThree", 1, 40, TRUE, 1, 23},
                                           RangeCase{"OnlyMaximum", -1, 12, TRUE, 1, 12},
                                           RangeCase{"MaximumMissing", 3, -1, FALSE, 3, 23},
                                           RangeCase{"NothingStored", -1, -1, FALSE, 1, 23}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
