// The rendering plug-in's readers of the printer records: the feature words from the printer data,
// the machine key or the per-model settings file; the interface, photocell and shift records from
// the per-user copy of the installed version or the printer data, with the group switches of short
// records; and the device parameters of a job read from the printer and dumped into the job log.
#include "renderer/readers/printer_param_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "job_fixture.h"
#include "renderer/commands/device_params.h"
#include "renderer/readers/renderer_xml.h"
#include "settings/models/feature_masks.h"

namespace {

using xjtest::BytesOf;
using xjtest::R;

const std::string kDataDir = XJ_RENDERER_TEST_DATA_DIR;

std::vector<BYTE> TextBytes(std::u16string_view text) {
  std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(text.data()),
                          reinterpret_cast<const BYTE*>(text.data() + text.size()));
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

class PrinterParamReaderTest : public xjtest::PrinterJobTest {
 protected:
  void SetUp() override {
    PrinterJobTest::SetUp();
    features_.dwFeature[FEATURE_INTERFACE] = INTERFACEFLAG_JOBNAME;
    features_.dwFeature[FEATURE_PHOTOCELL] = PHOTOCELLFLAG_TYPE | PHOTOCELLFLAG_RIBBON_CONTROL;
    features_.dwFeature[FEATURE_SHIFTOPTIM] = SHIFTOPTIMFLAG_MODE;
    iface_.dwSohEtb = 1;
    iface_.dwPrnFileComment = 1;
    iface_.dwDlgEnable = 0x11;
    photocell_ = {.dwPhotocellType = 1,
                  .reserved4 = 0,
                  .dwRibbonControl = 2,
                  .reserved12 = 0,
                  .dwDlgEnable = 0x11,
                  .wRibbonSave = 2,
                  .wAnzeigeMode = 0};
    shift_ = {.lRCorrection = 7,
              .lXShift = -15,
              .lYShift = 0,
              .lLanes = 3,
              .lRShift = 5,
              .dwDlgEnable = 0x1100};
  }

  // The printer data holds the feature words and the three records.
  void StoreRecords() {
    SetPrinterData("SuppFeatures", BytesOf(features_));
    SetPrinterData("PrinterInterface", BytesOf(iface_));
    SetPrinterData("PhotocellParam", BytesOf(photocell_));
    SetPrinterData("ShiftOptimParam", BytesOf(shift_));
  }

  SUPP_FEATURES features_{};
  PRN_INTERFACE iface_{};
  PHOTOCELL_PARAM photocell_{};
  SHIFT_OPTIM_PARAM shift_{};
};

template <typename Record>
void ExpectRecord(const Record& actual, const Record& expected) {
  EXPECT_EQ(
      xjtest::HexDump(std::string_view(reinterpret_cast<const char*>(&actual), sizeof(Record))),
      xjtest::HexDump(std::string_view(reinterpret_cast<const char*>(&expected), sizeof(Record))));
}

// ---------------------------------------------------------------------------
// Feature words

TEST_F(PrinterParamReaderTest, FeaturesFromThePrinterData) {
  InstallPrinter();
  SetPrinterData("SuppFeatures", BytesOf(features_));
  SUPP_FEATURES read{};
  EXPECT_TRUE(GetFeatures_CCTools(&pdev_, hPrinter_, &read));
  ExpectRecord(read, features_);
  // A shorter value leaves zeros behind it.
  SetPrinterData("SuppFeatures", BytesOf(features_, 12));
  std::memset(&read, 0xbd, sizeof(read));
  EXPECT_TRUE(GetFeatures(&pdev_, hPrinter_, &read, nullptr));
  SUPP_FEATURES expected{};
  expected.dwFeature[FEATURE_INTERFACE] = INTERFACEFLAG_JOBNAME;
  expected.dwFeature[FEATURE_PHOTOCELL] = PHOTOCELLFLAG_TYPE | PHOTOCELLFLAG_RIBBON_CONTROL;
  ExpectRecord(read, expected);
}

TEST_F(PrinterParamReaderTest, ALongerFeatureValueIsRefused) {
  InstallPrinter();
  std::vector<BYTE> longer = BytesOf(features_);
  longer.resize(52);
  SetPrinterData("SuppFeatures", longer);
  SUPP_FEATURES read{};
  EXPECT_FALSE(GetFeatures(&pdev_, hPrinter_, &read, nullptr));
  ExpectRecord(read, SUPP_FEATURES{});
}

TEST_F(PrinterParamReaderTest, FeaturesThroughTheMachineKeyWithoutAHandle) {
  InstallPrinter();
  SUPP_FEATURES read{};
  EXPECT_FALSE(GetFeatures(&pdev_, nullptr, &read,
                           kMachineKey));  // missing, and no settings file without a handle
  SetPrinterData("SuppFeatures", BytesOf(features_));
  EXPECT_TRUE(GetFeatures(&pdev_, nullptr, &read, kMachineKey));
  ExpectRecord(read, features_);
  EXPECT_FALSE(GetFeatures(&pdev_, nullptr, &read, nullptr));
}

// A missing value with a PDEV and a handle: the words of the job's per-model settings file, which
// is closed again; FALSE when that file cannot be read.
TEST_F(PrinterParamReaderTest, MissingFeaturesComeFromTheSettingsFile) {
  InstallPrinter();
  const std::u16string gpd = xjtest::HostFileAsPlatformPath(kDataDir + "/XJR");
  gpd.copy(Files().wcGPD_OhneDateiendung, std::size(Files().wcGPD_OhneDateiendung) - 1);
  SUPP_FEATURES read{};
  EXPECT_TRUE(GetFeatures_CCTools(&pdev_, hPrinter_, &read));
  EXPECT_FALSE(uni::IsXmlFileOpen());
  SUPP_FEATURES expected{};
  expected.dwFeature[FEATURE_INTERFACE] =
      0x109;  // Compression, Jobname, Extended_Codepage when missing
  expected.dwFeature[FEATURE_PHOTOCELL] = 0x3;  // Type, Ribbon_Control
  ExpectRecord(read, expected);
  EXPECT_FALSE(GetFeatures_CCTools(nullptr, hPrinter_, &read));
  const std::u16string missing = xjtest::HostFileAsPlatformPath(kDataDir + "/NONE");
  missing.copy(Files().wcGPD_OhneDateiendung, std::size(Files().wcGPD_OhneDateiendung) - 1);
  EXPECT_FALSE(GetFeatures_CCTools(&pdev_, hPrinter_, &read));
  ExpectRecord(read, SUPP_FEATURES{});
}

// ---------------------------------------------------------------------------
// Printer parameters

TEST_F(PrinterParamReaderTest, TheRecordsFromThePrinterData) {
  InstallPrinter();
  StoreRecords();
  PRINTER_PARAM param{};
  std::memset(&param, 0xbd, sizeof(param));
  EXPECT_TRUE(GetPrinterParam(&pdev_, hPrinter_, &param));
  EXPECT_EQ(param.dwSize, sizeof(PRINTER_PARAM));
  EXPECT_EQ(param.dwVersion, kPrinterParamVersion);
  ExpectRecord(param.Features, features_);
  ExpectRecord(param.Interface,
               iface_);  // the photocell's ribbon control and the R correction not copied in
  ExpectRecord(param.Photocell, photocell_);
  ExpectRecord(param.ShiftOptim, shift_);
}

TEST_F(PrinterParamReaderTest, AMissingRecordStaysZero) {
  InstallPrinter();
  SetPrinterData("SuppFeatures", BytesOf(features_));
  SetPrinterData("PrinterInterface", BytesOf(iface_));
  SetPrinterData("ShiftOptimParam", BytesOf(shift_));
  PRINTER_PARAM param{};
  EXPECT_FALSE(GetPrinterParam(&pdev_, hPrinter_, &param));
  ExpectRecord(param.Interface, iface_);
  ExpectRecord(param.Photocell, PHOTOCELL_PARAM{});
  ExpectRecord(param.ShiftOptim, shift_);
  EXPECT_FALSE(
      GetPrinterParam(nullptr, hPrinter_, &param));  // no feature words: nothing else is read
}

struct ShortRecordCase {
  const char* name;
  const char* value;
  size_t size;
  DWORD storedSwitch;
  DWORD expectedSwitch;
};

class ShortRecordTest : public PrinterParamReaderTest,
                        public ::testing::WithParamInterface<ShortRecordCase> {};

// A record of an older driver that ends before its group switch gets the switch on.
TEST_P(ShortRecordTest, GetsTheSwitchItLacks) {
  const ShortRecordCase& c = GetParam();
  InstallPrinter();
  iface_.dwDlgEnable = c.storedSwitch;
  photocell_.dwDlgEnable = c.storedSwitch;
  shift_.dwDlgEnable = c.storedSwitch;
  StoreRecords();
  const std::string name = c.value;
  if (name == "PrinterInterface") SetPrinterData(name, BytesOf(iface_, c.size));
  if (name == "PhotocellParam") SetPrinterData(name, BytesOf(photocell_, c.size));
  if (name == "ShiftOptimParam") SetPrinterData(name, BytesOf(shift_, c.size));
  PRINTER_PARAM param{};
  EXPECT_TRUE(GetPrinterParam(&pdev_, hPrinter_, &param));
  const DWORD actual = name == "PrinterInterface" ? param.Interface.dwDlgEnable
                       : name == "PhotocellParam" ? param.Photocell.dwDlgEnable
                                                  : param.ShiftOptim.dwDlgEnable;
  EXPECT_EQ(actual, c.expectedSwitch);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ShortRecordTest,
    ::testing::Values(ShortRecordCase{.name = "Interface2200",
                                      .value = "PrinterInterface",
                                      .size = 2200,
                                      .storedSwitch = 0x10,
                                      .expectedSwitch = 0x1111},
                      ShortRecordCase{.name = "Interface2212",
                                      .value = "PrinterInterface",
                                      .size = 2212,
                                      .storedSwitch = 0x10,
                                      .expectedSwitch = 0x10},
                      ShortRecordCase{.name = "Photocell16",
                                      .value = "PhotocellParam",
                                      .size = 16,
                                      .storedSwitch = 0x10,
                                      .expectedSwitch = 0x11},
                      // Decision: a photocell record of 20 bytes holds its switch and keeps it.
                      ShortRecordCase{.name = "Photocell20",
                                      .value = "PhotocellParam",
                                      .size = 20,
                                      .storedSwitch = 0x10,
                                      .expectedSwitch = 0x10},
                      ShortRecordCase{.name = "Shift20",
                                      .value = "ShiftOptimParam",
                                      .size = 20,
                                      .storedSwitch = 0x10,
                                      .expectedSwitch = 0x1100},
                      ShortRecordCase{.name = "ShiftWhole",
                                      .value = "ShiftOptimParam",
                                      .size = 24,
                                      .storedSwitch = 0x10,
                                      .expectedSwitch = 0x10}),
    [](const auto& info) { return std::string(info.param.name); });

// The per-user copy counts while its "DriverVersion" contains the installed driver's version.
TEST_F(PrinterParamReaderTest, ThePerUserCopyOfTheInstalledVersion) {
  InstallPrinter();
  StoreRecords();
  PHOTOCELL_PARAM own = photocell_;
  own.dwPhotocellType = 5;
  std::vector<BYTE> longer = BytesOf(own);
  longer.resize(30, 0xEE);  // a longer value gives its leading bytes
  SetUserCopy("PhotocellParam", REG_BINARY, longer);
  PRINTER_PARAM param{};
  for (auto [version, type] : {std::pair{u"2.5.0.0", 1u}, {u"2.6.0.3", 5u}, {u"V 2.6.0.3", 5u}}) {
    SetUserCopy("DriverVersion", REG_SZ, TextBytes(version));
    EXPECT_TRUE(GetPrinterParam(&pdev_, hPrinter_, &param));
    EXPECT_EQ(param.Photocell.dwPhotocellType, type) << xjtest::Narrow(version);
    EXPECT_EQ(param.Photocell.wRibbonSave, 2u);
    ExpectRecord(param.ShiftOptim, shift_);  // not in the per-user copy: from the printer data
  }
}

TEST_F(PrinterParamReaderTest, WithoutAHandleThroughTheMachineKey) {
  InstallPrinter();
  StoreRecords();
  PRINTER_PARAM param{};
  EXPECT_TRUE(GetPrinterParam(&pdev_, nullptr, &param));
  ExpectRecord(param.Features, features_);
  ExpectRecord(param.Photocell, photocell_);
  ExpectRecord(param.ShiftOptim, shift_);
}

TEST_F(PrinterParamReaderTest, DeviceOptionsHoldTheMask) {
  DEVICE_OPTIONS options{};
  EXPECT_TRUE(GetDeviceOptions(&pdev_, nullptr, &options, 0x10406));
  EXPECT_EQ(options.dwOptions, 0x10406u);
  EXPECT_FALSE(GetDeviceOptions(&pdev_, nullptr, nullptr, 0x10406));
}

// Without a record given, the device parameters are read from the printer and dumped into the log.
TEST_F(PrinterParamReaderTest, SendPrinterParamReadsAndDumpsTheRecord) {
  InstallPrinter();
  StoreRecords();
  Settings().dwDeviceOptionFlags = DEVOPTFLAG_RIBBON_SAVE;
  OpenLog();
  EXPECT_TRUE(SendPrinterParam(&devobj_, &uniDrv_, nullptr, nullptr));
  // The stored interface record asks for comment lines.
  const std::string expected = R("FCDE--r1-------") + "\t// Photocell Type  1 \r\n" +
                               R("FCDB--r11------") + "\t// Ribbon-Control On - Strong \r\n" +
                               R("FCDJ--r1-------") + "\t// Ribbon Save on \r\n";
  EXPECT_EQ(xjtest::HexDump(uniDrv_.spool.substr(0, expected.size())), xjtest::HexDump(expected));
  EXPECT_NE(uniDrv_.spool.find(R("FCDRFCr00007---")), std::string::npos);
  EXPECT_EQ(Settings().dwSentParamGroups, 0x6u);
  const std::string log = LogText();
  EXPECT_EQ(log.rfind("\r\nPrinterParameter (SendPrinterParam) at: Date: ", 0), 0u) << log;
  EXPECT_NE(log.find("\r\n\t Printer\r\n\t Photocell\r\n\t   PhotocellType  \t = 1\r\n"
                     "\t   RibbonControl  \t = 2\r\n \r\n"),
            std::string::npos)
      << log;
}

}  // namespace
