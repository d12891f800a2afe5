// xjprefs, run as a program on a system with the sample models installed: printing preferences
// and printer properties open through the printer's UI plug-in and write their dumps, pictures,
// events and DEVMODE; OK stores the user's DEVMODE. The options page lists the paper sizes and
// trays of the printer's GPD, and a size picked there is what the next job prints on.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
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
  // With a limit, a run that has not ended by then is killed (code 137).
  Result Prefs(std::vector<std::string> words,
               std::chrono::seconds limit = std::chrono::seconds(0)) {
    words.insert(words.begin(), {"--out", out_});
    return xjtest::RunProgram(XJPREFS_PATH, words, work_, {"XJ_SYSTEM_DIR=" + dir_}, limit);
  }
  std::string Out(const std::string& name) const { return xjtest::ReadHostFile(out_ + "/" + name); }

  // The stream of a job description printed with the printer's stored settings.
  std::string Print(const std::string& job) {
    const std::string output = work_ + "/job.prn";
    const Result printed =
        xjtest::RunProgram(XJPRINT_PATH, {"-o", output, job}, work_, {"XJ_SYSTEM_DIR=" + dir_});
    EXPECT_EQ(printed.code, 0) << printed.err;
    return xjtest::ReadHostFile(output);
  }
  std::string PrintSampleLabel() { return Print(XJ_EXAMPLES_DIR "/label.json"); }
  // The sheet of "XJ Label 1" (options: "--device" for its properties) on one page, the steps
  // taken there and OK pressed; its dumps go to the folder `name`.
  void OkOnPage(const std::string& name, const std::vector<std::string>& options,
                const std::string& page, const std::string& steps) {
    const std::string script = work_ + "/" + name + ".json";
    std::ofstream(script) << R"({"steps": [{"page": ")" << page << R"("}, )" << steps
                          << R"(, {"button": "OK"}]})";
    out_ = work_ + "/" + name;
    std::vector<std::string> words = options;
    words.insert(words.end(), {"--script", script, "XJ Label 1"});
    const Result result = Prefs(words);
    ASSERT_EQ(result.code, 0) << result.err << Out("events.txt");
  }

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
  // It greys the paper source and hides the paper size, which shows the model's default size.
  EXPECT_TRUE(Contains(sheet, "item 2 DEFSOURCE \"Paper Source\" sel=0 id=1102 disabled")) << sheet;
  EXPECT_TRUE(Contains(sheet, "item 5 FORMNAME \"Paper Size\" sel=0 id=1105 hidden")) << sheet;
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

// Printing preferences closed with OK and nothing changed leave a job that brings no DEVMODE of
// its own printing as it did before: on the default label of models whose GPD's default size is
// the 100 x 60 mm label that a printer without a stored DEVMODE prints on.
struct UnchangedOkCase {
  const char* name;
  const char* driver;
};
void PrintTo(const UnchangedOkCase& c, std::ostream* out) { *out << c.name; }

class XjprefsUnchangedOkTest : public XjprefsTest,
                               public ::testing::WithParamInterface<UnchangedOkCase> {
 protected:
  // The stream of a one-page job on the printer that leaves the paper to the stored DEVMODE.
  std::string PrintJob(const std::string& printer) {
    const std::string job = work_ + "/plain.json";
    std::ofstream(job) << R"({"printer": ")" << printer << R"(", "document": "Plain",
        "pages": [{"texts": [{"text": "Parcel", "face": "Arial", "height": 40, "x": 20,
        "y": 60}], "graphics": [{"type": "rectangle", "x": 20, "y": 80, "width": 200,
        "height": 10}]}]})";
    const std::string output = work_ + "/plain.prn";
    std::filesystem::remove(output);
    const Result printed = xjtest::RunProgram(XJPRINT_PATH, {"-o", output, job}, work_,
                                              {"XJ_SYSTEM_DIR=" + dir_, kPinnedClock});
    EXPECT_EQ(printed.code, 0) << printed.err;
    return xjtest::ReadHostFile(output);
  }

  static constexpr char kPinnedClock[] = "XJ_CLOCK=2026-05-04 09:30:00";
};

TEST_P(XjprefsUnchangedOkTest, LeavesTheNextJobAsItWas) {
  const UnchangedOkCase& c = GetParam();
  const std::string printer = std::string(c.name) + " printer";
  ASSERT_EQ(System({"add-printer", printer, "--driver", c.driver}).code, 0);
  const std::string before = PrintJob(printer);
  ASSERT_FALSE(before.empty());
  out_ = work_ + "/ok";
  const Result prefs = Prefs({"--script", XJ_EXAMPLES_DIR "/prefs-ok.json", printer});
  ASSERT_EQ(prefs.code, 0) << prefs.err;
  ASSERT_TRUE(Contains(prefs.out, "DEVMODE stored")) << prefs.out;
  const std::string after = PrintJob(printer);
  const auto differ = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
  EXPECT_TRUE(before == after) << "the streams of " << before.size() << " and " << after.size()
                               << " bytes differ from byte " << (differ.first - before.begin());
}

INSTANTIATE_TEST_SUITE_P(Models, XjprefsUnchangedOkTest,
                         ::testing::Values(UnchangedOkCase{"LabelT400", "XJ T400"},
                                           UnchangedOkCase{"RollE200", "XJ E200"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XjprefsTest, ABadScriptIsRefused) {
  out_ = work_ + "/bad";
  const std::string script = work_ + "/bad.json";
  std::ofstream(script) << R"({"steps": [{"clik": 6075}]})";
  const Result result = Prefs({"--script", script, "XJ Label 1"});
  EXPECT_EQ(result.code, 2);
  EXPECT_TRUE(Contains(result.err, "step 1: unknown key \"clik\"")) << result.err;
}

// A script file that is a pipe (opening it would wait for a writer), a device or a kernel file
// without end, or 3 GB of zeros ends xjprefs at once: one line names the file and why, the exit
// code is 2, and no sheet opens.
class XjprefsScriptFileTest : public XjprefsTest,
                              public ::testing::WithParamInterface<xjtest::HostileFile> {};

TEST_P(XjprefsScriptFileTest, IsRefusedAtOnce) {
  out_ = work_ + "/out";
  const std::string script = work_ + "/script.json";
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam(), script));
  const Result result = Prefs({"--script", script, "XJ Label 1"}, xjtest::TimeAllowed(30));
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.err.rfind("xjprefs: " + script + ": cannot be read: ", 0), 0u) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(std::filesystem::exists(out_));
}

INSTANTIATE_TEST_SUITE_P(Files, XjprefsScriptFileTest, ::testing::ValuesIn(xjtest::kHostileFiles),
                         xjtest::HostileFileName);
INSTANTIATE_TEST_SUITE_P(LyingFiles, XjprefsScriptFileTest,
                         ::testing::ValuesIn(xjtest::kLyingFiles), xjtest::HostileFileName);

// What xjprefs says when it cannot do what it was asked, and its exit code: 2 for a script it
// refuses, 1 when the printer or the script fails; its summary shows the sheet as it stood when
// it closed, and no output folder is made for a sheet that never opened. Steps are numbered as the
// script numbers them, from 1. "SCRIPT" in err stands for the script's path.
struct PrefsErrorCase {
  const char* name;
  const char* printer;
  bool allPages;       // --all-pages
  const char* script;  // the script's text; null: no script
  int code;
  const char* out;  // the whole standard output
  const char* err;  // the whole error output
};
void PrintTo(const PrefsErrorCase& c, std::ostream* out) { *out << c.name; }

class XjprefsErrorTest : public XjprefsTest,
                         public ::testing::WithParamInterface<PrefsErrorCase> {};

TEST_P(XjprefsErrorTest, SaysWhatWentWrong) {
  const PrefsErrorCase& c = GetParam();
  out_ = work_ + "/out";
  std::vector<std::string> words{c.printer};
  const std::string script = work_ + "/script.json";
  if (c.script != nullptr) {
    std::ofstream(script) << c.script;
    words.insert(words.begin(), {"--script", script});
  }
  if (c.allPages) words.insert(words.begin(), "--all-pages");
  const Result result = Prefs(words);
  EXPECT_EQ(result.code, c.code);
  EXPECT_EQ(result.out, c.out);
  std::string err = c.err;
  if (const size_t at = err.find("SCRIPT"); at != std::string::npos) err.replace(at, 6, script);
  EXPECT_EQ(result.err, err);
  // The output folder is made once the sheet can open, and only then.
  EXPECT_EQ(std::filesystem::exists(out_), c.out[0] != 0);
}

// The real plug-in hides the paper size (control 1105) on the options page, the first of the
// sheet's two pages (the material page is the other).
INSTANTIATE_TEST_SUITE_P(
    Cases, XjprefsErrorTest,
    ::testing::Values(
        PrefsErrorCase{.name = "UnknownPrinter",
                       .printer = "XJ Label 9",
                       .allPages = false,
                       .script = nullptr,
                       .code = 1,
                       .out = "",
                       .err = "xjprefs: no printer named \"XJ Label 9\"\n"},
        // 4294967392 is 2^32 + 96, which an int would take as 96 dpi.
        PrefsErrorCase{.name = "DpiBeyondInt",
                       .printer = "XJ Label 1",
                       .allPages = false,
                       .script = R"({"dpi": 4294967392, "steps": [{"button": "OK"}]})",
                       .code = 2,
                       .out = "",
                       .err = "xjprefs: SCRIPT: \"dpi\" 4294967392 is out of range "
                              "(-2147483648 to 2147483647)\n"},
        PrefsErrorCase{.name = "StepOnAHiddenControl",
                       .printer = "XJ Label 1",
                       .allPages = true,
                       .script = R"({"steps": [{"page": "Advanced"}, {"pick": 1105, "index": 0},
                                    {"button": "OK"}]})",
                       .code = 1,
                       .out = "xjprefs: \"XJ Label 1\" printing preferences: 7 pages (7 shown, 0 "
                              "changed), closed with Cancel\n",
                       .err = "xjprefs: step 2: dialog 0 has no control 1105\n"},
        PrefsErrorCase{.name = "StepsAfterTheSheetClosed",
                       .printer = "XJ Label 1",
                       .allPages = false,
                       .script = R"({"steps": [{"page": 1}, {"button": "OK"},
                                    {"pick": 1103, "index": 0}, {"button": "Cancel"}]})",
                       .code = 1,
                       .out = "xjprefs: \"XJ Label 1\" printing preferences: 7 pages (1 shown, 0 "
                              "changed), closed with OK, DEVMODE stored\n",
                       .err = "xjprefs: steps 3 to 4 were left unrun when the sheet closed\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The print host's driver and printer, with a UI plug-in that leaves the orientation on the options
// page (tests/host/xjprefs/fake_ui_plugin.cpp); the fake rendering plug-in logs the DEVMODE a job
// prints with.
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
      {"--out", out, "--script", XJ_HOST_TEST_DATA "/pick-landscape.json", "XJ Label 1"}, work_,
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

// The driver's own items from the printer's GPD, on a printer of an installed model whose
// user-interface plug-in is swapped for the fake one, which leaves every item on the options page
// (the real plug-in hides the paper size on the document sheet).
class XjprefsGpdTest : public XjprefsTest {
 protected:
  void SetUp() override {
    XjprefsTest::SetUp();
    xjsim::SetSystemDir(dir_);
    driverDir_ = xjsim::DriverDirectory();
    std::filesystem::copy_file(XJ_FAKE_UI_PLUGIN, driverDir_ + "/XJDRVUI-260.DLL",
                               std::filesystem::copy_options::overwrite_existing);
  }

  // Replaces the printer's GPD with a fixture of tests/data/host.
  void UseGpdFixture(const std::string& name) {
    std::filesystem::copy_file(std::string(XJ_HOST_TEST_DATA) + "/" + name, Gpd(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string Gpd() const { return driverDir_ + "/XJT400.GPD"; }

  // Stores a user's DEVMODE without a private part, with a form name and a size in 0.1 mm.
  void StoreUserDevMode(const std::u16string& form, SHORT width, SHORT length) {
    xjsim::SetSystemDir(dir_);
    DEVMODEW dm{};
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_USER;
    dm.dmPaperWidth = width;
    dm.dmPaperLength = length;
    std::copy(form.begin(), form.end(), dm.dmFormName);
    std::u16string name = u"XJ Label 1";
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
    PRINTER_INFO_9W info{&dm};
    EXPECT_TRUE(SetPrinterW(printer, 9, reinterpret_cast<LPBYTE>(&info), 0));
    ClosePrinter(printer);
  }

  // The line of the options page's control with the id in the sheet's dump.
  std::string ControlLine(const std::string& sheet, int id) const {
    std::istringstream lines(sheet);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(std::to_string(id) + " ComboBox") != std::string::npos) return line;
    }
    return "";
  }

  std::string driverDir_;
};

constexpr int kPaperSourceId = 1102;
constexpr int kPaperSizeId = 1105;

struct PaperSizeCase {
  const char* name;
  const char* gpd;       // a fixture of tests/data/host; null for the model's own
  const char16_t* form;  // the stored DEVMODE's dmFormName; null: no stored DEVMODE
  SHORT width;           // its dmPaperWidth and dmPaperLength, 0.1 mm
  SHORT length;
  const char* sizes;    // the size combo box: selection and entries
  const char* sources;  // the paper source combo box
};

class XjprefsPaperSizeTest : public XjprefsGpdTest,
                             public ::testing::WithParamInterface<PaperSizeCase> {};

TEST_P(XjprefsPaperSizeTest, ListsTheGpdsSizesWithTheDevmodesSelected) {
  const PaperSizeCase& c = GetParam();
  if (c.gpd != nullptr) UseGpdFixture(c.gpd);
  if (c.form != nullptr) StoreUserDevMode(c.form, c.width, c.length);
  out_ = work_ + "/out";
  const Result result = Prefs({"XJ Label 1"});
  ASSERT_EQ(result.code, 0) << result.err;
  const std::string sheet = Out("sheet.txt");
  EXPECT_TRUE(Contains(ControlLine(sheet, kPaperSizeId), c.sizes)) << sheet;
  EXPECT_TRUE(Contains(ControlLine(sheet, kPaperSourceId), c.sources)) << sheet;
}

constexpr char kSampleSources[] = R"(cursel=0 items: *"Automatically Select"=0)";
constexpr char kFixtureSources[] = R"(cursel=1 items: "Roll holder"=0 | *"Fanfold stack"=0)";

INSTANTIATE_TEST_SUITE_P(
    Gpds, XjprefsPaperSizeTest,
    ::testing::Values(
        PaperSizeCase{.name = "SampleModelDefault",
                      .gpd = nullptr,
                      .form = nullptr,
                      .width = 0,
                      .length = 0,
                      .sizes = R"(cursel=0 items: *"Label 100 x 60 mm"=0 | "User-defined size"=0)",
                      .sources = kSampleSources},
        PaperSizeCase{.name = "SampleModelByFormName",
                      .gpd = nullptr,
                      .form = u"User-defined size",
                      .width = 1000,
                      .length = 600,
                      .sizes = R"(cursel=1 items: "Label 100 x 60 mm"=0 | *"User-defined size"=0)",
                      .sources = kSampleSources},
        PaperSizeCase{.name = "FixtureDefault",
                      .gpd = "XJT400BINS.GPD",
                      .form = nullptr,
                      .width = 0,
                      .length = 0,
                      .sizes = R"(cursel=1 items: "Label 80 x 50 mm"=0 | *"Label 100 x 60 mm"=0 | )"
                               R"("User-defined size"=0)",
                      .sources = kFixtureSources},
        // 80.0 x 50.0 mm are 945 x 591 dots at 300 dpi.
        PaperSizeCase{.name = "FixtureByDimensions",
                      .gpd = "XJT400BINS.GPD",
                      .form = u"",
                      .width = 800,
                      .length = 500,
                      .sizes = "cursel=0 items:",
                      .sources = kFixtureSources},
        PaperSizeCase{.name = "FixtureNameBeforeDimensions",
                      .gpd = "XJT400BINS.GPD",
                      .form = u"User-defined size",
                      .width = 800,
                      .length = 500,
                      .sizes = "cursel=2 items:",
                      .sources = kFixtureSources},
        PaperSizeCase{.name = "FixtureUnknownFormAndSize",
                      .gpd = "XJT400BINS.GPD",
                      .form = u"Label 4 x 6 in",
                      .width = 1016,
                      .length = 1524,
                      .sizes = "cursel=1 items:",
                      .sources = kFixtureSources}),
    [](const auto& info) { return std::string(info.param.name); });

struct PickedSizeCase {
  const char* name;
  const char* script;    // picks a size and presses OK; null: CustomSizeScript
  const char16_t* form;  // the user's DEVMODE before: dmFormName; null: none stored
  SHORT width;           // its dmPaperWidth and dmPaperLength, 0.1 mm
  SHORT length;
  const char16_t* stored;  // dmFormName stored by OK
  SHORT paperSize;         // dmPaperSize stored by OK
  SHORT storedWidth;       // dmPaperWidth and dmPaperLength stored by OK
  SHORT storedLength;
  const char* lengthRecord;  // the job's label length and width records, unframed
  const char* widthRecord;
};

class XjprefsPickedSizeTest : public XjprefsGpdTest,
                              public ::testing::WithParamInterface<PickedSizeCase> {
 protected:
  // Prints a one-page job that leaves the paper to the stored DEVMODE; the stream, or "".
  std::string PrintJob() {
    const std::string job = work_ + "/job.json";
    std::ofstream(job) << R"({"printer": "XJ Label 1", "document": "Label size", "resolution": 300,
        "pages": [{"texts": [{"text": " ", "face": "Arial", "height": 40, "x": 10, "y": 50}]}]})";
    const std::string output = work_ + "/job.prn";
    const Result printed =
        xjtest::RunProgram(XJPRINT_PATH, {"-o", output, job}, work_, {"XJ_SYSTEM_DIR=" + dir_});
    EXPECT_EQ(printed.code, 0) << printed.err;
    return printed.code == 0 ? xjtest::ReadHostFile(output) : "";
  }
};

// A script that picks the custom size, written into the work folder.
std::string CustomSizeScript(const std::string& work) {
  const std::string path = work + "/custom.json";
  std::ofstream(path) << R"({"steps": [{"page": "Advanced"},
      {"pick": 1105, "text": "User-defined size"}, {"button": "OK"}]})";
  return path;
}

// Picking a size on the options page and OK store the size in the user's DEVMODE; the next job
// prints on labels of that size.
TEST_P(XjprefsPickedSizeTest, IsStoredAndPrinted) {
  const PickedSizeCase& c = GetParam();
  UseGpdFixture("XJT400BINS.GPD");
  if (c.form != nullptr) StoreUserDevMode(c.form, c.width, c.length);
  out_ = work_ + "/size";
  const std::string script = c.script != nullptr ? c.script : CustomSizeScript(work_);
  const Result prefs = Prefs({"--script", script, "XJ Label 1"});
  ASSERT_EQ(prefs.code, 0) << prefs.err;
  EXPECT_TRUE(Contains(prefs.out, "closed with OK, DEVMODE stored")) << prefs.out;

  const std::vector<BYTE> stored = UserDevMode(dir_);
  ASSERT_GE(stored.size(), sizeof(DEVMODEW));
  const auto* dm = reinterpret_cast<const DEVMODEW*>(stored.data());
  EXPECT_EQ(std::u16string(dm->dmFormName), c.stored);
  EXPECT_EQ(dm->dmPaperSize, c.paperSize);
  EXPECT_EQ(dm->dmPaperWidth, c.storedWidth);
  EXPECT_EQ(dm->dmPaperLength, c.storedLength);
  const DWORD paperFields = DM_FORMNAME | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
  EXPECT_EQ(dm->dmFields & paperFields, paperFields);

  // Each record framed with SOH and ETB, as the printer's interface says.
  const std::string stream = PrintJob();
  EXPECT_TRUE(Contains(stream, '\x01' + std::string(c.lengthRecord) + '\x17')) << stream;
  EXPECT_TRUE(Contains(stream, '\x01' + std::string(c.widthRecord) + '\x17')) << stream;
}

// The label size records hold 0.01 mm.
INSTANTIATE_TEST_SUITE_P(
    Sizes, XjprefsPickedSizeTest,
    ::testing::Values(
        // The GPD's first size, a form of the driver's own above DMPAPER_USER: 945 x 591 dots at
        // 300 dpi are 80.0 x 50.0 mm.
        PickedSizeCase{.name = "GpdSize",
                       .script = XJ_HOST_TEST_DATA "/pick-label-80x50.json",
                       .form = nullptr,
                       .width = 0,
                       .length = 0,
                       .stored = u"Label 80 x 50 mm",
                       .paperSize = DMPAPER_USER + 1,
                       .storedWidth = 800,
                       .storedLength = 500,
                       .lengthRecord = "FCCL--r0005000-",
                       .widthRecord = "FCCO--r0008000-"},
        // A size that is a spooler form takes the form's id and size: the sample model's printer
        // brought "Label 100 x 60 mm" (1181 x 709 dots at 300 dpi: 99.993 x 60.029 mm) as the
        // first form after the 118 predefined ones.
        PickedSizeCase{.name = "SpoolerForm",
                       .script = XJ_HOST_TEST_DATA "/pick-label-100x60.json",
                       .form = u"Label 80 x 50 mm",
                       .width = 800,
                       .length = 500,
                       .stored = u"Label 100 x 60 mm",
                       .paperSize = 119,
                       .storedWidth = 1000,
                       .storedLength = 600,
                       .lengthRecord = "FCCL--r0006000-",
                       .widthRecord = "FCCO--r0010000-"},
        // The custom size keeps the 70 x 40 mm of the DEVMODE, which opened on the default size.
        PickedSizeCase{.name = "CustomSize",
                       .script = nullptr,
                       .form = u"",
                       .width = 700,
                       .length = 400,
                       .stored = u"User-defined size",
                       .paperSize = DMPAPER_USER,
                       .storedWidth = 700,
                       .storedLength = 400,
                       .lengthRecord = "FCCL--r0004000-",
                       .widthRecord = "FCCO--r0007000-"}),
    [](const auto& info) { return std::string(info.param.name); });

// The plug-in turns the driver's orientation item through DrvUpdateUISetting: the options page
// shows the item's new selection at once, and OK brings it into the DEVMODE's orientation.
TEST_F(XjprefsGpdTest, AnItemThePluginUpdatesShowsAndIsStored) {
  const std::string script = work_ + "/color.json";
  std::ofstream(script) << R"({"steps": [{"page": "Advanced"}, {"pick": 1104, "text": "Color"},
      {"expect": {"id": 1100, "sel": 1}}, {"button": "OK"}]})";
  out_ = work_ + "/color";
  const Result prefs = Prefs({"--script", script, "XJ Label 1"});
  ASSERT_EQ(prefs.code, 0) << prefs.err;
  EXPECT_TRUE(Contains(Out("events.txt"),
                       "DrvUpdateUISetting item=0 sel=1 previous=0 mode=1 -> 0x00000000"))
      << Out("events.txt");

  const std::vector<BYTE> stored = UserDevMode(dir_);
  ASSERT_GE(stored.size(), sizeof(DEVMODEW));
  const auto* dm = reinterpret_cast<const DEVMODEW*>(stored.data());
  EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(dm->dmColor, DMCOLOR_COLOR);
}

struct BadGpdCase {
  const char* name;
  const char* text;  // the GPD's text; null: the file is gone
  const char* message;
};

class XjprefsBadGpdTest : public XjprefsGpdTest,
                          public ::testing::WithParamInterface<BadGpdCase> {};

TEST_P(XjprefsBadGpdTest, FailsNamingTheFile) {
  const BadGpdCase& c = GetParam();
  if (c.text == nullptr) {
    ASSERT_TRUE(std::filesystem::remove(Gpd()));
  } else {
    std::ofstream(Gpd(), std::ios::trunc) << c.text;
  }
  out_ = work_ + "/bad";
  const Result result = Prefs({"XJ Label 1"});
  EXPECT_EQ(result.code, 1);
  EXPECT_TRUE(Contains(result.err, c.message)) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Gpds, XjprefsBadGpdTest,
    ::testing::Values(
        BadGpdCase{"Missing", nullptr,
                   "xjprefs: the GPD \"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJT400.GPD\" "
                   "of printer \"XJ Label 1\" cannot be opened: ERROR_FILE_NOT_FOUND (2)\n"},
        BadGpdCase{"UnbalancedBraces", "*ModelName: \"XJ T400\"\n}\n",
                   "xjprefs: the GPD \"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJT400.GPD\" "
                   "of printer \"XJ Label 1\": line 2: \"}\" without \"{\"\n"},
        BadGpdCase{"NoPaperSize", "*ModelName: \"XJ T400\"\n*Feature: InputBin\n{\n}\n",
                   "xjprefs: the GPD \"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJT400.GPD\" "
                   "of printer \"XJ Label 1\": no *Feature: PaperSize with an *Option\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Both sheets' page lists per model, through the plug-in of the driver package: each sheet's tabs
// are the universal driver's own page, then the plug-in's pages in their order.

struct PageListCase {
  const char* name;
  const char* driver;
  bool device;                     // printer properties, else printing preferences
  std::vector<std::string> pages;  // the sheet's tabs after the universal driver's page
};
void PrintTo(const PageListCase& c, std::ostream* out) { *out << c.name; }

class XjprefsPageListTest : public XjprefsTest, public ::testing::WithParamInterface<PageListCase> {
 protected:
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
                     {"\"Layout - Größe\" template=5115", "\"Drucken\" template=5117",
                      "\"Material - Mehrbahn\" template=5114", "\"Barcodes\" template=5113",
                      "\"Schriftarten\" template=5107", "\"Info\" template=5101"}},
        PageListCase{"NoDeviceOptionsNoPrintNoMaterialPage",
                     "XJ E200",
                     false,
                     {"\"Größe\" template=5115", "\"Barcodes\" template=5113",
                      "\"Schriftarten\" template=5107", "\"Info\" template=5101"}},
        // The model prints no multi-track labels: its material page is titled "Material".
        PageListCase{"ActiveApplicatorAddsTheDeviceOptionsPage",
                     "XJ M600",
                     false,
                     {"\"Layout - Größe\" template=5115", "\"Drucken\" template=5117",
                      "\"Material\" template=5114", "\"Barcodes\" template=5113",
                      "\"Schriftarten\" template=5107", "\"Geräteoptionen\" template=5109",
                      "\"Info\" template=5101"}},
        PageListCase{"LabelPrinterProperties",
                     "XJ T400",
                     true,
                     {"\"Geräteeinstellungen\" template=5112", "\"Datenübertragung\" template=5111",
                      "\"Geräteoptionen\" template=5119", "\"Service\" template=5103",
                      "\"Info\" template=5101"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The material and multi-track page end to end: xjprefs picks a material and switches
// multi-track printing on with two columns, presses OK, and the next job carries the material and
// column records, each framed by SOH and ETB.
TEST_F(XjprefsTest, TheChosenMaterialAndColumnsReachThePrinter) {
  // The demo user may change the document settings.
  ASSERT_EQ(
      System({"printer-data", "XJ Label 1", "DisableNothing", "--type", "dword", "--data", "1"})
          .code,
      0);
  const auto record = [](const std::string& body) { return "\x01" + body + "\x17"; };
  const std::string before = PrintSampleLabel();
  EXPECT_TRUE(Contains(before, record("FCDNC-r0000----"))) << "the imported material 0";
  EXPECT_TRUE(Contains(before, record("FCCHA-r1-------"))) << "one column";

  // The third material; multi-track on with two columns of 50.0 mm and 2.0 mm gaps, which fill
  // the model's 104.0 mm head.
  const std::string script = work_ + "/material.json";
  std::ofstream(script) << R"({"steps": [
      {"page": "Material"},
      {"pick": 6222, "index": 2},
      {"click": 6075},
      {"pick": 6220, "text": "Ein"},
      {"type": 6113, "text": "2", "paste": true},
      {"expect": {"id": 6334, "text": "104.0"}},
      {"button": "OK"}]})";
  out_ = work_ + "/material";
  const Result prefs = Prefs({"--script", script, "XJ Label 1"});
  ASSERT_EQ(prefs.code, 0) << prefs.err;
  EXPECT_TRUE(Contains(prefs.out, "closed with OK, DEVMODE stored")) << prefs.out;

  const std::string after = PrintSampleLabel();
  EXPECT_TRUE(Contains(after, record("FCDNC-r0002----"))) << "material 2";
  EXPECT_TRUE(Contains(after, record("FCCHA-r2-------"))) << "two columns";
  EXPECT_TRUE(Contains(after, record("FCCHB-r520-----"))) << "a column of 50.0 + 2.0 mm";
}

// The font page end to end: xjprefs chooses a code page on the printer that sends none, presses
// OK, and the next job carries the code-page record (framed by SOH and ETB); "Do not send
// codepage" then leaves it out again.
TEST_F(XjprefsTest, TheChosenCodePageReachesThePrinter) {
  ASSERT_EQ(
      System({"printer-data", "XJ Label 1", "DisableNothing", "--type", "dword", "--data", "1"})
          .code,
      0);
  const auto record = [](const std::string& body) { return "\x01" + body + "\x17"; };
  EXPECT_FALSE(Contains(PrintSampleLabel(), "FCCN--r")) << "no code page sent";
  const auto choose = [this](const std::string& name, const std::string& codePage) {
    const std::string script = work_ + "/" + name + ".json";
    std::ofstream(script) << R"({"steps": [{"page": "Schriftarten"}, {"pick": 6220, "text": ")"
                          << codePage << R"("}, {"button": "OK"}]})";
    out_ = work_ + "/" + name;
    const Result prefs = Prefs({"--script", script, "XJ Label 1"});
    ASSERT_EQ(prefs.code, 0) << prefs.err;
    EXPECT_TRUE(Contains(prefs.out, "closed with OK, DEVMODE stored")) << prefs.out;
  };
  choose("gem", "GEM deutsch");
  EXPECT_TRUE(Contains(PrintSampleLabel(), record("FCCN--r3-------"))) << "code page 3";
  choose("none", "Codepage nicht senden");
  EXPECT_FALSE(Contains(PrintSampleLabel(), "FCCN--r"));
}

// The print-settings page end to end on a monochrome model with the quality and print-job views,
// whose print mode decides the universal driver's colour: contrast and speed
// on the parameter view, the copies of the first page in job mode, then the print mode alone,
// each stored by OK and sent with the next job (records framed with SOH and ETB).
TEST_F(XjprefsTest, ThePrintSettingsReachThePrinter) {
  ASSERT_EQ(System({"add-printer", "XJ Label U", "--driver", "XJ T400U"}).code, 0);
  ASSERT_EQ(
      System({"printer-data", "XJ Label U", "DisableNothing", "--type", "dword", "--data", "1"})
          .code,
      0);
  // The sample label on that printer, its picture beside it; the job leaves the colour to
  // the stored DEVMODE, which the print mode sets.
  std::string label = xjtest::ReadHostFile(XJ_EXAMPLES_DIR "/label.json");
  const auto replace = [&label](const std::string& from, const std::string& to) {
    ASSERT_NE(label.find(from), std::string::npos) << from;
    label.replace(label.find(from), from.size(), to);
  };
  replace(R"("printer": "XJ Label 1")", R"("printer": "XJ Label U")");
  replace(R"(,
    "dmColor": 1)",
          "");
  std::ofstream(work_ + "/label.json") << label;
  std::filesystem::copy_file(XJ_EXAMPLES_DIR "/logo.png", work_ + "/logo.png");
  const auto print = [this] { return Print(work_ + "/label.json"); };
  const auto prefs = [this](const std::string& name, const std::string& steps) {
    const std::string script = work_ + "/" + name + ".json";
    std::ofstream(script) << R"({"steps": [{"page": "Drucken"}, )" << steps
                          << R"(, {"button": "OK"}]})";
    out_ = work_ + "/" + name;
    const Result result = Prefs({"--script", script, "XJ Label U"});
    ASSERT_EQ(result.code, 0) << result.err << Out("events.txt");
    EXPECT_TRUE(Contains(result.out, "closed with OK, DEVMODE stored")) << result.out;
  };
  const auto record = [](const std::string& body) { return "\x01" + body + "\x17"; };
  const std::string before = print();
  EXPECT_TRUE(Contains(before, record("FCAB--r100-----"))) << "the model's standard contrast";
  EXPECT_FALSE(Contains(before, record("FBBE--r00003---")));

  prefs("parameters", R"({"type": 6110, "text": "150"}, {"type": 6111, "text": "80"},
      {"click": 6080}, {"pick": 6220, "text": "Ein"}, {"type": 6350, "text": "3"})");
  const std::string changed = print();
  EXPECT_TRUE(Contains(changed, record("FCAB--r150-----"))) << "contrast 150 %";
  EXPECT_TRUE(Contains(changed, record("FCAA--r080-----"))) << "speed 80 mm/s";
  EXPECT_TRUE(Contains(changed, record("FBBE--r00003---"))) << "three copies of page 1";

  // The model starts in photo mode; graphic mode, applied from the quality view, also makes the
  // universal driver draw the page in colour for the renderer to classify.
  prefs("mode", R"({"click": 6075}, {"pick": 6220, "text": "Grafik"})");
  const std::string graphic = print();
  EXPECT_TRUE(Contains(graphic, record("FCAB--r150-----")));
  EXPECT_TRUE(Contains(graphic, record("FBBE--r00003---")));
  EXPECT_TRUE(graphic != changed) << "the page image follows the print mode";
}

// The printer's equipment declared on the device sheet and used per document: a dispenser
// mounted in the printer properties, its photocell mode chosen in the printing preferences, and
// the printer then told by the next job; then the dispenser taken off and a cutter mounted in its
// place (the mounted-options page lets one of the two be mounted at a time), with a cut after
// every label. Records framed with SOH and ETB.
TEST_F(XjprefsTest, TheMountedEquipmentAndItsModesReachThePrinter) {
  ASSERT_EQ(
      System({"printer-data", "XJ Label 1", "DisableNothing", "--type", "dword", "--data", "1"})
          .code,
      0);
  const auto prefs = [this](const std::string& name, const std::vector<std::string>& options,
                            const std::string& steps) {
    OkOnPage(name, options, "Geräteoptionen", steps);
  };
  const auto record = [](const std::string& body) { return "\x01" + body + "\x17"; };
  const std::string before = PrintSampleLabel();
  EXPECT_FALSE(Contains(before, record("FCDC--r2-------"))) << "no dispenser mounted";

  // The dispenser mounted, then in the document its photocell mode.
  prefs("mount-dispenser", {"--device"}, R"({"pick": 6220, "index": 1})");
  prefs("dispense", {}, R"({"pick": 6100, "text": "Lichtschranke"})");
  const std::string dispensing = PrintSampleLabel();
  EXPECT_TRUE(Contains(dispensing, record("FCDC--r2-------"))) << "dispensing photocell";
  EXPECT_TRUE(Contains(dispensing, record("FCDD--r0-------"))) << "no cutter";

  // The dispenser off, the cutter on; a cut after every label.
  prefs("mount-cutter", {"--device"}, R"({"pick": 6220, "index": 0}, {"pick": 6221, "index": 1})");
  prefs("cut", {}, R"({"pick": 6100, "text": "Nach jedem Etikett schneiden"})");
  const std::string cutting = PrintSampleLabel();
  EXPECT_TRUE(Contains(cutting, record("FCDD--r3-------"))) << "a cut after every label";
  EXPECT_TRUE(Contains(cutting, record("FCDC--r0-------"))) << "the dispenser no longer active";
}

// The end of the barcodes a document writes in the command font, chosen on the barcode page (its
// fourth mode, there once the command font is installed) and found behind the Code 128 line's
// data in the next job: FNC1 first, then CR LF in its place, never both.
TEST_F(XjprefsTest, TheCommandFontBarcodeEndReachesTheNextJob) {
  ASSERT_EQ(
      System({"printer-data", "XJ Label 1", "DisableNothing", "--type", "dword", "--data", "1"})
          .code,
      0);
  const std::string font = work_ + "/XJCMDLP.TTF";
  std::ofstream(font) << "XJ-FONT family=XJPL Command LP\n";
  ASSERT_EQ(System({"install-font", font}).code, 0);
  const auto print = [this] { return Print(XJ_EXAMPLES_DIR "/command_font_label.json"); };
  const std::string data = "BM[3]0123456789";
  EXPECT_TRUE(Contains(print(), data + "\x17")) << "nothing behind the data";
  ASSERT_NO_FATAL_FAILURE(
      OkOnPage("fnc1", {}, "Barcodes", R"({"click": 6085}, {"pick": 6232, "index": 2})"));
  EXPECT_TRUE(Contains(print(), data + "\x1d\x17")) << "FNC1 behind the data";
  ASSERT_NO_FATAL_FAILURE(
      OkOnPage("crlf", {}, "Barcodes", R"({"click": 6085}, {"pick": 6232, "index": 1})"));
  EXPECT_TRUE(Contains(print(), data + "\r\n\x17")) << "CR LF alone behind the data";
}

// The barcode and font pages end to end on a system with the Code 128 face and the vector font
// "Zevor 721 AR" installed: the Code 128 set to manual sizing (15.00 mm high, module width 5,
// check digit "Yes - inverse", no readable line) on the barcode page and the vector fonts to
// inverse on the font page, both stored by one OK; the next job's Code 128 and vector-text objects
// carry them.
TEST_F(XjprefsTest, TheBarcodeAndVectorFontSettingsReachTheObjects) {
  ASSERT_EQ(
      System({"printer-data", "XJ Label 1", "DisableNothing", "--type", "dword", "--data", "1"})
          .code,
      0);
  for (const std::string face : {"XJ Code 128", "Zevor 721 AR"}) {
    const std::string font = work_ + "/" + face + ".TTF";
    std::ofstream(font) << "XJ-FONT family=" << face << "\n";
    ASSERT_EQ(System({"install-font", font}).code, 0) << face;
  }
  const auto print = [this] { return Print(XJ_EXAMPLES_DIR "/fonts_label.json"); };
  const auto record = [](const std::string& body) { return "\x01" + body + "\x17"; };
  const std::string before = print();
  EXPECT_TRUE(Contains(before, record("AM[1]1016;9491;0;4;0;3;254;254;0")))
      << "the vector text, not inverse";
  EXPECT_TRUE(Contains(before, record("AM[2]3048;9491;0;37;0;609;0;4;1;1")))
      << "the Code 128 sized automatically";

  // The only 1D face is the list's first entry; its mode, check digit and readable line lists
  // take positions (0 "Manual"; 1 "Yes - inverse" of "Yes", "Yes - inverse"; 0 "No").
  const std::string script = work_ + "/barcode-font.json";
  std::ofstream(script) << R"({"steps": [
      {"page": "Barcodes"},
      {"pick": 6238, "index": 0},
      {"type": 6134, "text": "1500"},
      {"type": 6137, "text": "5"},
      {"pick": 6242, "index": 1},
      {"pick": 6243, "index": 0},
      {"page": "Schriftarten"},
      {"pick": 6222, "index": 1},
      {"button": "OK"}]})";
  out_ = work_ + "/barcode-font";
  const Result prefs = Prefs({"--script", script, "XJ Label 1"});
  ASSERT_EQ(prefs.code, 0) << prefs.err << Out("events.txt");
  EXPECT_TRUE(Contains(prefs.out, "closed with OK, DEVMODE stored")) << prefs.out;

  const std::string after = print();
  EXPECT_TRUE(Contains(after, record("AM[1]1016;9491;0;6;0;3;254;254;0")))
      << "the vector text inverse (type 6)";
  // Rotation 0, height 1500, no wide element, module 5, check digit 1 sent as 5, no text line.
  EXPECT_TRUE(Contains(after, record("AM[2]3048;9491;0;37;0;1500;0;5;5;0")))
      << "the Code 128 as set";
  EXPECT_TRUE(Contains(after, record("BM[2]XJ4711")));
}

// A pair of framing characters.
struct Framing {
  char start;
  char end;
  auto operator<=>(const Framing&) const = default;
};
void PrintTo(const Framing& f, std::ostream* out) {
  *out << std::hex << "0x" << static_cast<int>(f.start) << "/0x" << static_cast<int>(f.end);
}

// A record: its text between the framing characters.
std::string Framed(const Framing& framing, const std::string& body) {
  return framing.start + body + framing.end;
}

// The framings around the command records of a stream (a name of seven characters ending in
// 'r', then a value of printable characters): the byte before each name and the byte after its
// value, each pair once.
std::set<Framing> CommandRecordFrames(const std::string& stream) {
  static const std::regex record("([\\s\\S])[A-Z][A-Z0-9-]{5}r[ -~]*([\\s\\S])");
  std::set<Framing> frames;
  for (std::sregex_iterator it(stream.begin(), stream.end(), record), end; it != end; ++it)
    frames.insert({(*it)[1].str()[0], (*it)[2].str()[0]});
  return frames;
}

// Whether a stream holds raster lines as D records (row, start byte and length in ten digits),
// the form of uncompressed transmission.
bool HasDRecords(const std::string& stream, const Framing& framing) {
  return std::regex_search(stream, std::regex(std::string(1, framing.start) + "D[0-9]{10}"));
}

// The protocol group of the data-transmission page end to end on a model that allows own framing
// characters and starts with compression: compression turned off, then an own pair typed into the
// start/stop-character dialog and compression turned on again, each stored by OK and used by the
// next job. Uncompressed, the raster lines go out as D records; compressed, as run-length coded
// ESC 'A' lines behind the page-start record, ended by ESC 'C'.
TEST_F(XjprefsTest, TheOwnFramingAndTheCompressionReachThePrinter) {
  ASSERT_EQ(
      System({"printer-data", "XJ Label 1", "DisableNothing", "--type", "dword", "--data", "1"})
          .code,
      0);
  const auto properties = [this](const std::string& name, const std::string& steps) {
    OkOnPage(name, {"--device"}, "Datenübertragung", steps);
  };
  const Framing sohEtb{'\x01', '\x17'};
  const Framing own{'\x02', '\x1C'};
  const std::string codedLine{'\x1B', 'A', '\x01'};  // a run-length coded raster line's start

  properties("uncompressed", R"({"pick": 6227, "text": "Nein"})");
  const std::string plain = PrintSampleLabel();
  EXPECT_EQ(CommandRecordFrames(plain), std::set<Framing>{sohEtb});
  EXPECT_TRUE(plain.starts_with(Framed(sohEtb, "FJDTS-r--------"))) << "the data transfer start";
  EXPECT_TRUE(HasDRecords(plain, sohEtb));
  EXPECT_FALSE(Contains(plain, codedLine));
  EXPECT_FALSE(Contains(plain, "#0500001B0004AY")) << "no page-start record";

  properties("own-compressed", R"({"pick": 6222, "index": 2},
      {"type": 5145, "text": "02", "in": 5116}, {"type": 5146, "text": "1C", "in": 5116},
      {"click": 1, "in": 5116},
      {"expect": {"id": 6222, "sel": 2, "text": "SOH 0x02 / ETB 0x1C - Benutzerdefiniert"}},
      {"pick": 6227, "text": "Ja"})");
  const std::string coded = PrintSampleLabel();
  EXPECT_EQ(CommandRecordFrames(coded), std::set<Framing>{own});
  EXPECT_TRUE(coded.starts_with(Framed(own, "FJDTS-r--------"))) << "the data transfer start";
  EXPECT_TRUE(coded.ends_with(Framed(own, "FBC---r1-------"))) << "the print start";
  EXPECT_TRUE(Contains(coded, Framed(own, "BM[1]XJ Logistics"))) << "the heading's object";
  EXPECT_FALSE(HasDRecords(coded, own));
  EXPECT_TRUE(Contains(coded, Framed(own, std::string("#0500001B0004AY\x01\x00", 17))))
      << "the page-start record of page 1";
  EXPECT_TRUE(Contains(coded, codedLine));
  EXPECT_TRUE(Contains(coded, std::string{'\x1B', 'C'} + own.start + "AM[1]"))
      << "the raster end before the objects";

  // The label software's record in the printer's data, which every user reads, holds the pair
  // (bytes 16 and 20) and the compression (byte 48) too.
  const Result ek = System({"printer-data", "XJ Label 1", "EkOffice"});
  ASSERT_EQ(ek.code, 0) << ek.err;
  EXPECT_TRUE(Contains(ek.out, "0010: 02 00 00 00 1c 00 00 00")) << ek.out;
  EXPECT_TRUE(Contains(ek.out, "0030: 01 00 00 00")) << ek.out;
}

// The colours of a rectangle of a PNG picture (RGB), each once; empty when it cannot be read.
std::set<std::uint32_t> ColoursIn(const std::string& path, const RECT& area) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  std::set<std::uint32_t> colours;
  for (LONG y = area.top; y < area.bottom && y < static_cast<LONG>(image.height); ++y) {
    for (LONG x = area.left; x < area.right && x < static_cast<LONG>(image.width); ++x) {
      const png_byte* p = &rgb[(static_cast<size_t>(y) * image.width + x) * 3];
      colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
    }
  }
  return colours;
}

// The preview of the quality and colour views in the pictures: the sample, processed after a
// change, seen 1:1 through the magnifier with the mouse over the picture: black and white dots
// after photo mode's dithering, and after the red ribbon only the paper, the ribbon's red and the
// grey that stands for the black head.
TEST_F(XjprefsTest, ThePreviewShowsTheSampleProcessed) {
  ASSERT_EQ(System({"add-printer", "XJ Label C", "--driver", "XJ C600"}).code, 0);
  ASSERT_EQ(
      System({"printer-data", "XJ Label C", "DisableNothing", "--type", "dword", "--data", "1"})
          .code,
      0);
  const auto preview = [this](const std::string& name, const std::string& steps) {
    const std::string script = work_ + "/" + name + ".json";
    std::ofstream(script) << R"({"dpi": 96, "steps": [{"page": "Drucken"}, )" << steps
                          << R"(, {"mouse": [417, 257]}, {"button": "Cancel"}]})";
    out_ = work_ + "/" + name;
    const Result result = Prefs({"--script", script, "XJ Label C"});
    EXPECT_EQ(result.code, 0) << result.err << Out("events.txt");
    EXPECT_TRUE(Contains(Out("events.txt"), "src=bitmap(res ")) << "a sample drawn";
  };
  // The magnifier above the limit box, which lies over its lower part.
  const RECT lens{25, 242, 325, 320};
  preview("quality", R"({"click": 6075}, {"pick": 6220, "text": "Foto"}, {"click": 6311})");
  EXPECT_EQ(ColoursIn(out_ + "/page-03.png", lens), (std::set<std::uint32_t>{0x000000, 0xFFFFFF}))
      << "dithered into dots";
  preview("colour", R"({"click": 6080}, {"pick": 6222, "index": 1}, {"click": 6311})");
  const std::set<std::uint32_t> colours = ColoursIn(out_ + "/page-03.png", lens);
  EXPECT_TRUE(colours.count(0xEF4136) == 1) << "the ribbon's red";
  for (const std::uint32_t colour : colours)
    EXPECT_TRUE(colour == 0xEF4136 || colour == 0xD0D0D0 || colour == 0xFFFFFF)
        << std::hex << colour;
}

// --all-pages shows every group of a page behind its switch buttons: the material page's
// multi-track group after its material group.
TEST_F(XjprefsTest, AllPagesShowEachGroupOfAPage) {
  out_ = work_ + "/groups";
  const Result result = Prefs({"--all-pages", "XJ Label 1"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(std::filesystem::exists(out_ + "/page-02.png"));
  EXPECT_TRUE(std::filesystem::exists(out_ + "/page-02-group-2.png"));
  EXPECT_FALSE(std::filesystem::exists(out_ + "/page-02-group-3.png"));
  // The page is back on its first group.
  EXPECT_TRUE(Contains(Out("sheet.txt"), "6070 Button push \"[ Material ]\"")) << Out("sheet.txt");
}

// Printing preferences open the printer for printing only, as an application does; the document
// pages still follow the user's rights on the printer, without the switch "DisableNothing": an
// administrator may change them, a user who may only print sees them read-only.
struct PreferencesRightsCase {
  const char* name;
  const char* user;
  bool enabled;
};

class XjprefsRightsTest : public XjprefsTest,
                          public ::testing::WithParamInterface<PreferencesRightsCase> {};

TEST_P(XjprefsRightsTest, DocumentPagesFollowTheUsersRights) {
  const PreferencesRightsCase& c = GetParam();
  const std::string enabled = c.enabled ? "true" : "false";
  const std::string script = work_ + "/rights.json";
  std::ofstream(script) << R"({"steps": [{"page": "Drucken"}, {"expect": {"id": 6110, "enabled": )"
                        << enabled << R"(}}, {"page": "Material - Mehrbahn"}, )"
                        << R"({"expect": {"id": 6222, "enabled": )" << enabled
                        << R"(}}, {"button": "Cancel"}]})";
  out_ = work_ + "/rights";
  const Result result =
      xjtest::RunProgram(XJPREFS_PATH, {"--out", out_, "--script", script, "XJ Label 1"}, work_,
                         {"XJ_SYSTEM_DIR=" + dir_, std::string("XJ_USER=") + c.user});
  EXPECT_EQ(result.code, 0) << result.err << Out("events.txt");
}

INSTANTIATE_TEST_SUITE_P(Users, XjprefsRightsTest,
                         ::testing::Values(PreferencesRightsCase{"Administrator", "anna", true},
                                           PreferencesRightsCase{"UserWhoPrints", "ben", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The layout page end to end: a form or a user-defined size chosen in its size group and OK
// reach the next job's label size records (each framed with SOH and ETB; the length and the
// width in 0.01 mm), through the stored DEVMODE.
struct LayoutSizeCase {
  const char* name;
  const char* gpd;    // a fixture of tests/data/host; null for the model's own
  const char* steps;  // the script's steps on the size group
  const char* lengthRecord;
  const char* widthRecord;
};
void PrintTo(const LayoutSizeCase& c, std::ostream* out) { *out << c.name; }

class XjprefsLayoutSizeTest : public XjprefsTest,
                              public ::testing::WithParamInterface<LayoutSizeCase> {};

TEST_P(XjprefsLayoutSizeTest, TheSizeChosenOnTheLayoutPageIsPrinted) {
  const LayoutSizeCase& c = GetParam();
  if (c.gpd != nullptr) {
    xjsim::SetSystemDir(dir_);
    std::filesystem::copy_file(std::string(XJ_HOST_TEST_DATA) + "/" + c.gpd,
                               xjsim::DriverDirectory() + "/XJT400.GPD",
                               std::filesystem::copy_options::overwrite_existing);
  }
  ASSERT_EQ(System({"add-form", "Label 80 x 50 mm", "80", "50"}).code, 0);
  // The list offers the user-defined form; the demo user, who may not manage documents, may
  // change the page's values all the same.
  for (const char* value : {"EnableUserForm", "DisableNothing"})
    ASSERT_EQ(System({"printer-data", "XJ Label 1", value, "--type", "dword", "--data", "1"}).code,
              0);
  const std::string script = work_ + "/layout.json";
  std::ofstream(script) << R"({"steps": [{"page": "Layout"}, {"click": 6075}, )" << c.steps
                        << R"(, {"button": "OK"}]})";
  out_ = work_ + "/layout";
  const Result prefs = Prefs({"--script", script, "XJ Label 1"});
  ASSERT_EQ(prefs.code, 0) << prefs.err << Out("events.txt");
  EXPECT_TRUE(Contains(prefs.out, "closed with OK, DEVMODE stored")) << prefs.out;

  const std::string job = work_ + "/job.json";
  std::ofstream(job) << R"({"printer": "XJ Label 1", "document": "Label size", "resolution": 300,
      "pages": [{"texts": [{"text": " ", "face": "Arial", "height": 40, "x": 10, "y": 50}]}]})";
  const std::string output = work_ + "/job.prn";
  const Result printed =
      xjtest::RunProgram(XJPRINT_PATH, {"-o", output, job}, work_, {"XJ_SYSTEM_DIR=" + dir_});
  ASSERT_EQ(printed.code, 0) << printed.err;
  const std::string stream = xjtest::ReadHostFile(output);
  EXPECT_TRUE(Contains(stream, '\x01' + std::string(c.lengthRecord) + '\x17')) << stream;
  EXPECT_TRUE(Contains(stream, '\x01' + std::string(c.widthRecord) + '\x17')) << stream;
}

INSTANTIATE_TEST_SUITE_P(Sizes, XjprefsLayoutSizeTest,
                         ::testing::Values(
                             // The GPD offers "Label 80 x 50 mm" beside its default 100 x 60 mm
                             // label; the spooler knows it as a form.
                             LayoutSizeCase{"SpoolerForm", "XJT400BINS.GPD",
                                            R"({"pick": 6230, "text": "Label 80 x 50 mm"})",
                                            "FCCL--r0005000-", "FCCO--r0008000-"},
                             LayoutSizeCase{"UserDefinedSize", nullptr,
                                            R"({"pick": 6230, "text": "Benutzerdefiniert"},
                          {"type": 6117, "text": "80.0"}, {"type": 6118, "text": "50.0"})",
                                            "FCCL--r0005000-", "FCCO--r0008000-"}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A platform path written into a script's JSON text.
std::string JsonPath(const std::u16string& path) {
  std::string text;
  for (const char c : xjtest::Narrow(path))
    text += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return text;
}

// How many files named *.prn or *.log the simulated system holds, in any folder.
size_t CopiesAndLogsIn(const std::string& systemDir) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(systemDir)) {
    const std::string ending = entry.path().extension().string();
    if (entry.is_regular_file() && (ending == ".prn" || ending == ".log")) ++count;
  }
  return count;
}

// The data-transmission page's file group, which the printer's user may change.
class XjprefsFilesTest : public XjprefsTest {
 protected:
  void SetUp() override {
    XjprefsTest::SetUp();
    const Result allowed =
        System({"printer-data", "XJ Label 1", "DisableNothing", "--type", "dword", "--data", "1"});
    ASSERT_EQ(allowed.code, 0) << allowed.err;
  }
};

}  // namespace

// A step that answers a dialog (here the shell's folder picker, which a file chosen enables)
// answers the one that the step before it opened: xjprefs takes its pictures between the user's
// steps, but not in between.
TEST_F(XjprefsFilesTest, AnAnswerStepAnswersTheDialogOfTheStepBefore) {
  const std::string script = work_ + "/pick.json";
  std::ofstream(script) << R"({"steps": [
      {"page": "Datenübertragung"},
      {"click": 6080},
      {"pick": 6221, "index": 1},
      {"click": 6314},
      {"folder": "C:\\Etiketten"},
      {"expect": {"id": 6118, "text": "C:\\Etiketten"}},
      {"click": 6314},
      {"folder": null},
      {"expect": {"id": 6118, "text": "C:\\Etiketten"}},
      {"button": "Cancel"}]})";
  out_ = work_ + "/pick";
  const Result result = Prefs({"--device", "--script", script, "XJ Label 1"});
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

// The file group of the data-transmission page end to end: the print-data copy with comment lines
// and the job log switched on in the printer properties, their folder picked in the folder picker,
// and the next job writing both there and nowhere else, named by the printer and the time stamp
// (the clock pinned): the copy holds every byte of the job's stream, the header and the commands'
// comment lines among them, and the log the job's sections.
TEST_F(XjprefsFilesTest, TheJobsCopyAndLogGoToTheFolderPickedOnTheTransmissionPage) {
  xjsim::SetSystemDir(dir_);
  const std::u16string folder = u"C:\\Etiketten";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const auto print = [this](const std::string& name) {
    const std::string output = work_ + "/" + name;
    const Result printed =
        xjtest::RunProgram(XJPRINT_PATH, {"-o", output, XJ_EXAMPLES_DIR "/label.json"}, work_,
                           {"XJ_SYSTEM_DIR=" + dir_, "XJ_CLOCK=2026-05-04 09:30:00"});
    EXPECT_EQ(printed.code, 0) << printed.err;
    return xjtest::ReadHostFile(output);
  };
  const std::string dataTransferStart = std::string("\x01") + "FJDTS-r--------\x17";
  const std::string before = print("before.prn");
  EXPECT_TRUE(xjtest::HoldsInOrder(before, {dataTransferStart}, {"// printed at: ", "\t// "}));
  EXPECT_EQ(CopiesAndLogsIn(dir_), 0u);

  const std::string pickFolder = R"({"folder": ")" + JsonPath(folder) + R"("})";
  const std::string script = work_ + "/files.json";
  std::ofstream(script) << R"({"steps": [
      {"page": "Datenübertragung"},
      {"click": 6080},
      {"pick": 6220, "index": 1},
      {"pick": 6221, "index": 1},
      {"pick": 6223, "index": 1},
      {"click": 6314}, )"
                        << pickFolder << R"(,
      {"expect": {"id": 6115, "text": "C:\\Etiketten"}},
      {"button": "OK"}]})";
  out_ = work_ + "/files";
  const Result prefs = Prefs({"--device", "--script", script, "XJ Label 1"});
  ASSERT_EQ(prefs.code, 0) << prefs.err << Out("events.txt");
  EXPECT_TRUE(Contains(prefs.out, "closed with OK")) << prefs.out;

  const std::string stream = print("after.prn");
  const std::u16string name = u"XJ Label 1-04052026-093000-000";
  EXPECT_EQ(xjtest::FolderEntries(folder),
            (std::set<std::u16string>{name + u".prn", name + u".log"}));
  EXPECT_EQ(CopiesAndLogsIn(dir_), 2u) << "a copy or log in another folder";

  const std::string copy = xjtest::ReadPlatformFile((folder + u"\\" + name + u".prn").c_str());
  EXPECT_TRUE(copy == stream) << "the copy's " << copy.size() << " bytes, the stream's "
                              << stream.size();
  EXPECT_TRUE(xjtest::HoldsInOrder(
      stream,
      {"// printed at: 04.05.2026 09:30:00\r\n", "// Printer: XJ Label 1\r\n",
       "\t// START_JOB 09:30:00,000\r\n", dataTransferStart + "\t// Data transfer start \r\n",
       "\t// END_JOB 09:30:00,000\r\n"}));

  const std::string log = xjtest::ReadPlatformFile((folder + u"\\" + name + u".log").c_str());
  EXPECT_EQ(log.rfind("[CMDID_START_JOB]\r\n", 0), 0u) << log;
  EXPECT_TRUE(xjtest::HoldsInOrder(
      log,
      {"Print File Name: " + xjtest::Narrow(folder) + "\\" + xjtest::Narrow(name) + ".prn \r\n",
       "\r\nPrinter Information[PRINTER_INFO_2] (CMDID_START_JOB) at: Date: 04.05.2026 "
       "Time: 09:30:00,000\r\n",
       "  PrinterName \t= XJ Label 1\r\n", "\r\n [START_DOC]", "\r\n [END_JOB]\r\n",
       "Pages: 1\r\n"}))
      << log;
}

// The service page's export and import end to end: the printer's settings exported to a file, the
// compression then turned off on the data-transmission page with OK, and the file imported again,
// which stores the exported settings and closes the properties through the sheet's Cancel. The
// interface record in the printer's data holds the compression in its first four bytes.
TEST_F(XjprefsFilesTest, ImportingAnExportedFileRestoresTheSettings) {
  const auto compression = [this] {
    const Result stored = System({"printer-data", "XJ Label 1", "PrinterInterface"});
    EXPECT_EQ(stored.code, 0) << stored.err;
    return stored.out.substr(stored.out.find("0000: "), 17);
  };
  const auto properties = [this](const std::string& name, const std::string& steps) {
    const std::string script = work_ + "/" + name + ".json";
    std::ofstream(script) << R"({"steps": [)" << steps << "]}";
    out_ = work_ + "/" + name;
    const Result result = Prefs({"--device", "--script", script, "XJ Label 1"});
    EXPECT_EQ(result.code, 0) << result.err << Out("events.txt");
    return result;
  };
  ASSERT_EQ(compression(), "0000: 01 00 00 00");
  const std::string file = JsonPath(xjtest::HostFileAsPlatformPath(work_ + "/label-settings.xml"));

  properties("export", R"({"page": "Service"}, {"click": 5142}, {"file": ")" + file +
                           R"("}, {"button": "Cancel"})");
  EXPECT_NE(xjtest::ReadHostFile(work_ + "/label-settings.xml").find("<Compression>1<"),
            std::string::npos);

  properties("compression-off", R"({"page": "Datenübertragung"}, {"pick": 6227, "text": "Nein"},
      {"button": "OK"})");
  ASSERT_EQ(compression(), "0000: 00 00 00 00");

  const Result imported =
      properties("import", R"({"page": "Service"}, {"click": 5143}, {"file": ")" + file +
                               R"("}, {"answer": "IDOK"})");
  EXPECT_TRUE(Contains(imported.out, "closed with Cancel")) << imported.out;
  EXPECT_EQ(compression(), "0000: 01 00 00 00");
}
