// Every example of examples/ runs on the demo system: the job descriptions through xjprint, the
// scripts of printing preferences through xjprefs, the settings files through xjsystem
// import-settings. The demo system is set up by the main job's own steps, each example on a
// fresh one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim_spooler.h"
#include "support/test_support.h"

namespace {

using Result = xjtest::ProgramResult;

// The printer the main job adds, which the scripts and the settings files are for.
constexpr char kDemoPrinter[] = "XJ Label 1";

enum class Kind { Job, PrefsScript, InstallScript, SettingsFile, NotAnExample };

// What an example is by its name; the README and the pictures the jobs show are none.
Kind KindOf(const std::filesystem::path& file) {
  if (file.extension() == ".json") {
    const std::string name = file.filename().string();
    if (name.rfind("prefs-", 0) == 0) return Kind::PrefsScript;
    if (name.rfind("install-", 0) == 0) return Kind::InstallScript;
    return Kind::Job;
  }
  if (file.extension() == ".xml") return Kind::SettingsFile;
  return Kind::NotAnExample;
}

std::vector<std::string> Examples() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(XJ_EXAMPLES_DIR)) {
    if (KindOf(entry.path()) != Kind::NotAnExample) names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ExampleTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    work_ = xjtest::MakeTempDir("example");
    dir_ = work_ + "/demo-system";
    // The main job's own set-up of the demo system, with this build's programs and package.
    const Result setUp =
        Run("/bin/bash", {XJ_DEMO_SYSTEM_SCRIPT, std::filesystem::path(XJSYSTEM_PATH).parent_path(),
                          XJ_PACKAGE_DIR});
    ASSERT_EQ(setUp.code, 0) << setUp.err;
  }

  Result Run(const std::string& program, const std::vector<std::string>& words,
             std::vector<std::string> environment = {}) {
    environment.push_back("XJ_SYSTEM_DIR=" + dir_);
    return xjtest::RunProgram(program, words, work_, environment);
  }

  // The installer under the script, started in the package folder that xjsystem lays out, with
  // the demo printer's name free for it to install.
  Result Install(const std::string& script) {
    const Result package =
        Run(XJSYSTEM_PATH, {"make-package", "--from", XJ_PACKAGE_DIR, "--to", "D:\\XJ Driver"});
    if (package.code != 0) return package;
    const Result removed = Run(XJSYSTEM_PATH, {"remove-printer", kDemoPrinter});
    if (removed.code != 0) return removed;
    return Run(XJINSTALL_PATH, {"/en"},
               {"XJ_CURRENT_DIR=D:\\XJ Driver", "XJ_UI_SCRIPT=" + script,
                "XJ_UI_OUT=" + work_ + "/install"});
  }

  // The font library, which the installer started as the demo system lacks most printer fonts,
  // registered every face of the package, and the barcode page now offers a symbology whose face
  // the demo system lacked.
  void ExpectPrinterFontsInstalled() {
    const Result fonts = Run(
        XJSYSTEM_PATH, {"reg-get", "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"});
    EXPECT_NE(fonts.out.find("XJ EAN 8 (TrueType)  REG_SZ  \"ean8.TTF\""), std::string::npos)
        << fonts.out;
    EXPECT_NE(fonts.out.find("XJ Aztec (TrueType)  REG_SZ  \"aztec.TTF\""), std::string::npos)
        << fonts.out;
    const std::string out = work_ + "/installed-prefs";
    const Result prefs = Run(
        XJPREFS_PATH, {"--all-pages", "--script", std::string(XJ_EXAMPLES_DIR) + "/prefs-ok.json",
                       "--out", out, kDemoPrinter});
    EXPECT_EQ(prefs.code, 0) << prefs.err;
    EXPECT_NE(xjtest::ReadHostFile(out + "/sheet.txt").find("\"EAN 8\"=32"), std::string::npos);
  }

  std::string work_;
  std::string dir_;
};

TEST_P(ExampleTest, Runs) {
  const std::string file = std::string(XJ_EXAMPLES_DIR) + "/" + GetParam();
  Result result;
  switch (KindOf(file)) {
    case Kind::Job:
      result = Run(XJPRINT_PATH, {"-o", work_ + "/label.prn", file});
      break;
    case Kind::PrefsScript:
      result = Run(XJPREFS_PATH, {"--script", file, "--out", work_ + "/prefs", kDemoPrinter});
      break;
    case Kind::InstallScript: {
      result = Install(file);
      // The driver's user-interface plug-in heard of the new printer and stored its model's
      // settings, as the spooler lets it after an installation.
      const Result shown = Run(XJSYSTEM_PATH, {"show-printer", kDemoPrinter});
      EXPECT_NE(shown.out.find("DriverName  REG_SZ  \"XJT400\""), std::string::npos) << shown.out;
      ExpectPrinterFontsInstalled();
      break;
    }
    case Kind::SettingsFile:
      result = Run(XJSYSTEM_PATH, {"import-settings", kDemoPrinter,
                                   xjsim::ToUtf8(xjtest::HostFileAsPlatformPath(file))});
      break;
    case Kind::NotAnExample:
      FAIL() << file;
  }
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, ::testing::ValuesIn(Examples()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// The listing of the printer-fonts label in examples/README.md is how the stream that the README's
// commands print ends: its records joined, <01>, <00>, <ESC>, <CR> and <LF> standing for their
// bytes.
class FontsLabelListingTest : public ExampleTest {
 protected:
  // The text block that follows the sentence naming the listing.
  static std::string Listing() {
    const std::string readme = xjtest::ReadHostFile(std::string(XJ_EXAMPLES_DIR) + "/README.md");
    const size_t said = readme.find("stream of this label ends as below");
    const size_t start = readme.find("```text\n", said);
    const size_t end = readme.find("```", start + 8);
    if (said == std::string::npos || start == std::string::npos || end == std::string::npos)
      return "";
    std::string bytes;
    for (size_t at = start + 8; at < end;) {
      const size_t lineEnd = readme.find('\n', at);
      bytes += readme.substr(at, lineEnd - at);
      at = lineEnd + 1;
    }
    for (const auto& [name, byte] :
         {std::pair{"<01>", '\x01'}, std::pair{"<00>", '\0'}, std::pair{"<ESC>", '\x1b'},
          std::pair{"<CR>", '\r'}, std::pair{"<LF>", '\n'}}) {
      for (size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1))
        bytes.replace(at, std::string(name).size(), 1, byte);
    }
    return bytes;
  }
};

TEST_F(FontsLabelListingTest, IsTheEndOfTheStream) {
  const std::string listing = Listing();
  ASSERT_FALSE(listing.empty()) << "no listing in examples/README.md";
  // The README's steps: the framing characters '^' and '_' by an export, an edit and an import.
  const std::string settings = work_ + "/settings.xml";
  ASSERT_EQ(Run(XJSYSTEM_PATH, {"export-settings", kDemoPrinter, settings}).code, 0);
  std::string text = xjtest::ReadHostFile(settings);
  const size_t at = text.find("<SohEtb>0</SohEtb>");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 18, "<SohEtb>1</SohEtb>");
  std::ofstream(settings, std::ios::binary) << text;
  ASSERT_EQ(Run(XJSYSTEM_PATH, {"import-settings", kDemoPrinter, settings}).code, 0);
  const Result printed = Run(XJPRINT_PATH, {"-o", work_ + "/fonts.prn",
                                            std::string(XJ_EXAMPLES_DIR) + "/fonts_label.json"});
  ASSERT_EQ(printed.code, 0) << printed.err;

  const std::string stream = xjtest::ReadHostFile(work_ + "/fonts.prn");
  ASSERT_GE(stream.size(), listing.size());
  EXPECT_EQ(xjtest::HexDump(stream.substr(stream.size() - listing.size())),
            xjtest::HexDump(listing));
  // What goes before is the set-up, ending in its line end.
  EXPECT_EQ(stream.substr(stream.size() - listing.size() - 3, 3), "_\r\n");
}

// Each kind of example is there, so that a folder the test cannot read fails it.
TEST(ExamplesFolderTest, HoldsEachKind) {
  std::vector<Kind> kinds;
  for (const std::string& name : Examples()) kinds.push_back(KindOf(name));
  for (const Kind kind : {Kind::Job, Kind::PrefsScript, Kind::SettingsFile})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end());
}

}  // namespace
