// The printer-parameter records: their set-up from the per-model settings file with the stored
// sizes and standard values, reading them back from the printer data and the per-user copy with the
// version stamp, saving them, the equipment masks, the label-design facts and the page switches.
#include "settings/records/printer_param.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/models/feature_masks.h"
#include "settings/xml/xml_record_readers.h"
#include "xml_fixture.h"

namespace {

using xjsettest::DataFile;
using xjsettest::DwordBytes;

// Registry key of the per-user copy. Saves that get a printer name write their records and the
// DriverVersion and DriverDate stamps here. GetPrinterParam with a name reads the interface record
// back from here when the stamp matches. The tests reach it through UserCopy and SetUserCopy.
constexpr char kUserCopy[] = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\XJ T400";

// The user-interface plug-in's file (the test module with version 2.6.0.3) under its own name.
std::string PluginFile() {
  // The module is copied into a fresh temporary folder under the plug-in's file name.
  // overwrite_existing keeps a second call in the same run from failing when the file is already
  // there. The returned path goes into InstallModel's plug-in list.
  const std::string file = xjtest::MakeTempDir("plugin") + "/XJDRVUI-260.DLL";
  std::filesystem::copy_file(XJ_UI_RESOURCES_MODULE, file,
                             std::filesystem::copy_options::overwrite_existing);
  return file;
}

// Copies exactly sizeof(Record) bytes of the object, so a comparison with a stored registry value
// checks the whole binary image, size included: a stored value one byte longer or shorter never
// compares equal.
template <typename Record>
std::vector<BYTE> BytesOf(const Record& record) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(bytes, bytes + sizeof(Record));
}

std::vector<BYTE> TextBytesWithoutNull(std::u16string_view text) {
  const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
  return std::vector<BYTE>(bytes, bytes + text.size() * sizeof(char16_t));
}

// Fixture over the settings-file test base, whose InstallModel, Open, SetData, OpenFixture and
// CloseXML the tests use. Its own helpers read and write the simulated printer data and the
// per-user key.
class PrinterParamTest : public xjsettest::XmlTest {
 protected:
  // The printer "XJ T400" of the model XJT400 (a dispenser, a cutter and a scanner can be mounted).
  void InstallT400(const std::string& version = "2.6.0.3") {
    InstallModel("XJ T400", "XJT400", DataFile("xml/model_t400.xml"), {PluginFile()}, version);
  }

  static std::vector<BYTE> PrinterData(const char* name) {
    xjsim::RegistryValue value;
    // Any failed read yields an empty vector, so an empty result in the checks stands for a value
    // that was never written.
    return xjsim::ReadPrinterDataValue("XJ T400", name, value) == ERROR_SUCCESS
               ? value.data
               : std::vector<BYTE>{};
  }
  static std::vector<BYTE> UserCopy(const char* name) {
    xjsim::RegistryValue value;
    // Same convention as PrinterData: empty when the value is absent from the per-user key.
    return xjsim::ReadRegistryValue(kUserCopy, name, value) == ERROR_SUCCESS ? value.data
                                                                             : std::vector<BYTE>{};
  }
  static void SetUserCopy(const char* name, DWORD type, std::vector<BYTE> data) {
    // A failed write is a fatal failure inside this void helper. It returns from the helper only,
    // so the calling test runs on.
    ASSERT_EQ(xjsim::WriteRegistryValue(kUserCopy, {name, type, std::move(data)}),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  // Handle with the full-access mask. The plain Open(u"XJ T400") used elsewhere is what the
  // refused-write tests pair with an ordinary pinned user.
  HANDLE Admin() { return Open(u"XJ T400", PRINTER_ALL_ACCESS); }
};

// The interface record that model_t400.xml defines: its items and the standard values.
PRN_INTERFACE T400Interface() {
  // Starts from a value-initialised record, so every field not set below is expected to be stored
  // as zero.
  PRN_INTERFACE expected{};
  expected.bCompression = 0;
  expected.bExtendedProtocol = 1;
  expected.dwSohEtb = 1;
  expected.dwDataMemory = 4;
  expected.dwLogFileTimeStamp = 1;
  expected.dwLogFilesCount = 30;
  expected.dwSprache = 1;
  expected.dwDlgEnable = 0x1111;
  expected.wPreviewWidth = 500;
  expected.wPreviewHeight = 400;
  expected.lRCorrection = 7;     // of the shift record
  expected.dwRibbonControl = 2;  // of the photocell record
  return expected;
}

TEST_F(PrinterParamTest, SetupStoresTheRecordsOfThePerModelFile) {
  InstallT400();
  XJ_DEVMODE devmode{};
  // wCodepage carries a table index, not a code page. Index 9 becomes 852 through CodepageOfIndex
  // (see CodepageTest) and lands in the label-design record's wCodepage.
  devmode.wCodepage = 9;
  // The null name means only the printer data is written, which is why the per-user EkOffice value
  // is checked to stay empty below.
  EXPECT_TRUE(SetupPrinterParam(Admin(), 0xE, nullptr, &devmode));

  // Interface 0x1 | 0x2 | 0x10 and Extended_Codepage 0x100 (missing); one bit in each other block.
  SUPP_FEATURES features{};
  features.dwFeature[FEATURE_INTERFACE] = 0x113;
  features.dwFeature[FEATURE_PRINT] = 0x1;
  features.dwFeature[FEATURE_PHOTOCELL] = 0x3;
  features.dwFeature[FEATURE_DISPENSER] = 0x1;
  features.dwFeature[FEATURE_CUTTER] = 0x1;
  features.dwFeature[FEATURE_SCANNER] = 0x1;
  features.dwFeature[FEATURE_SHIFTOPTIM] = 0x1;
  // The feature words are stored as a single binary SUPP_FEATURES value and compared byte for byte
  // with the expected record.
  EXPECT_EQ(PrinterData("SuppFeatures"), BytesOf(features));
  EXPECT_EQ(PrinterData("PrinterInterface"), BytesOf(T400Interface()));
  // The photocell record's dwRibbonControl of 2 is the same value the interface record carries as
  // its copy in T400Interface.
  const PHOTOCELL_PARAM photocell{.dwPhotocellType = 1,
                                  .reserved4 = 0,
                                  .dwRibbonControl = 2,
                                  .reserved12 = 0,
                                  .dwDlgEnable = 0x11,
                                  .wRibbonSave = 0,
                                  .wAnzeigeMode = 0};
  EXPECT_EQ(PrinterData("PhotocellParam"), BytesOf(photocell));
  // The standard block, not its minimum block.
  const SHIFT_OPTIM_PARAM shift{.lRCorrection = 7,
                                .lXShift = 0,
                                .lYShift = 0,
                                .lLanes = 2,
                                .lRShift = 0,
                                .dwDlgEnable = 0x1100};
  EXPECT_EQ(PrinterData("ShiftOptimParam"), BytesOf(shift));

  ETIKORA_PARAM facts{};
  facts.dwPrintHeadBytes = 160;
  facts.dwDPI = 300;
  // Worked: 160 bytes times 8 is 1280 dots. At 300 dpi that is 4.267 inches, or 108.37 mm, which
  // is 1083.7 tenths; that rounds to 1084, and times 10 gives 10840.
  facts.dwPrintHeadWidth = 10840;  // round(160 * 8 / 300 * 25.4 * 10) * 10
  facts.dwSOH = 0x5E;              // SohEtb 1
  facts.dwETB = 0x5F;
  facts.wCodepage = 852;  // index 9
  // The 14 bytes are the 7 UTF-16 units of the version without a null. The value-initialised
  // record supplies the terminator and the zero tail of the field.
  std::memcpy(facts.szDriverVersion, u"2.6.0.3", 14);
  facts.dwCompression = 0;
  facts.dwOptions = 0x1 | 0x2 | 0x4;  // cutter, scanner, dispenser
  // The 18 bytes are the 9 UTF-16 units of the identifier, again relying on the zeroed rest of the
  // field for the terminator.
  std::memcpy(facts.szPrinterID, u"T400-0001", 18);
  EXPECT_EQ(PrinterData("EkOffice"), BytesOf(facts));
  EXPECT_TRUE(UserCopy("EkOffice").empty());
  // With full access every write succeeds, so no error box is shown.
  EXPECT_TRUE(xjsim::RecordedMessageBoxes().empty());
}

TEST_F(PrinterParamTest, ProtocolModelsAlwaysCompress) {
  InstallT400();
  // With flag word 0x10000 the stored interface gets bCompression 1 in place of the settings
  // file's 0. Here a name is passed but no DEVMODE.
  EXPECT_TRUE(SetupPrinterParam(Admin(), 0x10000, u"XJ T400", nullptr));
  PRN_INTERFACE expected = T400Interface();
  expected.bCompression = 1;
  EXPECT_EQ(PrinterData("PrinterInterface"), BytesOf(expected));
  const std::vector<BYTE> facts = PrinterData("EkOffice");
  // The label-design record is 96 bytes. Single fields are read at their byte offsets.
  ASSERT_EQ(facts.size(), 96u);
  EXPECT_EQ(facts[48], 1);                   // Compression
  // Offset 24 holds the code page as a little-endian WORD, assembled from its two bytes. Without a
  // DEVMODE there is no index to map, so it stays 0.
  EXPECT_EQ(facts[24] | facts[25] << 8, 0);  // no DEVMODE, no code page
  EXPECT_EQ(UserCopy("EkOffice"), facts);    // with a name also in the per-user copy
}

TEST_F(PrinterParamTest, SetupWithoutRightsShowsTheFailedWrites) {
  InstallT400();
  // Boxes from the installation are cleared so the count below holds only this call's reports.
  xjsim::ClearRecordedMessageBoxes();
  // From here the simulated caller is an ordinary user, and the handle lacks the full-access mask,
  // so printer-data writes are refused.
  xjsim::PinUser(u"ben");
  EXPECT_FALSE(SetupPrinterParam(Open(u"XJ T400"), 0, nullptr, nullptr));
  const std::vector<xjsim::MessageBoxRecord> boxes = xjsim::RecordedMessageBoxes();
  // One box per reported refused write: first the feature record, then the save of the parameter
  // records. 0x5 is the Win32 access-denied code.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, u"SetupPrinterParam()");
  EXPECT_EQ(boxes[0].text, u"Registry Access Denied - SetPrinterData(REG_KEY_FEATURES) 0x5 ");
  EXPECT_EQ(boxes[0].type, static_cast<unsigned>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(boxes[1].text, u"Registry Access Denied - SavePrinterParam ... ");
  // The refused write leaves no feature record behind.
  EXPECT_TRUE(PrinterData("SuppFeatures").empty());
}

TEST(CodepageTest, IndexesWithAWindowsCodePage) {
  // The table covers indexes 0 to 17; indexes 3 through 8 and 17 map to 0.
  const WORD expected[] = {1252, 437, 850,  0,    0,    0,    0,    0,    0,
                           852,  857, 1250, 1251, 1253, 1254, 1257, 9999, 0};
  // SCOPED_TRACE adds the index to any failure message, so a wrong entry is found directly.
  for (WORD index = 0; index < std::size(expected); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(CodepageOfIndex(index), expected[index]);
  }
}

// ---------------------------------------------------------------------------
// Defaults and reading back

TEST_F(PrinterParamTest, DefaultsFillThePhotocellWhateverItsFeatureWord) {
  // The plain model is installed without a plug-in list; its settings file leaves the photocell
  // feature word at 0.
  InstallModel("XJ T400", "XJPLAIN", DataFile("xml/model_plain.xml"));
  PRINTER_PARAM param;
  // GetDefaultPrinterParam fills the record from the settings file alone, and the call sets dwSize
  // and dwVersion itself.
  ASSERT_TRUE(GetDefaultPrinterParam(&param, Open(u"XJ T400")));
  EXPECT_EQ(param.dwSize, sizeof(PRINTER_PARAM));
  EXPECT_EQ(param.dwVersion, 2u);
  EXPECT_EQ(param.Features.dwFeature[FEATURE_PHOTOCELL], 0u);
  const PHOTOCELL_PARAM photocell{.dwPhotocellType = 0,
                                  .reserved4 = 0,
                                  .dwRibbonControl = 1,
                                  .reserved12 = 0,
                                  .dwDlgEnable = 0x11,
                                  .wRibbonSave = 0,
                                  .wAnzeigeMode = 0};
  // Even with the feature word at 0, the photocell record gets its standard values: ribbon control
  // 1 and dialogue switch 0x11.
  EXPECT_EQ(BytesOf(param.Photocell), BytesOf(photocell));
  // The interface record's ribbon control is the photocell record's value copied over.
  EXPECT_EQ(param.Interface.dwRibbonControl, 1u);
  EXPECT_EQ(BytesOf(param.ShiftOptim), BytesOf(SHIFT_OPTIM_PARAM{}));
  // CloseXML returns 0 after a call that closed the settings file itself. The last test shows 1
  // while a file the test opened is still open.
  EXPECT_EQ(CloseXML(), 0);

  // Read back with nothing stored: the photocell record stays zero, and so does its copy.
  ASSERT_TRUE(GetPrinterParam(Open(u"XJ T400"), &param, nullptr));
  EXPECT_EQ(BytesOf(param.Photocell), BytesOf(PHOTOCELL_PARAM{}));
  EXPECT_EQ(param.Interface.dwRibbonControl, 0u);
  EXPECT_EQ(param.Interface.bCompression, 1u);  // the standard value
  // dwSendParam also comes from the standard values, while the ribbon-control copy follows the
  // zero photocell record.
  EXPECT_EQ(param.Interface.dwSendParam, 1u);
  EXPECT_EQ(CloseXML(), 0);
}

TEST_F(PrinterParamTest, FeatureWordsFromThePrinterDataOrTheSettingsFile) {
  InstallT400();
  SUPP_FEATURES features;
  // Filling with 0xbd exposes any byte the call leaves untouched.
  std::memset(&features, 0xbd, sizeof(features));
  ASSERT_TRUE(GetFeatures(Open(u"XJ T400"), &features));  // missing: from the settings file
  // The settings-file value is the same 0x113 that the set-up test stores.
  EXPECT_EQ(features.dwFeature[FEATURE_INTERFACE], 0x113u);
  EXPECT_EQ(CloseXML(), 0);

  // An 8-byte value gives the first two words. The comparison with SUPP_FEATURES{{1, 2}} shows
  // that the rest of the record ends up zero rather than 0xbd.
  SetData("XJ T400", "SuppFeatures", REG_BINARY, {1, 0, 0, 0, 2, 0, 0, 0});
  std::memset(&features, 0xbd, sizeof(features));
  ASSERT_TRUE(GetFeatures(Open(u"XJ T400"), &features));
  EXPECT_EQ(BytesOf(features), BytesOf(SUPP_FEATURES{{1, 2}}));

  // A 52-byte stored value makes the call fail.
  SetData("XJ T400", "SuppFeatures", REG_BINARY, std::vector<BYTE>(52, 1));
  EXPECT_FALSE(GetFeatures(Open(u"XJ T400"), &features));
  // A null output pointer also makes the call fail.
  EXPECT_FALSE(GetFeatures(Open(u"XJ T400"), nullptr));
}

// One scenario for GetPrinterParam with a name: which stores exist, their sizes, the per-user
// stamp, and the two interface fields expected as a result.
struct StoredInterfaceCase {
  const char* name;
  size_t printerDataSize;  // 0: none stored
  size_t userCopySize;     // 0: none stored
  // nullptr means no DriverVersion value is written at all.
  const char* userCopyVersion;
  // 7: the printer data's, 9: the per-user copy's, 0: the settings file's.
  DWORD expectedCompression;
  // dwRibbonControl's place is overwritten by the photocell copy: the word before it.
  DWORD expectedLastWord;
};

// Runs the fixture once per StoredInterfaceCase listed below.
class StoredInterfaceTest : public PrinterParamTest,
                            public ::testing::WithParamInterface<StoredInterfaceCase> {};

// A stored interface record whose words all hold one marker.
std::vector<BYTE> Marked(size_t size, BYTE marker) {
  // The vector starts all zero and gets the marker in the first byte of every whole 4-byte word,
  // so each DWORD reads as the marker in little-endian order. Bytes past the last whole word stay
  // zero. Example: size 8 with marker 7 gives 07 00 00 00 07 00 00 00.
  std::vector<BYTE> data(size, 0);
  for (size_t i = 0; i + 4 <= size; i += 4) data[i] = marker;
  return data;
}

TEST_P(StoredInterfaceTest, ReadsTheStoreThatCounts) {
  const StoredInterfaceCase& c = GetParam();
  InstallT400("2.6.0.3");
  // Only the interface feature bit is set, so the photocell record stays zero and the interface's
  // ribbon-control copy is 0 in every case.
  SetData("XJ T400", "SuppFeatures", REG_BINARY, {1, 0, 0, 0});  // the interface alone
  if (c.printerDataSize != 0)
    SetData("XJ T400", "PrinterInterface", REG_BINARY, Marked(c.printerDataSize, 7));
  if (c.userCopySize != 0) SetUserCopy("PrinterInterface", REG_BINARY, Marked(c.userCopySize, 9));
  if (c.userCopyVersion != nullptr) {
    // Writes the version stamp in its stored form, without the terminating null.
    SetUserCopy("DriverVersion", REG_SZ, TextBytesWithoutNull(xjsim::ToUtf16(c.userCopyVersion)));
  }
  PRINTER_PARAM param;
  // The name makes GetPrinterParam consult the per-user copy.
  ASSERT_TRUE(GetPrinterParam(Open(u"XJ T400"), &param, u"XJ T400"));
  EXPECT_EQ(param.Interface.bCompression, c.expectedCompression);
  // The last word of a 2228-byte marked record shows whether the whole record came from a store
  // (the marker) or whether a shorter value left it zero.
  EXPECT_EQ(param.Interface.dwTransmAnzeigeMode, c.expectedLastWord);
  EXPECT_EQ(param.Interface.dwRibbonControl, 0u);  // no photocell feature: the zero record's copy
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoredInterfaceTest,
    ::testing::Values(StoredInterfaceCase{.name = "PrinterData",
                                          .printerDataSize = 2228,
                                          .userCopySize = 0,
                                          .userCopyVersion = nullptr,
                                          .expectedCompression = 7,
                                          .expectedLastWord = 7},
                      StoredInterfaceCase{.name = "ShortPrinterDataLeavesZeros",
                                          .printerDataSize = 2000,
                                          .userCopySize = 0,
                                          .userCopyVersion = nullptr,
                                          .expectedCompression = 7,
                                          .expectedLastWord = 0},
                      StoredInterfaceCase{.name = "LongerPrinterDataTakesTheSettingsFile",
                                          .printerDataSize = 2300,
                                          .userCopySize = 0,
                                          .userCopyVersion = nullptr,
                                          .expectedCompression = 0,
                                          .expectedLastWord = 0},
                      StoredInterfaceCase{.name = "UserCopyOfTheCurrentVersion",
                                          .printerDataSize = 2228,
                                          .userCopySize = 2228,
                                          .userCopyVersion = "2.6.0.3",
                                          .expectedCompression = 9,
                                          .expectedLastWord = 9},
                      StoredInterfaceCase{.name = "UserCopyWhoseVersionContainsTheCurrent",
                                          .printerDataSize = 2228,
                                          .userCopySize = 2228,
                                          .userCopyVersion = "V2.6.0.3b",
                                          .expectedCompression = 9,
                                          .expectedLastWord = 9},
                      StoredInterfaceCase{.name = "UserCopyOfAnOlderDriver",
                                          .printerDataSize = 2228,
                                          .userCopySize = 2228,
                                          .userCopyVersion = "2.5.0.1",
                                          .expectedCompression = 7,
                                          .expectedLastWord = 7},
                      StoredInterfaceCase{.name = "UserCopyWithoutVersion",
                                          .printerDataSize = 2228,
                                          .userCopySize = 2228,
                                          .userCopyVersion = nullptr,
                                          .expectedCompression = 7,
                                          .expectedLastWord = 7},
                      StoredInterfaceCase{.name = "LongerUserCopyGivesItsLeadingBytes",
                                          .printerDataSize = 2228,
                                          .userCopySize = 2400,
                                          .userCopyVersion = "2.6.0.3",
                                          .expectedCompression = 9,
                                          .expectedLastWord = 9},
                      StoredInterfaceCase{.name = "UserCopyWithoutTheValue",
                                          .printerDataSize = 2228,
                                          .userCopySize = 0,
                                          .userCopyVersion = "2.6.0.3",
                                          .expectedCompression = 7,
                                          .expectedLastWord = 7}),
    [](const auto& info) { return std::string(info.param.name); });

// The current version text is the installed driver's version; only without one the plug-in's.
TEST_F(PrinterParamTest, VersionTextOfTheInstalledDriverComesFirst) {
  InstallT400("2.7.0.1");
  SetData("XJ T400", "SuppFeatures", REG_BINARY, {1, 0, 0, 0});
  SetData("XJ T400", "PrinterInterface", REG_BINARY, Marked(2228, 7));
  SetUserCopy("PrinterInterface", REG_BINARY, Marked(2228, 9));
  PRINTER_PARAM param;
  SetUserCopy("DriverVersion", REG_SZ,
              TextBytesWithoutNull(u"2.6.0.3"));  // the plug-in's file version
  ASSERT_TRUE(GetPrinterParam(Open(u"XJ T400"), &param, u"XJ T400"));
  EXPECT_EQ(param.Interface.bCompression, 7u);
  SetUserCopy("DriverVersion", REG_SZ, TextBytesWithoutNull(u"2.7.0.1"));
  ASSERT_TRUE(GetPrinterParam(Open(u"XJ T400"), &param, u"XJ T400"));
  // Once the stamp matches the installed version, the per-user copy's 9 is read.
  EXPECT_EQ(param.Interface.bCompression, 9u);
}

TEST_F(PrinterParamTest, VersionTextOfThePluginWithoutAnInstalledVersion) {
  InstallT400("");
  SetData("XJ T400", "SuppFeatures", REG_BINARY, {1, 0, 0, 0});
  // No printer-data interface is stored here; only the per-user copy is read.
  SetUserCopy("PrinterInterface", REG_BINARY, Marked(2228, 9));
  SetUserCopy("DriverVersion", REG_SZ, TextBytesWithoutNull(u"2.6.0.3"));
  PRINTER_PARAM param;
  ASSERT_TRUE(GetPrinterParam(Open(u"XJ T400"), &param, u"XJ T400"));
  EXPECT_EQ(param.Interface.bCompression, 9u);
}

// ---------------------------------------------------------------------------
// Saving

TEST_F(PrinterParamTest, SaveWithANameWritesThePerUserCopyWithItsStampAndThePrinterData) {
  InstallT400();
  // A zeroed record with only the interface and shift feature words set, so only those two records
  // are expected in the stores.
  PRINTER_PARAM param{};
  param.Features.dwFeature[FEATURE_INTERFACE] = 1;
  param.Features.dwFeature[FEATURE_SHIFTOPTIM] = 1;
  param.Interface.dwSendParam = 3;
  param.ShiftOptim.lLanes = 4;
  // With full access and a name, both the per-user copy and the printer data are written, together
  // with the stamps.
  EXPECT_TRUE(SavePrinterParam(&param, Admin(), u"XJ T400"));
  EXPECT_EQ(UserCopy("PrinterInterface"), BytesOf(param.Interface));
  EXPECT_EQ(UserCopy("ShiftOptimParam"), BytesOf(param.ShiftOptim));
  EXPECT_TRUE(UserCopy("PhotocellParam").empty());  // its feature word is 0
  // The stamp is the current version text without a null, the same form the read path compares.
  EXPECT_EQ(UserCopy("DriverVersion"), TextBytesWithoutNull(u"2.6.0.3"));
  // The date stamp is stored in the same text form, without a null.
  EXPECT_EQ(UserCopy("DriverDate"), TextBytesWithoutNull(u"17.3.2025"));
  EXPECT_EQ(PrinterData("PrinterInterface"), BytesOf(param.Interface));
  EXPECT_EQ(PrinterData("ShiftOptimParam"), BytesOf(param.ShiftOptim));
  // A null record makes the save fail.
  EXPECT_FALSE(SavePrinterParam(nullptr, Admin(), u"XJ T400"));
}

TEST_F(PrinterParamTest, SaveWithoutRightsOnThePrinterReportsTheFailedWrite) {
  InstallT400();
  PRINTER_PARAM param{};
  param.Features.dwFeature[FEATURE_INTERFACE] = 1;
  // Pins an ordinary user for the rest of the test.
  xjsim::PinUser(u"ben");
  // The per-user copy is written; the printer data refuses the ordinary user.
  EXPECT_FALSE(SavePrinterParam(&param, Open(u"XJ T400"), u"XJ T400"));
  // The per-user copy is written before the refused printer-data write. It stays written although
  // the call returns false.
  EXPECT_EQ(UserCopy("PrinterInterface"), BytesOf(param.Interface));
  EXPECT_TRUE(PrinterData("PrinterInterface").empty());
  // Without a name only the refused printer-data write remains, so the call fails.
  EXPECT_FALSE(SavePrinterParam(&param, Open(u"XJ T400"), nullptr));
}

TEST_F(PrinterParamTest, SaveWithoutANameWritesThePrinterDataOnly) {
  InstallT400();
  PRINTER_PARAM param{};
  // Only the photocell feature word is set, so the photocell record is the one that gets stored.
  param.Features.dwFeature[FEATURE_PHOTOCELL] = 1;
  param.Photocell.dwRibbonControl = 2;
  // The plain handle succeeds here, with no ordinary user pinned in this test.
  EXPECT_TRUE(SavePrinterParam(&param, Open(u"XJ T400"), nullptr));
  EXPECT_EQ(PrinterData("PhotocellParam"), BytesOf(param.Photocell));
  // Without a name nothing goes to the per-user key: neither the record nor the version stamp.
  EXPECT_TRUE(UserCopy("PhotocellParam").empty());
  EXPECT_TRUE(UserCopy("DriverVersion").empty());
}

// ---------------------------------------------------------------------------
// Equipment

struct EquipmentCase {
  const char* name;
  // options is the mounted-equipment flag word. The dispenser through tessivoType fields are the
  // per-device switches copied into the record.
  DWORD options;
  WORD dispenser, cutter, scanner, applicator, tessivoType;
  DWORD dlgEnable;
  // noActive is passed as SaveDeviceOptions' last argument. The two fields after it are the masks
  // the call must compute.
  BOOL noActive;
  DWORD ausstattung;
  DWORD ausstattungRzt;
};

class EquipmentMaskTest : public PrinterParamTest,
                          public ::testing::WithParamInterface<EquipmentCase> {};

TEST_P(EquipmentMaskTest, StoresTheMasks) {
  const EquipmentCase& c = GetParam();
  InstallT400();
  DEVICE_OPTIONS options{};
  options.dwOptions = c.options;
  options.Options.wDispenser = c.dispenser;
  options.Options.wCutter = c.cutter;
  options.Options.wScanner = c.scanner;
  options.Options.wApplicator = c.applicator;
  options.Options.dwTessivoType = c.tessivoType;
  options.Options.dwDlgEnable = c.dlgEnable;
  // SaveDeviceOptions computes both masks into the caller's record before storing it. The same
  // record is therefore checked and then compared with the stored PrinterOptions value.
  EXPECT_TRUE(SaveDeviceOptions(&options, Open(u"XJ T400"), nullptr, c.noActive));
  EXPECT_EQ(options.Options.dwAusstattung, c.ausstattung);
  EXPECT_EQ(options.Options.dwAusstattungRZT, c.ausstattungRzt);
  EXPECT_EQ(PrinterData("PrinterOptions"), BytesOf(options.Options));
}

// Comparing the cases: dlgEnable 0x10 instead of 0x11 drops 0x1000 from 0x11100. With noActive
// TRUE, 0x11000011 loses 0x10000000 and 0x10. A dispenser switch of 2 keeps only 0x1. Option
// 0x8000 gives 0x110000 even with zero switches and noActive TRUE, but alongside 0x80 the mask is
// 0x11000000, with no 0x110000. Tessivo type 1 gives 0x11001101 and type 0 gives 0x11000111. 0x30
// without 0x80, with type 5, gives 0x1111.
INSTANTIATE_TEST_SUITE_P(Masks, EquipmentMaskTest,
                         ::testing::Values(EquipmentCase{.name = "CutterOnScannerOff",
                                                         .options = 0xC,
                                                         .dispenser = 0,
                                                         .cutter = 1,
                                                         .scanner = 0,
                                                         .applicator = 0,
                                                         .tessivoType = 0,
                                                         .dlgEnable = 0x11,
                                                         .noActive = FALSE,
                                                         .ausstattung = 0x11100,
                                                         .ausstattungRzt = 0},
                                           EquipmentCase{.name = "GroupSwitchHalfSet",
                                                         .options = 0xC,
                                                         .dispenser = 0,
                                                         .cutter = 1,
                                                         .scanner = 0,
                                                         .applicator = 0,
                                                         .tessivoType = 0,
                                                         .dlgEnable = 0x10,
                                                         .noActive = FALSE,
                                                         .ausstattung = 0x10100,
                                                         .ausstattungRzt = 0},
                                           EquipmentCase{.name = "DispenserAndApplicatorOn",
                                                         .options = 0x102,
                                                         .dispenser = 1,
                                                         .cutter = 0,
                                                         .scanner = 0,
                                                         .applicator = 1,
                                                         .tessivoType = 0,
                                                         .dlgEnable = 0x11,
                                                         .noActive = FALSE,
                                                         .ausstattung = 0x11000011,
                                                         .ausstattungRzt = 0},
                                           EquipmentCase{.name = "NoActive",
                                                         .options = 0x102,
                                                         .dispenser = 1,
                                                         .cutter = 0,
                                                         .scanner = 0,
                                                         .applicator = 1,
                                                         .tessivoType = 0,
                                                         .dlgEnable = 0x11,
                                                         .noActive = TRUE,
                                                         .ausstattung = 0x1000001,
                                                         .ausstattungRzt = 0},
                                           EquipmentCase{.name = "SwitchNotOne",
                                                         .options = 0x2,
                                                         .dispenser = 2,
                                                         .cutter = 0,
                                                         .scanner = 0,
                                                         .applicator = 0,
                                                         .tessivoType = 0,
                                                         .dlgEnable = 0x11,
                                                         .noActive = FALSE,
                                                         .ausstattung = 0x1,
                                                         .ausstattungRzt = 0},
                                           EquipmentCase{.name = "PartnerModuleWhateverTheSwitches",
                                                         .options = 0x8000,
                                                         .dispenser = 0,
                                                         .cutter = 0,
                                                         .scanner = 0,
                                                         .applicator = 0,
                                                         .tessivoType = 0,
                                                         .dlgEnable = 0,
                                                         .noActive = TRUE,
                                                         .ausstattung = 0,
                                                         .ausstattungRzt = 0x110000},
                                           EquipmentCase{.name = "FamilyModuleTypeI",
                                                         .options = 0xB0,
                                                         .dispenser = 0,
                                                         .cutter = 0,
                                                         .scanner = 0,
                                                         .applicator = 0,
                                                         .tessivoType = 1,
                                                         .dlgEnable = 0x11,
                                                         .noActive = FALSE,
                                                         .ausstattung = 0,
                                                         .ausstattungRzt = 0x11001101},
                                           EquipmentCase{.name = "FamilyModuleTypeC",
                                                         .options = 0xB0,
                                                         .dispenser = 0,
                                                         .cutter = 0,
                                                         .scanner = 0,
                                                         .applicator = 0,
                                                         .tessivoType = 0,
                                                         .dlgEnable = 0x11,
                                                         .noActive = FALSE,
                                                         .ausstattung = 0,
                                                         .ausstattungRzt = 0x11000111},
                                           EquipmentCase{.name = "ModulesWithoutFamily",
                                                         .options = 0x30,
                                                         .dispenser = 0,
                                                         .cutter = 0,
                                                         .scanner = 0,
                                                         .applicator = 0,
                                                         .tessivoType = 5,
                                                         .dlgEnable = 0x11,
                                                         .noActive = FALSE,
                                                         .ausstattung = 0,
                                                         .ausstattungRzt = 0x1111},
                                           EquipmentCase{.name = "FamilyModuleBeforePartner",
                                                         .options = 0x8080,
                                                         .dispenser = 0,
                                                         .cutter = 0,
                                                         .scanner = 0,
                                                         .applicator = 0,
                                                         .tessivoType = 0,
                                                         .dlgEnable = 0x11,
                                                         .noActive = FALSE,
                                                         .ausstattung = 0,
                                                         .ausstattungRzt = 0x11000000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterParamTest, SavingTheEquipmentWithoutRightsReportsTheFailedWrite) {
  InstallT400();
  DEVICE_OPTIONS options{};
  // DEVOPTFLAG_DISPENSER serves as the mounted-equipment word.
  options.dwOptions = DEVOPTFLAG_DISPENSER;
  xjsim::PinUser(u"ben");
  // With a name the per-user copy is written first. The refused printer-data write still makes the
  // call return false.
  EXPECT_FALSE(SaveDeviceOptions(&options, Open(u"XJ T400"), u"XJ T400", FALSE));
  EXPECT_EQ(UserCopy("PrinterOptions"), BytesOf(options.Options));
  EXPECT_TRUE(PrinterData("PrinterOptions").empty());
  // Without a name only the refused write is left, so the call fails.
  EXPECT_FALSE(SaveDeviceOptions(&options, Open(u"XJ T400"), nullptr, FALSE));
  // A null record also fails.
  EXPECT_FALSE(SaveDeviceOptions(nullptr, Open(u"XJ T400"), nullptr, FALSE));
}

TEST_F(PrinterParamTest, SetupOfTheEquipmentFromThePerModelFile) {
  InstallT400();
  // Reads the equipment from the per-model file and stores the computed PrinterOptions record.
  EXPECT_TRUE(SetupDeviceOptions(Admin()));
  // Dispenser and cutter switched on, scanner mounted but off.
  PRINTER_OPTIONS expected{.dwAusstattung = 0x11111,
                           .dwAusstattungRZT = 0,
                           .dwDlgEnable = 0x11,
                           .wDispenser = 1,
                           .wCutter = 1,
                           .wScanner = 0,
                           .wApplicator = 0,
                           .dwTessivoType = 0,
                           .wVariant = 0,
                           .wPartnerMode = 0,
                           .padding26 = {0, 0}};
  EXPECT_EQ(PrinterData("PrinterOptions"), BytesOf(expected));
  EXPECT_EQ(CloseXML(), 0);

  DEVICE_OPTIONS options{};
  // dwSize is set to a marker value, to show that GetDeviceOptions leaves it as the caller set it.
  options.dwSize = 1;
  ASSERT_TRUE(GetDeviceOptions(Open(u"XJ T400"), &options, u"XJ T400"));
  EXPECT_EQ(options.dwSize, 1u);
  // The flag word read back for this model is 0xE, the same number the first set-up test passes to
  // SetupPrinterParam.
  EXPECT_EQ(options.dwOptions, 0xEu);
  EXPECT_EQ(BytesOf(options.Options), BytesOf(expected));
  // A null output record makes the read fail.
  EXPECT_FALSE(GetDeviceOptions(Open(u"XJ T400"), nullptr, nullptr));
}

TEST_F(PrinterParamTest, SetupOfTheEquipmentOfAModelWithoutOptionsStoresZeros) {
  InstallModel("XJ T400", "XJPLAIN", DataFile("xml/model_plain.xml"));
  EXPECT_TRUE(SetupDeviceOptions(Admin()));
  // A model without options still gets a PrinterOptions value: 28 zero bytes.
  EXPECT_EQ(PrinterData("PrinterOptions"), std::vector<BYTE>(28, 0));
  DEVICE_OPTIONS options;
  // The 0xbd fill shows which fields the read leaves untouched.
  std::memset(&options, 0xbd, sizeof(options));
  SetData("XJ T400", "PrinterOptions", REG_BINARY,
          std::vector<BYTE>(29, 1));  // longer than the record
  // The read still succeeds with the over-long value. dwOptions comes out 0 for the plain model,
  // and the stored bytes are not copied into the record.
  ASSERT_TRUE(GetDeviceOptions(Open(u"XJ T400"), &options, nullptr));
  EXPECT_EQ(options.dwOptions, 0u);
  EXPECT_EQ(options.Options.dwAusstattung, 0xBDBDBDBDu);  // left alone
}

TEST_F(PrinterParamTest, SetupOfTheEquipmentWithTransmittedParametersActivatesNothing) {
  // The same plain settings file is used under the model name XJM600V. The masks computed here
  // differ from the zeros stored for XJPLAIN, so the model name alone changes the equipment.
  InstallModel("XJ T400", "XJM600V", DataFile("xml/model_plain.xml"));
  EXPECT_TRUE(SetupDeviceOptions(Admin()));
  // Modules i, c and the family module mounted, none active: TransmitParameter 1.
  PRINTER_OPTIONS expected{.dwAusstattung = 0,
                           .dwAusstattungRZT = 0x1000101,
                           .dwDlgEnable = 0x11,
                           .wDispenser = 1,
                           .wCutter = 0,
                           .wScanner = 0,
                           .wApplicator = 0,
                           .dwTessivoType = 0,
                           .wVariant = 0,
                           .wPartnerMode = 0,
                           .padding26 = {0, 0}};
  EXPECT_EQ(PrinterData("PrinterOptions"), BytesOf(expected));
}

// ---------------------------------------------------------------------------
// Label-design facts and page switches

class EtikoraTest : public PrinterParamTest {
 protected:
  // The return value of SetupEtikoraParam is dropped. Callers check the stored EkOffice value,
  // which is empty when none exists.
  std::vector<BYTE> Setup(DWORD docFeatures, DWORD deviceOptions) {
    SetupEtikoraParam(Admin(), nullptr, docFeatures, deviceOptions);
    return PrinterData("EkOffice");
  }
  // memcpy reads a DWORD at any byte offset regardless of alignment. The caller must keep offset +
  // 4 within the record.
  static DWORD WordAt(const std::vector<BYTE>& record, size_t offset) {
    DWORD value = 0;
    std::memcpy(&value, record.data() + offset, sizeof(value));
    return value;
  }
};

TEST_F(EtikoraTest, NothingHappensWithoutARecord) {
  InstallT400();
  // With no stored EkOffice value the call reports success and creates nothing; it only completes
  // an existing record.
  EXPECT_TRUE(SetupEtikoraParam(Admin(), nullptr, 0,
                                DEVOPTFLAG_DISPENSER | DEVOPTFLAG_CUTTER | DEVOPTFLAG_SCANNER));
  EXPECT_TRUE(PrinterData("EkOffice").empty());
}

// Mended: a completed record that cannot be written back is reported.
TEST_F(EtikoraTest, AWriteThatIsRefusedFails) {
  InstallT400();
  // A zero record of the full size is stored first, so there is something to complete.
  SetData("XJ T400", "EkOffice", REG_BINARY, BytesOf(ETIKORA_PARAM{}));
  EXPECT_FALSE(SetupEtikoraParam(Open(u"XJ T400"), nullptr, 0x800, 0x1BE));  // no administer right
  // The stored record is left exactly as it was.
  EXPECT_EQ(PrinterData("EkOffice"), BytesOf(ETIKORA_PARAM{}));
  // The same arguments succeed with full access.
  EXPECT_TRUE(SetupEtikoraParam(Admin(), nullptr, 0x800, 0x1BE));
}

TEST_F(EtikoraTest, CompletesTheStoredRecord) {
  InstallT400();
  ETIKORA_PARAM stored{};
  // These stored fields show which parts are kept, replaced or limited: the scanner mode stays,
  // the options word 0xFFFF is replaced, and the alignment 5 is changed.
  stored.dwAusrichtung = 5;
  stored.dwScannerMode = 3;
  stored.dwOptions = 0xFFFF;
  SetData("XJ T400", "EkOffice", REG_BINARY, BytesOf(stored));
  std::vector<BYTE> record =
      Setup(DOC_FEATURE_COLORPRINT, DEVOPTFLAG_DISPENSER | DEVOPTFLAG_CUTTER | DEVOPTFLAG_SCANNER |
                                        DEVOPTFLAG_RZTI | DEVOPTFLAG_RZTC | DEVOPTFLAG_TESSIVO |
                                        DEVOPTFLAG_APPLICATOR);
  ASSERT_EQ(record.size(), 96u);
  // Offsets 4, 8 and 12 get the print-head bytes, the width and the resolution, the same values as
  // in the set-up test's record. Offset 28 gets the version text.
  EXPECT_EQ(WordAt(record, 4), 160u);
  EXPECT_EQ(WordAt(record, 8), 10840u);
  EXPECT_EQ(WordAt(record, 12), 300u);
  // Reads the UTF-16 text up to its terminating null, which the record must supply within its 96
  // bytes.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(record.data() + 28)), u"2.6.0.3");
  // Cutter 0x1, scanner 0x2, dispenser 0x4, applicator 0x8, modules i 0x80, c 0x100 and the family
  // module 0x200, colour 0x20.
  EXPECT_EQ(WordAt(record, 52), 0x3AFu);
  EXPECT_EQ(WordAt(record, 56), 3u);  // written by the pages, kept
  EXPECT_EQ(WordAt(record, 60), 2u);  // alignment above 2
  // The second call completes the record that the first call wrote back. With no device flags the
  // options word becomes 0.
  record = Setup(DOC_FEATURE_ALIGN_CENTER, 0);
  EXPECT_EQ(WordAt(record, 52), 0u);
  EXPECT_EQ(WordAt(record, 60), 1u);  // centred alignment
}

TEST_F(EtikoraTest, VersionTextIsCutToNineCharacters) {
  // A module carrying only a version resource, with file version 12,6,100,3, is written under the
  // plug-in's file name.
  const std::string plugin = xjtest::MakeTempDir("plugin12") + "/XJDRVUI-260.DLL";
  // WriteResourceOnlyModule returns an empty string on success.
  ASSERT_EQ(
      xjsim::WriteResourceOnlyModule(plugin, "1 VERSIONINFO\nFILEVERSION 12,6,100,3\nBEGIN\nEND\n"),
      "");
  InstallModel("XJ T400", "XJT400", DataFile("xml/model_t400.xml"), {plugin});
  // A 96-byte zero record gives SetupEtikoraParam something to complete.
  SetData("XJ T400", "EkOffice", REG_BINARY, std::vector<BYTE>(96, 0));
  const std::vector<BYTE> record = Setup(0, 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(record.data() + 28)), u"12.6.100.");
}

TEST_F(PrinterParamTest, AdditionalSettingsCopyThePageSwitches) {
  InstallT400();
  // With the write and close flags both 1, the switches are copied to the printer data and the
  // call returns 1.
  EXPECT_EQ(SetupAdditionalSettings(Admin(), 1, 1), 1u);
  EXPECT_EQ(PrinterData("ShowHelpButton"), DwordBytes(1));
  EXPECT_EQ(PrinterData("DisableNothing"), DwordBytes(0));
  EXPECT_EQ(PrinterData("DisableAll"), DwordBytes(2));
  EXPECT_EQ(PrinterData("DisableServer"), DwordBytes(0));  // missing
  // Returns 0 because the call closed the settings file itself.
  EXPECT_EQ(CloseXML(), 0);

  // Without the write flag nothing is written; a file the caller opened stays open without the
  // close flag.
  InstallModel("XJ T400 B", "XJPLAIN", DataFile("xml/model_plain.xml"));
  // The test opens the settings file itself before the call.
  OpenFixture("model_plain.xml");
  // With both flags 0 the call returns 0 and writes nothing.
  EXPECT_EQ(SetupAdditionalSettings(Open(u"XJ T400 B", PRINTER_ALL_ACCESS), 0, 0), 0u);
  xjsim::RegistryValue value;
  // The switch is absent from the printer data, not stored as zero.
  EXPECT_EQ(xjsim::ReadPrinterDataValue("XJ T400 B", "ShowHelpButton", value),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // CloseXML returns 1 because the file the test opened was still open.
  EXPECT_EQ(CloseXML(), 1);
}

}  // namespace
