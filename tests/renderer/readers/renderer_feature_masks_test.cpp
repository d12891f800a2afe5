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
  // Closing the trace file here as well covers a test that stops before its own CloseDebugFile
  // call, such as a failed ASSERT in TracesWithTheRenderersTag; it is closed before the base
  // fixture's teardown runs.
  void TearDown() override {
    CloseDebugFile();
    PrinterTest::TearDown();
  }

  // Adds the printer "P" whose driver's data file is "XJT400.GPD" with the given text.
  void InstallPrinterWithGpd(const std::string& gpdText) {
    // Each call makes its own temporary directory, so the file can always carry the same name,
    // XJT400.GPD, which the name cases below depend on for the user interface's masks.
    const std::string file = xjtest::MakeTempDir("gpd") + "/XJT400.GPD";
    // Binary mode writes the "\r\n" line ends exactly as given in the text.
    std::ofstream(file, std::ios::binary) << gpdText;
    InstallPrinter("P", "XJ Driver", {file});
  }
};

// Only the "*DevNumOfPlanes: 3" line differs from kNoPlanes; with it the user interface adds
// 0x1000 to the document features (0x15E becomes 0x115E), while the renderer's masks stay as
// without it.
constexpr char kPlanes[] = "*GPDSpecVersion: \"1.0\"\r\n*DevNumOfPlanes: 3\r\n";
constexpr char kNoPlanes[] = "*GPDSpecVersion: \"1.0\"\r\n";

// Every catalogue model is looked up by its explicit name on an opened printer whose GPD has no
// planes, so neither reader should add anything and all four results must equal the catalogue's
// entry.
TEST_F(RendererMasksTest, EveryModelOfTheCatalogueHasTheSameMasks) {
  InstallPrinterWithGpd(kNoPlanes);
  const HANDLE printer = Open(u"P");
  for (const CatalogueModel& model : kModelCatalogue) {
    // Puts the model's name into each failure message, since the loop runs all models inside one
    // test.
    SCOPED_TRACE(xjtest::Narrow(model.modelName));
    EXPECT_EQ(uni::GetDocFeaturesIntern(printer, model.modelName), model.docFeatures);
    EXPECT_EQ(uni::GetDeviceOptionsFlagsIntern(printer, model.modelName), model.deviceOptions);
    EXPECT_EQ(GetDocFeaturesIntern(printer, model.modelName), model.docFeatures);
    EXPECT_EQ(GetDeviceOptionsFlagsIntern(printer, model.modelName), model.deviceOptions);
  }
}

// The cases test length limits, so these lengths are pinned by the static_assert: a 19-character
// argument still matches for the renderer and a 20-character one does not, and a 19-character
// driver name is read while a 25-character one is not.
constexpr std::u16string_view kName19 = u"XJ T400 of the line";
constexpr std::u16string_view kName20 = u"Label printer X T400";
constexpr std::u16string_view kDriverName19 = u"XJ T400U for labels";
constexpr std::u16string_view kDriverName25 = u"XJ T400U with Unicode set";
static_assert(kName19.size() == 19 && kName20.size() == 20 && kDriverName19.size() == 19 &&
              kDriverName25.size() == 25);

// One row per case: the four expected values are the two masks from the user-interface functions
// and the two from the renderer's uni:: functions, for the same handle and argument.
struct NameCase {
  const char* name;
  bool withPrinter;
  // A null argument makes both readers take the model name from the printer's DriverName value or,
  // for the user interface, from the GPD's name.
  const char16_t* argument;        // null: none
  // An empty view means the DriverName value is never written, not that it is written empty.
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
  // With withPrinter false the functions get a null handle, so only the argument can supply a
  // name.
  const HANDLE printer = c.withPrinter ? Open(u"P") : nullptr;
  EXPECT_EQ(GetDocFeaturesIntern(printer, c.argument), c.uiDocFeatures);
  EXPECT_EQ(GetDeviceOptionsFlagsIntern(printer, c.argument), c.uiDeviceOptions);
  EXPECT_EQ(uni::GetDocFeaturesIntern(printer, c.argument), c.rendererDocFeatures);
  EXPECT_EQ(uni::GetDeviceOptionsFlagsIntern(printer, c.argument), c.rendererDeviceOptions);
}

// Reading the rows together: with a null argument and no DriverName (NoDriverName) or an
// unreadable one, the user interface still gives 0x15E and 0xE while the renderer gives 0;
// UnknownNameWithColourPlanes gives the user interface 0x1000 alone, showing the planes bit is
// added even when the name matches nothing; ArgumentWithoutPrinter shows a known name alone yields
// the same masks in both readers.
INSTANTIATE_TEST_SUITE_P(Names, MaskNameTest,
                         ::testing::Values(NameCase{.name = "ArgumentOf19Characters",
                                                    .withPrinter = true,
                                                    .argument = kName19.data(),
                                                    .driverName = u"",
                                                    .gpdText = kNoPlanes,
                                                    .uiDocFeatures = 0x15E,
                                                    .uiDeviceOptions = 0xE,
                                                    .rendererDocFeatures = 0x15E,
                                                    .rendererDeviceOptions = 0xE},
                                           // The renderer cuts the name to 19 characters, which
                                           // loses the fragment's last one.
                                           NameCase{.name = "ArgumentOf20Characters",
                                                    .withPrinter = true,
                                                    .argument = kName20.data(),
                                                    .driverName = u"",
                                                    .gpdText = kNoPlanes,
                                                    .uiDocFeatures = 0x15E,
                                                    .uiDeviceOptions = 0xE,
                                                    .rendererDocFeatures = 0x0,
                                                    .rendererDeviceOptions = 0x0},
                                           NameCase{.name = "ColourPlanesOnlyInTheUserInterface",
                                                    .withPrinter = true,
                                                    .argument = u"XJ T400",
                                                    .driverName = u"",
                                                    .gpdText = kPlanes,
                                                    .uiDocFeatures = 0x115E,
                                                    .uiDeviceOptions = 0xE,
                                                    .rendererDocFeatures = 0x15E,
                                                    .rendererDeviceOptions = 0xE},
                                           NameCase{.name = "UnknownNameWithColourPlanes",
                                                    .withPrinter = true,
                                                    .argument = u"ACME 42",
                                                    .driverName = u"",
                                                    .gpdText = kPlanes,
                                                    .uiDocFeatures = 0x1000,
                                                    .uiDeviceOptions = 0x0,
                                                    .rendererDocFeatures = 0x0,
                                                    .rendererDeviceOptions = 0x0},
                                           NameCase{.name = "DriverNameOf19Characters",
                                                    .withPrinter = true,
                                                    .argument = nullptr,
                                                    .driverName = kDriverName19,
                                                    .gpdText = kNoPlanes,
                                                    .uiDocFeatures = 0x2115E,
                                                    .uiDeviceOptions = 0x1040E,
                                                    .rendererDocFeatures = 0x2115E,
                                                    .rendererDeviceOptions = 0x1040E},
                                           NameCase{.name = "DriverNameTooLongForItsBuffer",
                                                    .withPrinter = true,
                                                    .argument = nullptr,
                                                    .driverName = kDriverName25,
                                                    .gpdText = kNoPlanes,
                                                    .uiDocFeatures = 0x15E,
                                                    .uiDeviceOptions = 0xE,
                                                    .rendererDocFeatures = 0x0,
                                                    .rendererDeviceOptions = 0x0},
                                           NameCase{.name = "NoDriverName",
                                                    .withPrinter = true,
                                                    .argument = nullptr,
                                                    .driverName = u"",
                                                    .gpdText = kNoPlanes,
                                                    .uiDocFeatures = 0x15E,
                                                    .uiDeviceOptions = 0xE,
                                                    .rendererDocFeatures = 0x0,
                                                    .rendererDeviceOptions = 0x0},
                                           NameCase{.name = "ArgumentOfOneCharacter",
                                                    .withPrinter = true,
                                                    .argument = u"U",
                                                    .driverName = u"",
                                                    .gpdText = kNoPlanes,
                                                    .uiDocFeatures = 0x15E,
                                                    .uiDeviceOptions = 0xE,
                                                    .rendererDocFeatures = 0x0,
                                                    .rendererDeviceOptions = 0x0},
                                           NameCase{.name = "NeitherNameNorPrinter",
                                                    .withPrinter = false,
                                                    .argument = nullptr,
                                                    .driverName = u"",
                                                    .gpdText = kNoPlanes,
                                                    .uiDocFeatures = 0x0,
                                                    .uiDeviceOptions = 0x0,
                                                    .rendererDocFeatures = 0x0,
                                                    .rendererDeviceOptions = 0x0},
                                           NameCase{.name = "ArgumentWithoutPrinter",
                                                    .withPrinter = false,
                                                    .argument = u"XJ C600D",
                                                    .driverName = u"",
                                                    .gpdText = kNoPlanes,
                                                    .uiDocFeatures = 0x6195E,
                                                    .uiDeviceOptions = 0x10006,
                                                    .rendererDocFeatures = 0x6195E,
                                                    .rendererDeviceOptions = 0x10006}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses no printer handle, so the name argument alone must give the plain label printer's masks,
// and checks that the renderer traces both results under its own tag with lowercase hex.
TEST_F(RendererMasksTest, TracesWithTheRenderersTag) {
  // Asserted because every later check reads this file back.
  ASSERT_TRUE(OpenDebugFile(u"C:\\masks-dbg.txt"));
  EXPECT_EQ(uni::GetDocFeaturesIntern(nullptr, u"XJ T400"), 0x15Eu);
  EXPECT_EQ(uni::GetDeviceOptionsFlagsIntern(nullptr, u"XJ T400"), 0xEu);
  CloseDebugFile();
  // The searched text starts with a "\r", so the line before must end just there, and both lines
  // must follow each other whole, each ending in " \r".
  EXPECT_NE(
      xjtest::ReadPlatformFile(u"C:\\masks-dbg.txt")
          .find("\rUNI(SettingsInternUNI.cpp):  GetDocFeaturesIntern() XJ T400 = 0x15e \r"
                "UNI(SettingsInternUNI.cpp):  GetDeviceOptionsFlagsIntern() XJ T400 = 0xe \r"),
      std::string::npos);
}

}  // namespace
