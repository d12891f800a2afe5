// The rendering plug-in under the print host: the sample label runs through the whole job.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// Builds a fresh simulated system with the renderer installed as a driver and one printer on it,
// then prints the example label.
TEST(PrintJobTest, SampleLabelRunsThroughTheRealPlugin) {
  const std::string system = xjtest::UseFreshSystem();
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  const std::string package = xjtest::MakeTempDir("package");
  // The renderer module is copied under the driver's file name, so the installed driver loads the
  // real plug-in.
  std::filesystem::copy_file(XJ_RENDERER_MODULE, package + "/XJDRVUNI-260.DLL");
  ASSERT_EQ(xjsim::InstallDriver("XJ Label Driver", package, "2.6.0.0", "12/13/2026"), ERROR_SUCCESS);
  xjsim::Printer printer;
  printer.name = "XJ Label 1";
  printer.driver = "XJ Label Driver";
  printer.port = "LPT1:";
  ASSERT_EQ(xjsim::AddPrinter(printer), ERROR_SUCCESS);

  const std::string output = system + "/label.prn";
  // XJ_SYSTEM_DIR points the program at the same simulated system the test filled.
  const xjtest::ProgramResult run =
      xjtest::RunProgram(XJPRINT_PATH, {"-o", output, std::string(XJ_EXAMPLES_DIR) + "/label.json"}, system,
                         {"XJ_SYSTEM_DIR=" + system});
  EXPECT_EQ(run.code, 0) << run.err;
  // Only the start of the summary is checked: one page on the named printer.
  EXPECT_NE(run.out.find("printer \"XJ Label 1\": pages 1, "), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(output));
}

}  // namespace
