// The caller host xjparams on a simulated system whose driver carries the library.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export_fixture.h"
#include "support/test_support.h"

namespace {

using xjparamtest::R;

class XjparamsTest : public xjparamtest::ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    xjparamtest::StoredSettings s = xjparamtest::QuietSettings();
    s.devmode.dwAusrichtung = 0;
    s.devmode.dwLabelType = 0;
    Store(s);
    // The library beside the driver's other files, as the driver package installs it.
    std::filesystem::copy_file(
        XJ_PARAMEXPORT_MODULE,
        std::filesystem::path(xjsim::DriverDirectory()) / "xjdrvparam32.dll");
    xjsim::Driver driver;
    driver.name = xjparamtest::kDriver;
    driver.driverFile = "XJDRVUNI-260.DLL";
    driver.dataFile = "XJT400.GPD";
    driver.version = "2.6.0.3";
    driver.dependentFiles = {"XJT400.XML", "XJDRVUI-260.DLL", "xjdrvparam32.dll"};
    ASSERT_EQ(xjsim::RegisterDriver(driver), static_cast<DWORD>(ERROR_SUCCESS));
  }

  static xjtest::ProgramResult Run(const std::vector<std::string>& words) {
    return xjtest::RunProgram(XJPARAMS_PATH, words, xjtest::MakeTempDir("xjparams"),
                              {"XJ_SYSTEM_DIR=" + xjsim::SystemDir()});
  }
};

TEST_F(XjparamsTest, PrintsTheCommandStringAndTheDocument) {
  const xjtest::ProgramResult plain = Run({xjparamtest::kPrinter});
  EXPECT_EQ(plain.code, 0) << plain.err;
  EXPECT_EQ(plain.out, R("FCDA--r0-------") + R("FCCHA-r1-------") + R("FCDN--r0-------") +
                           R("FCDO--r0-------") + R("FCCJ--r0-------") + "\n");
  const xjtest::ProgramResult masked =
      Run({"--mask", "0x40000", "--comments", xjparamtest::kPrinter});
  EXPECT_EQ(masked.code, 0) << masked.err;
  EXPECT_EQ(masked.out.rfind("<!-- XJT400-300 --> \n<!-- Devmode --> \n", 0), 0u) << masked.out;
  EXPECT_EQ(masked.out.find("FCCJ"), std::string::npos);
  const xjtest::ProgramResult xml = Run({"--xml", xjparamtest::kPrinter});
  EXPECT_EQ(xml.code, 0) << xml.err;
  EXPECT_EQ(xml.out.rfind(
                "<?xml version=\"1.0\"  ?>\n<Root>\n\t<Printer>\n\t\t<Name>Label T400</Name>\n", 0),
            0u);
  EXPECT_EQ(xml.out.substr(xml.out.size() - 8), "</Root>\n");
}

// Wrong calls: the exit code and the whole error output's first line.
struct ErrorCase {
  const char* name;
  std::vector<std::string> words;
  int code;
  const char* err;
};

class XjparamsErrorTest : public XjparamsTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(XjparamsErrorTest, SaysWhatIsWrong) {
  const ErrorCase& c = GetParam();
  const xjtest::ProgramResult result = Run(c.words);
  EXPECT_EQ(result.code, c.code);
  EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), c.err);
  EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, XjparamsErrorTest,
    ::testing::Values(ErrorCase{.name = "NoPrinter",
                                .words = {},
                                .code = 2,
                                .err = "xjparams: no printer given\n"},
                      ErrorCase{.name = "NegativeMask",
                                .words = {"--mask", "-1", xjparamtest::kPrinter},
                                .code = 2,
                                .err = "xjparams: --mask needs a 32-bit number\n"},
                      ErrorCase{.name = "UnknownOption",
                                .words = {"--nonsense", xjparamtest::kPrinter},
                                .code = 2,
                                .err = "xjparams: unknown option --nonsense\n"},
                      ErrorCase{.name = "UnknownPrinter",
                                .words = {"Missing"},
                                .code = 1,
                                .err = "xjparams: no printer named \"Missing\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a simulated system there is nobody to ask: exit code 1, and no system is made.
TEST_F(XjparamsTest, WithoutASystemSaysSoAndFails) {
  const std::string elsewhere = xjtest::MakeTempDir("xjparams-no-system");
  const xjtest::ProgramResult result = xjtest::RunProgram(
      XJPARAMS_PATH, {xjparamtest::kPrinter}, elsewhere, {"XJ_SYSTEM_DIR=" + elsewhere + "/none"});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err,
            "xjparams: no simulated system in " + elsewhere + "/none (run: xjsystem create)\n");
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(std::filesystem::exists(elsewhere + "/none"));
}

TEST_F(XjparamsTest, AnOlderDriversDocumentIsItsErrorComment) {
  // The XML document of an older driver's printer: the error comment, and the exit code 1.
  StoreValue(xjparamtest::kPrinter, "PrivateDevmode", std::vector<BYTE>(100, 0));
  const xjtest::ProgramResult older = Run({"--xml", xjparamtest::kPrinter});
  EXPECT_EQ(older.code, 1);
  EXPECT_EQ(older.out, "<!-- old driver version -->\n");
}

// A system set up as the main job sets it up, by the system tool's own commands: the built driver
// package installed, a printer of the monochrome label model added (its plug-in stores the model's
// settings). The document's option titles and list texts come from the plug-in's string table
// beside the driver's files: none of them is blank.
TEST(XjparamsOnTheMainJobsSystem, TitlesAndListTextsAreNotBlank) {
  const std::string work = xjtest::MakeTempDir("xjparams-main-job");
  const std::string dir = work + "/system";
  const auto system = [&](const std::vector<std::string>& words) {
    const xjtest::ProgramResult result =
        xjtest::RunProgram(XJSYSTEM_PATH, words, work, {"XJ_SYSTEM_DIR=" + dir});
    EXPECT_EQ(result.code, 0) << result.err;
  };
  system({"create"});
  system(
      {"install-models", "--from", XJ_PACKAGE_DIR, "--version", "2.6.0.0", "--date", "12/13/2026"});
  system({"add-printer", "XJ Label 1", "--driver", "XJ T400", "--port", "LPT1:"});
  const xjtest::ProgramResult xml =
      xjtest::RunProgram(XJPARAMS_PATH, {"--xml", "XJ Label 1"}, work, {"XJ_SYSTEM_DIR=" + dir});
  ASSERT_EQ(xml.code, 0) << xml.err;
  size_t titles = 0;
  size_t texts = 0;
  for (const auto& [start, count] : {std::pair<std::string, size_t*>{"<Option id=\"", &titles},
                                     std::pair<std::string, size_t*>{"<Listbox text=\"", &texts}}) {
    for (size_t at = xml.out.find(start); at != std::string::npos;
         at = xml.out.find(start, at + 1)) {
      ++*count;
      const size_t begin = at + start.size();
      const std::string text = xml.out.substr(begin, xml.out.find('"', begin) - begin);
      EXPECT_NE(text.find_first_not_of(' '), std::string::npos)
          << "blank at " << at << ": " << xml.out.substr(at, 80);
    }
  }
  EXPECT_GT(titles, 0u) << xml.out;
  EXPECT_GT(texts, 0u) << xml.out;
}

}  // namespace
