// xjsystem make-package: the package folder the installer starts from, laid out in the simulated
// system from a built driver package, and what it refuses.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"
#include "xjsystem_fixture.h"

namespace {

using Result = xjtest::ProgramResult;
namespace fs = std::filesystem;

// The names of the files in a host folder; empty when it is missing.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file()) names.insert(entry.path().filename().string());
  }
  return names;
}

// Where a file of the built package goes: its fonts ("*.ttf" in either case) into TTF, the font
// library beside, the others into WinDRV.
enum class Place { WinDrv, Ttf, Beside };

Place PlaceOf(const std::string& name) {
  if (name == "XJSetup.dll") return Place::Beside;
  std::string extension = fs::path(name).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".ttf" ? Place::Ttf : Place::WinDrv;
}

// The built package's files that go to the place.
std::set<std::string> PackageFiles(Place place) {
  std::set<std::string> names;
  for (const std::string& name : FilesIn(XJ_PACKAGE_DIR)) {
    if (PlaceOf(name) == place) names.insert(name);
  }
  return names;
}

class MakePackageTest : public xjtest::XjsystemProgramTest {
 protected:
  void SetUp() override {
    XjsystemProgramTest::SetUp();
    ASSERT_EQ(Run({"create"}).code, 0);
  }

  // A copy of the built package with further files.
  std::string PackageWith(const std::vector<std::string>& extra) {
    const std::string package = work_ + "/package";
    fs::remove_all(package);
    fs::copy(XJ_PACKAGE_DIR, package);
    for (const std::string& name : extra) std::ofstream(package + "/" + name) << name;
    return package;
  }

  // The host folder of the package folder "D:\XJ Driver".
  std::string Folder() const { return dir_ + "/drive_d/XJ Driver"; }
};

// The built package goes into WinDRV, where the installer looks by default, but for its printer
// fonts, one for each row of the printer font table, which go into TTF, and the font library,
// which goes beside them.
TEST_F(MakePackageTest, PutsTheBuiltPackageIntoWinDrv) {
  const Result made = Run({"make-package", "--from", XJ_PACKAGE_DIR, "--to", "D:\\XJ Driver"});
  ASSERT_EQ(made.code, 0) << made.err;
  EXPECT_EQ(FilesIn(Folder() + "/WinDRV"), PackageFiles(Place::WinDrv));
  EXPECT_TRUE(FilesIn(Folder() + "/WinDRV").count("XJTSERIES.INF"));
  EXPECT_EQ(FilesIn(Folder() + "/TTF"), PackageFiles(Place::Ttf));
  EXPECT_EQ(FilesIn(Folder() + "/TTF").size(), 47u);
  EXPECT_TRUE(FilesIn(Folder() + "/TTF").count("gs1datab.ttf"));
  EXPECT_EQ(FilesIn(Folder()), std::set<std::string>{"XJSetup.dll"});
  EXPECT_EQ(xjtest::ReadHostFile(Folder() + "/XJSetup.dll"),
            xjtest::ReadHostFile(std::string(XJ_PACKAGE_DIR) + "/XJSetup.dll"));

  // The installer's scan finds the family files there.
  xjsim::SetSystemDir(dir_);
  DWORD size = 0;
  ASSERT_TRUE(SetupGetInfFileListW(u"D:\\XJ Driver\\WinDRV", INF_STYLE_WIN4, nullptr, 0, &size));
  std::u16string list(size, u'\0');
  ASSERT_TRUE(
      SetupGetInfFileListW(u"D:\\XJ Driver\\WinDRV", INF_STYLE_WIN4, list.data(), size, nullptr));
  EXPECT_EQ(list, std::u16string(u"XJCSERIES.INF\0XJESERIES.INF\0XJGENERIC.INF\0XJMSERIES.INF\0"
                                 u"XJTSERIES.INF\0\0",
                                 size));
}

// The font folder is made even for a package without fonts.
TEST_F(MakePackageTest, MakesTheFontFolderEvenWithoutFonts) {
  const std::string package = PackageWith({});
  for (const std::string& font : PackageFiles(Place::Ttf)) fs::remove(package + "/" + font);
  const Result made = Run({"make-package", "--from", package, "--to", "D:\\XJ Driver"});
  ASSERT_EQ(made.code, 0) << made.err;
  EXPECT_TRUE(fs::is_directory(Folder() + "/TTF"));
  EXPECT_TRUE(FilesIn(Folder() + "/TTF").empty());
  EXPECT_EQ(FilesIn(Folder() + "/WinDRV"), PackageFiles(Place::WinDrv));
}

// Font files (either case of the extension) go into TTF, the font library beside WinDRV and TTF.
TEST_F(MakePackageTest, PutsFontsIntoTtfAndTheFontLibraryBeside) {
  const std::string package = PackageWith({"extra.TTF", "more.ttf", "XJSetup.dll"});
  const Result made = Run({"make-package", "--from", package, "--to", "D:\\XJ Driver"});
  ASSERT_EQ(made.code, 0) << made.err;
  std::set<std::string> fonts = PackageFiles(Place::Ttf);
  fonts.insert({"extra.TTF", "more.ttf"});
  EXPECT_EQ(FilesIn(Folder() + "/TTF"), fonts);
  EXPECT_EQ(xjtest::ReadHostFile(Folder() + "/TTF/more.ttf"), "more.ttf");
  EXPECT_EQ(xjtest::ReadHostFile(Folder() + "/XJSetup.dll"), "XJSetup.dll");
  EXPECT_EQ(FilesIn(Folder() + "/WinDRV"), PackageFiles(Place::WinDrv));
  EXPECT_EQ(FilesIn(Folder()), std::set<std::string>{"XJSetup.dll"});
}

// A second package replaces the first: nothing of the earlier one stays behind.
TEST_F(MakePackageTest, ReplacesAnEarlierPackage) {
  const std::string older = PackageWith({"OLDDRV.DLL", "old.TTF", "XJSetup.dll"});
  ASSERT_EQ(Run({"make-package", "--from", older, "--to", "D:\\XJ Driver"}).code, 0);
  const Result made = Run({"make-package", "--from", XJ_PACKAGE_DIR, "--to", "d:/xj driver/"});
  ASSERT_EQ(made.code, 0) << made.err;
  EXPECT_EQ(FilesIn(Folder() + "/WinDRV"), PackageFiles(Place::WinDrv));
  EXPECT_EQ(FilesIn(Folder() + "/TTF"), PackageFiles(Place::Ttf));
  EXPECT_EQ(xjtest::ReadHostFile(Folder() + "/XJSetup.dll"),
            xjtest::ReadHostFile(std::string(XJ_PACKAGE_DIR) + "/XJSetup.dll"));
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> words;  // after "make-package"; FROM stands for a folder without INF
  int code;
  std::string message;
};

class MakePackageRefusalTest : public MakePackageTest,
                               public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(MakePackageRefusalTest, MakesNoFolder) {
  const RefusalCase& c = GetParam();
  const std::string withoutInf = work_ + "/no-inf";
  fs::create_directories(withoutInf);
  std::ofstream(withoutInf + "/XJT400.GPD") << "*GPDSpecVersion: \"1.0\"\n";
  std::vector<std::string> words = {"make-package"};
  for (const std::string& word : c.words) words.push_back(word == "FROM" ? withoutInf : word);
  const Result result = Run(words);
  EXPECT_EQ(result.code, c.code);
  EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(fs::exists(Folder()));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, MakePackageRefusalTest,
    ::testing::Values(RefusalCase{.name = "WithoutTarget",
                                  .words = {"--from", XJ_PACKAGE_DIR},
                                  .code = 2,
                                  .message = "make-package needs --from and --to"},
                      RefusalCase{
                          .name = "MissingPackage",
                          .words = {"--from", "/nonexistent/package", "--to", "D:\\XJ Driver"},
                          .code = 1,
                          .message = "make package: the folder /nonexistent/package is missing"},
                      RefusalCase{.name = "NoInf",
                                  .words = {"--from", "FROM", "--to", "D:\\XJ Driver"},
                                  .code = 1,
                                  .message = "holds no INF file"},
                      RefusalCase{.name = "HostFolder",
                                  .words = {"--from", XJ_PACKAGE_DIR, "--to", "/tmp/XJ Driver"},
                                  .code = 1,
                                  .message = "/tmp/XJ Driver is no folder of the simulated system"},
                      RefusalCase{.name = "RelativeFolder",
                                  .words = {"--from", XJ_PACKAGE_DIR, "--to", "XJ Driver"},
                                  .code = 1,
                                  .message = "XJ Driver is no folder of the simulated system"},
                      RefusalCase{.name = "ThisMachinesRoot",
                                  .words = {"--from", XJ_PACKAGE_DIR, "--to", "Z:\\tmp\\XJ Driver"},
                                  .code = 1,
                                  .message = "is no folder of the simulated system"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
