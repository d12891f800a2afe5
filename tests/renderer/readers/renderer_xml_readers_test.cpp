// The rendering plug-in's settings XML group readers beside the settings core's, on the same
// files: the DEVMODE groups, the interface record, the feature words, the photocell and shift
// records, the fixed printer data with the renderer's rounding, the edge cases of the format, and
// the value buffer that the readers count in the PDEV.
#include "renderer/readers/renderer_xml_readers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "renderer/readers/renderer_xml.h"
#include "settings/xml/xml_document_readers.h"
#include "settings/xml/xml_record_readers.h"
#include "xml_fixture.h"

namespace {

using xjsettest::FieldAt;
using xjsettest::HeapBlock;
using xjsettest::Words;
using xjsettest::XmlTest;

// The value a two-byte field reads as when a reader left the 0xbd fill of Unread or of a memset
// untouched; kKept4 is the same for a four-byte field, so a test can tell a field that was never
// written from one that was written with any value, zero included.
constexpr DWORD kKept2 = 0xBDBD;
constexpr DWORD kKept4 = 0xBDBDBDBD;

// Both readers start and end closed.
class RendererReadersTest : public XmlTest {
 protected:
  // uni::CloseXML is called until it stops returning 1, so the renderer's reader is closed however
  // many opens a test left behind, including a test whose assertion stopped it before CloseBoth.
  void TearDown() override {
    while (uni::CloseXML() == 1) {
    }
    XmlTest::TearDown();
  }

  // Opens the same file in both readers.
  static void OpenBoth(const std::u16string& path) {
    // An ASSERT in this static helper returns only from the helper, so a failed open still lets
    // the calling test go on reading. The settings core's reader is opened first, then the
    // renderer's reader on the same path.
    ASSERT_EQ(OpenXML(nullptr, path.c_str()), XML_OK);
    ASSERT_EQ(uni::OpenXML(path.c_str()), XML_OK);
  }
  static void CloseBoth() {
    // Each reader is expected to answer 1 when it closes the file the test opened.
    ASSERT_EQ(CloseXML(), 1);
    ASSERT_EQ(uni::CloseXML(), 1);
  }
  static std::u16string WrittenFile(const std::vector<std::string>& lines) {
    // Writes the lines into "written.xml" in the fixture area and turns the host path into the
    // platform form that both OpenXML functions take.
    return xjtest::HostFileAsPlatformPath(WriteXmlFile("written.xml", lines));
  }
};

// A DEVMODE filled with 0xbd but for its two flag words, as each plug-in's readers fill it.
XJ_DEVMODE Unread() {
  // Every byte starts at 0xbd, so after the readers run, a field still equal to kKept2 or kKept4
  // was not written by any group reader.
  XJ_DEVMODE devmode;
  std::memset(&devmode, 0xbd, sizeof(devmode));
  // The two flag words start at zero, so the flags read from the file are compared from a common
  // start and not over the fill.
  devmode.dwFlags = 0;
  devmode.dwKommandoFontFlags = 0;
  return devmode;
}

// Runs the settings core's group readers into one record in a fixed order. ReadByTheRenderer keeps
// the same order, so a field that two groups both write ends with the same group's value in both
// records.
XJ_DEVMODE ReadByTheUserInterface() {
  XJ_DEVMODE devmode = Unread();
  GetLayoutSizeFromXML(nullptr, &devmode);
  GetPrintParameterFromXML(nullptr, &devmode);
  // Only the core's material reader takes this third argument; the renderer's reader has no such
  // argument.
  GetMaterialMulticolFromXML(nullptr, &devmode, 0);
  GetPrintjobFromXML(nullptr, &devmode);
  GetColorPrintFromXML(nullptr, &devmode);
  GetPrintQualitySettingsFromXML(nullptr, &devmode);
  GetFontSettingsFromXML(nullptr, &devmode);
  GetFixedPrinterSettingsFromXML(nullptr, &devmode);
  return devmode;
}

// The PDEV is passed to every reader, so its value buffer is counted there. Every shown test calls
// this with the default null.
XJ_DEVMODE ReadByTheRenderer(POEMPDEV pOemPDev = nullptr) {
  XJ_DEVMODE devmode = Unread();
  uni::GetLayoutSizeFromXML(pOemPDev, &devmode);
  uni::GetPrintParameterFromXML(pOemPDev, &devmode);
  uni::GetMaterialMulticolFromXML(pOemPDev, &devmode);
  uni::GetPrintjobFromXML(pOemPDev, &devmode);
  uni::GetColorPrintFromXML(pOemPDev, &devmode);
  uni::GetPrintQualitySettingsFromXML(pOemPDev, &devmode);
  uni::GetFontSettingsFromXML(pOemPDev, &devmode);
  uni::GetFixedPrinterSettingsFromXML(pOemPDev, &devmode);
  return devmode;
}

// A field of a record where the two plug-ins' readers differ.
struct FieldDifference {
  // Used as the SCOPED_TRACE label, so a failed check names the field.
  const char* name;
  xjtest::FieldSpan field;
  // The expected value of the field in the settings core's record and in the renderer's record.
  DWORD ui;
  DWORD renderer;
};

// Checks the fields where the records differ, then that they are the same in every other byte.
template <typename Record>
void ExpectDifferencesOnly(const Record& ui, Record renderer,
                           const std::vector<FieldDifference>& differences) {
  // Each listed field is checked in both records. ui's bytes are then copied over renderer's,
  // which is taken by value, so the final dump compares only the bytes that are not listed. For
  // example, paper length 500 against 50 passes its own check and then reads 500 in both.
  for (const FieldDifference& d : differences) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(FieldAt(ui, d.field), d.ui);
    EXPECT_EQ(FieldAt(renderer, d.field), d.renderer);
    // The width comes from the member's type, so szPrintOrder[0] copies only the first element and
    // a WORD field copies two bytes.
    std::memcpy(reinterpret_cast<BYTE*>(&renderer) + d.field.offset,
                reinterpret_cast<const BYTE*>(&ui) + d.field.offset, d.field.width);
  }
  // Compares whole records as hex, padding included, so a failure shows every byte that is still
  // different and not only the first field.
  EXPECT_EQ(xjtest::HexDump(std::string(reinterpret_cast<const char*>(&renderer), sizeof(Record))),
            xjtest::HexDump(std::string(reinterpret_cast<const char*>(&ui), sizeof(Record))));
}

// The differences of a list followed by more.
std::vector<FieldDifference> With(std::vector<FieldDifference> differences,
                                  std::initializer_list<FieldDifference> more) {
  // Appends more after the given list. The shown lists share no field; a field named twice would
  // be checked a second time after the first copy had already made both records equal.
  differences.insert(differences.end(), more);
  return differences;
}

// Gives the offset and byte width of a member, including a nested one such as
// FixedData.wPrintHeadWidth. XJ_FIELD and XJ_DM stay defined until the end of the namespace.
#define XJ_FIELD(record, field) \
  xjtest::FieldSpan { offsetof(record, field), sizeof(record::field) }
#define XJ_DM(field) XJ_FIELD(XJ_DEVMODE, field)

// The DEVMODE items that older files (and the edge-case file) lack: the user-interface plug-in's
// standard values, and the values the renderer's readers give or keep instead.
const std::vector<FieldDifference> kItemsOfOlderFiles = {
    {.name = "PaperLengthMissing", .field = XJ_DM(dmPaperLength), .ui = 500, .renderer = 50},
    {.name = "PhotocellPWMMissing", .field = XJ_DM(wPWMwertLS), .ui = 18, .renderer = 14},
    {.name = "CutterModeMissing", .field = XJ_DM(wCutterMode), .ui = 7, .renderer = kKept2},
    {.name = "CutterIntervallMissing",
     .field = XJ_DM(wCutterInterval),
     .ui = 1,
     .renderer = kKept2},
    {.name = "DispenserModeMissing", .field = XJ_DM(wDispenserMode), .ui = 7, .renderer = kKept2},
    {.name = "TearOffset0Missing", .field = XJ_DM(wTearOffset0), .ui = 0, .renderer = kKept2},
    {.name = "ModScanPositionMissing",
     .field = XJ_DM(wModScanPosition),
     .ui = 0,
     .renderer = kKept2},
    {.name = "ValScanPositionMissing",
     .field = XJ_DM(sValScanPosition),
     .ui = 3,
     .renderer = kKept2},
    {.name = "MaxMaterialMissing", .field = XJ_DM(wMaxMaterial), .ui = 0, .renderer = kKept2},
    {.name = "ColorRibbonMissing", .field = XJ_DM(wFarbband), .ui = 1, .renderer = kKept2},
    {.name = "PrintOrderMissing", .field = XJ_DM(szPrintOrder[0]), .ui = 0, .renderer = kKept2},
};

// ---------------------------------------------------------------------------
// DEVMODE groups

TEST_F(RendererReadersTest, DevmodeGroupsOfACurrentFile) {
  // A current file: the renderer's readers leave the device items of the print parameters and the
  // fonts page's code page at the fill, and they match the core on every other byte.
  OpenBoth(FixturePath("documents.xml"));
  // Entries with the same value in both records still fix the value each reader takes from the
  // file; their copy then changes nothing.
  ExpectDifferencesOnly(
      ReadByTheUserInterface(), ReadByTheRenderer(),
      {
          // No device items of older files in the renderer's "PrintParameter".
          {.name = "CutterMode", .field = XJ_DM(wCutterMode), .ui = 2, .renderer = kKept2},
          {.name = "CutterIntervall", .field = XJ_DM(wCutterInterval), .ui = 5, .renderer = kKept2},
          {.name = "DispenserMode", .field = XJ_DM(wDispenserMode), .ui = 4, .renderer = kKept2},
          {.name = "TearOffset0", .field = XJ_DM(wTearOffset0), .ui = 1, .renderer = kKept2},
          {.name = "ModScanPosition",
           .field = XJ_DM(wModScanPosition),
           .ui = 1,
           .renderer = kKept2},
          {.name = "ValScanPosition",
           .field = XJ_DM(sValScanPosition),
           .ui = 0xFFF9,
           .renderer = kKept2},
          // No code page of the fonts page.
          {.name = "Codepage", .field = XJ_DM(wCodepage), .ui = 9, .renderer = kKept2},
          // The same in both.
          {.name = "PaperLength", .field = XJ_DM(dmPaperLength), .ui = 4464, .renderer = 4464},
          {.name = "PhotocellPWM", .field = XJ_DM(wPWMwertLS), .ui = 20, .renderer = 20},
          {.name = "MaxMaterial", .field = XJ_DM(wMaxMaterial), .ui = 4, .renderer = 4},
          {.name = "ColorRibbon", .field = XJ_DM(wFarbband), .ui = 3, .renderer = 3},
          {.name = "PrintHeadWidth",
           .field = XJ_DM(FixedData.wPrintHeadWidth),
           .ui = 1084,
           .renderer = 1084},
      });
}

TEST_F(RendererReadersTest, DevmodeGroupsOfAnOlderFileTakeTheRenderersStandardValues) {
  // An older file lacks the items in kItemsOfOlderFiles. The core gives its own standard values
  // there, and the renderer gives 50 and 14 or keeps the fill.
  OpenBoth(FixturePath("documents_old.xml"));
  ExpectDifferencesOnly(
      ReadByTheUserInterface(), ReadByTheRenderer(),
      With(kItemsOfOlderFiles,
           {
               // Older files' print settings in "LayoutSize", and master unit 0: 300, in both.
               {.name = "Contrast", .field = XJ_DM(dwContrast), .ui = 55, .renderer = 55},
               {.name = "MasterUnit",
                .field = XJ_DM(FixedData.wMasterUnit),
                .ui = 300,
                .renderer = 300},
               {.name = "Durchlassbreite",
                .field = XJ_DM(FixedData.wDurchlassbreite),
                .ui = 704,
                .renderer = 704},
           }));
}

// ---------------------------------------------------------------------------
// The edge cases of the format, in one file

const std::vector<std::string> kEdgeCaseLines = {
    "<XSDKVRConfig>",
    "\t<Printer>",
    "\t\t\t<HeadWidthByte>160</HeadWidthByte>",
    "\t\t\t<MasterUnit>0</MasterUnit>",
    "\t\t\t<MaxSizeX>1370</MaxSizeX>",
    "\t</Printer>",
    "\t<PrintParameter>",
    "\t\t<Print>",
    "\t\t\t<Contrast>80</Contrast>",
    "\t\t</Print>",
    "\t</PrintParameter>",
    "\t<MaterialMulticol>",
    "\t\t<MatDlg>",
    "\t\t\t<LabelType>0</LabelType>",
    "\t\t</MatDlg>",
    "\t\t<Multicol>",
    "\t\t\t<MultiGapWidth>20</MultiGapWidth>",
    "\t\t</Multicol>",
    "\t</MaterialMulticol>",
    "\t<Printjob>",
    "\t\t<KopieProSeite>",
    "\t\t\t<S10>4</S10>",
    "\t\t</KopieProSeite>",
    "\t</Printjob>",
    "\t<Fonts>",
    "\t\t<FontDlg>",
    "\t\t\t<BMP_use>0</BMP_use>",
    "\t\t</FontDlg>",
    "\t</Fonts>",
    "\t<DataTransmission>",
    "\t\t<Backup>",
    "\t\t\t<EnableCSV>1</EnableCSV>",
    "\t\t</Backup>",
    "\t\t<Protocol>",
    "\t\t\t<Compression>1</Compression>",
    "\t\t</Protocol>",
    "\t\t<Files>",
    "\t\t\t<LogFileEnable>1</LogFileEnable>",
    "\t\t</Files>",
    "\t\t<Parameter>",
    "\t\t\t<PrefixSuffix>1</PrefixSuffix>",
    "\t\t\t<LanguageMode>1</LanguageMode>",
    "\t\t\t<Language>3</Language>",
    "\t\t</Parameter>",
    "\t</DataTransmission>",
    "\t<Features>",
    "\t\t<Dispenser>",
    "\t\t\t<On>1</On>",
    "\t\t\t<Photocell>1</Photocell>",
    "\t\t</Dispenser>",
    "\t</Features>",
    "</XSDKVRConfig>",
};

// One written file exercises tag matching, a master unit of 0 and negated flags at the same time,
// on top of the items that older files lack.
TEST_F(RendererReadersTest, EdgeCasesOfTheDevmodeGroups) {
  OpenBoth(WrittenFile(kEdgeCaseLines));
  const XJ_DEVMODE ui = ReadByTheUserInterface();
  const XJ_DEVMODE renderer = ReadByTheRenderer();
  // The gap keeps kKept4 and the first copy count keeps kKept2 in both records, so neither reader
  // matches a tag by its prefix. BMP_use 0 gives bUseInternalBMP 1. With master unit 0 counted as
  // 300, 160 head bytes are 160 * 8 = 1280 dots, and 1280 / 300 * 254 = 1083.7 rounds to 1084.
  ExpectDifferencesOnly(
      ui, renderer,
      With(kItemsOfOlderFiles,
           {
               // "<MultiGapWidth>" is not "<Gap>": the gap keeps its value.
               {.name = "GapKept", .field = XJ_DM(dwGap), .ui = kKept4, .renderer = kKept4},
               {.name = "MultiGapWidth", .field = XJ_DM(dwMultiGapWidth), .ui = 20, .renderer = 20},
               // "<S10>" is not "<S1>".
               {.name = "CopiesPage1Kept",
                .field = XJ_DM(wKopienProSeite[0]),
                .ui = kKept2,
                .renderer = kKept2},
               {.name = "CopiesPage10", .field = XJ_DM(wKopienProSeite[9]), .ui = 4, .renderer = 4},
               {.name = "BMPUseNegated", .field = XJ_DM(bUseInternalBMP), .ui = 1, .renderer = 1},
               {.name = "BMPInversKept",
                .field = XJ_DM(wBMPInvers),
                .ui = kKept2,
                .renderer = kKept2},
               // Master unit 0 counts as 300: 160 head bytes are 1084 (0.1 mm), 1280 dots.
               {.name = "MasterUnit",
                .field = XJ_DM(FixedData.wMasterUnit),
                .ui = 300,
                .renderer = 300},
               {.name = "PrintHeadWidth",
                .field = XJ_DM(FixedData.wPrintHeadWidth),
                .ui = 1084,
                .renderer = 1084},
               {.name = "MaxPrintableWidth",
                .field = XJ_DM(FixedData.wMaxPrintableWidth),
                .ui = 1280,
                .renderer = 1280},
               {.name = "Durchlassbreite",
                .field = XJ_DM(FixedData.wDurchlassbreite),
                .ui = 1160,
                .renderer = 1160},
           }));
}

// The PRN_INTERFACE form of XJ_FIELD, used only by the interface record tests and undefined after
// them.
#define XJ_IF(field) XJ_FIELD(PRN_INTERFACE, field)

TEST_F(RendererReadersTest, EdgeCasesOfTheInterfaceRecordAndTheFeatureWords) {
  // Sets the simulated system language before anything is read, as the other interface record test
  // also does.
  ASSERT_TRUE(xjsim::SetSystemSetting(xjsim::kSettingLanguage, "0409"));
  OpenBoth(WrittenFile(kEdgeCaseLines));
  // The core's reader allocates the record and returns it, and HeapBlock owns it; the renderer's
  // reader fills a record the caller gives.
  const HeapBlock<PRN_INTERFACE> ui(GetDataTransmissionParamFromXML_new(nullptr));
  ASSERT_NE(ui, nullptr);
  PRN_INTERFACE renderer;
  // The fill makes any interface field the renderer does not write show up in the byte comparison
  // against the core's allocated record.
  std::memset(&renderer, 0xbd, sizeof(renderer));
  uni::GetDataTransmissionParamFromXML_new(nullptr, &renderer);
  // The renderer sets EnableCSV to 1 from the backup block without EnableBackup, where the core
  // gives 0. Both give the group switches 0x1111 when the protocol and parameter blocks have no
  // Enable. Both read Language 3 from behind LanguageMode.
  ExpectDifferencesOnly(
      *ui, renderer,
      {
          // The renderer reads the backup block without "EnableBackup".
          {.name = "EnableBackupMissing", .field = XJ_IF(bEnableBackup), .ui = 0, .renderer = 0},
          {.name = "EnableCSV", .field = XJ_IF(dwEnableCSV), .ui = 0, .renderer = 1},
          // Missing "Enable" of the protocol and parameter blocks.
          {.name = "GroupSwitches", .field = XJ_IF(dwDlgEnable), .ui = 0x1111, .renderer = 0x1111},
          {.name = "LogFileEnable", .field = XJ_IF(bLogFileEnable), .ui = 1, .renderer = 1},
          {.name = "LanguageMode", .field = XJ_IF(dwSprachModus), .ui = 1, .renderer = 1},
          {.name = "LanguageBehindLanguageMode", .field = XJ_IF(dwSprache), .ui = 3, .renderer = 3},
          {.name = "UseExternalFileMissing",
           .field = XJ_IF(dwExternalFile),
           .ui = 0,
           .renderer = 0},
          {.name = "PrefixSuffix", .field = XJ_IF(dwPrePostFix), .ui = 1, .renderer = 1},
      });

  const HeapBlock<SUPP_FEATURES> uiFeatures(GetFeaturesFromXML_new(nullptr, nullptr));
  ASSERT_NE(uiFeatures, nullptr);
  SUPP_FEATURES features;
  std::memset(&features, 0xbd, sizeof(features));
  // Preset to 0xdeadbeef so the check shows the reader wrote the size: 48 bytes, which is twelve
  // DWORD words.
  DWORD size = 0xdeadbeef;
  uni::GetFeaturesFromXML(nullptr, &size, &features);
  EXPECT_EQ(size, 48u);
  // Only the dispenser block: On and Photocell; its item "Photocell" opens no photocell word.
  EXPECT_EQ(Words(features), (std::vector<DWORD>{0, 0, 0, 0x9, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Words(features), Words(*uiFeatures));
}

// ---------------------------------------------------------------------------
// Records

TEST_F(RendererReadersTest, InterfaceRecordOfTheFullAndTheMinimalFile) {
  ASSERT_TRUE(xjsim::SetSystemSetting(xjsim::kSettingLanguage, "0409"));
  // The directory exists before reading, and it is the path the renderer gives as the backup file
  // path for the minimal file.
  ASSERT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\backup", nullptr), ERROR_SUCCESS);
  // This record is not filled and is used for both reads, so the second read starts from whatever
  // the first read left.
  PRN_INTERFACE renderer;
  OpenBoth(FixturePath("records.xml"));
  const HeapBlock<PRN_INTERFACE> full(GetDataTransmissionParamFromXML_new(nullptr));
  ASSERT_NE(full, nullptr);
  uni::GetDataTransmissionParamFromXML_new(nullptr, &renderer);
  ExpectDifferencesOnly(*full, renderer,
                        {{.name = "Language", .field = XJ_IF(dwSprache), .ui = 3, .renderer = 3}});
  // Both files are closed before the minimal file is opened in both readers.
  CloseBoth();

  OpenBoth(FixturePath("records_minimal.xml"));
  const HeapBlock<PRN_INTERFACE> minimal(GetDataTransmissionParamFromXML_new(nullptr));
  ASSERT_NE(minimal, nullptr);
  uni::GetDataTransmissionParamFromXML_new(nullptr, &renderer);
  // For the minimal file the core leaves the backup path empty, and the renderer gives the
  // directory created above.
  EXPECT_EQ(std::u16string(minimal->szBackupFilePath), u"");
  EXPECT_EQ(std::u16string(renderer.szBackupFilePath), u"C:\\backup");
  // Zeroing the renderer's whole path array lets the hex comparison pass only if the core's array
  // is all zero after its terminator too.
  std::memset(renderer.szBackupFilePath, 0, sizeof(renderer.szBackupFilePath));
  // Without EnableBackup the renderer still sets EnableCSV to 1. A missing Language gives 1 in the
  // core and 0 in the renderer.
  ExpectDifferencesOnly(
      *minimal, renderer,
      {
          {.name = "EnableCSVWithoutEnableBackup",
           .field = XJ_IF(dwEnableCSV),
           .ui = 0,
           .renderer = 1},
          {.name = "LanguageMissing", .field = XJ_IF(dwSprache), .ui = 1, .renderer = 0},
      });
}

#undef XJ_IF

TEST_F(RendererReadersTest, FeatureWordsAreTheSame) {
  OpenBoth(FixturePath("records.xml"));
  const HeapBlock<SUPP_FEATURES> ui(GetFeaturesFromXML_new(nullptr, nullptr));
  ASSERT_NE(ui, nullptr);
  SUPP_FEATURES renderer;
  uni::GetFeaturesFromXML(nullptr, nullptr, &renderer);
  // Twelve words from the full file, in the same order as the record, and the core reads the same
  // twelve.
  EXPECT_EQ(Words(renderer),
            (std::vector<DWORD>{0x3AD, 0x5B, 0, 0x89, 0x11, 0x2, 0x209, 0, 0, 0x1, 0x21, 0}));
  EXPECT_EQ(Words(renderer), Words(*ui));
  // Without a record nothing is read, and the size is still given.
  DWORD size = 0;
  // A null record is left alone, but the size of 48 is still written.
  uni::GetFeaturesFromXML(nullptr, &size, nullptr);
  EXPECT_EQ(size, 48u);
}

struct LimitCase {
  const char* name;
  DWORD limitType;
  // The six words the core returns for limitType; rendererShiftOptim is what the renderer's reader
  // gives for the same limit type.
  std::vector<DWORD> uiShiftOptim;  // the words of SHIFT_OPTIM_PARAM
  std::vector<DWORD> rendererShiftOptim;
};

// Parameterised over LimitCase and inheriting the closing TearDown.
class ShiftAndPhotocellTest : public RendererReadersTest,
                              public ::testing::WithParamInterface<LimitCase> {};

// The renderer reads the standard block whatever the limit type.
TEST_P(ShiftAndPhotocellTest, RendererReadsTheStandardBlock) {
  const LimitCase& c = GetParam();
  OpenBoth(FixturePath("model_t400.xml"));
  // The core reads the block that matches limitType, and the renderer's reader is given the same
  // limit type.
  const HeapBlock<SHIFT_OPTIM_PARAM> ui(GetShiftOptimParamFromXML(nullptr, c.limitType));
  ASSERT_NE(ui, nullptr);
  SHIFT_OPTIM_PARAM renderer;
  std::memset(&renderer, 0xbd, sizeof(renderer));
  uni::GetShiftoptFromXML(nullptr, c.limitType, &renderer);
  EXPECT_EQ(Words(*ui), c.uiShiftOptim);
  EXPECT_EQ(Words(renderer), c.rendererShiftOptim);

  // The core is always asked for the standard photocell block, so matching it for every limitType
  // shows the renderer's photocell reader also takes the standard block.
  const HeapBlock<PHOTOCELL_PARAM> uiPhotocell(GetPhotocellParamFromXML(nullptr, kLimitStandard));
  ASSERT_NE(uiPhotocell, nullptr);
  PHOTOCELL_PARAM photocell;
  std::memset(&photocell, 0xbd, sizeof(photocell));
  uni::GetPhotocellFromXML(nullptr, c.limitType, &photocell);
  EXPECT_EQ(Words(photocell), Words(*uiPhotocell));
}

// RCorrection, XShift, YShift, Lanes, RShift, the switch word; model_t400.xml has a standard block
// and a minimum block with RCorrection -99 and no other item.
const std::vector<DWORD> kStandardShift = {7, 0, 0, 2, 0, 0x1100};

// For Minimum the core takes RCorrection -99 from the minimum block and gives its own values for
// the five items that block lacks. The renderer gives kStandardShift in both cases. The name field
// becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Limits, ShiftAndPhotocellTest,
    ::testing::Values(LimitCase{.name = "Standard",
                                .limitType = kLimitStandard,
                                .uiShiftOptim = kStandardShift,
                                .rendererShiftOptim = kStandardShift},
                      LimitCase{.name = "Minimum",
                                .limitType = kLimitMinimum,
                                .uiShiftOptim = {static_cast<DWORD>(-99), static_cast<DWORD>(-1280),
                                                 static_cast<DWORD>(-5000), 1,
                                                 static_cast<DWORD>(-100), 0x1100},
                                .rendererShiftOptim = kStandardShift}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererReadersTest, MissingGroupsGiveTheStandardValues) {
  // Only the renderer's reader is opened, and TearDown closes it.
  ASSERT_EQ(uni::OpenXML(FixturePath("records_minimal.xml").c_str()), XML_OK);
  SHIFT_OPTIM_PARAM shift;
  uni::GetShiftoptFromXML(nullptr, kLimitStandard, &shift);
  // The minimal file has no shift group: RCorrection is -1 stored as a DWORD, one lane, and the
  // switch word 0x1100.
  EXPECT_EQ(Words(shift), (std::vector<DWORD>{static_cast<DWORD>(-1), 0, 0, 1, 0, 0x1100}));
  PHOTOCELL_PARAM photocell;
  uni::GetPhotocellFromXML(nullptr, kLimitStandard, &photocell);
  EXPECT_EQ(photocell.dwPhotocellType, 0u);
  EXPECT_EQ(photocell.dwRibbonControl, 1u);
  EXPECT_EQ(photocell.wRibbonSave, 0);
  EXPECT_EQ(photocell.dwDlgEnable, 0x11u);
}

// ---------------------------------------------------------------------------
// Fixed printer data: the renderer rounds with Round_GraphicsUni

struct FixedCase {
  const char* name;
  // The values are text placed directly into the written file, so a negative count reaches the
  // readers exactly as a file would give it.
  const char* headWidthByte;
  const char* masterUnit;
  WORD uiPrintHeadWidth;
  WORD uiMaxPrintableWidth;
  WORD rendererPrintHeadWidth;
  WORD rendererMaxPrintableWidth;
};

class FixedPrinterDataTest : public RendererReadersTest,
                             public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedPrinterDataTest, DerivesTheWidths) {
  const FixedCase& c = GetParam();
  // The written file holds only the Printer group and no enclosing root element.
  OpenBoth(WrittenFile({"\t<Printer>",
                        std::string("\t\t\t<HeadWidthByte>") + c.headWidthByte + "</HeadWidthByte>",
                        std::string("\t\t\t<MasterUnit>") + c.masterUnit + "</MasterUnit>",
                        "\t\t\t<MaxSizeX>1370</MaxSizeX>", "\t</Printer>"}));
  // Both records start zeroed, not with the fill, so only the two width fields can differ.
  XJ_DEVMODE ui{};
  XJ_DEVMODE renderer{};
  // Each reader returns true after reading the group.
  EXPECT_TRUE(GetFixedPrinterSettingsFromXML(nullptr, &ui));
  EXPECT_TRUE(uni::GetFixedPrinterSettingsFromXML(nullptr, &renderer));
  ExpectDifferencesOnly(ui, renderer,
                        {
                            {.name = "PrintHeadWidth",
                             .field = XJ_DM(FixedData.wPrintHeadWidth),
                             .ui = c.uiPrintHeadWidth,
                             .renderer = c.rendererPrintHeadWidth},
                            {.name = "MaxPrintableWidth",
                             .field = XJ_DM(FixedData.wMaxPrintableWidth),
                             .ui = c.uiMaxPrintableWidth,
                             .renderer = c.rendererMaxPrintableWidth},
                        });
}

// Resolution203: 104 head bytes are 832 dots; 832 / 203 * 254 = 1041.02 rounds to 1041, and 1041 *
// 203 / 254 = 831.98 rounds to 832, in both readers. ResolutionZero repeats the master unit of 0
// counted as 300.
INSTANTIATE_TEST_SUITE_P(
    Printers, FixedPrinterDataTest,
    ::testing::Values(
        // round(104 * 8 / 203 * 254) = 1041, round(1041 * 203 / 254) = 832.
        FixedCase{.name = "Resolution203",
                  .headWidthByte = "104",
                  .masterUnit = "203",
                  .uiPrintHeadWidth = 1041,
                  .uiMaxPrintableWidth = 832,
                  .rendererPrintHeadWidth = 1041,
                  .rendererMaxPrintableWidth = 832},
        FixedCase{.name = "ResolutionZero",
                  .headWidthByte = "160",
                  .masterUnit = "0",
                  .uiPrintHeadWidth = 1084,
                  .uiMaxPrintableWidth = 1280,
                  .rendererPrintHeadWidth = 1084,
                  .rendererMaxPrintableWidth = 1280},
        // -10 head bytes are 4294967286: 29091245083.84 (0.1 mm). RoundToInt stops at 0x7FFFFFFF
        // (0xFFFF in 16 bits; 65535 * 300 / 254 = 77403.5, 11868 in 16 bits); Round_GraphicsUni
        // takes the whole part modulo 65536 (11291, plus 1 for .84; 11292 * 300 / 254 = 13337.0).
        FixedCase{.name = "NegativeHeadWidth",
                  .headWidthByte = "-10",
                  .masterUnit = "300",
                  .uiPrintHeadWidth = 0xFFFF,
                  .uiMaxPrintableWidth = 11868,
                  .rendererPrintHeadWidth = 11292,
                  .rendererMaxPrintableWidth = 13337}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The value buffer

TEST_F(RendererReadersTest, ValueBufferIsCountedWhileHeldAndAReaderWithoutItReadsNothing) {
  // The minimal file is read through a PDEV, so the readers count their value buffer in
  // pdev.iNewZaehler.
  ASSERT_EQ(uni::OpenXML(FixturePath("records_minimal.xml").c_str()), XML_OK);
  OEMPDEV pdev{};
  xjsettest::TraceCapture trace;
  SHIFT_OPTIM_PARAM shift;
  uni::GetShiftoptFromXML(&pdev, kLimitStandard, &shift);
  // The trace line written during the read carries the count 1, and the count is back at 0 once
  // the reader returns.
  EXPECT_EQ(pdev.iNewZaehler, 0);
  EXPECT_NE(trace.Close().find(
                "UNI(xmlUNI.cpp):  ReadXML() falscher Root <DeviceSettings>, iNewZaehler: 1 \r"),
            std::string::npos);

  // Refilled so the check below shows whether the failing read writes the record.
  std::memset(&shift, 0xbd, sizeof(shift));
  // The next heap allocation fails. The flag is reset right after each call so that later
  // allocations succeed.
  FailHeapAllocationForTesting(1);
  uni::GetShiftoptFromXML(&pdev, kLimitStandard, &shift);
  FailHeapAllocationForTesting(0);
  // With no value buffer the renderer zeroes all six shift words and does not keep the fill.
  EXPECT_EQ(Words(shift), std::vector<DWORD>(6, 0));
  XJ_DEVMODE devmode = Unread();
  FailHeapAllocationForTesting(1);
  uni::GetLayoutSizeFromXML(&pdev, &devmode);
  FailHeapAllocationForTesting(0);
  // The layout reader without its buffer leaves paper length at the fill; the cast makes 0xBDBD
  // compare as the SHORT that dmPaperLength holds.
  EXPECT_EQ(devmode.dmPaperLength, static_cast<SHORT>(kKept2));
  // The count is 0 again after both failed reads.
  EXPECT_EQ(pdev.iNewZaehler, 0);
}

TEST_F(RendererReadersTest, NullRecordsAreLeftAloneAndNothingIsRead) {
  // A current file is opened so that any reader that did read would have values to find.
  ASSERT_EQ(uni::OpenXML(FixturePath("documents.xml").c_str()), XML_OK);
  xjsettest::TraceCapture trace;
  // Every reader is given a null record; none may write, and none may log anything.
  uni::GetShiftoptFromXML(nullptr, kLimitStandard, nullptr);
  uni::GetPhotocellFromXML(nullptr, kLimitStandard, nullptr);
  uni::GetDataTransmissionParamFromXML_new(nullptr, nullptr);
  uni::GetMaterialMulticolFromXML(nullptr, nullptr);
  uni::GetPrintParameterFromXML(nullptr, nullptr);
  uni::GetLayoutSizeFromXML(nullptr, nullptr);
  uni::GetColorPrintFromXML(nullptr, nullptr);
  uni::GetPrintjobFromXML(nullptr, nullptr);
  uni::GetPrintQualitySettingsFromXML(nullptr, nullptr);
  uni::GetFontSettingsFromXML(nullptr, nullptr);
  // Of these readers only the fixed printer data reader returns a result, and with a null record
  // it is false.
  EXPECT_FALSE(uni::GetFixedPrinterSettingsFromXML(nullptr, nullptr));
  EXPECT_EQ(trace.Close(), "");
  // Null records do not close the file; TearDown closes it.
  EXPECT_TRUE(uni::IsXmlFileOpen());
}

#undef XJ_DM
#undef XJ_FIELD

}  // namespace
