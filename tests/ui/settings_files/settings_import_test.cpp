// The settings import: the record's header and fixed data, the precedence of the legacy dispenser
// mode, device blocks only for the model's options, the form by flag, the form name and tray table
// (none for a printer on another server), the fixed data from the settings file when the GPD is
// gone, the sheet's state block by its kind, and stores that fail.
#include "ui/settings_files/settings_import.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim_spooler.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/models/barcode_tables.h"
#include "ui/state/state_blocks.h"
#include "xml_fixture.h"

namespace {

using xjsettest::XmlTest;

// The narrow form of the printer's name, used to install the printer and to read its simulated
// printer data; the import itself opens the printer by the wide form below.
constexpr char kPrinter[] = "XJ Import";
constexpr char16_t kPrinterW[] = u"XJ Import";
// The per-user registry key of this printer. UserValue gives "missing" for a value that is absent
// there, so the tests compare against that text to see whether the import wrote a per-user copy.
constexpr char kUserCopy[] = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\XJ Import";

// The bytes of a text list: each text with its null, then the closing null.
std::vector<BYTE> MultiText(const std::vector<std::u16string>& texts) {
  // TextBytes gives one text's bytes with its own null, so the loop only appends them in order. An
  // empty list yields just the closing null.
  std::vector<BYTE> bytes;
  for (const std::u16string& text : texts) {
    const std::vector<BYTE> one = xjsettest::TextBytes(text);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  // The closing null is one 16-bit zero character, which is why two zero bytes are added.
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

// Each test installs the printer first and then imports. The results are read back from the
// simulated printer data, where the import stores the record and each table as its own named
// value.
class ImportTest : public XmlTest {
 protected:
  // A printer of the model (catalogue name such as "XJ T400") whose per-model file is the
  // model's own settings file of the driver package.
  void InstallOf(const std::string& model, const std::string& modelFile) {
    // Every test here uses the one printer name kPrinter, installed with the catalogue model name
    // and the path of the given model file.
    InstallModel(kPrinter, model, xjsettest::ModelFile(modelFile));
  }

  // A settings file of the given groups' lines, as a platform path.
  std::u16string ImportFile(const std::vector<std::string>& lines) {
    // The XML declaration and the XSDKVRConfig root are wrapped around the given lines, so a test
    // lists only its groups. An empty list gives a file with an empty root.
    std::vector<std::string> whole = {"<?xml version=\"1.0\" standalone=\"yes\"?>",
                                      "<XSDKVRConfig>"};
    whole.insert(whole.end(), lines.begin(), lines.end());
    whole.push_back("</XSDKVRConfig>");
    // The file is written on the host and handed to the import by its platform path, which is the
    // form in which ImportPrivateDevmode receives its file name.
    return xjtest::HostFileAsPlatformPath(WriteXmlFile("import.xml", whole));
  }

  // An empty name is passed as null, meaning no settings file; the first test shows the record
  // then comes from the model file and the GPD alone. The printer is opened with full access so
  // the import may write printer data. The defaults mean form flag 0, no parameter block, no sheet
  // and no forced colour.
  BOOL Import(const std::u16string& file, DWORD formFlag = 0, POEMCUIPPARAM param = nullptr,
              ImportSheet sheet = ImportSheet::None, const DWORD* forceColor = nullptr) {
    HANDLE printer = Open(kPrinterW, PRINTER_ALL_ACCESS);
    return ImportPrivateDevmode(printer, file.empty() ? nullptr : file.c_str(), param, sheet,
                                formFlag, forceColor);
  }

  // A stored value of the printer data, or empty when it is missing.
  static std::vector<BYTE> Stored(const std::string& name) {
    xjsim::RegistryValue value;
    // Any failed read, a missing value included, gives an empty vector, so absence is checked with
    // empty().
    if (xjsim::ReadPrinterDataValue(kPrinter, name, value) != ERROR_SUCCESS) return {};
    return value.data;
  }

  static XJ_DEVMODE StoredDevmode() {
    XJ_DEVMODE devmode{};
    const std::vector<BYTE> bytes = Stored("PrivateDevmode");
    EXPECT_EQ(bytes.size(), sizeof(XJ_DEVMODE));
    // The copy is bounded by both sizes, so a stored value of the wrong length still yields a
    // record (zero beyond short data), while the check above reports the length.
    std::memcpy(&devmode, bytes.data(), std::min(bytes.size(), sizeof(devmode)));
    return devmode;
  }

  // Forms "F1" ... "Fn" of 10 x 10 mm, and one of 100 x 60 mm at position labelPosition.
  static void AddForms(size_t count, size_t labelPosition) {
    // Positions count from 1, so labelPosition 0 adds no label form; AddForms(6, 3) adds F1, F2,
    // "Label 100x60", F4, F5 and F6. Sizes are in thousandths of a millimetre: 10000 is 10 mm and
    // 100000 is 100 mm.
    for (size_t i = 1; i <= count; ++i) {
      xjsim::Form form{"F" + std::to_string(i), 10000, 10000};
      if (i == labelPosition) form = {"Label 100x60", 100000, 60000};
      ASSERT_EQ(xjsim::AddForm(form), static_cast<DWORD>(ERROR_SUCCESS));
    }
  }
};

TEST_F(ImportTest, BuildsTheRecordFromModelGpdAndFile) {
  InstallOf("XJ T400", "XJT400.XML");
  // A DWORD of 0x10001 is expected to arrive in wForceColor as 1.
  const DWORD forceColor = 0x10001;
  ASSERT_TRUE(Import(u"", 0, nullptr, ImportSheet::None, &forceColor));
  const XJ_DEVMODE devmode = StoredDevmode();
  EXPECT_EQ(devmode.dmOEMExtra.dwSize, kXjDevmodeSize);
  EXPECT_EQ(devmode.dmOEMExtra.dwSignature, kXjDevmodeSignature);
  EXPECT_EQ(devmode.dmOEMExtra.dwVersion, kXjDevmodeVersion);
  EXPECT_EQ(std::u16string(devmode.szPassword), DEVMODE_PASSWORT);
  EXPECT_EQ(std::u16string(devmode.szDevice), u"Device");
  EXPECT_EQ(devmode.wForceColor, 1);
  // XJ T400: the catalogue's masks; the GPD fixture's print head of 160 bytes at 300 dpi.
  EXPECT_EQ(devmode.FixedData.dwDocFeatures, 0x15Eu);
  EXPECT_EQ(devmode.FixedData.dwHeadWidthByte, 160u);
  EXPECT_EQ(devmode.FixedData.wMasterUnit, 300);
  // The model file's label and dispenser standard values.
  EXPECT_EQ(devmode.dmPaperLength, 600);
  EXPECT_EQ(devmode.dmPaperWidth, 1000);
  EXPECT_EQ(devmode.dispenser_dwLevel, 25u);
  EXPECT_EQ(devmode.dispenser_dwOffset, 110u);
  // Besides the record, the import stores each barcode table and the fixed data as a separate
  // value of exactly its struct's size, and DevmodeFtkn as 20 bytes.
  EXPECT_EQ(Stored("BarCodes1D").size(), sizeof(BARCODES_1D));
  EXPECT_EQ(Stored("BarCodes2D").size(), sizeof(BARCODES_2D));
  EXPECT_EQ(Stored("FixedPrinterData").size(), sizeof(FIXED_PRINTER_DATA));
  EXPECT_EQ(Stored("DevmodeFtkn").size(), 20u);
}

// One case of the dispenser precedence. The file always has Dispenser Mode 2 and Level 30 under
// DeviceOptions, and the legacy line may add a second mode.
struct DispenserCase {
  const char* name;
  const char* printLine;  // the "DispenserMode" line of "PrintParameter"/"Print", or ""
  // The mode expected in the record: the legacy value when it wins, otherwise the Dispenser
  // block's 2.
  DWORD mode;
};

class DispenserModeTest : public ImportTest, public ::testing::WithParamInterface<DispenserCase> {};

TEST_P(DispenserModeTest, LegacyModeOneToSixWins) {
  InstallOf("XJ T400", "XJT400.XML");
  const std::u16string file =
      ImportFile({"<PrintParameter>", "<Print>", "<Contrast>90</Contrast>", GetParam().printLine,
                  "</Print>", "</PrintParameter>", "<DeviceOptions>", "<Dispenser>",
                  "<Mode>2</Mode>", "<Level>30</Level>", "</Dispenser>", "</DeviceOptions>"});
  ASSERT_TRUE(Import(file));
  const XJ_DEVMODE devmode = StoredDevmode();
  EXPECT_EQ(devmode.dispenser_dwMode, GetParam().mode);
  // In every case the level is the Dispenser block's 30; the legacy line decides only the mode.
  EXPECT_EQ(devmode.dispenser_dwLevel, 30u);
}

// 4 lies in 1 to 6 and overrides the block's mode. 7, 0 and a missing line all leave the block's
// 2.
INSTANTIATE_TEST_SUITE_P(
    Import, DispenserModeTest,
    ::testing::Values(DispenserCase{"Legacy4", "<DispenserMode>4</DispenserMode>", 4},
                      DispenserCase{"Legacy7", "<DispenserMode>7</DispenserMode>", 2},
                      DispenserCase{"Legacy0", "<DispenserMode>0</DispenserMode>", 2},
                      DispenserCase{"Missing", "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A model and its model file, with the scanner values the import is expected to take from a file
// that sets Scanner Mode 2 and NoReads 5.
struct ModelCase {
  const char* name;
  const char* model;
  const char* file;
  DWORD scannerMode;
  DWORD scannerNoReads;
};

class ScannerBlockTest : public ImportTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ScannerBlockTest, OnlyForAModelWithAScanner) {
  InstallOf(GetParam().model, GetParam().file);
  const std::u16string file =
      ImportFile({"<DeviceOptions>", "<Scanner>", "<Mode>2</Mode>", "<NoReads>5</NoReads>",
                  "<SVNr>3</SVNr>", "</Scanner>", "</DeviceOptions>"});
  ASSERT_TRUE(Import(file));
  const XJ_DEVMODE devmode = StoredDevmode();
  EXPECT_EQ(devmode.scanner_dwMode, GetParam().scannerMode);
  EXPECT_EQ(devmode.scanner_dwNoReads, GetParam().scannerNoReads);
  // For a model without a scanner, the ten DWORDs starting at scanner_dwMode must all stay zero.
  // So no value of the file's Scanner group lands in that range, not only the two checked above.
  if (GetParam().scannerMode == 0) {
    const std::vector<BYTE> zeros(10 * sizeof(DWORD), 0);
    EXPECT_EQ(std::memcmp(&devmode.scanner_dwMode, zeros.data(), zeros.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Import, ScannerBlockTest,
                         ::testing::Values(ModelCase{"WithScanner", "XJ T400", "XJT400.XML", 2, 5},
                                           ModelCase{"WithoutScanner", "XJ C600", "XJC600.XML", 0,
                                                     0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A form flag and the file's PaperSize line, with the dmPaperSize the import is expected to store.
struct FormFlagCase {
  const char* name;
  DWORD formFlag;
  const char* paperSize;
  DWORD expected;
};

class FormFlagTest : public ImportTest, public ::testing::WithParamInterface<FormFlagCase> {};

TEST_P(FormFlagTest, FlagOneOrSizeZeroRecomputesTheForm) {
  InstallOf("XJ T400", "XJT400.XML");
  // With the label as form 3, recomputing from the file's 600 x 1000 finds 3, while keeping the
  // file's number leaves 5.
  AddForms(6, 3);
  const std::u16string file =
      ImportFile({"<LayoutSize>", "<Size>", GetParam().paperSize, "<PaperLength>600</PaperLength>",
                  "<PaperWidth>1000</PaperWidth>", "</Size>", "</LayoutSize>"});
  ASSERT_TRUE(Import(file, GetParam().formFlag));
  EXPECT_EQ(StoredDevmode().dmPaperSize, GetParam().expected);
  // Form 5 is "F5", the name stored when the file's number is kept.
  const std::u16string name = GetParam().expected == 3 ? u"Label 100x60" : u"F5";
  EXPECT_EQ(Stored("FormName"), xjsettest::TextBytes(name));
}

// Flag 0 keeps a non-zero PaperSize. Flag 1, or a PaperSize of 0 under flag 0, recomputes the form
// from the dimensions.
INSTANTIATE_TEST_SUITE_P(
    Import, FormFlagTest,
    ::testing::Values(FormFlagCase{"Flag0Keeps5", 0, "<PaperSize>5</PaperSize>", 5},
                      FormFlagCase{"Flag1Recomputes", 1, "<PaperSize>5</PaperSize>", 3},
                      FormFlagCase{"Flag0SizeZeroRecomputes", 0, "<PaperSize>0</PaperSize>", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportTest, UserDefinedFormWithoutParameterBlock) {
  InstallOf("XJ T400", "XJT400.XML");
  AddForms(256, 0);  // no form fits 100 x 60 mm: the user-defined form 256
  ASSERT_TRUE(Import(u""));
  // No form matches 100 x 60 mm, so the size becomes 256. With 256 forms that number lies within
  // the list, and a form name and tray table are stored.
  EXPECT_EQ(StoredDevmode().dmPaperSize, 256u);
  // The stored name is "User defined", not the list's "F256".
  EXPECT_EQ(Stored("FormName"), xjsettest::TextBytes(u"User defined"));
  // 2 x (14 + 12 + 5) bytes: tray, form, "0", each with its null, and the closing null.
  const std::vector<BYTE> table = Stored("TrayFormTable");
  EXPECT_EQ(table.size(), 62u);
  // Without a parameter block the tray name is the German one. The sheet tests below get other
  // names through their state block's dwSprachOffset.
  EXPECT_EQ(table, MultiText({u"Etikettenrolle", u"User defined", u"0"}));
}

TEST_F(ImportTest, FormOutsideTheListStoresNoFormName) {
  InstallOf("XJ T400", "XJT400.XML");
  AddForms(2, 0);
  ASSERT_TRUE(Import(u""));
  // With two forms, 256 lies outside the list. dmPaperSize still reads 256, but neither the form
  // name nor the tray table is stored.
  EXPECT_EQ(StoredDevmode().dmPaperSize, 256u);
  EXPECT_TRUE(Stored("FormName").empty());
  EXPECT_TRUE(Stored("TrayFormTable").empty());
}

TEST_F(ImportTest, FixedDataFromTheFileWhenTheGpdIsGone) {
  InstallOf("XJ T400", "XJT400.XML");
  // Deleting the model's GPD from the driver directory leaves the file's Printer group as the
  // source of the fixed data. So 104 and 203 appear instead of the GPD's 160 and 300.
  ASSERT_TRUE(std::filesystem::remove(xjsim::DriverDirectory() + "/XJ4T.GPD"));
  const std::u16string file = ImportFile({"<Printer>", "<HeadWidthByte>104</HeadWidthByte>",
                                          "<MasterUnit>203</MasterUnit>", "</Printer>"});
  ASSERT_TRUE(Import(file));
  const XJ_DEVMODE devmode = StoredDevmode();
  EXPECT_EQ(devmode.FixedData.dwHeadWidthByte, 104u);
  EXPECT_EQ(devmode.FixedData.wMasterUnit, 203);
}

// A parameter block as a sheet hands it over, with the UI plug-in's string table as its module.
class SheetImportTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    // Loading it as a data file lets its string table be read without running its code.
    module_ = LoadLibraryExW(xjtest::HostFileAsPlatformPath(XJ_UI_RESOURCES_MODULE).c_str(),
                             nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr);
    InstallOf("XJ T400", "XJT400.XML");
    // Three forms with the label as number 3, which the sheet's public DEVMODE receives as its
    // paper size.
    AddForms(3, 3);
    publicDm_.dmSize = sizeof(DEVMODEW);
    // The length and width bits are set first, so the test can show that the import replaces the
    // mask with DM_PAPERSIZE alone.
    publicDm_.dmFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
    param_.cbSize = sizeof(param_);
    param_.hPrinter = Open(kPrinterW, PRINTER_ALL_ACCESS);
    param_.pPrinterName = const_cast<PWSTR>(kPrinterW);
    param_.hModule = module_;
    param_.pPublicDM = &publicDm_;
    // The import copies the stored record into this block, which is compared byte for byte below.
    param_.pOEMDM = &sheetDevmode_;
  }
  void TearDown() override {
    FreeLibrary(module_);
    ImportTest::TearDown();
  }

  HMODULE module_ = nullptr;
  DEVMODEW publicDm_{};
  XJ_DEVMODE sheetDevmode_{};
  OEMCUIPPARAM param_{};
};

TEST_F(SheetImportTest, DeviceSheetKeepsItsPrinterBlock) {
  PRINTER_UI printerUi;
  // Every byte gets a known pattern and dwSprachOffset a real offset. The copy in before then lets
  // the comparison show that the import changes nothing in a device sheet's PRINTER_UI.
  std::memset(&printerUi, 0xA5, sizeof(printerUi));
  printerUi.dwSprachOffset = 10000;
  const PRINTER_UI before = printerUi;
  param_.pOEMUserData = &printerUi;
  ASSERT_TRUE(
      ImportPrivateDevmode(param_.hPrinter, nullptr, &param_, ImportSheet::Device, 1, nullptr));
  EXPECT_EQ(std::memcmp(&printerUi, &before, sizeof(printerUi)), 0);
  // Offset 10000 gives the English tray name.
  EXPECT_EQ(Stored("TrayFormTable"), MultiText({u"Label roll", u"Label 100x60", u"0"}));
  // The tables of the import's own are stored, and the per-user copy holds the record.
  EXPECT_EQ(Stored("BarCodes1D").size(), sizeof(BARCODES_1D));
  // A value absent under the per-user key reads as "missing".
  EXPECT_NE(UserValue(kUserCopy, "PrivateDevmode"), "missing");
  EXPECT_NE(UserValue(kUserCopy, "BarCodes2D"), "missing");
  // The sheet's DEVMODEs take the form and the record.
  EXPECT_EQ(publicDm_.dmPaperSize, 3);
  EXPECT_EQ(publicDm_.dmPaperLength, 600);
  EXPECT_EQ(publicDm_.dmPaperWidth, 1000);
  // Of the mask set in SetUp, only DM_PAPERSIZE remains.
  EXPECT_EQ(publicDm_.dmFields, DM_PAPERSIZE);
  EXPECT_EQ(std::memcmp(&sheetDevmode_, Stored("PrivateDevmode").data(), sizeof(XJ_DEVMODE)), 0);
}

TEST_F(SheetImportTest, DocumentSheetFillsItsTables) {
  // The DOCUMENT_UI lives in zeroed bytes, and the import fills its barcode tables from the stored
  // values.
  std::vector<BYTE> storage(sizeof(DOCUMENT_UI), 0);
  auto* documentUi = reinterpret_cast<PDOCUMENT_UI>(storage.data());
  documentUi->dwSprachOffset = 30000;
  param_.pOEMUserData = documentUi;
  ASSERT_TRUE(
      ImportPrivateDevmode(param_.hPrinter, nullptr, &param_, ImportSheet::Document, 1, nullptr));
  const std::vector<BYTE> stored1D = Stored("BarCodes1D");
  ASSERT_EQ(stored1D.size(), sizeof(BARCODES_1D));
  EXPECT_EQ(std::memcmp(&documentUi->Barcodes1D, stored1D.data(), stored1D.size()), 0);
  const BARCODES_1D empty{};
  // This guards against both sides being zero: the copied table must differ from an empty one.
  EXPECT_NE(std::memcmp(&documentUi->Barcodes1D, &empty, sizeof(empty)), 0);
  // Offset 30000 gives the French tray name.
  EXPECT_EQ(Stored("TrayFormTable"),
            MultiText({u"Rouleau d'\u00e9tiquettes", u"Label 100x60", u"0"}));
}

TEST_F(SheetImportTest, UserWithoutRightsGetsThePerUserCopy) {
  // A pinned user and use access only: the printer data stays unwritten, yet the import succeeds
  // because the per-user copy is stored.
  xjsim::PinUser(u"ben");
  param_.hPrinter = Open(kPrinterW, PRINTER_ACCESS_USE);
  PRINTER_UI printerUi{};
  param_.pOEMUserData = &printerUi;
  EXPECT_TRUE(
      ImportPrivateDevmode(param_.hPrinter, nullptr, &param_, ImportSheet::Device, 1, nullptr));
  EXPECT_TRUE(Stored("PrivateDevmode").empty());
  EXPECT_NE(UserValue(kUserCopy, "PrivateDevmode"), "missing");
  EXPECT_NE(UserValue(kUserCopy, "BarCodes1D"), "missing");
}

TEST_F(ImportTest, NothingStoredIsAFailure) {
  InstallOf("XJ T400", "XJT400.XML");
  xjsim::PinUser(u"ben");
  HANDLE printer = Open(kPrinterW, PRINTER_ACCESS_USE);
  // With use access and no parameter block nothing can be stored, and the import reports FALSE.
  EXPECT_FALSE(ImportPrivateDevmode(printer, nullptr, nullptr, ImportSheet::None, 0, nullptr));
  // The pinned user is dropped before the printer data is read.
  xjsim::PinUser(nullptr);
  EXPECT_TRUE(Stored("PrivateDevmode").empty());
}

TEST_F(ImportTest, PrinterOnAnotherServerGetsNoFormValues) {
  InstallOf("XJ T400", "XJT400.XML");
  AddForms(3, 3);
  // A second printer of the same model, named with a server prefix; DriverName gives the import
  // its model.
  AddPrinterOf("\\\\PRNSRV\\XJ Remote", "Pell XJ T400");
  const std::u16string remote = u"\\\\PRNSRV\\XJ Remote";
  SetText("\\\\PRNSRV\\XJ Remote", "DriverName", u"XJ T400");
  OEMCUIPPARAM param{};
  param.hPrinter = Open(remote, PRINTER_ACCESS_USE);
  param.pPrinterName = const_cast<PWSTR>(remote.c_str());
  // After importing for the remote printer, its printer data must hold no form name, no tray table
  // and no record. The per-user key, named after both server and printer, holds the record
  // instead.
  ASSERT_TRUE(
      ImportPrivateDevmode(param.hPrinter, nullptr, &param, ImportSheet::Device, 1, nullptr));
  std::vector<xjsim::RegistryValue> values;
  ASSERT_EQ(xjsim::ReadPrinterData("\\\\PRNSRV\\XJ Remote", values),
            static_cast<DWORD>(ERROR_SUCCESS));
  for (const xjsim::RegistryValue& value : values) {
    EXPECT_NE(value.name, "FormName");
    EXPECT_NE(value.name, "TrayFormTable");
    EXPECT_NE(value.name, "PrivateDevmode");
  }
  EXPECT_NE(
      UserValue("HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\PRNSRV\\XJ Remote", "PrivateDevmode"),
      "missing");
}

}  // namespace
