// The printer's vector-font range: from its printer data, and set up from the per-model settings
// file.
#include "settings/xml/vector_fonts.h"

#include <gtest/gtest.h>

#include <string>

#include "printer_fixture.h"
#include "xml_fixture.h"

namespace {

using xjsettest::DwordBytes;

struct RangeCase {
  const char* name;
  int storedMin;  // -1: not stored
  int storedMax;
  BOOL result;
  WORD min;
  WORD max;
};

class VectorFontRangeTest : public xjsettest::PrinterTest,
                            public ::testing::WithParamInterface<RangeCase> {};

TEST_P(VectorFontRangeTest, TakesTheStoredRangeWithinOneToTwentyThree) {
  const RangeCase& c = GetParam();
  InstallPrinter("XJ 4T", "Pell XJ 4T", {xjsettest::DataFile("gpd/XJ4T.GPD")});
  if (c.storedMin >= 0)
    SetData("XJ 4T", "VectorFontMin", REG_DWORD, DwordBytes(static_cast<DWORD>(c.storedMin)));
  if (c.storedMax >= 0)
    SetData("XJ 4T", "VectorFontMax", REG_DWORD, DwordBytes(static_cast<DWORD>(c.storedMax)));
  WORD min = 0xbdbd;
  WORD max = 0xbdbd;
  EXPECT_EQ(GetVectorFontRange(Open(u"XJ 4T"), &min, &max), c.result);
  EXPECT_EQ(min, c.min);
  EXPECT_EQ(max, c.max);
}

INSTANTIATE_TEST_SUITE_P(Ranges, VectorFontRangeTest,
                         ::testing::Values(RangeCase{"Stored", 2, 20, TRUE, 2, 20},
                                           RangeCase{"MaximumAboveTwentyThree", 1, 40, TRUE, 1, 23},
                                           RangeCase{"OnlyMaximum", -1, 12, TRUE, 1, 12},
                                           RangeCase{"MaximumMissing", 3, -1, FALSE, 3, 23},
                                           RangeCase{"NothingStored", -1, -1, FALSE, 1, 23}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SetupCase {
  const char* name;
  const char* model;  // XJT400U: a model of the Unicode-font generation
  const char* min;    // null: no item
  const char* max;
  DWORD storedMin;
  DWORD storedMax;
};

class SetupVectorFontsTest : public xjsettest::XmlTest,
                             public ::testing::WithParamInterface<SetupCase> {};

TEST_P(SetupVectorFontsTest, StoresTheRangeOfThePerModelFile) {
  const SetupCase& c = GetParam();
  std::vector<std::string> lines = {"\t<Fonts>", "\t\t<SupportedTTF>"};
  if (c.min != nullptr) lines.push_back(std::string("\t\t\t<Min>") + c.min + "</Min>");
  if (c.max != nullptr) lines.push_back(std::string("\t\t\t<Max>") + c.max + "</Max>");
  lines.insert(lines.end(), {"\t\t</SupportedTTF>", "\t</Fonts>"});
  InstallModel("XJ T400", c.model, WriteXmlFile("fonts.xml", lines));
  EXPECT_TRUE(SetupVectorFonts(Open(u"XJ T400", PRINTER_ALL_ACCESS)));
  xjsim::RegistryValue value;
  ASSERT_EQ(xjsim::ReadPrinterDataValue("XJ T400", "VectorFontMin", value),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(value.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value.data, DwordBytes(c.storedMin));
  ASSERT_EQ(xjsim::ReadPrinterDataValue("XJ T400", "VectorFontMax", value),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(value.data, DwordBytes(c.storedMax));
  EXPECT_EQ(CloseXML(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SetupVectorFontsTest,
    ::testing::Values(SetupCase{"Given", "XJT400", "3", "18", 3, 18},
                      SetupCase{"Missing", "XJT400", nullptr, nullptr, 1, 12},
                      SetupCase{"Zero", "XJT400", "0", "0", 1, 0},
                      SetupCase{"Negative", "XJT400", "-2", "-5", 1, 0},
                      SetupCase{"AboveTwentyThree", "XJT400", "24", "30", 1, 23},
                      SetupCase{"TwentyThree", "XJT400", "23", "23", 23, 23},
                      SetupCase{"UnicodeGeneration", "XJT400U", "2", "12", 2, 20},
                      SetupCase{"UnicodeGenerationMissing", "XJT400U", nullptr, nullptr, 1, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupVectorFontsTest, ClosesTheFileTheCallerOpened) {
  InstallModel("XJ T400", "XJT400", xjsettest::DataFile("xml/model_t400.xml"));
  OpenFixture("model_plain.xml");  // without a range
  EXPECT_TRUE(SetupVectorFonts(Open(u"XJ T400", PRINTER_ALL_ACCESS)));
  EXPECT_EQ(CloseXML(), 0);
  WORD min = 0;
  WORD max = 0;
  EXPECT_TRUE(GetVectorFontRange(Open(u"XJ T400"), &min, &max));
  EXPECT_EQ(min, 1);
  EXPECT_EQ(max, 12);
}

}  // namespace
