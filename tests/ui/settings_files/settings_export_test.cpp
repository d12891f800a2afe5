// The settings export: whole files of sample printers compared with files typed from the format,
// the gates of the groups and blocks, the material list, the overwrite question, the failures that
// leave no file behind, values that the 8-bit file cannot carry, and the file read back by the
// settings XML readers.
#include "ui/settings_files/settings_export.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/library/driver_files.h"
#include "settings/models/barcode_tables.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_param.h"
#include "settings/stored/stored_values.h"
#include "settings/xml/xml_document_readers.h"
#include "settings/xml/xml_option_readers.h"
#include "settings/xml/xml_record_readers.h"
#include "stored_devmode_fixture.h"
#include "ui/resource_ids.h"
#include "ui/settings_files/settings_import.h"
#include "xml_fixture.h"

namespace {

using xjsettest::Bytes;
using xjsettest::DwordBytes;
using xjsettest::HeapBlock;

// Where the export writes; kTemporary is the same name plus ".xjtmp", which must be gone after
// every export, whether it succeeds or fails.
constexpr char16_t kTarget[] = u"C:\\export\\settings.xml";
constexpr char16_t kTemporary[] = u"C:\\export\\settings.xml.xjtmp";

// A file typed from the format, with LF line ends in the repository, as the export writes it.
std::string ExpectedFile(const std::string& name) {
  // The typed files lie in the export folder beside the settings test data.
  const std::string typed =
      xjtest::ReadHostFile(std::string(XJ_SETTINGS_TEST_DATA_DIR) + "/../export/" + name);
  std::string withCrLf;
  // Every LF becomes CR LF; a typed file that already held CR LF would get a doubled CR, so the
  // files must hold LF alone.
  for (const char c : typed) {
    if (c == '\n') withCrLf += '\r';
    withCrLf += c;
  }
  return withCrLf;
}

// The lines of a group from its start tag to its end tag, each without its CR LF.
std::vector<std::string> GroupLines(const std::string& file, const std::string& group) {
  std::vector<std::string> lines;
  // Only the first start tag is found, with one tab before it and CR LF after it; a group that is
  // missing gives an empty list.
  const size_t start = file.find("\t<" + group + ">\r\n");
  if (start == std::string::npos) return lines;
  const std::string end = "\t</" + group + ">";
  // The lines are collected up to the end tag; if no CR LF follows, the rest of the file is the
  // last line and the loop stops.
  for (size_t at = start; at < file.size();) {
    const size_t next = file.find("\r\n", at);
    // When next is npos, substr takes everything up to the end of the file.
    lines.push_back(file.substr(at, next - at));
    if (lines.back() == end || next == std::string::npos) break;
    at = next + 2;
  }
  return lines;
}

void WritePlatformFile(const char16_t* path, const std::string& bytes) {
  HANDLE file =
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // An ASSERT is allowed here because the function returns void; it ends only this helper, not the
  // calling test.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  EXPECT_TRUE(CloseHandle(file));
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

template <size_t N>
void CopyText(WCHAR (&field)[N], std::u16string_view text) {
  std::memset(field, 0, sizeof field);
  // At most N characters are copied, and the field is zeroed first, so a text shorter than N ends
  // with a null; a text of N or more characters fills the field with no null.
  std::memcpy(field, text.data(), std::min(text.size(), N) * sizeof(WCHAR));
}

// The private DEVMODE of the sample printers: header, and a distinct value in every exported field
// (0xFFFFFFFF as cutter mode, negative offsets, a text that the file cannot carry as it stands,
// one of characters above 127).
XJ_DEVMODE SampleDevmode() {
  XJ_DEVMODE dm;
  std::memset(&dm, 0, sizeof dm);
  // The header lets the export take the stored bytes as this private DEVMODE.
  dm.dmOEMExtra.dwSize = kXjDevmodeSize;
  dm.dmOEMExtra.dwSignature = kXjDevmodeSignature;
  dm.dmOEMExtra.dwVersion = kXjDevmodeVersion;
  dm.dwFlags = PDMFLAG_ROTATED | PDMFLAG_BARCODE_DESEGMENT | PDMFLAG_JOBDRUCK | PDMFLAG_COPIES |
               PDMFLAG_INVERS | PDMFLAG_ENABLE_FITTOPAGE;
  dm.dmPaperSize = 256;
  dm.dmPaperLength = 600;
  dm.dmPaperWidth = 1000;
  dm.dmOrientation = 1;
  dm.dwGap = 20;
  dm.dwMaterial = 1;
  dm.wMaxMaterial = 3;
  dm.sMultiColNumber = 2;
  dm.dwMultiLabelWidth = 500;
  dm.dwMultiGapWidth = 20;
  dm.dwAusrichtung = 1;
  // The copies per page run from 1 to 10, so every entry of the array is distinct.
  for (WORD page = 0; page < 10; ++page) dm.wKopienProSeite[page] = static_cast<WORD>(page + 1);
  dm.wTimeStyle = 1;
  dm.wDateStyle = 2;
  dm.wSpecNumStyle = 3;
  dm.bAux1UseDirect = 1;
  dm.lXOffset = -15;
  dm.lYOffset = 25;
  dm.dwContrast = 110;
  dm.dwSpeed = 150;
  dm.dwSpeed_Tessi_c = 100;
  dm.dwKommandoFontFlags = 0x1 | 0x2;
  dm.dwBarcodeFusspunkt = 1;
  dm.dwBarcodeDrehung = 2;
  dm.wRotate90Steps = 3;
  dm.wCodepage = 2;
  dm.bUseInternalBMP = 1;
  dm.wBMPInvers = 1;
  dm.wTTFDesegm = 1;
  dm.dwAnzahlKopien = 5;
  dm.wFitToPage = 2;
  dm.wBitmapFontZoom = 1;
  dm.wBitmapFontDistance = 30;
  dm.lColorXOffset = 100;
  dm.dwColorContrast = 100;
  dm.dwWinkel = 90;
  dm.wPrioritaet = 2;
  dm.wForceColor = 1;
  dm.wBelegOffset = 5;
  dm.wBelegFontH1 = 10;
  dm.wEtikettenLSEnable = 1;
  dm.wPWMwertLS = 18;
  dm.wPhotocellThreshold = 25;
  dm.lTearOffOffset = 120;
  dm.wAbtastPosition = 10;
  dm.wLabelChange = 1;
  CopyText(dm.szPrintOrder, u"1-3,2");
  CopyText(dm.szTimeString, u"HH:MM");
  CopyText(dm.szDateString, u"DD.MM.YYYY");
  // The '<' cannot be written as it stands; ReadsBackWhatItWrote expects "Size ?5>" back.
  CopyText(dm.szUserString, u"Size <5>");
  CopyText(dm.szLinkString, u"A&B");
  // Characters above 127 but below 256, each of which the file writes as a single byte.
  CopyText(dm.szAux1String, u"\u00a35\u00ff");
  dm.FixedData.dwHeadWidthByte = 160;
  dm.FixedData.wMasterUnit = 300;
  dm.FixedData.lMaxSizeX = 1370;
  dm.FixedData.lMaxSizeY = 14173;
  dm.dispenser_dwMode = 2;
  dm.dispenser_dwLevel = 25;
  dm.dispenser_dwOffset = 110;
  // An all-ones mode, which ReadsBackWhatItWrote must get back unchanged through the file.
  dm.cutter_dwMode = 0xFFFFFFFF;
  dm.cutter_dwInterval = 1;
  dm.cutter_dwOffset = 200;
  dm.cutter_dwWidth = 1200;
  dm.scanner_dwMode = 1;
  dm.scanner_dwNoReads = 1;
  dm.scanner_dwFeedLabels = 1;
  dm.scanner_dwLength = 350;
  dm.scanner_dwScan = 1;
  dm.scanner_dwTimeout = 500;
  dm.applicator_dwMode = 1;
  dm.applicator_dwDelayAirOff = 500;
  dm.applicator_dwVacuumControl = 1;
  dm.applicator_dwBlowtime = 100;
  dm.applicator_dwWaitPosition = 1;
  dm.applicator_dwCleaningTime = 100;
  dm.applicator_dwPressureControl = 1;
  dm.applicator_dwPressureTime = 50;
  dm.rzti_dwServicePtDistance = 12;
  dm.rzti_dwBackSpeed = 200;
  dm.rzti_dwMode = 2;
  dm.rzti_dwCycle = 1;
  dm.rzti_dwRibbonSpeed = 100;
  dm.rzti_dwPrintposition = 830;
  dm.rztc_dwMode = 5;
  dm.rztc_dwOffset = 40;
  dm.rztc_dwOffsetUnit = 1;
  dm.rztc_dwCycle = 1;
  return dm;
}

// The printer sheet's records of the sample printers.
PRINTER_PARAM SamplePrinterParam() {
  PRINTER_PARAM param;
  std::memset(&param, 0, sizeof param);
  // The size and version of this record.
  param.dwSize = sizeof param;
  param.dwVersion = kPrinterParamVersion;
  PRN_INTERFACE& in = param.Interface;
  in.bCompression = 1;
  in.bExtendedProtocol = 1;
  in.dwSohEtb = 2;
  in.dwOwnSoh = 94;
  in.dwOwnEtb = 95;
  in.dwEtbSohAutomatik = 1;
  in.dwDataMemory = 4;
  in.dwPrinterTime = 1;
  in.dwDlgEnable = 0x1111;
  in.dwPrnFileComment = 1;
  in.bLogFileEnable = 1;
  in.dwLogFileTimeStamp = 1;
  in.dwLogFilesCount = 50;
  CopyText(in.szLogFilePath, u"C:\\Logs");
  in.wPreviewWidth = 500;
  in.wPreviewHeight = 400;
  in.dwPrePostFix = 1;
  CopyText(in.szPreSufFilePath, u"C:\\Data\\prefix.txt");
  in.dwSendJobName = 1;
  in.dwSprachModus = 1;
  in.dwSprache = 2;
  in.dwEnableCSV = 1;
  in.dwBackupFormat = 2;
  in.dwBackupCSVKopf = 1;
  param.Photocell.dwPhotocellType = 1;
  param.Photocell.dwRibbonControl = 2;
  param.Photocell.dwDlgEnable = 0x11;
  param.Photocell.wRibbonSave = 1;
  // A negative correction and shift; the Enable mask 0x1100 appears in the file in decimal as
  // 4352.
  param.ShiftOptim = {.lRCorrection = -1,
                      .lXShift = -30,
                      .lYShift = 40,
                      .lLanes = 3,
                      .lRShift = 5,
                      .dwDlgEnable = 0x1100};
  return param;
}

// A model of the catalogue as the sample printers use it.
struct SampleModel {
  // The name under which InstallDriver finds the driver.
  const char* modelName;  // the driver's name in the catalogue
  // Stored as the printer's "DriverName" and also used as the file name of the driver's GPD.
  const char* gpdName;    // "DriverName"
  // Copied into both the device sheet and the printer sheet's record, so that the two agree.
  SUPP_FEATURES features;
  DEVICE_OPTIONS options;
};

// A device-options record with its size and version set, the given option mask and the fitted
// equipment.
DEVICE_OPTIONS Options(DWORD mask, PRINTER_OPTIONS mounted) {
  DEVICE_OPTIONS options;
  std::memset(&options, 0, sizeof options);
  options.dwSize = sizeof options;
  options.dwVersion = kDeviceOptionsVersion;
  options.dwOptions = mask;
  options.Options = mounted;
  return options;
}

// Monochrome label printer with dispenser, cutter and scanner.
SampleModel T400() {
  return {"XJ T400",
          "XJT400",
          {{0x1FF, 0x5F, 0x0F, 0x07, 0x03, 0x01}},
          Options(0xE, {.dwAusstattung = 0x111,
                        .dwAusstattungRZT = 0,
                        .dwDlgEnable = 0x11,
                        .wDispenser = 1,
                        .wCutter = 1,
                        .wScanner = 0,
                        .wApplicator = 0,
                        .dwTessivoType = 0,
                        .wVariant = 0,
                        .wPartnerMode = 0,
                        .padding26 = {}})};
}

// Print module in two variants with applicator and the print modules i, c and Tessivo.
SampleModel M600V() {
  return {"XJ M600V",
          "XJM600V",
          {{0x3, 0x1F, 0, 0, 0, 0, 0x3F9, 0, 0x1F, 0x1, 0x3F}},
          Options(0x104B1, {.dwAusstattung = 0x11000000,
                            .dwAusstattungRZT = 0x1111,
                            .dwDlgEnable = 0x1111,
                            .wDispenser = 0,
                            .wCutter = 0,
                            .wScanner = 0,
                            .wApplicator = 1,
                            .dwTessivoType = 3,
                            .wVariant = 2,
                            .wPartnerMode = 0,
                            .padding26 = {}})};
}

// Colour label printer with dispenser and cutter.
SampleModel C600() {
  // Copies T400's features and equipment and changes only the names and the option mask.
  SampleModel model = T400();
  model.modelName = "XJ C600";
  model.gpdName = "XJC600";
  model.options.dwOptions = 0x10006;
  return model;
}

// Each test installs the driver package (every model's files and the user-interface plug-in's
// string table and version as XJDRVUI-260.DLL), adds a printer of one model and stores its
// private DEVMODE; the device sheet's blocks are the test's own.
class SettingsExportTest : public xjsettest::XmlTest {
 protected:
  static constexpr char kPrinter[] = "XJ Label";
  static constexpr char16_t kPrinterW[] = u"XJ Label";

  void SetUp() override {
    XmlTest::SetUp();
    // The resource module is loaded as a data file only, for its string table; the sheet hands it
    // to the export as hModule.
    strings_ = LoadLibraryExW(xjtest::HostFileAsPlatformPath(XJ_UI_RESOURCES_MODULE).c_str(),
                              nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(strings_, nullptr);
    // The export folder that kTarget needs; FailsWhenTheFileCannotBeOpened uses a folder that is
    // never made.
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\export", nullptr), ERROR_SUCCESS);
    // No scripted answers and no recorded boxes, so each test scripts its own answers and counts
    // only its own boxes.
    xjsim::ScriptMessageBoxAnswers({});
    xjsim::ClearRecordedMessageBoxes();
  }

  void TearDown() override {
    // SetUp may stop before the module is loaded, which leaves strings_ null.
    if (strings_ != nullptr) FreeLibrary(strings_);
    XmlTest::TearDown();
  }

  // Installs the model's driver and a printer of it, with the sample DEVMODE stored unless told
  // otherwise.
  void AddSamplePrinter(const SampleModel& model, bool withDevmode = true) {
    const std::string package = xjtest::MakeTempDir("package");
    // The package holds every model's files, so one package serves each SampleModel.
    for (const auto& entry : std::filesystem::directory_iterator(XJ_MODELS_DATA_DIR)) {
      std::filesystem::copy_file(entry.path(), package / entry.path().filename());
    }
    std::filesystem::copy_file(XJ_UI_RESOURCES_MODULE, package + "/XJDRVUI-260.DLL");
    xjsim::Driver driver;
    // InstallDriver fills driver from the package; its data file and dependent files are then
    // changed before the driver is registered.
    ASSERT_EQ(xjsim::InstallDriver(model.modelName, package, "2.6.0.3", "3/17/2025", &driver),
              static_cast<DWORD>(ERROR_SUCCESS));
    driver.dataFile = std::string(model.gpdName) + ".GPD";
    // With the model's GPD set as the data file, every .GPD file is dropped from the dependent
    // files.
    std::erase_if(driver.dependentFiles,
                  [](const std::string& file) { return file.ends_with(".GPD"); });
    ASSERT_EQ(xjsim::RegisterDriver(driver), static_cast<DWORD>(ERROR_SUCCESS));
    AddPrinterOf(kPrinter, model.modelName);
    printer_ = Open(kPrinterW, PRINTER_ALL_ACCESS);
    SetText(kPrinter, "DriverName", xjsim::ToUtf16(model.gpdName));
    // Without the DEVMODE, the export has nothing to write; see FailsWithoutAStoredDevmode.
    if (withDevmode) StoreDevmode(SampleDevmode());
    // The device sheet and the printer sheet get the same features; tests then change sheet_ alone
    // to steer the gates.
    sheet_.SuppFeatures = model.features;
    sheet_.AusstattungParam = model.options;
    printerUi_.PrinterParam = SamplePrinterParam();
    printerUi_.PrinterParam.Features = model.features;
  }

  void StoreDevmode(const XJ_DEVMODE& devmode, size_t size = sizeof(XJ_DEVMODE)) {
    // A size below the record's lets a test store a DEVMODE that is cut short.
    SetData(kPrinter, "PrivateDevmode", REG_BINARY, xjsettest::RecordBytes(devmode, size));
  }
  void StoreDword(const char* name, DWORD value) {
    SetData(kPrinter, name, REG_DWORD, DwordBytes(value));
  }
  // A REG_MULTI_SZ value of the given characters (nulls included).
  void StoreList(const char* name, std::u16string_view chars) {
    // The size is taken from the view, so nulls inside it are kept and the list ends exactly where
    // the view ends.
    SetData(kPrinter, name, REG_MULTI_SZ, Bytes(chars.data(), chars.size() * sizeof(char16_t)));
  }
  // The "EkOffice" record with a printer id of 15 characters and no null, cut to size bytes.
  void StoreEkOffice(size_t size = sizeof(ETIKORA_PARAM)) {
    ETIKORA_PARAM record{};
    std::memcpy(record.szPrinterID, u"ABCDEFGHIJKLMNO", sizeof record.szPrinterID);
    // A size smaller than the record cuts the stored value, including its printer id.
    SetData(kPrinter, "EkOffice", REG_BINARY, Bytes(&record, size));
  }

  // The stored values of the golden printers beside the DEVMODE.
  void StoreSampleValues() {
    SetText(kPrinter, "Model", u"XJ T400");
    StoreEkOffice();
    StoreDword("ShowHelpButton", 1);
    StoreDword("DisableServer", 1);
    SetData(kPrinter, "EnableUserForm", REG_BINARY, DwordBytes(1));
    // 26 characters: "Paper roll" (10) and a null, "Tag" (3) and a null, "Foil roll" (9) and a
    // null, then the list's closing null.
    StoreList("MaterialName", std::u16string_view(u"Paper roll\0Tag\0Foil roll\0\0", 26));
    StoreDword("VectorFontMin", 2);
    StoreDword("VectorFontMax", 30);
  }

  // The device sheet's block as the service page passes it, with or without the printer sheet's.
  PDEVICE_OPTIONS_UI Sheet(bool withPrinterUi = true) {
    // Every field points into the fixture, so the pointer returned stays valid for the whole test.
    param_.cbSize = sizeof param_;
    param_.hPrinter = printer_;
    param_.pPrinterName = const_cast<PWSTR>(kPrinterW);
    param_.hModule = strings_;
    // Without the printer sheet's record, the export gets no interface, photocell or shift data;
    // WritesThePrintModuleAsTyped uses that.
    param_.pOEMUserData = withPrinterUi ? &printerUi_ : nullptr;
    sheet_.pOEMCUIPParam = &param_;
    return &sheet_;
  }

  // SaveSettingsXML as the service page calls it.
  INT Export(const char16_t* path = kTarget, bool withPrinterUi = true) {
    // The two zero arguments are passed as the service page passes them.
    return SaveSettingsXML(nullptr, Sheet(withPrinterUi), 0, path, 0);
  }

  static std::string Written(const char16_t* path = kTarget) {
    // The file's bytes exactly as they were written, CR LF included.
    return xjtest::ReadPlatformFile(path);
  }

  HMODULE strings_ = nullptr;
  HANDLE printer_ = nullptr;
  OEMCUIPPARAM param_{};
  PRINTER_UI printerUi_{};
  DEVICE_OPTIONS_UI sheet_{};
};

// ---------------------------------------------------------------------------
// Whole files

TEST_F(SettingsExportTest, WritesTheMonochromePrinterAsTyped) {
  AddSamplePrinter(T400());
  StoreSampleValues();
  // A first export to a target that does not exist yet, so no overwrite question comes up.
  ASSERT_EQ(Export(), kSettingsExportWritten);
  EXPECT_EQ(Written(), ExpectedFile("t400.xml"));
  // On success the temporary file does not remain.
  EXPECT_FALSE(PathFileExistsW(kTemporary));
}

// The colour model adds ForceColor, the colour and quality groups and the Unicode fonts.
TEST_F(SettingsExportTest, WritesTheColourPrinterAsTyped) {
  AddSamplePrinter(C600());
  StoreSampleValues();
  // Written after StoreSampleValues so that the colour model's name replaces T400's.
  SetText(kPrinter, "Model", u"XJ C600");
  XJ_DEVMODE devmode = SampleDevmode();
  devmode.wFarbband = 1;
  devmode.dwColorTolerance = 90;
  devmode.wHorizontalCorrGap = 50;
  CopyText(devmode.szFarbeExtraDruckerSW, u"Black");
  devmode.wDruckmodus = 2;
  devmode.wGrafikFilter = 2;
  devmode.wPhotoFilter = 5;
  devmode.wEmpfindlichkeit = 128;
  devmode.lGammaGesamt = -10;
  CopyText(devmode.szWGL4_Schriftart[0], u"Arial Unicode MS");
  CopyText(devmode.szWGL4_Schriftart[3], u"Courier");
  // A character set on the fourth Unicode font only.
  devmode.wCharSet[3] = 238;
  StoreDevmode(devmode);
  ASSERT_EQ(Export(), kSettingsExportWritten);
  EXPECT_EQ(Written(), ExpectedFile("c600.xml"));
}

// Without "Model", the stored values and the printer sheet's block: no DeviceName, PrinterID,
// materials, DeviceSettings or DataTransmission; a print module's option blocks, the variant and
// no printer barcodes.
TEST_F(SettingsExportTest, WritesThePrintModuleAsTyped) {
  AddSamplePrinter(M600V());
  // The printer sheet's record is left out, as the comment above says.
  ASSERT_EQ(Export(kTarget, false), kSettingsExportWritten);
  EXPECT_EQ(Written(), ExpectedFile("m600v.xml"));
}

// ---------------------------------------------------------------------------
// Gates of groups and blocks

TEST_F(SettingsExportTest, WritesNoDispenserBlockWithoutTheDispenserBit) {
  AddSamplePrinter(T400());
  // The DEVMODE still holds dispenser values, so only the option bit can be what decides the
  // block.
  sheet_.AusstattungParam.dwOptions = DEVOPTFLAG_CUTTER;
  ASSERT_EQ(Export(), kSettingsExportWritten);
  const std::vector<std::string> options = GroupLines(Written(), "DeviceOptions");
  EXPECT_FALSE(HasLine(options, "\t\t<Dispenser>")) << "the DEVMODE holds dispenser values";
  EXPECT_TRUE(HasLine(options, "\t\t<Cutter>"));
}

TEST_F(SettingsExportTest, WritesITypeAndTessivoForTessivoAlone) {
  AddSamplePrinter(M600V());
  // With the Tessivo bit alone, the iType block is still written, with the rzti values of
  // SampleDevmode and 0 for fields that it leaves unset, and then Tessivo with M600V's type 3.
  sheet_.AusstattungParam.dwOptions = DEVOPTFLAG_TESSIVO;
  ASSERT_EQ(Export(), kSettingsExportWritten);
  EXPECT_EQ(GroupLines(Written(), "DeviceOptions"),
            (std::vector<std::string>{
                "\t<DeviceOptions>", "\t\t<iType>", "\t\t\t<Mode>2</Mode>",
                "\t\t\t<ServicePtDistance>12</ServicePtDistance>", "\t\t\t<Lift>0</Lift>",
                "\t\t\t<Pressure>0</Pressure>", "\t\t\t<BackSpeed>200</BackSpeed>",
                "\t\t\t<Cycle>1</Cycle>", "\t\t\t<Offset>0</Offset>",
                "\t\t\t<RibbonSpeed>100</RibbonSpeed>", "\t\t\t<Printposition>830</Printposition>",
                "\t\t</iType>", "\t\t<Tessivo>", "\t\t\t<Type>3</Type>", "\t\t</Tessivo>",
                "\t</DeviceOptions>"}));
}

// Feature word 10 decides both the feature block and the printer sheet's block.
TEST_F(SettingsExportTest, WritesShiftOptimisationOnlyWithItsFeatureWord) {
  AddSamplePrinter(T400());
  ASSERT_EQ(Export(), kSettingsExportWritten);
  std::string file = Written();
  // T400's features have no word 10, so the first export writes no shift block.
  EXPECT_EQ(file.find("Shiftopt"), std::string::npos);

  sheet_.SuppFeatures.dwFeature[FEATURE_SHIFTOPTIM] = 0x3F;
  // From the second export on, the target exists, and IDYES answers the overwrite question.
  xjsim::ScriptMessageBoxAnswers({IDYES});
  ASSERT_EQ(Export(), kSettingsExportWritten);
  file = Written();
  // The feature word is written beside the tag as a hex comment.
  EXPECT_TRUE(HasLine(GroupLines(file, "Features"), "\t\t<Shiftoptim>\t\t\t<!-- 0x0000003f -->"));
  const std::vector<std::string> settings = GroupLines(file, "DeviceSettings");
  // The Shiftopt block is taken as the last block of DeviceSettings up to its end tag, so the
  // expected list ends with that end tag.
  const std::vector<std::string> shift(
      std::find(settings.begin(), settings.end(), "\t\t<Shiftopt>"), settings.end());
  EXPECT_EQ(shift, (std::vector<std::string>{
                       "\t\t<Shiftopt>", "\t\t\t<RCorrection>-1</RCorrection>",
                       "\t\t\t<XShift>-30</XShift>", "\t\t\t<YShift>40</YShift>",
                       "\t\t\t<Lanes>3</Lanes>", "\t\t\t<RShift>5</RShift>",
                       "\t\t\t<Enable>4352</Enable>", "\t\t</Shiftopt>", "\t</DeviceSettings>"}));
}

// The 1D table brings its blocks and the correction block; without it only the printer barcodes.
TEST_F(SettingsExportTest, WritesTheBarcodeBlocksOfAStoredTable) {
  AddSamplePrinter(T400());
  ASSERT_EQ(Export(), kSettingsExportWritten);
  // Without a stored table, the Barcode group holds 9 lines: its two tags and the printer barcodes
  // between them.
  EXPECT_EQ(GroupLines(Written(), "Barcode").size(), 9u);

  BARCODES_1D table{};
  table.barPharmacode.wModulbreite = 7;
  table.barCode128.wModulbreite = 9;
  SetData(kPrinter, "BarCodes1D", REG_BINARY, Bytes(&table, sizeof table));
  xjsim::ScriptMessageBoxAnswers({IDYES});
  ASSERT_EQ(Export(), kSettingsExportWritten);
  const std::vector<std::string> lines = GroupLines(Written(), "Barcode");
  std::vector<std::string> blocks;
  for (const std::string& line : lines) {
    // Only lines with two tabs and an opening tag or a comment count, which gives one entry for
    // each block and each dialog comment.
    if (line.starts_with("\t\t<") && !line.starts_with("\t\t</")) blocks.push_back(line.substr(2));
  }
  EXPECT_EQ(blocks, (std::vector<std::string>{"<!-- Dialog: XJPL Barcodes -->",
                                              "<XJPL_Barcodes>",
                                              "<Code39_21>",
                                              "<Code39_52>",
                                              "<Code39_31>",
                                              "<Code39_21Ex>",
                                              "<Code39_52Ex>",
                                              "<Code39_31Ex>",
                                              "<PZN_21>",
                                              "<PZN_52>",
                                              "<PZN_31>",
                                              "<Code25I_21>",
                                              "<Code25I_52>",
                                              "<Code25I_31>",
                                              "<EAN8>",
                                              "<EAN13>",
                                              "<EAN_ADDON>",
                                              "<UPCA>",
                                              "<UPCE>",
                                              "<Code128>",
                                              "<EAN128>",
                                              "<Code93>",
                                              "<Codabar>",
                                              "<Code128A>",
                                              "<Code128B>",
                                              "<Identcode>",
                                              "<Leitcode>",
                                              "<Pharmacode>",
                                              "<!-- Dialog: Barcodes Korrektur -->",
                                              "<BarcodeCorrection>"}));
  // The Pharmacode module width is written; the Code128 one, although set to 9, is not.
  EXPECT_TRUE(HasLine(lines, "\t\t\t<Modulbreite>7</Modulbreite>"));
  EXPECT_FALSE(HasLine(lines, "\t\t\t<Modulbreite>9</Modulbreite>"))
      << "Code128 has no module width";
  EXPECT_EQ(lines.back(), "\t</Barcode>");
}

TEST_F(SettingsExportTest, WritesTheTwoDimensionalBlocksOfAStoredTable) {
  AddSamplePrinter(T400());
  BARCODES_2D table{};
  table.barQRCode.dwMasking = 0xFFFFFFFF;
  table.barMaxicode.wMode = 4;
  SetData(kPrinter, "BarCodes2D", REG_BINARY, Bytes(&table, sizeof table));
  ASSERT_EQ(Export(), kSettingsExportWritten);
  const std::vector<std::string> lines = GroupLines(Written(), "Barcode_2D_TTF");
  ASSERT_FALSE(lines.empty());
  // The all-ones masking is written as a signed value, -1.
  EXPECT_TRUE(HasLine(lines, "\t\t\t<Masking>-1</Masking>"));
  EXPECT_FALSE(HasLine(lines, "\t\t\t<Mode>4</Mode>")) << "Maxicode's mode is read, never written";
  // Eleven blocks of the zeroed table write their auto mode as 0.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\t\t\t<AutoModus>0</AutoModus>"), 11);

  // A model without the printer's own barcodes has neither the table nor the printer barcodes.
  xjsim::ScriptMessageBoxAnswers({IDYES});
  // The printer now names the print module's GPD, while the sheet still holds T400's features.
  SetText(kPrinter, "DriverName", u"XJM600V");
  ASSERT_EQ(Export(), kSettingsExportWritten);
  const std::string file = Written();
  EXPECT_TRUE(GroupLines(file, "Barcode_2D_TTF").empty());
  EXPECT_EQ(GroupLines(file, "Barcode"), (std::vector<std::string>{"\t<Barcode>", "\t</Barcode>"}));
}

TEST_F(SettingsExportTest, WritesNoLimitBlocksPartnerModuleColourBlockOrExtendedCodepage) {
  AddSamplePrinter(M600V());
  SetText(kPrinter, "DriverName", u"XJC600");
  // Every option bit and every feature word set at once: even so, none of the strings below may
  // appear.
  sheet_.AusstattungParam.dwOptions = 0xFFFFFFFF;
  sheet_.SuppFeatures = {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                          0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}};
  ASSERT_EQ(Export(), kSettingsExportWritten);
  const std::string file = Written();
  for (const char* absent : {"_Min", "_Max", "Fenwold_Dlg", "<Color>", "Extended_Codepage"}) {
    EXPECT_EQ(file.find(absent), std::string::npos) << absent;
  }
}

// ---------------------------------------------------------------------------
// Material names

struct MaterialCase {
  const char* name;
  // An empty view means that no "MaterialName" value is stored at all.
  std::u16string_view list;  // the stored characters, nulls included; empty: no value
  // The material lines, each without its three leading tabs.
  std::vector<std::string> expected;
};

class MaterialNamesTest : public SettingsExportTest,
                          public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(MaterialNamesTest, WritesTheNamesUpToAShortOne) {
  AddSamplePrinter(T400());
  // A list that is stored as given, with its nulls.
  if (!GetParam().list.empty()) StoreList("MaterialName", GetParam().list);
  ASSERT_EQ(Export(), kSettingsExportWritten);
  std::vector<std::string> names;
  for (const std::string& line : GroupLines(Written(), "MaterialMulticol")) {
    // substr(3) removes the three tabs in front of each material line.
    if (line.starts_with("\t\t\t<Material")) names.push_back(line.substr(3));
  }
  EXPECT_EQ(names, GetParam().expected);
}

using namespace std::string_view_literals;

// One character more than a stored list may have.
const std::u16string kTooLongList = u"Paper" + std::u16string(kMaterialNameMaxChars - 4, u'\0');

// The rows show that the names are written in order until a short name ends the list: "Tag" after
// "Roll" ends it, and "Tag" first gives none. A lone null (2 bytes), a missing value and a list
// one character too long give none either.
INSTANTIATE_TEST_SUITE_P(
    Lists, MaterialNamesTest,
    ::testing::Values(
        MaterialCase{"RollAndTag", u"Roll\0Tag\0\0"sv, {"<Material1>Roll</Material1>"}},
        MaterialCase{"Three",
                     u"Paper\0Foil\0Carton\0\0"sv,
                     {"<Material1>Paper</Material1>", "<Material2>Foil</Material2>",
                      "<Material3>Carton</Material3>"}},
        MaterialCase{"ShortFirst", u"Tag\0Roll\0\0"sv, {}}, MaterialCase{"Missing", u""sv, {}},
        MaterialCase{"TwoBytes", u"\0"sv, {}},
        // Without its closing nulls the last name ends with the value.
        MaterialCase{"Unterminated",
                     u"Paper\0Foil"sv,
                     {"<Material1>Paper</Material1>", "<Material2>Foil</Material2>"}},
        MaterialCase{"TooLong", kTooLongList, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A list as long as the stored list may be (1600 characters) is written whole, also beyond its
// first 1600 bytes.
TEST_F(SettingsExportTest, WritesAListOfMoreThan1600Bytes) {
  AddSamplePrinter(T400());
  std::u16string list;
  // Each name is "Roll 1xx" (8 characters) plus 40 'x' and a null, 49 characters in all; 20 names
  // and the closing null make 981 characters, 1962 bytes.
  for (int i = 1; i <= 20; ++i) {
    list += u"Roll " + xjsim::ToUtf16(std::to_string(100 + i)) + std::u16string(40, u'x');
    list += u'\0';
  }
  list += u'\0';
  ASSERT_GT(list.size() * sizeof(char16_t), 1600u);
  StoreList("MaterialName", list);
  ASSERT_EQ(Export(), kSettingsExportWritten);
  const std::vector<std::string> lines = GroupLines(Written(), "MaterialMulticol");
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& line) { return line.starts_with("\t\t\t<Material"); }),
      20);
  // The last name, which lies beyond the first 1600 bytes, comes through whole.
  EXPECT_TRUE(
      HasLine(lines, "\t\t\t<Material20>Roll 120" + std::string(40, 'x') + "</Material20>"));
}

// ---------------------------------------------------------------------------
// The overwrite question

TEST_F(SettingsExportTest, AsksBeforeAnExistingFileIsReplaced) {
  AddSamplePrinter(T400());
  // The target does not exist yet, so no box is shown.
  ASSERT_EQ(Export(), kSettingsExportWritten);
  EXPECT_TRUE(xjsim::RecordedMessageBoxes().empty());
  const std::string first = Written();

  xjsim::ScriptMessageBoxAnswers({IDNO});
  // A different paper length, so that a replaced file could be told apart from the first one.
  StoreDevmode(xjsettest::LabelRecord(700, 800, 1));
  // IDNO declines: the old file stays as it was, although the DEVMODE has changed.
  EXPECT_EQ(Export(), kSettingsExportDeclined);
  EXPECT_EQ(Written(), first);
  const std::vector<xjsim::MessageBoxRecord> boxes = xjsim::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Die Datei existiert bereits. Soll sie überschrieben werden?");
  EXPECT_EQ(boxes[0].caption, u"Printer driver settings");
  // One warning with Yes and No, whose text comes from the resource module loaded in SetUp.
  EXPECT_EQ(boxes[0].type, MB_ICONWARNING | MB_YESNO);

  xjsim::ScriptMessageBoxAnswers({IDYES});
  EXPECT_EQ(Export(), kSettingsExportWritten);
  // 700 is the paper length stored above, so the file was replaced.
  EXPECT_NE(Written().find("<PaperLength>700</PaperLength>"), std::string::npos);
  // The records add up from SetUp on: the declined box and this one.
  EXPECT_EQ(xjsim::RecordedMessageBoxes().size(), 2u);
}

// ---------------------------------------------------------------------------
// Failures: a distinct result, no file written, an existing file untouched

TEST_F(SettingsExportTest, FailsWithoutAStoredDevmode) {
  AddSamplePrinter(T400(), false);
  EXPECT_EQ(Export(), kSettingsExportFailed);
  EXPECT_FALSE(PathFileExistsW(kTarget));
  // A 4-byte value is too short to be the DEVMODE, so it fails as well.
  SetData(kPrinter, "PrivateDevmode", REG_BINARY, {1, 2, 3, 4});
  EXPECT_EQ(Export(), kSettingsExportFailed);
  EXPECT_FALSE(PathFileExistsW(kTarget));
}

TEST_F(SettingsExportTest, FailsWithoutAStoredDevmodeAndKeepsTheOldFile) {
  AddSamplePrinter(T400(), false);
  WritePlatformFile(kTarget, "old");
  EXPECT_EQ(Export(), kSettingsExportFailed);
  EXPECT_EQ(Written(), "old");
  // The failure comes before the overwrite question, so no box is shown.
  EXPECT_TRUE(xjsim::RecordedMessageBoxes().empty()) << "nothing to ask about";
}

TEST_F(SettingsExportTest, FailsWhenTheFileCannotBeOpened) {
  AddSamplePrinter(T400());
  EXPECT_EQ(Export(u"C:\\missing\\settings.xml"), kSettingsExportFailed);
  // The export does not create the missing folder.
  EXPECT_FALSE(PathFileExistsW(u"C:\\missing"));
}

TEST_F(SettingsExportTest, FailsWhenTheDiskIsFullAndKeepsTheOldFile) {
  AddSamplePrinter(T400());
  ASSERT_EQ(Export(), kSettingsExportWritten);
  const std::string first = Written();
  StoreDevmode(xjsettest::LabelRecord(700, 800, 1));
  // Only 1000 bytes are left free, too few for the whole file, so the write must fail.
  SetDiskFreeBytesForTesting(1000);
  xjsim::ScriptMessageBoxAnswers({IDYES});
  const INT result = Export();
  // Set back before the checks, so that a failing EXPECT cannot leave the disk full for the tests
  // that follow.
  SetDiskFullForTesting(false);
  EXPECT_EQ(result, kSettingsExportFailed);
  EXPECT_EQ(Written(), first);
  // The temporary file is removed and the first file is kept.
  EXPECT_FALSE(PathFileExistsW(kTemporary));
}

TEST_F(SettingsExportTest, FailsForAPathThatLeavesNoRoomForTheTemporaryFile) {
  AddSamplePrinter(T400());
  // "C:\export\" (10 characters) plus 250 'x' gives 260 characters, and the temporary name adds
  // ".xjtmp" (6) on top.
  const std::u16string path = u"C:\\export\\" + std::u16string(250, u'x');
  EXPECT_EQ(Export(path.c_str()), kSettingsExportFailed);
}

// A folder, a pipe or a device at the target is no file that the export may replace: as root,
// a device node replaced with the file would be gone for the whole machine. The export asks
// nothing, writes nothing, traces the target that cannot be opened and says why; what stands
// there stays.
struct NotAFileTargetCase {
  const char* name;
  // Returns false when the thing cannot be made, which the test turns into a failed ASSERT.
  std::function<bool(const std::string&)> make;  // makes it at the target's host path
  // symlink_status reads the link itself, so a link counts as a symlink, not as what it points to.
  std::filesystem::file_type type;               // what stands there, unfollowed
};
// gtest prints a parameter through PrintTo; the std::function member has no printer of its own, so
// the name stands for the whole case.
void PrintTo(const NotAFileTargetCase& c, std::ostream* out) { *out << c.name; }

class NotAFileTargetTest : public SettingsExportTest,
                           public ::testing::WithParamInterface<NotAFileTargetCase> {};

TEST_P(NotAFileTargetTest, IsKeptAndRefused) {
  const NotAFileTargetCase& c = GetParam();
  AddSamplePrinter(T400());
  const std::string host = xjtest::MakeTempDir("target") + "/settings.xml";
  ASSERT_TRUE(c.make(host));
  const std::u16string target = xjtest::HostFileAsPlatformPath(host);
  // The export runs under a 20-second limit; no answer means it did not end, which is reported
  // instead of the test hanging.
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [&] {
    // IDYES is scripted so that an overwrite question, if one were shown, would be answered yes;
    // the expected box count of 0 shows that none was shown.
    xjsim::ScriptMessageBoxAnswers({IDYES});
    SettingsExportRefusal refusal;
    xjsettest::TraceCapture trace;
    // ExportSettingsFile fills refusal with why it refused; item stays empty because no value was
    // refused.
    const INT result = ExportSettingsFile(nullptr, Sheet(), target.c_str(), refusal);
    const bool traced = trace.Close().find("SaveSettingsXML() Open failed on input file: " +
                                           xjtest::Narrow(target) + " \r") != std::string::npos;
    // All findings are joined into one string, so one comparison shows each of them when any part
    // differs.
    return "result " + std::to_string(result) + ", not a file " +
           std::to_string(refusal.targetNotAFile) + ", item \"" + xjtest::Narrow(refusal.item) +
           "\", traced " + std::to_string(traced) + ", boxes " +
           std::to_string(xjsim::RecordedMessageBoxes().size());
  });
  ASSERT_TRUE(answer.has_value()) << "the export did not end";
  EXPECT_EQ(*answer, "result -1, not a file 1, item \"\", traced 1, boxes 0");
  // The folder, pipe or link still stands there, of the same kind.
  EXPECT_EQ(std::filesystem::symlink_status(host).type(), c.type);
  EXPECT_FALSE(std::filesystem::exists(host + ".xjtmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFileTargetTest,
    ::testing::Values(
        NotAFileTargetCase{
            .name = "Folder",
            .make = [](const std::string& host) { return std::filesystem::create_directory(host); },
            .type = std::filesystem::file_type::directory},
        NotAFileTargetCase{.name = "Pipe",
                           .make = xjtest::RefusedFile(xjtest::HostileFile::Pipe).make,
                           .type = std::filesystem::file_type::fifo},
        NotAFileTargetCase{.name = "LinkToDevZero",
                           .make = xjtest::RefusedFile(xjtest::HostileFile::LinkToDevZero).make,
                           .type = std::filesystem::file_type::symlink}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Short stored records and texts

// A stored DEVMODE cut short is read into a full record: the fields behind its end are 0.
TEST_F(SettingsExportTest, ReadsAShortDevmodeIntoAZeroFilledRecord) {
  AddSamplePrinter(T400());
  // 1000 bytes keep the time string but cut off the fixed data and the Aux1 text, which then read
  // as 0 and empty.
  StoreDevmode(SampleDevmode(), 1000);
  ASSERT_EQ(Export(), kSettingsExportWritten);
  const std::string file = Written();
  EXPECT_TRUE(HasLine(GroupLines(file, "Printer"), "\t\t\t<HeadWidthByte>0</HeadWidthByte>"));
  EXPECT_TRUE(HasLine(GroupLines(file, "Fonts"), "\t\t\t<TimeString>HH:MM</TimeString>"));
  EXPECT_TRUE(HasLine(GroupLines(file, "Fonts"), "\t\t\t<Aux1String></Aux1String>"));
}

TEST_F(SettingsExportTest, ReadsShortEkOfficeAndUserFormValuesWithinTheirSizes) {
  AddSamplePrinter(T400());
  // The cut keeps only the first three characters of the id: "ABC".
  StoreEkOffice(offsetof(ETIKORA_PARAM, szPrinterID) + 3 * sizeof(WCHAR));
  // Two bytes instead of four, read within their size as 1.
  SetData(kPrinter, "EnableUserForm", REG_BINARY, {1, 0});
  ASSERT_EQ(Export(), kSettingsExportWritten);
  const std::string file = Written();
  EXPECT_TRUE(HasLine(GroupLines(file, "Printer"), "\t\t\t<PrinterID>ABC</PrinterID>"));
  EXPECT_TRUE(HasLine(GroupLines(file, "LayoutSize"), "\t\t\t<EnableUserForm>1</EnableUserForm>"));
}

// Characters of the file's code are written as their byte; '<' and line ends as '?', which is
// traced.
TEST_F(SettingsExportTest, ReplacesWhatTheFileCannotCarry) {
  AddSamplePrinter(T400());
  XJ_DEVMODE devmode = SampleDevmode();
  // A sharp s and an umlaut, '<', CR, LF and a character above 127 but below 256.
  CopyText(devmode.szUserString, u"Gr\u00f6\u00dfe<1>\r\n\u00ff");
  StoreDevmode(devmode);
  xjsettest::TraceCapture trace;
  ASSERT_EQ(Export(), kSettingsExportWritten);
  EXPECT_NE(trace.Close().find("SaveSettingsXML() <UserString> Zeichen ersetzt"),
            std::string::npos);
  // The string is split because '\xdf' followed by 'e' would be read as one longer hex escape;
  // '<', CR and LF each become '?'.
  EXPECT_NE(Written().find("\t\t\t<UserString>Gr\xf6\xdf"
                           "e?1>?"
                           "?"
                           "\xff</UserString>\r\n"),
            std::string::npos);
}

// A text value with a character above 255, which has no byte in the file, is not written in any
// form: the export fails and names the value, the file that was there stays as it was.
struct RefusedValueCase {
  const char* name;
  const char16_t* item;
  // Places kValue in the printer sheet's record or in the DEVMODE, whichever the row needs.
  void (*store)(PRINTER_UI& printerUi, XJ_DEVMODE& devmode, const char16_t* value);
};

class RefusedValueTest : public SettingsExportTest,
                         public ::testing::WithParamInterface<RefusedValueCase> {};

TEST_P(RefusedValueTest, FailsAndNamesTheValue) {
  const RefusedValueCase& c = GetParam();
  // The value holds characters above 255, each of which has no byte in the file.
  constexpr char16_t kValue[] = u"C:\\\u0141\u00f3d\u017a\\logs";
  AddSamplePrinter(T400());
  XJ_DEVMODE devmode = SampleDevmode();
  c.store(printerUi_, devmode, kValue);
  StoreDevmode(devmode);
  // The old file's content, which must survive the failure unchanged.
  WritePlatformFile(kTarget, "old");
  xjsim::ScriptMessageBoxAnswers({IDYES});
  SettingsExportRefusal refusal;
  xjsettest::TraceCapture trace;
  EXPECT_EQ(ExportSettingsFile(nullptr, Sheet(), kTarget, refusal), kSettingsExportFailed);
  // The refusal names the value's tag and gives the value in full, as stored.
  EXPECT_EQ(std::u16string(refusal.item), c.item);
  EXPECT_EQ(std::u16string(refusal.value), kValue);
  EXPECT_NE(trace.Close().find("SaveSettingsXML() <" + xjsim::ToUtf8(c.item) +
                               "> Zeichen ueber 255, nicht exportiert: C:\\"),
            std::string::npos);
  EXPECT_EQ(Written(), "old");
  EXPECT_FALSE(PathFileExistsW(kTemporary));
}

INSTANTIATE_TEST_SUITE_P(
    TextValues, RefusedValueTest,
    ::testing::Values(
        RefusedValueCase{.name = "LogFolder",
                         .item = u"LogFilePath",
                         .store =
                             [](PRINTER_UI& ui, XJ_DEVMODE&, const char16_t* value) {
                               CopyText(ui.PrinterParam.Interface.szLogFilePath, value);
                             }},
        RefusedValueCase{.name = "BackupFolder",
                         .item = u"BackupFilePath",
                         .store =
                             [](PRINTER_UI& ui, XJ_DEVMODE&, const char16_t* value) {
                               CopyText(ui.PrinterParam.Interface.szBackupFilePath, value);
                             }},
        RefusedValueCase{.name = "CommandFile",
                         .item = u"PreSufFilePath",
                         .store =
                             [](PRINTER_UI& ui, XJ_DEVMODE&, const char16_t* value) {
                               CopyText(ui.PrinterParam.Interface.szPreSufFilePath, value);
                             }},
        RefusedValueCase{
            .name = "DocumentText",
            .item = u"Aux2String",
            .store = [](PRINTER_UI&, XJ_DEVMODE& devmode,
                        const char16_t* value) { CopyText(devmode.szAux2String, value); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Round trip: the settings XML readers take back every value as the file holds it

// A DEVMODE field that the file carries, by its place and width.
struct CarriedField {
  const char* name;
  xjtest::FieldSpan span;
};
// Builds a CarriedField from a member's name, its offset in XJ_DEVMODE and its size, so that the
// fields can be compared byte by byte.
#define XJ_CARRIED(field)                                              \
  CarriedField {                                                       \
#field, { offsetof(XJ_DEVMODE, field), sizeof(XJ_DEVMODE::field) } \
  }

// The DEVMODE fields that must read back exactly as SampleDevmode stored them; whole arrays, like
// the copies per page and the texts, count as one span.
constexpr CarriedField kCarriedFields[] = {
    XJ_CARRIED(dmPaperSize),
    XJ_CARRIED(dmPaperLength),
    XJ_CARRIED(dmPaperWidth),
    XJ_CARRIED(dmOrientation),
    XJ_CARRIED(dwLabelType),
    XJ_CARRIED(dwGap),
    XJ_CARRIED(dwMaterial),
    XJ_CARRIED(wMaxMaterial),
    XJ_CARRIED(sMultiColNumber),
    XJ_CARRIED(dwMultiLabelWidth),
    XJ_CARRIED(dwMultiGapWidth),
    XJ_CARRIED(dwAusrichtung),
    XJ_CARRIED(wKopienProSeite),
    XJ_CARRIED(wTimeStyle),
    XJ_CARRIED(wDateStyle),
    XJ_CARRIED(wSpecNumStyle),
    XJ_CARRIED(bAux1UseDirect),
    XJ_CARRIED(bAux2UseDirect),
    XJ_CARRIED(lXOffset),
    XJ_CARRIED(lYOffset),
    XJ_CARRIED(dwContrast),
    XJ_CARRIED(dwSpeed),
    XJ_CARRIED(dwSpeed_Tessi_c),
    XJ_CARRIED(dwKommandoFontFlags),
    XJ_CARRIED(dwBarcodeFusspunkt),
    XJ_CARRIED(dwBarcodeDrehung),
    XJ_CARRIED(wCodepage),
    XJ_CARRIED(wTTFverwenden),
    XJ_CARRIED(bUseInternalBMP),
    XJ_CARRIED(wTTFInvers),
    XJ_CARRIED(wBMPInvers),
    XJ_CARRIED(wTTFDesegm),
    XJ_CARRIED(wCrystalActive),
    XJ_CARRIED(dwAnzahlKopien),
    XJ_CARRIED(wFitToPage),
    XJ_CARRIED(wBitmapFontZoom),
    XJ_CARRIED(wBitmapFontDistance),
    XJ_CARRIED(bMemCard),
    XJ_CARRIED(dwWinkel),
    XJ_CARRIED(wPrioritaet),
    XJ_CARRIED(wBelegOffset),
    XJ_CARRIED(wBelegFontH1),
    XJ_CARRIED(wEtikettenLSEnable),
    XJ_CARRIED(wPWMwertLS),
    XJ_CARRIED(wPhotocellThreshold),
    XJ_CARRIED(szPrintOrder),
    XJ_CARRIED(szTimeString),
    XJ_CARRIED(szDateString),
    XJ_CARRIED(szLinkString),
};
#undef XJ_CARRIED

// Barcode tables with values in entries of every kind; the fields that the file does not carry
// stay as the readers leave them (a missing module width of the Code 128 family reads as 3).
BARCODES_1D SampleBarcodes1D() {
  // Zeroed first, so the entries that are not set are 0 both in the store and after the read-back.
  BARCODES_1D table{};
  table.barCode39_52 = {.wID = 0,
                        .padding2 = {},
                        .bAutoModus = 1,
                        .wDrehung = 2,
                        .wHoehe = 150,
                        .wV1Dick = 5,
                        .wV2Duenn = 2,
                        .wPruefziffer = 1,
                        .wKlarschrift = 1,
                        .wFusspunkt = 3,
                        .wZoom = 4,
                        .wSupported = 0,
                        .wHeightMultiplicator = 0};
  table.barCodabar.wZoom = 7;
  table.barUPCE.bAutoModus = 1;
  table.barUPCE.wSCZahl = 2;
  table.barEAN128.wHoehe = 90;
  // 3 is the value the readers give a missing module width of the Code 128 family, so these
  // entries compare equal after the round trip.
  table.barCode128.wModulbreite = 3;
  table.barCode128A.wModulbreite = 3;
  table.barCode128B.wModulbreite = 3;
  table.barCode128B.wKlarschrift = 1;
  table.barPharmacode.wModulbreite = 6;
  return table;
}

BARCODES_2D SampleBarcodes2D() {
  BARCODES_2D table{};
  table.barITF31.wRuhezone = 10;
  table.barITF31.wBalkenBreite = 3;
  table.barQRCode.dwMasking = 0xFFFFFFFF;
  table.barQRCode.wZeilenbreite = 4;
  table.barAztec.dwErrorC = 23;
  table.barCodablockF.wZeichenZeile = 12;
  table.barGS1_Databar.wSymbolTyp = 2;
  table.barMaxicode.bAutoModus = 1;
  return table;
}

TEST_F(SettingsExportTest, ReadsBackWhatItWrote) {
  AddSamplePrinter(T400());
  StoreSampleValues();
  const BARCODES_1D barcodes1D = SampleBarcodes1D();
  const BARCODES_2D barcodes2D = SampleBarcodes2D();
  SetData(kPrinter, "BarCodes1D", REG_BINARY, Bytes(&barcodes1D, sizeof barcodes1D));
  SetData(kPrinter, "BarCodes2D", REG_BINARY, Bytes(&barcodes2D, sizeof barcodes2D));
  // The folder and file that the sample interface record names are made before the export.
  ASSERT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\Logs", nullptr), ERROR_SUCCESS);
  ASSERT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\Data", nullptr), ERROR_SUCCESS);
  WritePlatformFile(u"C:\\Data\\prefix.txt", "[PRE]");
  ASSERT_EQ(Export(), kSettingsExportWritten);
  // All the readers below work on the file opened here, up to CloseXML.
  ASSERT_EQ(OpenXML(printer_, kTarget), XML_OK);

  // HeapBlock frees the reader's block when it leaves scope.
  const HeapBlock<SUPP_FEATURES> features(GetFeaturesFromXML_new(printer_, nullptr));
  ASSERT_NE(features, nullptr);
  EXPECT_EQ(xjsettest::Words(*features), xjsettest::Words(sheet_.SuppFeatures));
  const HeapBlock<PRINTER_OPTIONS> mounted(GetAusstattungParamFromXML_new(printer_));
  ASSERT_NE(mounted, nullptr);
  EXPECT_EQ(Bytes(mounted.get(), sizeof(PRINTER_OPTIONS)),
            Bytes(&sheet_.AusstattungParam.Options, sizeof(PRINTER_OPTIONS)));
  const HeapBlock<PRN_INTERFACE> interface(GetDataTransmissionParamFromXML_new(printer_));
  ASSERT_NE(interface, nullptr);
  EXPECT_EQ(xjtest::HexDump(Bytes(interface.get(), sizeof(PRN_INTERFACE))),
            xjtest::HexDump(Bytes(&printerUi_.PrinterParam.Interface, sizeof(PRN_INTERFACE))));
  // kLimitStandard is passed to the photocell, cutter, scanner and print readers.
  const HeapBlock<PHOTOCELL_PARAM> photocell(GetPhotocellParamFromXML(printer_, kLimitStandard));
  ASSERT_NE(photocell, nullptr);
  EXPECT_EQ(xjsettest::Words(*photocell), xjsettest::Words(printerUi_.PrinterParam.Photocell));

  const XJ_DEVMODE sample = SampleDevmode();
  CUTTER_PARAM cutter{};
  GetCutterParamFromXML(&cutter, printer_, kLimitStandard);
  EXPECT_EQ(cutter.dwMode, sample.cutter_dwMode);
  EXPECT_EQ(cutter.dwCutwidth, sample.cutter_dwWidth);
  SCANNER_PARAM scanner{};
  GetScannerParamFromXML(&scanner, printer_, kLimitStandard);
  EXPECT_EQ(scanner.dwLength, sample.scanner_dwLength);
  EXPECT_EQ(scanner.dwTimeout, sample.scanner_dwTimeout);
  DEVMODE_PRINT_PARAM print{};
  GetDevmodePrintParamFromXML(&print, printer_, kLimitStandard);
  EXPECT_EQ(print.lTearOffOffset, sample.lTearOffOffset);
  // The scan position is read back from wAbtastPosition.
  EXPECT_EQ(print.wScanPosition, sample.wAbtastPosition);
  EXPECT_EQ(print.wLabelChange, sample.wLabelChange);

  XJ_DEVMODE back;
  std::memset(&back, 0, sizeof back);
  EXPECT_TRUE(GetFixedPrinterSettingsFromXML(printer_, &back));
  GetLayoutSizeFromXML(printer_, &back);
  // The material reader gets the option mask that the export used.
  GetMaterialMulticolFromXML(printer_, &back, sheet_.AusstattungParam.dwOptions);
  GetPrintParameterFromXML(printer_, &back);
  GetPrintjobFromXML(printer_, &back);
  GetFontSettingsFromXML(printer_, &back);
  BARCODES_1D back1D{};
  BARCODES_2D back2D{};
  GetBarcodeSettingsFromXML(printer_, &back, &back1D);
  GetBarcode2D_TTFSettingsFromXML(printer_, &back2D);
  // Closed before the comparisons, so a failed check does not leave the file open.
  CloseXML();
  EXPECT_EQ(xjtest::HexDump(Bytes(&back1D, sizeof back1D)),
            xjtest::HexDump(Bytes(&barcodes1D, sizeof barcodes1D)));
  EXPECT_EQ(xjtest::HexDump(Bytes(&back2D, sizeof back2D)),
            xjtest::HexDump(Bytes(&barcodes2D, sizeof barcodes2D)));

  for (const CarriedField& field : kCarriedFields) {
    SCOPED_TRACE(field.name);
    // SCOPED_TRACE names the field that differs.
    EXPECT_EQ(Bytes(reinterpret_cast<const BYTE*>(&back) + field.span.offset, field.span.width),
              Bytes(reinterpret_cast<const BYTE*>(&sample) + field.span.offset, field.span.width));
  }
  // The stored "EnableUserForm" comes back as the flag.
  EXPECT_EQ(back.dwFlags, sample.dwFlags | PDMFLAG_ENABLE_USERFORM);
  // Only these two fixed values are compared; ReadsAShortDevmodeIntoAZeroFilledRecord shows
  // HeadWidthByte coming from the DEVMODE.
  EXPECT_EQ(back.FixedData.dwHeadWidthByte, sample.FixedData.dwHeadWidthByte);
  EXPECT_EQ(back.FixedData.lMaxSizeY, sample.FixedData.lMaxSizeY);
  // Texts come back as the file holds them, replacements included.
  EXPECT_EQ(std::u16string(back.szUserString), u"Size ?5>");
  // Characters below 256 come back unchanged.
  EXPECT_EQ(std::u16string(back.szAux1String), u"\u00a35\u00ff");
}

// ---------------------------------------------------------------------------
// Round trip through the import: a second printer of the same model imports what the first
// exported, and its own export then writes every group that the import stores as the first did.

class ExportImportRoundTripTest : public SettingsExportTest,
                                  public ::testing::WithParamInterface<SampleModel (*)()> {};

// The stored value of a printer and its type, empty when it is missing.
std::vector<BYTE> StoredValue(HANDLE printer, const char16_t* name, DWORD* type = nullptr) {
  DWORD storedType = 0;
  DWORD needed = 0;
  // The first call, with no buffer, only asks for the size; its result is not checked.
  GetPrinterDataW(printer, const_cast<LPWSTR>(name), &storedType, nullptr, 0, &needed);
  std::vector<BYTE> bytes(needed);
  // A value that is missing or fails to read gives an empty vector, and the type is still
  // reported.
  if (needed == 0 || GetPrinterDataW(printer, const_cast<LPWSTR>(name), &storedType, bytes.data(),
                                     needed, &needed) != ERROR_SUCCESS)
    bytes.clear();
  if (type != nullptr) *type = storedType;
  return bytes;
}

TEST_P(ExportImportRoundTripTest, SecondPrinterExportsWhatTheFirstDid) {
  // GetParam() is a function that builds the model.
  const SampleModel model = GetParam()();
  AddSamplePrinter(model);
  StoreSampleValues();
  // Values that a store keeps as they are: continuous labels (the print module offers no other
  // kind), a colour tolerance and correction gap within their limits.
  XJ_DEVMODE devmode = SampleDevmode();
  devmode.dwLabelType = 1;
  devmode.dwColorTolerance = 60;
  devmode.wHorizontalCorrGap = 20;
  StoreDevmode(devmode);
  const BARCODES_1D barcodes1D = SampleBarcodes1D();
  const BARCODES_2D barcodes2D = SampleBarcodes2D();
  SetData(kPrinter, "BarCodes1D", REG_BINARY, Bytes(&barcodes1D, sizeof barcodes1D));
  SetData(kPrinter, "BarCodes2D", REG_BINARY, Bytes(&barcodes2D, sizeof barcodes2D));
  ASSERT_EQ(Export(), kSettingsExportWritten);
  const std::string first = Written();

  constexpr char kSecond[] = "XJ Label 2";
  constexpr char16_t kSecondW[] = u"XJ Label 2";
  AddPrinterOf(kSecond, model.modelName);
  HANDLE second = Open(kSecondW, PRINTER_ALL_ACCESS);
  ASSERT_NE(second, nullptr);
  SetText(kSecond, "DriverName", xjsim::ToUtf16(model.gpdName));
  // The second printer gets the first printer's file through the import; its stored DEVMODE must
  // then be full size.
  ASSERT_TRUE(ImportPrivateDevmode(second, kTarget, nullptr, ImportSheet::None, 0, nullptr));
  EXPECT_EQ(StoredValue(second, u"PrivateDevmode").size(), sizeof(XJ_DEVMODE));
  // The values that the printer's set-up stores, not the import, are the first printer's.
  for (const char16_t* name : {u"Model", u"EkOffice", u"ShowHelpButton", u"DisableServer",
                               u"EnableUserForm", u"VectorFontMin", u"VectorFontMax"}) {
    DWORD type = 0;
    // Copies each value with its stored type from the first printer to the second.
    const std::vector<BYTE> value = StoredValue(printer_, name, &type);
    SetData(kSecond, xjsim::ToUtf8(name).c_str(), type, value);
  }

  constexpr char16_t kSecondFile[] = u"C:\\export\\second.xml";
  // Copies of the fixture's block and sheet, pointed at the second printer, so that the fixture's
  // own stay on the first printer.
  OEMCUIPPARAM param = param_;
  param.hPrinter = second;
  param.pPrinterName = const_cast<PWSTR>(kSecondW);
  DEVICE_OPTIONS_UI sheet = sheet_;
  sheet.pOEMCUIPParam = &param;
  ASSERT_EQ(SaveSettingsXML(nullptr, &sheet, 0, kSecondFile, 0), kSettingsExportWritten);
  const std::string again = Written(kSecondFile);
  for (const char* group :
       {"LayoutSize", "MaterialMulticol", "Barcode", "Barcode_2D_TTF", "Printjob", "PrintParameter",
        "ColorPrint", "PrintQuality", "Fonts", "DeviceOptions", "DeviceSettings"}) {
    SCOPED_TRACE(group);
    const auto a = GroupLines(again, group);
    const auto b = GroupLines(first, group);
    // Compared line by line first, so a failure names the first line that differs; then the counts
    // are compared.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) EXPECT_EQ(a[i], b[i]) << i;
    EXPECT_EQ(a.size(), b.size());
  }
  ClosePrinter(second);
}

INSTANTIATE_TEST_SUITE_P(SampleModels, ExportImportRoundTripTest,
                         ::testing::Values(&T400, &C600, &M600V), [](const auto& info) {
                           // substr(3) drops "XJ " from the model's name, leaving T400, C600 and
                           // M600V as test suffixes.
                           return std::string(info.param().modelName).substr(3);
                         });

}  // namespace
