// The installer program as the system starts it: its manifest asks for administrator rights, so
// an administrator installs a printer as always, and a user without those rights gets the
// elevation error and the program does not run at all.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "installer_fixture.h"

namespace {

using xjtest::InstallerTest;

// The user picks the model, names the printer and presses Install.
constexpr char kInstallScript[] = R"({"steps": [
  {"in": 102},
  {"pick": 1003, "text": "XJ T400"},
  {"type": 1001, "text": "XJ Label 1"},
  {"click": 1}
]})";

struct StartCase {
  const char* name;
  const char* user;
  int code;
  std::string err;
  bool ran;  // the dialog was shown and the printer installed
};

class ProgramStartTest : public InstallerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ProgramStartTest, RunsOnlyForAnAdministrator) {
  const StartCase& c = GetParam();
  const std::string work = xjtest::MakeTempDir("program_start");
  std::ofstream(work + "/install.json") << kInstallScript;
  const std::string out = work + "/out";
  const xjtest::ProgramResult result =
      xjtest::RunProgram(XJINSTALL_PATH, {"/en"}, work,
                         {"XJ_SYSTEM_DIR=" + xjsim::SystemDir(), std::string("XJ_USER=") + c.user,
                          "XJ_CURRENT_DIR=" + xjsim::ToUtf8(xjtest::kPackageRoot),
                          "XJ_UI_SCRIPT=" + work + "/install.json", "XJ_UI_OUT=" + out});
  EXPECT_EQ(result.code, c.code);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(std::filesystem::exists(out + "/01-102.txt"), c.ran);
  EXPECT_EQ(std::filesystem::exists(out + "/events.txt"), c.ran);
  xjsim::Printer printer;
  EXPECT_EQ(xjsim::GetPrinter("XJ Label 1", printer) == ERROR_SUCCESS, c.ran);
  std::vector<xjsim::Printer> printers;
  ASSERT_EQ(xjsim::ListPrinters(printers), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(printers.size(), c.ran ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Users, ProgramStartTest,
    ::testing::Values(
        StartCase{.name = "Administrator", .user = "anna", .code = 0, .err = "", .ran = true},
        StartCase{.name = "UserWithoutAdministratorRights",
                  .user = "ben",
                  .code = 2,
                  .err = "XJInstall: cannot start: error 740 (ERROR_ELEVATION_REQUIRED): the "
                         "program requires administrator rights, which the user ben lacks\n",
                  .ran = false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
