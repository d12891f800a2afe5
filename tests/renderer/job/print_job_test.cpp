// The rendering plug-in under the print host: the sample label runs through the whole job on a
// printer of the model XJ T400, and the host's DevMode calls give the job's DEVMODE the plug-in's
// private part.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "stored_devmode_fixture.h"
#include "support/test_support.h"

namespace {

class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = xjtest::UseFreshSystem();
    ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
    const std::string package = xjtest::MakeTempDir("package");
    std::filesystem::copy_file(XJ_RENDERER_MODULE, package + "/XJDRVUNI-260.DLL");
    std::filesystem::copy_file(XJ_MODELS_DATA_DIR "/XJT400.GPD", package + "/XJT400.GPD");
    ASSERT_EQ(xjsim::InstallDriver("XJ Label Driver", package, "2.6.0.0", "12/13/2026"),
              ERROR_SUCCESS);
    xjsim::Printer printer;
    printer.name = "XJ Label 1";
    printer.driver = "XJ Label Driver";
    printer.port = "LPT1:";
    ASSERT_EQ(xjsim::AddPrinter(printer), ERROR_SUCCESS);
  }

  // Prints the sample label; the host's notes of failed plug-in calls go to its error output.
  xjtest::ProgramResult PrintSample() const {
    return xjtest::RunProgram(XJPRINT_PATH,
                              {"-o", Output(), std::string(XJ_EXAMPLES_DIR) + "/label.json"},
                              system_, {"XJ_SYSTEM_DIR=" + system_});
  }
  std::string Output() const { return system_ + "/label.prn"; }

  std::string system_;
};

// The printer has no stored settings: the heading in a printer font becomes a printer object in the
// short protocol; the TrueType line and, without the integrity string of imported settings, the
// command-font line are handed back to the driver.
TEST_F(PrintJobTest, SampleLabelRunsThroughTheRealPlugin) {
  const xjtest::ProgramResult run = PrintSample();
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("printer \"XJ Label 1\": pages 1, "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("text runs taken 1, handed back 2"), std::string::npos) << run.out;
  // Field 1 at y 120 and x 1181 - 60 dots (100 mm at 300 dpi), not turned, device text of printer
  // font 3 at zoom 1 and character distance 30; then its content.
  const std::string heading = std::string("\x01") + "AB01" + "0120-1121" + "0" + "0" + "01" + "03" +
                              "001" + "001" + "30" + "\x17" + "\x01" + "B01XJ Logistics" + "\x17";
  const std::string stream = xjtest::ReadHostFile(Output());
  EXPECT_NE(stream.find(heading), std::string::npos) << xjtest::HexDump(stream);
  // OEMDM_SIZE and OEMDM_DEFAULT succeeded: the job's DEVMODE has the private part.
  EXPECT_EQ(run.err.find("DevMode("), std::string::npos) << run.err;
}

// The printer's DEVMODE carries a private part of the driver: the host merges it into the job's.
TEST_F(PrintJobTest, StoredPrivatePartIsMerged) {
  const XJ_DEVMODE record = xjsettest::LabelRecord(600, 1000, 1);
  ASSERT_EQ(xjsim::WritePrinterDataValue(
                "XJ Label 1", {"PrivateDevmode", REG_BINARY, xjsettest::RecordBytes(record)}),
            static_cast<DWORD>(ERROR_SUCCESS));
  std::vector<BYTE> devmode = xjsettest::WholeDevmode(xjsettest::RecordBytes(record), 0);
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"XJ Label 1"), &printer, &defaults));
  PRINTER_INFO_8W info{reinterpret_cast<DEVMODEW*>(devmode.data())};
  EXPECT_TRUE(SetPrinterW(printer, 8, reinterpret_cast<LPBYTE>(&info), 0));
  ClosePrinter(printer);

  const xjtest::ProgramResult run = PrintSample();
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err.find("DevMode("), std::string::npos) << run.err;
}

}  // namespace
