// xjprefs, run as a program on a system with the sample models installed: printing preferences
// and printer properties open through the printer's UI plug-in and write their dumps, pictures,
// events and DEVMODE; OK stores the user's DEVMODE.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"
#include "xjprint_fixture.h"

namespace {

using xjprinttest::Result;

using xjprinttest::Contains;

// The user's DEVMODE of the printer as GetPrinterW level 9 gives it; empty when none is stored.
std::vector<BYTE> UserDevMode(const std::string& systemDir) {
  xjsim::SetSystemDir(systemDir);
  std::u16string name = u"XJ Label 1";
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return {};
  DWORD needed = 0;
  GetPrinterW(printer, 9, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  const bool read = GetPrinterW(printer, 9, buffer.data(), needed, &needed);
  ClosePrinter(printer);
  const DEVMODEW* stored =
      read ? reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data())->pDevMode : nullptr;
  if (stored == nullptr) return {};
  const auto* start = reinterpret_cast<const BYTE*>(stored);
  return {start, start + stored->dmSize + stored->dmDriverExtra};
}

class XjprefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = xjtest::MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    dir_ = work_ + "/system";
    original_ = xjsim::SystemDir();
    ASSERT_EQ(System({"create"}).code, 0);
    const Result installed = System({"install-models", "--from", XJ_PACKAGE_DIR});
    ASSERT_EQ(installed.code, 0) << installed.err;
    const Result added = System({"add-printer", "XJ Label 1", "--driver", "XJ T400"});
    ASSERT_EQ(added.code, 0) << added.err;
  }
  void TearDown() override { xjsim::SetSystemDir(original_); }

  Result System(std::vector<std::string> words) {
    words.insert(words.begin(), {"--dir", dir_});
    return xjtest::RunProgram(XJSYSTEM_PATH, words, work_);
  }
  Result Prefs(std::vector<std::string> words) {
    words.insert(words.begin(), {"--out", out_});
    return xjtest::RunProgram(XJPREFS_PATH, words, work_, {"XJ_SYSTEM_DIR=" + dir_});
  }
  std::string Out(const std::string& name) const { return xjtest::ReadHostFile(out_ + "/" + name); }

  std::string work_;
  std::string dir_;
  std::string original_;
  std::string out_ = "out";
};

TEST_F(XjprefsTest, PrintingPreferencesOpenWithTheOptionsPageAndCloseWithCancel) {
  out_ = work_ + "/out";
  const Result result = Prefs({"--all-pages", "XJ Label 1"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(Contains(result.out, "\"XJ Label 1\" printing preferences:")) << result.out;
  EXPECT_TRUE(Contains(result.out, "closed with Cancel")) << result.out;
  const std::string sheet = Out("sheet.txt");
  EXPECT_TRUE(Contains(sheet, "\"XJ Label 1 Printing Preferences\"")) << sheet;
  EXPECT_TRUE(Contains(sheet, "page 1 \"Advanced\" template=0 created current")) << sheet;
  // The plug-in hides the orientation on the document sheet.
  EXPECT_TRUE(Contains(sheet, "item 0 ORIENTATION \"Orientation\" sel=0 id=1100 hidden")) << sheet;
  EXPECT_TRUE(Contains(sheet, "result=Cancel")) << sheet;
  EXPECT_TRUE(std::filesystem::exists(out_ + "/page-01.png"));
  const std::string events = Out("events.txt");
  EXPECT_TRUE(Contains(events, "CommonUIProp counting -> 0x00000000")) << events;
  EXPECT_TRUE(Contains(events, "DocumentPropertySheets reason=0 -> 0x00000000")) << events;
  EXPECT_TRUE(Contains(Out("devmode.txt"), "not stored")) << Out("devmode.txt");
}

TEST_F(XjprefsTest, PrinterPropertiesOpenTheDeviceSheet) {
  out_ = work_ + "/device";
  const Result result = Prefs({"--device", "XJ Label 1"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(Contains(result.out, "\"XJ Label 1\" printer properties:")) << result.out;
  EXPECT_TRUE(Contains(Out("sheet.txt"), "\"XJ Label 1 Properties\"")) << Out("sheet.txt");
  EXPECT_TRUE(Contains(Out("sheet.txt"), "page 1 \"Device Settings\"")) << Out("sheet.txt");
  EXPECT_TRUE(std::filesystem::exists(out_ + "/page-01.png"));
  EXPECT_TRUE(Contains(Out("events.txt"), "DevicePropertySheets reason=0 -> 0x00000000"));
}

TEST_F(XjprefsTest, OkStoresTheUsersDevmode) {
  out_ = work_ + "/ok";
  const Result result =
      Prefs({"--all-pages", "--script", XJ_EXAMPLES_DIR "/prefs-ok.json", "XJ Label 1"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(Contains(result.out, "closed with OK, DEVMODE stored")) << result.out;
  EXPECT_TRUE(Contains(Out("devmode.txt"), "stored as the user's DEVMODE")) << Out("devmode.txt");
  const std::vector<BYTE> stored = UserDevMode(dir_);
  ASSERT_GE(stored.size(), sizeof(DEVMODEW));
  const auto* dm = reinterpret_cast<const DEVMODEW*>(stored.data());
  EXPECT_EQ(dm->dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_GT(dm->dmDriverExtra, 0);
}

TEST_F(XjprefsTest, ABadScriptIsRefused) {
  out_ = work_ + "/bad";
  const std::string script = work_ + "/bad.json";
  std::ofstream(script) << R"({"steps": [{"clik": 6075}]})";
  const Result result = Prefs({"--script", script, "XJ Label 1"});
  EXPECT_EQ(result.code, 2);
  EXPECT_TRUE(Contains(result.err, "step 1: unknown key \"clik\"")) << result.err;
}

// The print host's driver and printer, with a UI plug-in that leaves the orientation on the options
// page (tests/host/fake_ui_plugin.cpp); the fake rendering plug-in logs the DEVMODE a job prints
// with.
class XjprefsLandscapeTest : public xjprinttest::XjprintTest {
 protected:
  void AddPackageFiles(const std::string& package) override {
    std::filesystem::copy_file(XJ_FAKE_UI_PLUGIN, package + "/XJDRVUI-260.DLL");
  }
};

TEST_F(XjprefsLandscapeTest, LandscapeStoredByOkIsWhatTheNextJobPrintsWith) {
  const std::string out = work_ + "/out";
  const Result prefs = xjtest::RunProgram(
      XJPREFS_PATH,
      {"--out", out, "--script", XJ_EXAMPLES_DIR "/prefs-landscape.json", "XJ Label 1"}, work_,
      {"XJ_SYSTEM_DIR=" + dir_});
  ASSERT_EQ(prefs.code, 0) << prefs.err;
  const std::string devmode = xjtest::ReadHostFile(out + "/devmode.txt");
  EXPECT_TRUE(Contains(devmode, "dmOrientation 2\n")) << devmode;
  EXPECT_TRUE(Contains(devmode, "000000  10 00 00 00 46 41 4B 45 01 00 00 00 22 22 22 22\n"))
      << devmode;

  const std::vector<BYTE> stored = UserDevMode(dir_);
  ASSERT_GE(stored.size(), sizeof(DEVMODEW));
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(stored.data())->dmOrientation, DMORIENT_LANDSCAPE);

  const Result printed = Run({WriteJob(xjprinttest::LabelJob(
      xjprinttest::kTwoRuns, R"("devmode": {"dmPaperWidth": 1000, "dmPaperLength": 600},)"))});
  ASSERT_EQ(printed.code, 0) << printed.err;
  const std::string calls = LogLine("EnablePDEV");
  EXPECT_TRUE(Contains(calls, "paper=1000x600 orientation=2 ")) << calls;
  // The private part is the one the UI plug-in made, merged by the renderer.
  EXPECT_TRUE(Contains(calls, "private=10 00 00 00 46 41 4b 45 01 00 00 00 22 22 22 22")) << calls;
}

}  // namespace
