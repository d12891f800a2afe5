// The installer program run as a careless user runs it: without a script, without a system, with a
// typo in its folder or a printer name that is taken, or as a user without administrator rights,
// which its manifest asks for. Each run that did not install says why on stderr and ends with an
// exit code other than 0; a refused start changes nothing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "installer_fixture.h"

namespace {

using xjtest::InstallerTest;

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The user picks the test model, names the printer "Lager 1" and presses Install.
constexpr char kInstallScript[] =
    R"([{"pick": 1003, "text": "XJ T400"}, {"type": 1001, "text": "Lager 1"}, {"click": 1}])";
// The same with "set as default" checked; the user answers the printer installation's error box
// and the installer's.
constexpr char kInstallAsDefaultScript[] =
    R"([{"pick": 1003, "text": "XJ T400"}, {"type": 1001, "text": "Lager 1"},)"
    R"( {"check": 1002, "state": true}, {"click": 1}, {"answer": "IDOK"}, {"answer": "IDOK"}])";

struct RunCase {
  const char* name;
  std::vector<std::string> args = {"/en"};
  const char* script = kInstallScript;  // null: no XJ_UI_SCRIPT
  bool system = true;                   // false: XJ_SYSTEM_DIR names a folder without a system
  const char* currentDir = R"(D:\XJ Driver)";  // null: XJ_CURRENT_DIR not set
  bool printerExists = false;                  // "Lager 1" is there before the run
  // Edits of the test model's INF file, each text replaced once: a mis-edited package.
  std::vector<std::pair<const char*, const char*>> infEdits = {};
  const char* user = nullptr;  // null: the system's user, the administrator
  int code;
  const char* out = "";  // how stdout starts ("": it is empty)
  const char* err;       // a part of stderr ("": it is empty)
  bool refused = false;  // refused at the start: one line on stderr, nothing made
  friend void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }
};

class ProgramRunTest : public InstallerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ProgramRunTest, SaysWhyNothingWasInstalled) {
  const RunCase& c = GetParam();
  if (c.printerExists) {
    ASSERT_EQ(xjtest::AddPrinterOfBareDriver("Lager 1", "Bare Driver"),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  if (!c.infEdits.empty()) {
    const std::u16string inf = std::u16string(xjtest::kPackageFolder) + u"\\XJTSERIES.INF";
    std::string text = xjtest::ReadPlatformFile(inf.c_str());
    for (const auto& [from, to] : c.infEdits) {
      const size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, std::string(from).size(), to);
    }
    ASSERT_TRUE(WriteFile(inf, text));
  }
  const std::string work = xjtest::MakeTempDir(c.name);
  const std::string elsewhere = work + "/no-system";
  std::filesystem::create_directories(elsewhere);
  // An empty XJ_CURRENT_DIR counts as none, so none comes from the test's own environment.
  std::vector<std::string> settings = {
      std::string("XJ_CURRENT_DIR=") + (c.currentDir != nullptr ? c.currentDir : ""),
      "XJ_UI_OUT=" + work + "/out"};
  if (!c.system) settings.push_back("XJ_SYSTEM_DIR=" + elsewhere);
  if (c.user != nullptr) settings.push_back(std::string("XJ_USER=") + c.user);
  if (c.script != nullptr) {
    std::ofstream(work + "/script.json") << c.script;
    settings.push_back("XJ_UI_SCRIPT=" + work + "/script.json");
  }

  const xjtest::ProgramResult result = xjtest::RunProgram(XJINSTALL_PATH, c.args, work, settings);
  EXPECT_EQ(result.code, c.code) << result.err;
  EXPECT_EQ(result.out.substr(0, std::string(c.out).size()), c.out);
  EXPECT_EQ(result.out.empty(), c.out[0] == 0) << result.out;
  if (c.err[0] == 0) {
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  }
  // A failed run started in no folder that the user chose says so, once.
  EXPECT_EQ(Count(result.err, "XJ_CURRENT_DIR"), c.currentDir == nullptr ? 1u : 0u) << result.err;
  if (c.refused) {
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_FALSE(std::filesystem::exists(work + "/out")) << "nothing made";
  }
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "no system made";
  const bool installed = c.code == 0 && c.script != nullptr;
  xjsim::Printer printer;
  EXPECT_EQ(xjsim::GetPrinter("Lager 1", printer) == ERROR_SUCCESS, installed || c.printerExists);
  if (c.printerExists) {
    EXPECT_EQ(printer.driver, "Bare Driver") << "the printer that was there";
  }
  if (!installed) {
    WCHAR defaultPrinter[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (GetDefaultPrinterW(defaultPrinter, &size)) {
      EXPECT_NE(std::u16string(defaultPrinter), u"Lager 1");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramRunTest,
    ::testing::Values(
        RunCase{.name = "Installed", .code = 0, .err = ""},
        RunCase{.name = "WithoutAScript",
                .script = nullptr,
                .code = 2,
                .err = "XJInstall: runs only under a user's script: XJ_UI_SCRIPT=FILE (see "
                       "XJInstall --help)\n",
                .refused = true},
        RunCase{.name = "WithoutArguments",
                .args = {},
                .script = nullptr,
                .code = 2,
                .err = "XJInstall: runs only under a user's script",
                .refused = true},
        RunCase{.name = "Help",
                .args = {"--help"},
                .script = nullptr,
                .code = 0,
                .out = "usage: XJInstall [COMMAND LINE]\n",
                .err = ""},
        RunCase{.name = "WithoutASystem",
                .system = false,
                .code = 1,
                .err = "XJInstall: no simulated system in ",
                .refused = true},
        RunCase{.name = "UserWithoutAdministratorRights",
                .user = "ben",
                .code = 2,
                .err = "XJInstall: cannot start: error 740 (ERROR_ELEVATION_REQUIRED): the "
                       "program requires administrator rights, which the user ben lacks\n",
                .refused = true},
        // Runs that stop at a message box tell its text.
        // Without a start folder the installer looks for the package in C:\Windows\System32\WinDRV;
        // the steps the box stopped are told in one line.
        RunCase{
            .name = "WithoutTheStartFolder",
            .currentDir = nullptr,
            .code = 1,
            .err = "XJInstall: message box \"Error\": The directory C:\\Windows\\System32\\WinDRV "
                   "contain no INF files for printer installation.\n"
                   "XJInstall: steps 1 to 3 of the script were not run\n"
                   "XJInstall: it ran in C:\\Windows\\System32, as XJ_CURRENT_DIR names no "
                   "folder to start in (see XJInstall --help)\n"},
        RunCase{.name = "TypoInTheCurrentDirectory",
                .currentDir = R"(D:\XJ Drive)",
                .code = 1,
                .err = "XJInstall: message box \"Error\": The directory D:\\XJ Drive\\WinDRV "
                       "contain no INF files for printer installation.\n"},
        RunCase{.name = "PrinterExists",
                .printerExists = true,
                .code = 1,
                .err = "XJInstall: message box \"Printers\": A printer named \"Lager 1\" "
                       "exists.\n"},
        // The driver's module refuses the printer's set-up: no printer is left to print without
        // its settings, none is made the default, and the answered boxes say why.
        RunCase{.name = "SetUpRefused",
                .script = kInstallAsDefaultScript,
                .infEdits = {{"DriverFile=XJDRVUNI-260", "DriverFile=XJDRVUI-260"},
                             {"ConfigFile=XJDRVUI-260", "ConfigFile=XJDRVUNI-260"}},
                .code = 1,
                .err = "XJInstall: message box \"Printers\" (answered): Cannot set up \"Lager 1\": "
                       "the driver's module answered the printer's set-up with 0x"},
        // No module answers at all: the configuration file is the model's GPD.
        RunCase{.name = "ConfigFileIsNoModule",
                .script = kInstallAsDefaultScript,
                .infEdits = {{"ConfigFile=XJDRVUI-260.DLL", "ConfigFile=XJT400.GPD"}},
                .code = 1,
                .err = "XJInstall: message box \"Printers\" (answered): Cannot set up \"Lager 1\": "
                       "the configuration file \"XJT400.GPD\" cannot be loaded as a module"}),
    [](const auto& info) { return std::string(info.param.name); });

// --help names the folder the installer starts in and its own switches (the package folder and
// the language), and says the exit codes of the runs above: 1 without a system, 2 for a user
// without administrator rights.
TEST_F(InstallerTest, HelpNamesTheStartFolderTheSwitchesAndTheExitCodes) {
  const std::string work = xjtest::MakeTempDir("help");
  const xjtest::ProgramResult result = xjtest::RunProgram(XJINSTALL_PATH, {"--help"}, work);
  EXPECT_EQ(result.code, 0) << result.err;
  // The text as one line, its blanks and line breaks one blank each.
  std::string text;
  for (const char c : result.out) {
    if (c != ' ' && c != '\n') {
      text += c;
    } else if (!text.empty() && text.back() != ' ') {
      text += ' ';
    }
  }
  for (const char* part :
       {"XJ_CURRENT_DIR=FOLDER", "/dir \"FOLDER\"", "the package folder", "/en", "English",
        "A run that succeeds prints nothing",
        "without it the folder it is run from when that lies in a drive of the simulated system, "
        "else C:\\Windows\\System32",
        "Exit code 1 when there is no simulated system",
        "2 when the script is missing or cannot be read, or the program asks for administrator "
        "rights that the user lacks"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << " in:\n" << result.out;
  }
}

}  // namespace
