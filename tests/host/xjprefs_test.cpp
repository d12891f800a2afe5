// xjprefs, run as a program on a system with the sample models installed: printing preferences
// and printer properties open through the printer's UI plug-in and write their dumps, pictures,
// events and DEVMODE; OK stores the user's DEVMODE.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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
    const Result installed = System({"install-models", "--from", Package()});
    ASSERT_EQ(installed.code, 0) << installed.err;
    const Result added = System({"add-printer", "XJ Label 1", "--driver", "XJ T400"});
    ASSERT_EQ(added.code, 0) << added.err;
  }
  // The driver package the models are installed from.
  virtual std::string Package() { return XJ_PACKAGE_DIR; }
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

// ---------------------------------------------------------------------------
// Both sheets' page lists per model, through the real plug-in built so that it also hands over the
// pages whose dialogs are not built yet (empty templates of tests/data/ui/pages_not_built.rc):
// each sheet's tabs are the universal driver's own page, then the plug-in's pages in their order.

struct PageListCase {
  const char* name;
  const char* driver;
  bool device;                     // printer properties, else printing preferences
  std::vector<std::string> pages;  // the sheet's tabs after the universal driver's page
};
void PrintTo(const PageListCase& c, std::ostream* out) { *out << c.name; }

class XjprefsPageListTest : public XjprefsTest, public ::testing::WithParamInterface<PageListCase> {
 protected:
  std::string Package() override {
    const std::string package = work_ + "/package";
    std::filesystem::copy(XJ_PACKAGE_DIR, package);
    std::filesystem::copy_file(XJ_UI_PLUGIN_ALL_PAGES, package + "/XJDRVUI-260.DLL",
                               std::filesystem::copy_options::overwrite_existing);
    return package;
  }

  // The "page N" lines of sheet.txt after the first, as title and template.
  std::vector<std::string> PluginPages() const {
    std::istringstream lines(Out("sheet.txt"));
    std::vector<std::string> pages;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("page ", 0) != 0 || line.rfind("page 1 ", 0) == 0) continue;
      const size_t title = line.find('"');
      const size_t created = line.find(" created");
      pages.push_back(
          line.substr(title, created == std::string::npos ? std::string::npos : created - title));
    }
    return pages;
  }
};

TEST_P(XjprefsPageListTest, TheSheetShowsThePluginsPagesInOrder) {
  const PageListCase& c = GetParam();
  ASSERT_EQ(System({"add-printer", "Model printer", "--driver", c.driver}).code, 0);
  out_ = work_ + "/out";
  std::vector<std::string> words{"Model printer"};
  if (c.device) words.insert(words.begin(), "--device");
  const Result result = Prefs(words);
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(PluginPages(), c.pages) << Out("sheet.txt");
}

// The models' mounted equipment comes from their settings files: the M600 has an active applicator
// (0x10000000), the T400 none; the E200 has no device options.
INSTANTIATE_TEST_SUITE_P(
    Models, XjprefsPageListTest,
    ::testing::Values(
        PageListCase{"LabelPrinterPreferences",
                     "XJ T400",
                     false,
                     {"\"Layout\" template=5115", "\"Drucken\" template=5117",
                      "\"Material - Mehrbahn\" template=5114", "\"Barcodes\" template=5113",
                      "\"Schriftarten\" template=5107", "\"Info\" template=5101"}},
        PageListCase{"NoDeviceOptionsNoPrintNoMaterialPage",
                     "XJ E200",
                     false,
                     {"\"Layout\" template=5115", "\"Barcodes\" template=5113",
                      "\"Schriftarten\" template=5107", "\"Info\" template=5101"}},
        PageListCase{"ActiveApplicatorAddsTheDeviceOptionsPage",
                     "XJ M600",
                     false,
                     {"\"Layout\" template=5115", "\"Drucken\" template=5117",
                      "\"Material - Mehrbahn\" template=5114", "\"Barcodes\" template=5113",
                      "\"Schriftarten\" template=5107", "\"Geräteoptionen\" template=5109",
                      "\"Info\" template=5101"}},
        PageListCase{"LabelPrinterProperties",
                     "XJ T400",
                     true,
                     {"\"Geräteeinstellungen\" template=5112", "\"Datenübertragung\" template=5111",
                      "\"Geräteoptionen\" template=5119", "\"Service\" template=5103",
                      "\"Info\" template=5101"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
