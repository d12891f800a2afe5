// The rendering plug-in's feature masks beside the settings core's, for the same printers and
// names: one model catalogue, the renderer's shorter model name without the driver's name as a
// fall-back, and no colour planes from the GPD.
#include "renderer/readers/renderer_feature_masks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "printer_fixture.h"
#include "settings/library/trace_output.h"
#include "settings/models/feature_masks.h"
#include "settings/models/model_catalogue.h"

namespace {

using xjsettest::PrinterTest;

class RendererMasksTest : public PrinterTest {
 protected:
  void TearDown() override {
    CloseDebugFile();
    PrinterTest::TearDown();
  }

  // Adds the printer "P" whose driver's data file is "XJT400.GPD" with the given text.
  void InstallPrinterWithGpd(const std::string& gpdText) {
    const std::string file = xjtest::MakeTempDir("gpd") + "/XJT400.GPD";
    std::ofstream(file, std::ios::binary) << gpdText;
    InstallPrinter("P", "XJ Driver", {file});
  }
};

constexpr char kPlanes[] = "*GPDSpecVersion: \"1.0\"\r\n*DevNumOfPlanes: 3\r\n";
constexpr char kNoPlanes[] = "*GPDSpecVersion: \"1.0\"\r\n";

TEST_F(RendererMasksTest, EveryModelOfTheCatalogueHasTheSameMasks) {
  InstallPrinterWithGpd(kNoPlanes);
  const HANDLE printer = Open(u"P");
  for (const CatalogueModel& model : kModelCatalogue) {
    SCOPED_TRACE(xjtest::Narrow(model.modelName));
    EXPECT_EQ(uni::GetDocFeaturesIntern(printer, model.modelName), model.docFeatures);
    EXPECT_EQ(uni::GetDeviceOptionsFlagsIntern(printer, model.modelName), model.deviceOptions);
    EXPECT_EQ(GetDocFeaturesIntern(printer, model.modelName), model.docFeatures);
    EXPECT_EQ(GetDeviceOptionsFlagsIntern(printer, model.modelName), model.deviceOptions);
  }
}

constexpr std::u16string_view kName19 = u"XJ T400 of the line";
constexpr std::u16string_view kName20 = u"Label printer X T400";
constexpr std::u16string_view kDriverName19 = u"XJ T400U for labels";
constexpr std::u16string_view kDriverName25 = u"XJ T400U with Unicode set";
static_assert(kName19.size() == 19 && kName20.size() == 20 && kDriverName19.size() == 19 &&
              kDriverName25.size() == 25);

struct NameCase {
  const char* name;
  bool withPrinter;
  const char16_t* argument;        // null: none
  std::u16string_view driverName;  // empty: no value
  const char* gpdText;
  DWORD uiDocFeatures;
  DWORD uiDeviceOptions;
  DWORD rendererDocFeatures;
  DWORD rendererDeviceOptions;
};

class MaskNameTest : public RendererMasksTest, public ::testing::WithParamInterface<NameCase> {};

// The printer's GPD is "XJT400.GPD": its name gives the plain label printer's masks (0x15E, 0xE)
// where the user-interface plug-in falls back to the driver's name.
TEST_P(MaskNameTest, ComesFromTheArgumentOrTheDriverName) {
  const NameCase& c = GetParam();
  InstallPrinterWithGpd(c.gpdText);
  if (!c.driverName.empty()) SetText("P", "DriverName", c.driverName);
  const HANDLE printer = c.withPrinter ? Open(u"P") : nullptr;
  EXPECT_EQ(GetDocFeaturesIntern(printer, c.argument), c.uiDocFeatures);
  EXPECT_EQ(GetDeviceOptionsFlagsIntern(printer, c.argument), c.uiDeviceOptions);
  EXPECT_EQ(uni::GetDocFeaturesIntern(printer, c.argument), c.rendererDocFeatures);
  EXPECT_EQ(uni::GetDeviceOptionsFlagsIntern(printer, c.argument), c.rendererDeviceOptions);
}

INSTANTIATE_TEST_SUITE_P(
    Names, MaskNameTest,
    ::testing::Values(
        NameCase{"ArgumentOf19Characters", true, kName19.data(), u"", kNoPlanes, 0x15E, 0xE, 0x15E,
                 0xE},
        // The renderer cuts the name to 19 characters, which loses the fragment's last one.
        NameCase{"ArgumentOf20Characters", true, kName20.data(), u"", kNoPlanes, 0x15E, 0xE, 0x0,
                 0x0},
        NameCase{"ColourPlanesOnlyInTheUserInterface", true, u"XJ T400", u"", kPlanes, 0x115E, 0xE,
                 0x15E, 0xE},
        NameCase{"UnknownNameWithColourPlanes", true, u"ACME 42", u"", kPlanes, 0x1000, 0x0, 0x0,
                 0x0},
        NameCase{"DriverNameOf19Characters", true, nullptr, kDriverName19, kNoPlanes, 0x2115E,
                 0x1040E, 0x2115E, 0x1040E},
        NameCase{"DriverNameTooLongForItsBuffer", true, nullptr, kDriverName25, kNoPlanes, 0x15E,
                 0xE, 0x0, 0x0},
        NameCase{"NoDriverName", true, nullptr, u"", kNoPlanes, 0x15E, 0xE, 0x0, 0x0},
        NameCase{"ArgumentOfOneCharacter", true, u"U", u"", kNoPlanes, 0x15E, 0xE, 0x0, 0x0},
        NameCase{"NeitherNameNorPrinter", false, nullptr, u"", kNoPlanes, 0x0, 0x0, 0x0, 0x0},
        NameCase{"ArgumentWithoutPrinter", false, u"XJ C600D", u"", kNoPlanes, 0x6195E, 0x10006,
                 0x6195E, 0x10006}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererMasksTest, TracesWithTheRenderersTag) {
  ASSERT_TRUE(OpenDebugFile(u"C:\\masks-dbg.txt"));
  EXPECT_EQ(uni::GetDocFeaturesIntern(nullptr, u"XJ T400"), 0x15Eu);
  EXPECT_EQ(uni::GetDeviceOptionsFlagsIntern(nullptr, u"XJ T400"), 0xEu);
  CloseDebugFile();
  EXPECT_NE(
      xjtest::ReadPlatformFile(u"C:\\masks-dbg.txt")
          .find("\rUNI(SettingsInternUNI.cpp):  GetDocFeaturesIntern() XJ T400 = 0x15e \r"
                "UNI(SettingsInternUNI.cpp):  GetDeviceOptionsFlagsIntern() XJ T400 = 0xe \r"),
      std::string::npos);
}

}  // namespace
