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
  size_t offset;
  size_t width;
  DWORD full;     // from records.xml
  DWORD minimal;  // from records_minimal.xml: standard values
};

#define XJ_FIELD(field) offsetof(PRN_INTERFACE, field), sizeof(PRN_INTERFACE::field)

// Each field of the interface record from records.xml and from records_minimal.xml.
constexpr FieldCase kInterfaceFields[] = {
    // Backup: without EnableBackup the rest of the block is not read.
    {"EnableBackup", XJ_FIELD(bEnableBackup), 1, 0},
    {"EnableCSV", XJ_FIELD(dwEnableCSV), 1, 0},
    {"BackupFormat", XJ_FIELD(dwBackupFormat), 2, 0},
    {"BackupPathCombine", XJ_FIELD(dwBackupPathCombine), 1, 0},
    {"BackupCSVKopf", XJ_FIELD(dwBackupCSVKopf), 0, 0},
    // Protocol
    {"Compression", XJ_FIELD(bCompression), 0, 1},
    {"ExtendedProtocol", XJ_FIELD(bExtendedProtocol), 1, 1},
    {"ClearPrintMemory", XJ_FIELD(dwClearPrintMemory), 1, 0},
    {"SohEtb", XJ_FIELD(dwSohEtb), 2, 0},
    {"OwnSoh", XJ_FIELD(dwOwnSoh), 35, 0},
    {"OwnEtb", XJ_FIELD(dwOwnEtb), 36, 0},
    {"EtbSohAutomatik", XJ_FIELD(dwEtbSohAutomatik), 1, 0},
    {"DataMemory", XJ_FIELD(dwDataMemory), 4, 4},
    {"QueueJobNegative", XJ_FIELD(dwQueueJob), 0xFFFFFFFF, 0},
    {"MultiPage", XJ_FIELD(dwMultiPage), 1, 0},
    {"PrinterTime", XJ_FIELD(dwPrinterTime), 2, 0},
    // An empty Enable ORs in 0, a missing one 0x11; the Parameter block's 0x1100 likewise.
    {"GroupSwitches", XJ_FIELD(dwDlgEnable), 0x1100, 0x1111},
    // Files
    {"PrnFileComment", XJ_FIELD(dwPrnFileComment), 3, 0},
    {"LogFileEnable", XJ_FIELD(bLogFileEnable), 1, 0},
    {"LogFileTimeStamp", XJ_FIELD(dwLogFileTimeStamp), 1, 1},
    {"LogFilesCount", XJ_FIELD(dwLogFilesCount), 20, 50},
    {"DebugFile", XJ_FIELD(dwDebugFile), 2, 0},
    {"PreviewFile", XJ_FIELD(wPreviewFile), 1, 0},
    {"PreviewWidthOverflow", XJ_FIELD(wPreviewWidth), 4464, 500},
    {"PreviewHeight", XJ_FIELD(wPreviewHeight), 400, 400},
    {"PreviewRatioNegative", XJ_FIELD(wPreviewRatio), 0xFFFF, 0},
    // Parameter; a missing Language is the system's (English).
    {"TransmitParameter", XJ_FIELD(dwSendParam), 2, 0},
    {"PrefixSuffix", XJ_FIELD(dwPrePostFix), 1, 0},
    {"UseExternalFile", XJ_FIELD(dwExternalFile), 1, 0},
    {"SendJobName", XJ_FIELD(dwSendJobName), 1, 0},
    {"SendPrintStart", XJ_FIELD(bSendPrintStart), 1, 0},
    {"LanguageMode", XJ_FIELD(dwSprachModus), 1, 0},
    {"Language", XJ_FIELD(dwSprache), 3, 1},
    // Copies taken from the other records are not items of this group.
    {"RCorrectionCopy", XJ_FIELD(lRCorrection), 0, 0},
    {"RibbonControlCopy", XJ_FIELD(dwRibbonControl), 0, 0},
};

TEST_F(DataTransmissionTest, FieldsHoldTheirItemsOrStandardValues) {
  const HeapBlock<PRN_INTERFACE> full = Read("records.xml");
  ASSERT_EQ(CloseXML(), 1);
  const HeapBlock<PRN_INTERFACE> minimal = Read("records_minimal.xml");
  ASSERT_NE(full, nullptr);
  ASSERT_NE(minimal, nullptr);
  for (const FieldCase& c : kInterfaceFields) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FieldAt(*full, c.offset, c.width), c.full);
    EXPECT_EQ(FieldAt(*minimal, c.offset, c.width), c.minimal);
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
