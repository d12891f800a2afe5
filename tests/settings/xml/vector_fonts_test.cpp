// The printer's vector-font range: from its printer data, and set up from the per-model settings
// file.
#include "settings/xml/vector_fonts.h"

#include <gtest/gtest.h>

#include <string>

#include "printer_fixture.h"
#include "xml_fixture.h"

namespace {

using xjsettest::DwordBytes;

// One case of the stored printer data, with what GetVectorFontRange must return for it and the
// range it must write to its two outputs.
struct RangeCase {
  const char* name;
  int storedMin;  // -1: not stored
  // Follows the same rule as storedMin: a negative value leaves VectorFontMax unwritten, so the
  // case covers a missing maximum.
  int storedMax;
  // The expected return value. The min and max below are the expected outputs, and they are
  // checked whatever the return value is.
  BOOL result;
  WORD min;
  WORD max;
};

// Combines the printer-data fixture, which installs printers and writes their data, with the
// per-case parameter.
class VectorFontRangeTest : public xjsettest::PrinterTest,
                            public ::testing::WithParamInterface<RangeCase> {};

// Installs one printer and writes as REG_DWORD only the values the case stores. It then reads the
// range back through a handle opened by printer name.
TEST_P(VectorFontRangeTest, TakesTheStoredRangeWithinOneToTwentyThree) {
  const RangeCase& c = GetParam();
  InstallPrinter("XJ 4T", "Pell XJ 4T", {xjsettest::DataFile("gpd/XJ4T.GPD")});
  // A negative storedMin skips the write, so VectorFontMin is absent from the printer data rather
  // than stored as a number.
  if (c.storedMin >= 0)
    SetData("XJ 4T", "VectorFontMin", REG_DWORD, DwordBytes(static_cast<DWORD>(c.storedMin)));
  if (c.storedMax >= 0)
    SetData("XJ 4T", "VectorFontMax", REG_DWORD, DwordBytes(static_cast<DWORD>(c.storedMax)));
  // Both outputs start at 0xbdbd, a value no case expects. Every case therefore also proves that
  // the function writes both outputs, including the cases that return FALSE.
  WORD min = 0xbdbd;
  WORD max = 0xbdbd;
  EXPECT_EQ(GetVectorFontRange(Open(u"XJ 4T"), &min, &max), c.result);
  EXPECT_EQ(min, c.min);
  EXPECT_EQ(max, c.max);
}

// The expected outputs show the rules. The maximum is cut to 23, so a stored 40 gives 23. A
// missing minimum becomes 1. A missing maximum makes the call return FALSE while it still writes
// 23 as the maximum: MaximumMissing yields FALSE with 3 and 23, and NothingStored yields FALSE
// with 1 and 23.
INSTANTIATE_TEST_SUITE_P(Ranges, VectorFontRangeTest,
                         ::testing::Values(RangeCase{.name = "Stored",
                                                     .storedMin = 2,
                                                     .storedMax = 20,
                                                     .result = TRUE,
                                                     .min = 2,
                                                     .max = 20},
                                           RangeCase{.name = "MaximumAboveTwentyThree",
                                                     .storedMin = 1,
                                                     .storedMax = 40,
                                                     .result = TRUE,
                                                     .min = 1,
                                                     .max = 23},
                                           RangeCase{.name = "OnlyMaximum",
                                                     .storedMin = -1,
                                                     .storedMax = 12,
                                                     .result = TRUE,
                                                     .min = 1,
                                                     .max = 12},
                                           RangeCase{.name = "MaximumMissing",
                                                     .storedMin = 3,
                                                     .storedMax = -1,
                                                     .result = FALSE,
                                                     .min = 3,
                                                     .max = 23},
                                           RangeCase{.name = "NothingStored",
                                                     .storedMin = -1,
                                                     .storedMax = -1,
                                                     .result = FALSE,
                                                     .min = 1,
                                                     .max = 23}),
                         [](const auto& info) { return std::string(info.param.name); });

// One per-model settings file, given by its model and its optional Min and Max items, and the two
// DWORDs SetupVectorFonts must store as printer data.
struct SetupCase {
  const char* name;
  const char* model;  // XJT400U: a model of the Unicode-font generation
  const char* min;    // null: no item
  // Same rule as min: null leaves the Max item out of the file.
  const char* max;
  // The VectorFontMin and VectorFontMax values expected after the call. They differ from the
  // file's items wherever the range rules apply.
  DWORD storedMin;
  DWORD storedMax;
};

class SetupVectorFontsTest : public xjsettest::XmlTest,
                             public ::testing::WithParamInterface<SetupCase> {};

// Writes a fonts.xml that holds only a Fonts/SupportedTTF block and installs it as the model's
// file. It then runs SetupVectorFonts and reads both stored values back from the simulated printer
// data.
TEST_P(SetupVectorFontsTest, StoresTheRangeOfThePerModelFile) {
  const SetupCase& c = GetParam();
  std::vector<std::string> lines = {"\t<Fonts>", "\t\t<SupportedTTF>"};
  if (c.min != nullptr) lines.push_back(std::string("\t\t\t<Min>") + c.min + "</Min>");
  if (c.max != nullptr) lines.push_back(std::string("\t\t\t<Max>") + c.max + "</Max>");
  // The closing tags are appended after the optional items, so the block stays well formed
  // whichever items the case leaves out.
  lines.insert(lines.end(), {"\t\t</SupportedTTF>", "\t</Fonts>"});
  InstallModel("XJ T400", c.model, WriteXmlFile("fonts.xml", lines));
  // The handle is opened with PRINTER_ALL_ACCESS because the test expects the call to write
  // printer data through it. GetVectorFontRange, by contrast, reads through a handle opened
  // without access flags.
  EXPECT_TRUE(SetupVectorFonts(Open(u"XJ T400", PRINTER_ALL_ACCESS)));
  xjsim::RegistryValue value;
  // ASSERT rather than EXPECT, so that a missing value stops the test before value is compared.
  ASSERT_EQ(xjsim::ReadPrinterDataValue("XJ T400", "VectorFontMin", value),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(value.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value.data, DwordBytes(c.storedMin));
  ASSERT_EQ(xjsim::ReadPrinterDataValue("XJ T400", "VectorFontMax", value),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(value.data, DwordBytes(c.storedMax));
  // CloseXML returns 0 here, but 1 right after OpenFixture in the document readers' tests. This
  // checks that SetupVectorFonts leaves no settings file open behind it.
  EXPECT_EQ(CloseXML(), 0);
}

// The expected values trace the rules. A missing item gives 1 for Min and 12 for Max. Min below 1
// becomes 1 (0 and -2 both give 1), and so does Min above 23 (24 gives 1). Max below 1 is stored
// as 0 (0 and -5), and Max above 23 as 23 (30 gives 23). 23 itself is kept for both. For the
// XJT400U model, Max is stored as 20 whether the file says 12 or has no item, while Min still
// follows the file.
INSTANTIATE_TEST_SUITE_P(Ranges, SetupVectorFontsTest,
                         ::testing::Values(SetupCase{.name = "Given",
                                                     .model = "XJT400",
                                                     .min = "3",
                                                     .max = "18",
                                                     .storedMin = 3,
                                                     .storedMax = 18},
                                           SetupCase{.name = "Missing",
                                                     .model = "XJT400",
                                                     .min = nullptr,
                                                     .max = nullptr,
                                                     .storedMin = 1,
                                                     .storedMax = 12},
                                           SetupCase{.name = "Zero",
                                                     .model = "XJT400",
                                                     .min = "0",
                                                     .max = "0",
                                                     .storedMin = 1,
                                                     .storedMax = 0},
                                           SetupCase{.name = "Negative",
                                                     .model = "XJT400",
                                                     .min = "-2",
                                                     .max = "-5",
                                                     .storedMin = 1,
                                                     .storedMax = 0},
                                           SetupCase{.name = "AboveTwentyThree",
                                                     .model = "XJT400",
                                                     .min = "24",
                                                     .max = "30",
                                                     .storedMin = 1,
                                                     .storedMax = 23},
                                           SetupCase{.name = "TwentyThree",
                                                     .model = "XJT400",
                                                     .min = "23",
                                                     .max = "23",
                                                     .storedMin = 23,
                                                     .storedMax = 23},
                                           SetupCase{.name = "UnicodeGeneration",
                                                     .model = "XJT400U",
                                                     .min = "2",
                                                     .max = "12",
                                                     .storedMin = 2,
                                                     .storedMax = 20},
                                           SetupCase{.name = "UnicodeGenerationMissing",
                                                     .model = "XJT400U",
                                                     .min = nullptr,
                                                     .max = nullptr,
                                                     .storedMin = 1,
                                                     .storedMax = 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// The caller has a settings file open before the call. Afterwards CloseXML returns 0, so
// SetupVectorFonts closed it, and the range read back is the 1 and 12 of a file without a range.
TEST_F(SetupVectorFontsTest, ClosesTheFileTheCallerOpened) {
  InstallModel("XJ T400", "XJT400", xjsettest::DataFile("xml/model_t400.xml"));
  OpenFixture("model_plain.xml");  // without a range
  EXPECT_TRUE(SetupVectorFonts(Open(u"XJ T400", PRINTER_ALL_ACCESS)));
  EXPECT_EQ(CloseXML(), 0);
  WORD min = 0;
  WORD max = 0;
  // Reading back needs no access flags, and the call returns TRUE because both values were stored.
  EXPECT_TRUE(GetVectorFontRange(Open(u"XJ T400"), &min, &max));
  EXPECT_EQ(min, 1);
  EXPECT_EQ(max, 12);
}

}  // namespace
