// The record builders: the interface record with its standard values, group switches, 16-bit
// preview values and path items (existing, wrong, missing, longer than a line of 259 characters),
// the mounted equipment, and the feature words with their first-item and Extended_Codepage rules.
#include "settings/xml/xml_record_readers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "xml_fixture.h"

namespace {

using xjsettest::FieldAt;
using xjsettest::HeapBlock;
using xjsettest::Words;
using xjsettest::XmlTest;

// The path of ExternalFilePath in records.xml: 250 characters, so that its line has 280.
const std::u16string kLongPath = u"C:\\long\\" + std::u16string(238, u'e') + u".dat";

class DataTransmissionTest : public XmlTest {
 protected:
  void SetUp() override {
    XmlTest::SetUp();
    ASSERT_TRUE(xjsim::SetSystemSetting(xjsim::kSettingLanguage, "0409"));
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\backup", nullptr), ERROR_SUCCESS);
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\long", nullptr), ERROR_SUCCESS);
    HANDLE file = CreateFileW(kLongPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }

  static HeapBlock<PRN_INTERFACE> Read(const std::string& fixture) {
    OpenFixture(fixture);
    return HeapBlock<PRN_INTERFACE>(GetDataTransmissionParamFromXML_new(nullptr));
  }
};

struct FieldCase {
  const char* name;
  xjtest::FieldSpan field;
  DWORD full;     // from records.xml
  DWORD minimal;  // from records_minimal.xml: standard values
};

#define XJ_FIELD(field) \
  xjtest::FieldSpan { offsetof(PRN_INTERFACE, field), sizeof(PRN_INTERFACE::field) }

// Each field of the interface record from records.xml and from records_minimal.xml.
constexpr FieldCase kInterfaceFields[] = {
    // Backup: without EnableBackup the rest of the block is not read.
    {.name = "EnableBackup", .field = XJ_FIELD(bEnableBackup), .full = 1, .minimal = 0},
    {.name = "EnableCSV", .field = XJ_FIELD(dwEnableCSV), .full = 1, .minimal = 0},
    {.name = "BackupFormat", .field = XJ_FIELD(dwBackupFormat), .full = 2, .minimal = 0},
    {.name = "BackupPathCombine", .field = XJ_FIELD(dwBackupPathCombine), .full = 1, .minimal = 0},
    {.name = "BackupCSVKopf", .field = XJ_FIELD(dwBackupCSVKopf), .full = 0, .minimal = 0},
    // Protocol
    {.name = "Compression", .field = XJ_FIELD(bCompression), .full = 0, .minimal = 1},
    {.name = "ExtendedProtocol", .field = XJ_FIELD(bExtendedProtocol), .full = 1, .minimal = 1},
    {.name = "ClearPrintMemory", .field = XJ_FIELD(dwClearPrintMemory), .full = 1, .minimal = 0},
    {.name = "SohEtb", .field = XJ_FIELD(dwSohEtb), .full = 2, .minimal = 0},
    {.name = "OwnSoh", .field = XJ_FIELD(dwOwnSoh), .full = 35, .minimal = 0},
    {.name = "OwnEtb", .field = XJ_FIELD(dwOwnEtb), .full = 36, .minimal = 0},
    {.name = "EtbSohAutomatik", .field = XJ_FIELD(dwEtbSohAutomatik), .full = 1, .minimal = 0},
    {.name = "DataMemory", .field = XJ_FIELD(dwDataMemory), .full = 4, .minimal = 4},
    {.name = "QueueJobNegative", .field = XJ_FIELD(dwQueueJob), .full = 0xFFFFFFFF, .minimal = 0},
    {.name = "MultiPage", .field = XJ_FIELD(dwMultiPage), .full = 1, .minimal = 0},
    {.name = "PrinterTime", .field = XJ_FIELD(dwPrinterTime), .full = 2, .minimal = 0},
    // An empty Enable ORs in 0, a missing one 0x11; the Parameter block's 0x1100 likewise.
    {.name = "GroupSwitches", .field = XJ_FIELD(dwDlgEnable), .full = 0x1100, .minimal = 0x1111},
    // Files
    {.name = "PrnFileComment", .field = XJ_FIELD(dwPrnFileComment), .full = 3, .minimal = 0},
    {.name = "LogFileEnable", .field = XJ_FIELD(bLogFileEnable), .full = 1, .minimal = 0},
    {.name = "LogFileTimeStamp", .field = XJ_FIELD(dwLogFileTimeStamp), .full = 1, .minimal = 1},
    {.name = "LogFilesCount", .field = XJ_FIELD(dwLogFilesCount), .full = 20, .minimal = 50},
    {.name = "DebugFile", .field = XJ_FIELD(dwDebugFile), .full = 2, .minimal = 0},
    {.name = "PreviewFile", .field = XJ_FIELD(wPreviewFile), .full = 1, .minimal = 0},
    {.name = "PreviewWidthOverflow",
     .field = XJ_FIELD(wPreviewWidth),
     .full = 4464,
     .minimal = 500},
    {.name = "PreviewHeight", .field = XJ_FIELD(wPreviewHeight), .full = 400, .minimal = 400},
    {.name = "PreviewRatioNegative",
     .field = XJ_FIELD(wPreviewRatio),
     .full = 0xFFFF,
     .minimal = 0},
    // Parameter; a missing Language is the system's (English).
    {.name = "TransmitParameter", .field = XJ_FIELD(dwSendParam), .full = 2, .minimal = 0},
    {.name = "PrefixSuffix", .field = XJ_FIELD(dwPrePostFix), .full = 1, .minimal = 0},
    {.name = "UseExternalFile", .field = XJ_FIELD(dwExternalFile), .full = 1, .minimal = 0},
    {.name = "SendJobName", .field = XJ_FIELD(dwSendJobName), .full = 1, .minimal = 0},
    {.name = "SendPrintStart", .field = XJ_FIELD(bSendPrintStart), .full = 1, .minimal = 0},
    {.name = "LanguageMode", .field = XJ_FIELD(dwSprachModus), .full = 1, .minimal = 0},
    {.name = "Language", .field = XJ_FIELD(dwSprache), .full = 3, .minimal = 1},
    // Copies taken from the other records are not items of this group.
    {.name = "RCorrectionCopy", .field = XJ_FIELD(lRCorrection), .full = 0, .minimal = 0},
    {.name = "RibbonControlCopy", .field = XJ_FIELD(dwRibbonControl), .full = 0, .minimal = 0},
};

TEST_F(DataTransmissionTest, FieldsHoldTheirItemsOrStandardValues) {
  const HeapBlock<PRN_INTERFACE> full = Read("records.xml");
  ASSERT_EQ(CloseXML(), 1);
  const HeapBlock<PRN_INTERFACE> minimal = Read("records_minimal.xml");
  ASSERT_NE(full, nullptr);
  ASSERT_NE(minimal, nullptr);
  for (const FieldCase& c : kInterfaceFields) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FieldAt(*full, c.field), c.full);
    EXPECT_EQ(FieldAt(*minimal, c.field), c.minimal);
  }
}

#undef XJ_FIELD

TEST_F(DataTransmissionTest, KeepsOnlyPathsThatExist) {
  xjsettest::TraceCapture trace;
  const HeapBlock<PRN_INTERFACE> record = Read("records.xml");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::u16string(record->szBackupFilePath), u"C:\\backup");
  EXPECT_EQ(std::u16string(record->szLogFilePath), u"");
  EXPECT_EQ(std::u16string(record->szPreSufFilePath), u"");
  // Its line is longer than 259 characters and is read whole.
  EXPECT_EQ(std::u16string(record->szExternalFilePath), kLongPath);
  EXPECT_NE(trace.Close().find(
                "ERROR UI(xmlUI.cpp):  GetDataTransmissionParamFromXML_new() falscher LogFilePath: "
                "C:\\nowhere \r"),
            std::string::npos);
}

TEST_F(XmlTest, MountedEquipment) {
  OpenFixture("records.xml");
  const HeapBlock<PRINTER_OPTIONS> options(GetAusstattungParamFromXML_new(nullptr));
  ASSERT_NE(options, nullptr);
  // dwAusstattung, dwAusstattungRZT, dwDlgEnable, then the 16-bit words in pairs (OptionCutter
  // 65537 keeps 1; OptionScanner 0 and the missing OptionApplicator give 0) and the padding.
  EXPECT_EQ(Words(*options), (std::vector<DWORD>{0x1111, 0x101, 0x11, 0x10001, 0, 0x10002, 3}));
}

TEST_F(XmlTest, FeatureWordsOfTheBlocksThatHaveTheirFirstItem) {
  OpenFixture("records.xml");
  DWORD size = 0xdeadbeef;
  const HeapBlock<SUPP_FEATURES> features(GetFeaturesFromXML_new(nullptr, &size));
  ASSERT_NE(features, nullptr);
  EXPECT_EQ(size, 48u);
  // Interface: a missing Extended_Codepage counts as set (0x100). Print: Speed_10_Step 2 is not 1.
  // No Photocell block, although the Dispenser block has an item of that name. Scanner: its first
  // item 0 still opens the block. No RZTC block; words 7 and 11 have none.
  EXPECT_EQ(Words(*features),
            (std::vector<DWORD>{0x3AD, 0x5B, 0, 0x89, 0x11, 0x2, 0x209, 0, 0, 0x1, 0x21, 0}));
}

TEST_F(XmlTest, FeatureWordsOfBlocksWithoutTheirFirstItemAreZero) {
  OpenFixture("records_minimal.xml");
  const HeapBlock<SUPP_FEATURES> features(GetFeaturesFromXML_new(nullptr, nullptr));
  ASSERT_NE(features, nullptr);
  // Interface with Compression 0 only: just Extended_Codepage. Print without Y_Offset: 0.
  EXPECT_EQ(Words(*features), (std::vector<DWORD>{0x100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(XmlTest, BuildersWithoutMemoryReturnNull) {
  OpenFixture("records.xml");
  DWORD size = 0;
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(GetFeaturesFromXML_new(nullptr, &size), nullptr);
  EXPECT_EQ(size, 48u);
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(GetDataTransmissionParamFromXML_new(nullptr), nullptr);
}

}  // namespace
