// xjprint run as a program on a fake rendering plug-in installed as the printer's
// "XJDRVUNI-260.DLL" (tests/host/fake_renderer.cpp): a fresh system per test with the driver and
// its printer, job descriptions written into a work folder, and the fake's log of the calls.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace xjprinttest {

using Result = xjtest::ProgramResult;

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A label job for "XJ Label 1" with the given pages and extra top-level members.
inline std::string LabelJob(const std::string& pages, const std::string& extra = "") {
  return R"({"printer": "XJ Label 1", "document": "Shipping label", )" + extra + R"( "pages": )" +
         pages + "}";
}

// One page: "Hello" in the face the fake takes, "World" in a face it hands back.
inline constexpr char kTwoRuns[] = R"([{"texts": [
    {"text": "Hello", "face": "XJPL Font 3", "deviceFont": 3, "height": 50, "x": 40, "y": 100},
    {"text": "World", "face": "Arial", "height": 30, "x": 40, "y": 200}]}])";

// The GPD of the fake's driver: the six job steps, the copies, the cursor moves of raster lines,
// the orientation and a custom paper size, each with the callback id the universal driver hands
// to the plug-in.
inline constexpr char kFakeGpd[] = R"(*GPDSpecVersion: "1.0"
*% the job steps
*Command: CmdStartJob
{
    *CallbackID: 1
}
*Command: CmdStartDoc
{
    *CallbackID: 2
}
*Command: CmdStartPage
{
    *CallbackID: 3
}
*Command: CmdEndPage
{
    *CallbackID: 4
}
*Command: CmdEndDoc
{
    *CallbackID: 5
}
*Command: CmdEndJob
{
    *CallbackID: 6
}
*Command: CmdCopies
{
    *Order: DOC_SETUP.10
    *CallbackID: 7
    *Params: LIST(NumOfCopies)
}
*Command: CmdYMoveRelDown
{
    *CallbackID: 12
    *Params: LIST(DestYRel)
}
*Command: CmdXMoveAbsolute
{
    *CallbackID: 13
    *Params: LIST(DestX)
}
*Command: CmdFF
{
    *CallbackID: 18
}
*Feature: Orientation
{
    *DefaultOption: PORTRAIT
    *Option: PORTRAIT
    {
        *Command: CmdSelect
        {
            *Order: DOC_SETUP.1
            *CallbackID: 8
        }
    }
    *Option: LANDSCAPE_CC90
    {
        *Command: CmdSelect
        {
            *Order: DOC_SETUP.1
            *CallbackID: 9
        }
    }
}
*Feature: PaperSize
{
    *DefaultOption: CUSTOMSIZE
    *Option: CUSTOMSIZE
    {
        *Command: CmdSelect
        {
            *Order: DOC_SETUP.3
            *CallbackID: 20
            *Params: LIST(PhysPaperLength, PhysPaperWidth)
        }
    }
}
)";

// A fresh system per test with the driver "XJ Label Driver", whose package holds the fake
// rendering plug-in as "XJDRVUNI-260.DLL" and its GPD, and the printer "XJ Label 1".
class XjprintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = xjsim::SystemDir();
    dir_ = xjtest::UseFreshSystem();
    work_ = xjtest::MakeTempDir("work");
    log_ = work_ + "/calls.log";
    ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
    const std::string package = work_ + "/package";
    std::filesystem::create_directories(package);
    std::filesystem::copy_file(XJ_FAKE_RENDERER, package + "/XJDRVUNI-260.DLL");
    std::ofstream(package + "/XJ4000.GPD") << kFakeGpd;
    AddPackageFiles(package);
    ASSERT_EQ(xjsim::InstallDriver("XJ Label Driver", package, "2.6.0.0", "12/13/2026"),
              ERROR_SUCCESS);
    ASSERT_EQ(xjsim::AddPrinter({.name = "XJ Label 1",
                                 .driver = "XJ Label Driver",
                                 .port = "LPT1:",
                                 .share = "",
                                 .comment = "",
                                 .location = "",
                                 .attributes = 0}),
              ERROR_SUCCESS);
  }
  void TearDown() override { xjsim::SetSystemDir(original_); }

  // More files of the driver's package, copied into the package folder before the install.
  virtual void AddPackageFiles(const std::string& /*package*/) {}

  // Replaces the driver's GPD.
  void UseGpd(const std::string& text) {
    std::ofstream(xjsim::DriverDirectory() + "/XJ4000.GPD", std::ios::trunc) << text;
  }

  std::string WriteJob(const std::string& text, const std::string& name = "job.json") {
    const std::string path = work_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Runs xjprint on the test's system with a fresh call log; settings holds more "NAME=value".
  // With a limit, a run that has not ended by then is killed (code 137).
  Result Run(const std::vector<std::string>& words, std::vector<std::string> settings = {},
             std::chrono::seconds limit = std::chrono::seconds(0)) {
    std::filesystem::remove(log_);
    settings.insert(settings.begin(), {"XJ_SYSTEM_DIR=" + dir_, "XJ_FAKE_RENDERER_LOG=" + log_});
    return xjtest::RunProgram(XJPRINT_PATH, words, work_, settings, limit);
  }

  std::vector<std::string> LogLines() const {
    std::istringstream in(xjtest::ReadHostFile(log_));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The first log line that starts with prefix, or "".
  std::string LogLine(const std::string& prefix) const {
    for (const std::string& line : LogLines()) {
      if (line.rfind(prefix, 0) == 0) return line;
    }
    return "";
  }

  // The log with the long lines cut to what names the call.
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const std::string& line : LogLines()) {
      if (line.rfind("DrvTextOut", 0) == 0) {
        calls.push_back(Contains(line, " taken") ? "DrvTextOut taken" : "DrvTextOut handed back");
      } else if (line.rfind("EnablePDEV", 0) == 0 || line.rfind("DevMode", 0) == 0) {
        calls.push_back(line.substr(0, line.find(' ', line.rfind("DevMode", 0) == 0 ? 8 : 0)));
      } else {
        calls.push_back(line);
      }
    }
    return calls;
  }

  std::string original_;
  std::string dir_;
  std::string work_;
  std::string log_;
};

}  // namespace xjprinttest
