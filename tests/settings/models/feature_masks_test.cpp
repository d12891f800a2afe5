// Feature masks of a printer's model: the masks by model name and GPD, the names they are looked
// up by (argument, "DriverName", the driver's model name) and a printer that cannot be read.
#include "settings/models/feature_masks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "printer_fixture.h"

namespace {

using namespace std::string_view_literals;
using xjsettest::PrinterTest;

// Fixture for printers whose driver data file is a GPD that the test writes itself.
class FeatureMasksTest : public PrinterTest {
 protected:
  // Adds the printer "P" whose driver's data file is a GPD of the given name and text.
  void InstallPrinterWithGpd(const std::string& gpdFile, const std::string& gpdText) {
    // A fresh temporary directory holds the GPD under the given file name.
    const std::string file = xjtest::MakeTempDir("gpd") + "/" + gpdFile;
    // Binary mode keeps the \r\n line ends exactly as given.
    std::ofstream(file, std::ios::binary) << gpdText;
    // The GPD is the only file listed for driver "XJ Driver" of printer "P".
    InstallPrinter("P", "XJ Driver", {file});
  }
};

// ---------------------------------------------------------------------------
// The masks of a model name

struct ModelCase {
  const char* name;
  std::u16string_view modelName;
  const char* gpdText;
  // Expected result of GetDocFeaturesIntern.
  DWORD docFeatures;
  // Expected result of GetDeviceOptionsFlagsIntern.
  DWORD deviceOptions;
};

class MasksByModelTest : public FeatureMasksTest,
                         public ::testing::WithParamInterface<ModelCase> {};

TEST_P(MasksByModelTest, ComeFromTheCatalogueAndTheGpdsColourPlanes) {
  const ModelCase& c = GetParam();
  // Here the GPD text varies only in its planes line; the argument supplies the model name.
  InstallPrinterWithGpd("ACME.GPD", c.gpdText);
  const HANDLE printer = Open(u"P");
  // Copied into a string so that c_str gives a zero-terminated name, which a string_view does not
  // promise.
  const std::u16string modelName(c.modelName);
  // Taken after Open, so only blocks from the two lookups count.
  const LONG heapBlocks = OutstandingHeapBlocksForTesting();
  EXPECT_EQ(GetDocFeaturesIntern(printer, modelName.c_str()), c.docFeatures);
  EXPECT_EQ(GetDeviceOptionsFlagsIntern(printer, modelName.c_str()), c.deviceOptions);
  // Both calls must free every heap block they allocate, in every case, unknown names included.
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), heapBlocks);
}

// DevNumOfPlanes 3 adds 0x1000 to the doc features and leaves the device options alone. XJ T400
// gives 0x15E without it and 0x115E with it, and ACME 42 goes from 0 to 0x1000.
constexpr char kPlanes[] = "*GPDSpecVersion: \"1.0\"\r\n*DevNumOfPlanes: 3\r\n";
// The keyword without a value adds nothing: ACME 42 stays at 0.
constexpr char kPlanesWithoutValue[] =
    "*GPDSpecVersion: \"1.0\"\r\n*DevNumOfPlanes:\r\n*DevBPP: 1\r\n";
// Only the spec version line, so no planes bit is added.
constexpr char kNoPlanes[] = "*GPDSpecVersion: \"1.0\"\r\n";
// Both names end in "T400". At 39 characters kName39 keeps it whole. Cutting kName40 to 39 drops
// its final '0', so it matches nothing and both masks are 0.
constexpr std::u16string_view kName39 = u"Label printer of the family XJ-ten T400";
constexpr std::u16string_view kName40 = u"Label printer of the family XJ-nine T400";
// Guards the lengths that the two cut-off cases rely on.
static_assert(kName39.size() == 39 && kName40.size() == 40);

// Matching is case-sensitive: xj t400 gives 0. XJ T400U gets its own 0x2115E, not XJ T400's 0x15E.
// XJ TEST keeps 0x100 even with a planes line.
INSTANTIATE_TEST_SUITE_P(
    Models, MasksByModelTest,
    ::testing::Values(ModelCase{.name = "PlainLabelPrinter",
                                .modelName = u"XJ T400",
                                .gpdText = kNoPlanes,
                                .docFeatures = 0x15E,
                                .deviceOptions = 0xE},
                      ModelCase{.name = "PlainLabelPrinterWithPlanes",
                                .modelName = u"XJ T400",
                                .gpdText = kPlanes,
                                .docFeatures = 0x115E,
                                .deviceOptions = 0xE},
                      // Each name also holds the fragment of the model after it in the catalogue.
                      ModelCase{.name = "UnicodeGenerationBeforeItsBase",
                                .modelName = u"XJ T400U",
                                .gpdText = kNoPlanes,
                                .docFeatures = 0x2115E,
                                .deviceOptions = 0x1040E},
                      ModelCase{.name = "TwoPrintersBeforeTheColourPrinter",
                                .modelName = u"XJ C600D",
                                .gpdText = kNoPlanes,
                                .docFeatures = 0x6195E,
                                .deviceOptions = 0x10006},
                      ModelCase{.name = "VariantBeforeThePrintModule",
                                .modelName = u"XJ M600V",
                                .gpdText = kNoPlanes,
                                .docFeatures = 0x10026,
                                .deviceOptions = 0x104B1},
                      ModelCase{.name = "ColourPrinter",
                                .modelName = u"XJ C600",
                                .gpdText = kNoPlanes,
                                .docFeatures = 0x2195E,
                                .deviceOptions = 0x10006},
                      ModelCase{.name = "ContinuousMaterialOnly",
                                .modelName = u"XJ E200",
                                .gpdText = kNoPlanes,
                                .docFeatures = 0x4001,
                                .deviceOptions = 0x0},
                      ModelCase{.name = "PrintModule",
                                .modelName = u"XJ M600",
                                .gpdText = kPlanesWithoutValue,
                                .docFeatures = 0x10026,
                                .deviceOptions = 0x10106},
                      ModelCase{.name = "GenericModel",
                                .modelName = u"GENERIC LABEL PRINTER",
                                .gpdText = kNoPlanes,
                                .docFeatures = 0x2195E,
                                .deviceOptions = 0x10002},
                      ModelCase{.name = "TestModelIgnoresTheGpd",
                                .modelName = u"XJ TEST",
                                .gpdText = kPlanes,
                                .docFeatures = 0x100,
                                .deviceOptions = 0x0},
                      ModelCase{.name = "UnknownName",
                                .modelName = u"ACME 42",
                                .gpdText = kNoPlanes,
                                .docFeatures = 0x0,
                                .deviceOptions = 0x0},
                      ModelCase{.name = "UnknownNameWithPlanes",
                                .modelName = u"ACME 42",
                                .gpdText = kPlanes,
                                .docFeatures = 0x1000,
                                .deviceOptions = 0x0},
                      ModelCase{.name = "UnknownNameWithPlanesWithoutValue",
                                .modelName = u"ACME 42",
                                .gpdText = kPlanesWithoutValue,
                                .docFeatures = 0x0,
                                .deviceOptions = 0x0},
                      ModelCase{.name = "CaseCounts",
                                .modelName = u"xj t400",
                                .gpdText = kNoPlanes,
                                .docFeatures = 0x0,
                                .deviceOptions = 0x0},
                      // The name is cut to 39 characters.
                      ModelCase{.name = "FragmentEndsAtThe39thCharacter",
                                .modelName = kName39,
                                .gpdText = kNoPlanes,
                                .docFeatures = 0x15E,
                                .deviceOptions = 0xE},
                      ModelCase{.name = "FragmentEndsAtThe40thCharacter",
                                .modelName = kName40,
                                .gpdText = kNoPlanes,
                                .docFeatures = 0x0,
                                .deviceOptions = 0x0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The name the masks are looked up by

constexpr std::u16string_view kDriverName19 = u"XJ T400U for labels";
// 19 characters plus the terminator make 20 UTF-16 units, which is 40 bytes. 20 characters need 42
// bytes and 25 need 52.
constexpr std::u16string_view kDriverName20 = u"XJ T400U, for labels";
constexpr std::u16string_view kDriverName25 = u"XJ T400U with Unicode set";
static_assert(kDriverName19.size() == 19 && kDriverName20.size() == 20 &&
              kDriverName25.size() == 25);

// One combination of argument, "DriverName" value and "Model" value, with the masks it should
// produce.
struct NameCase {
  const char* name;
  const char16_t* argument;        // null: none
  std::u16string_view driverName;  // empty: no value
  std::u16string_view model;       // empty: no value
  // Expected result of GetDocFeaturesIntern.
  DWORD docFeatures;
  // Expected result of GetDeviceOptionsFlagsIntern.
  DWORD deviceOptions;
};

class ModelNameTest : public FeatureMasksTest, public ::testing::WithParamInterface<NameCase> {};

// The printer's GPD is "XJT400.GPD", so its own name gives the plain label printer's masks
// (0x15E, 0xE) and a "DriverName" that is read gives the Unicode generation's (0x2115E, 0x1040E).
TEST_P(ModelNameTest, ComesFromTheArgumentTheDriverNameOrTheDriver) {
  const NameCase& c = GetParam();
  // The GPD holds only a *ModelName line, so no case gets the planes bit.
  InstallPrinterWithGpd("XJT400.GPD", "*ModelName: \"XJ T400\"\r\n");
  // Values are set only when the case gives text, so an empty view leaves the printer without that
  // value.
  if (!c.driverName.empty()) SetText("P", "DriverName", c.driverName);
  if (!c.model.empty()) SetText("P", "Model", c.model);
  const HANDLE printer = Open(u"P");
  // The argument may be null.
  EXPECT_EQ(GetDocFeaturesIntern(printer, c.argument), c.docFeatures);
  EXPECT_EQ(GetDeviceOptionsFlagsIntern(printer, c.argument), c.deviceOptions);
}

// The argument wins over a "DriverName" that would give other masks; XJ E200 alone gives 0x4001. A
// 25-character "DriverName" still decides when "Model" matches the GPD's model name apart from
// case (xj T400), but not when it differs (XJ-T400). A one-character name, as argument or value,
// and an empty argument all end with the driver's 0x15E and 0xE.
INSTANTIATE_TEST_SUITE_P(
    Names, ModelNameTest,
    ::testing::Values(NameCase{.name = "ArgumentBeforeDriverName",
                               .argument = u"XJ T400U",
                               .driverName = u"XJ E200",
                               .model = u"",
                               .docFeatures = 0x2115E,
                               .deviceOptions = 0x1040E},
                      NameCase{.name = "DriverNameOf19Characters",
                               .argument = nullptr,
                               .driverName = kDriverName19,
                               .model = u"",
                               .docFeatures = 0x2115E,
                               .deviceOptions = 0x1040E},
                      // A longer value does not fit the 40 bytes: the driver's model name decides.
                      NameCase{.name = "DriverNameOf20CharactersWithoutModel",
                               .argument = nullptr,
                               .driverName = kDriverName20,
                               .model = u"",
                               .docFeatures = 0x15E,
                               .deviceOptions = 0xE},
                      NameCase{.name = "DriverNameOf25CharactersAgreeingWithModel",
                               .argument = nullptr,
                               .driverName = kDriverName25,
                               .model = u"xj T400",
                               .docFeatures = 0x2115E,
                               .deviceOptions = 0x1040E},
                      NameCase{.name = "DriverNameOf25CharactersDifferingFromModel",
                               .argument = nullptr,
                               .driverName = kDriverName25,
                               .model = u"XJ-T400",
                               .docFeatures = 0x15E,
                               .deviceOptions = 0xE},
                      NameCase{.name = "NoDriverName",
                               .argument = nullptr,
                               .driverName = u"",
                               .model = u"",
                               .docFeatures = 0x15E,
                               .deviceOptions = 0xE},
                      NameCase{.name = "DriverNameOfOneCharacter",
                               .argument = nullptr,
                               .driverName = u"U",
                               .model = u"",
                               .docFeatures = 0x15E,
                               .deviceOptions = 0xE},
                      NameCase{.name = "ArgumentOfOneCharacter",
                               .argument = u"U",
                               .driverName = u"",
                               .model = u"",
                               .docFeatures = 0x15E,
                               .deviceOptions = 0xE},
                      NameCase{.name = "EmptyArgumentSkipsTheDriverNameValue",
                               .argument = u"",
                               .driverName = kDriverName19,
                               .model = u"",
                               .docFeatures = 0x15E,
                               .deviceOptions = 0xE}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a printer handle only the argument can name the model; with neither, both masks are 0.
TEST_F(FeatureMasksTest, WithoutPrinterOnlyTheArgumentCounts) {
  EXPECT_EQ(GetDocFeaturesIntern(nullptr, u"XJ T400"), 0x15Eu);
  EXPECT_EQ(GetDeviceOptionsFlagsIntern(nullptr, u"XJ T400"), 0xEu);
  EXPECT_EQ(GetDocFeaturesIntern(nullptr, nullptr), 0u);
  EXPECT_EQ(GetDeviceOptionsFlagsIntern(nullptr, nullptr), 0u);
}

}  // namespace
