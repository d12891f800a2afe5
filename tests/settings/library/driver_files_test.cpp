// The driver's files: every mode of GetDriverPath, the help file per language and the plug-in's
// folder under My Documents.
#include "settings/library/driver_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "printer_fixture.h"

namespace {

using xjsettest::DataFile;
using xjsettest::HeapBlock;
using xjsettest::PrinterTest;

// The driver folder the tests expect GetDriverPath and the help-file lookup to report for an
// installed printer.
constexpr char16_t kDriverFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3";

// Joins a file name to the driver folder with a backslash, as the library's results do.
std::u16string InDriverFolder(std::u16string_view name) {
  return std::u16string(kDriverFolder) + u"\\" + std::u16string(name);
}

// ---------------------------------------------------------------------------
// GetDriverPath

struct PathCase {
  const char* name;
  const char16_t* driverName;  // printer data "DriverName", null: not set
  const char16_t* model;       // printer data "Model", null: not set
  // The four flags, passed to GetDriverPath in this order.
  BOOL withDriverName;
  BOOL nameOnly;
  BOOL folderOnly;
  BOOL gpdName;
  std::u16string expected;
};

class DriverPathTest : public PrinterTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DriverPathTest, GivesTheNameTheFlagsAskFor) {
  const PathCase& c = GetParam();
  // The printer's only driver file is XJ4T.GPD; the "DriverName" and "Model" printer data are set
  // only when the row gives them.
  InstallPrinter("XJ 4T", "Pell XJ 4T", {DataFile("gpd/XJ4T.GPD")});
  if (c.driverName != nullptr) SetText("XJ 4T", "DriverName", c.driverName);
  if (c.model != nullptr) SetText("XJ 4T", "Model", c.model);
  WCHAR path[MAX_PATH];
  // The sentinel makes the string read past the result and fail the check unless a terminator was
  // written.
  std::fill(std::begin(path), std::end(path), 0xbdbd);
  EXPECT_TRUE(
      GetDriverPath(Open(u"XJ 4T"), path, c.withDriverName, c.nameOnly, c.folderOnly, c.gpdName));
  EXPECT_EQ(std::u16string(path), c.expected);
}

// Without flags the result is the GPD's full path, and folderOnly gives the folder alone.
// withDriverName puts "DriverName" in place of the file name when it agrees with "Model" at its
// start regardless of case, as "xj4t-300" with "XJ4T"; when they differ at the third character, or
// "DriverName" is missing, the GPD's name without extension is used. nameOnly gives a bare name,
// cut at the first ".gpd", and with gpdName it takes the GPD's name and ignores "DriverName".
// nameOnly wins over both other flags, and withDriverName over folderOnly.
INSTANTIATE_TEST_SUITE_P(Modes, DriverPathTest,
                         ::testing::Values(PathCase{.name = "FullPath",
                                                    .driverName = u"XJ4T-300",
                                                    .model = u"XJ4T-300 dpi",
                                                    .withDriverName = FALSE,
                                                    .nameOnly = FALSE,
                                                    .folderOnly = FALSE,
                                                    .gpdName = FALSE,
                                                    .expected = InDriverFolder(u"XJ4T.GPD")},
                                           PathCase{.name = "FolderOnly",
                                                    .driverName = nullptr,
                                                    .model = nullptr,
                                                    .withDriverName = FALSE,
                                                    .nameOnly = FALSE,
                                                    .folderOnly = TRUE,
                                                    .gpdName = FALSE,
                                                    .expected = kDriverFolder},
                                           PathCase{.name = "WithDriverName",
                                                    .driverName = u"XJ4T-300",
                                                    .model = u"XJ4T-300 dpi",
                                                    .withDriverName = TRUE,
                                                    .nameOnly = FALSE,
                                                    .folderOnly = FALSE,
                                                    .gpdName = FALSE,
                                                    .expected = InDriverFolder(u"XJ4T-300")},
                                           PathCase{.name = "WithDriverNameOtherCase",
                                                    .driverName = u"xj4t-300",
                                                    .model = u"XJ4T",
                                                    .withDriverName = TRUE,
                                                    .nameOnly = FALSE,
                                                    .folderOnly = FALSE,
                                                    .gpdName = FALSE,
                                                    .expected = InDriverFolder(u"xj4t-300")},
                                           PathCase{.name = "WithDriverNameThirdCharacterDiffers",
                                                    .driverName = u"XJ6C",
                                                    .model = u"XJ4T",
                                                    .withDriverName = TRUE,
                                                    .nameOnly = FALSE,
                                                    .folderOnly = FALSE,
                                                    .gpdName = FALSE,
                                                    .expected = InDriverFolder(u"XJ4T")},
                                           PathCase{.name = "WithDriverNameMissing",
                                                    .driverName = nullptr,
                                                    .model = u"XJ4T",
                                                    .withDriverName = TRUE,
                                                    .nameOnly = FALSE,
                                                    .folderOnly = FALSE,
                                                    .gpdName = FALSE,
                                                    .expected = InDriverFolder(u"XJ4T")},
                                           PathCase{.name = "WithDriverNameWithoutModel",
                                                    .driverName = u"XJ4T",
                                                    .model = nullptr,
                                                    .withDriverName = TRUE,
                                                    .nameOnly = FALSE,
                                                    .folderOnly = FALSE,
                                                    .gpdName = FALSE,
                                                    .expected = InDriverFolder(u"XJ4T")},
                                           PathCase{.name = "NameOnly",
                                                    .driverName = u"XJ4T-300",
                                                    .model = u"XJ4T-300 dpi",
                                                    .withDriverName = FALSE,
                                                    .nameOnly = TRUE,
                                                    .folderOnly = FALSE,
                                                    .gpdName = FALSE,
                                                    .expected = u"XJ4T-300"},
                                           PathCase{.name = "NameOnlyThirdCharacterDiffers",
                                                    .driverName = u"XJ6C",
                                                    .model = u"XJ4T",
                                                    .withDriverName = FALSE,
                                                    .nameOnly = TRUE,
                                                    .folderOnly = FALSE,
                                                    .gpdName = FALSE,
                                                    .expected = u"XJ4T"},
                                           PathCase{.name = "NameOnlyCutsAtTheFirstGpd",
                                                    .driverName = u"XJ4T-300.gpd.old",
                                                    .model = u"XJ4",
                                                    .withDriverName = FALSE,
                                                    .nameOnly = TRUE,
                                                    .folderOnly = FALSE,
                                                    .gpdName = FALSE,
                                                    .expected = u"XJ4T-300"},
                                           PathCase{.name = "GpdNameIgnoresDriverName",
                                                    .driverName = u"XJ4T-300",
                                                    .model = u"XJ4T-300 dpi",
                                                    .withDriverName = FALSE,
                                                    .nameOnly = TRUE,
                                                    .folderOnly = FALSE,
                                                    .gpdName = TRUE,
                                                    .expected = u"XJ4T"},
                                           PathCase{.name = "NameOnlyBeforeTheOtherFlags",
                                                    .driverName = u"XJ4T-300",
                                                    .model = u"XJ4T",
                                                    .withDriverName = TRUE,
                                                    .nameOnly = TRUE,
                                                    .folderOnly = TRUE,
                                                    .gpdName = FALSE,
                                                    .expected = u"XJ4T-300"},
                                           PathCase{.name = "WithDriverNameBeforeFolderOnly",
                                                    .driverName = u"XJ4T-300",
                                                    .model = u"XJ4T",
                                                    .withDriverName = TRUE,
                                                    .nameOnly = FALSE,
                                                    .folderOnly = TRUE,
                                                    .gpdName = FALSE,
                                                    .expected = InDriverFolder(u"XJ4T-300")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterTest, DriverPathWithoutDriverInformationLeavesTheOutput) {
  WCHAR path[MAX_PATH];
  std::fill(std::begin(path), std::end(path), 0xbdbd);
  // With no printer handle the call fails and leaves the output buffer untouched.
  EXPECT_FALSE(GetDriverPath(nullptr, path, FALSE, FALSE, FALSE, FALSE));
  EXPECT_EQ(path[0], 0xbdbd);
  EXPECT_TRUE(GetDriverPath(nullptr, nullptr, FALSE, FALSE, FALSE, FALSE));
}

// ---------------------------------------------------------------------------
// Help file

struct HelpCase {
  const char* name;
  // Offset of the language's strings, which picks the help file.
  DWORD offset;
  const char16_t* file;
};

class HelpFileTest : public PrinterTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpFileTest, NamesTheLanguagesFileInTheHelpFolder) {
  // An empty file named like the help file is installed as a second driver file; only its name
  // matters.
  const std::string help = xjtest::MakeTempDir("help") + "/XJDRV-260.CHM";
  std::ofstream(help).close();
  InstallPrinter("XJ 4T", "Pell XJ 4T", {DataFile("gpd/XJ4T.GPD"), help});
  // The result is heap memory owned by HeapBlock and freed when the test ends.
  const HeapBlock<WCHAR> file(GetHelpFileName_new(Open(u"XJ 4T"), GetParam().offset));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::u16string(file.get()), InDriverFolder(GetParam().file));
}

// The language code goes behind "XJDRV-": DE for 0, EN for 10000, ES for 20000 and FR for 30000,
// and any other offset, here 40000, falls back to EN.
INSTANTIATE_TEST_SUITE_P(Languages, HelpFileTest,
                         ::testing::Values(HelpCase{"German", 0, u"XJDRV-DE-260.CHM"},
                                           HelpCase{"English", 10000, u"XJDRV-EN-260.CHM"},
                                           HelpCase{"Spanish", 20000, u"XJDRV-ES-260.CHM"},
                                           HelpCase{"French", 30000, u"XJDRV-FR-260.CHM"},
                                           HelpCase{"OtherOffset", 40000, u"XJDRV-EN-260.CHM"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterTest, HelpFileIsEmptyWithoutTheDriversHelpFile) {
  InstallPrinter("XJ 4T", "Pell XJ 4T", {DataFile("gpd/XJ4T.GPD")});
  // Without a help file among the driver files, and also without a printer, the call still returns
  // a buffer holding an empty string; only a failed allocation gives null.
  const HeapBlock<WCHAR> withoutHelp(GetHelpFileName_new(Open(u"XJ 4T"), 0));
  ASSERT_NE(withoutHelp, nullptr);
  EXPECT_EQ(withoutHelp.get()[0], 0);
  const HeapBlock<WCHAR> withoutPrinter(GetHelpFileName_new(nullptr, 0));
  ASSERT_NE(withoutPrinter, nullptr);
  EXPECT_EQ(withoutPrinter.get()[0], 0);
  // Fails the next allocation, then switches the failure off at once so later allocations succeed.
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(GetHelpFileName_new(Open(u"XJ 4T"), 0), nullptr);
  FailHeapAllocationForTesting(0);
}

// ---------------------------------------------------------------------------
// The plug-in's folder under My Documents

class DocumentsFolderTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    // Clears the directories kept by earlier calls; otherwise a result from a previous test would
    // come back unchanged, as KeptResultIsReturnedWithoutLookingAgain shows.
    ForgetKeptDriverDirectoriesForTesting();
    InstallPrinter("XJ 4T", "Pell XJ 4T", {DataFile("gpd/XJ4T.GPD")});
    InstallPrinter("XJ 6C", "Pell XJ 6C", {DataFile("gpd/XJ6C.GPD")});
  }

  std::u16string FolderOf(const std::u16string& printer, BOOL withDriverName, BOOL withLogfiles) {
    WCHAR path[MAX_PATH];
    std::fill(std::begin(path), std::end(path), 0xbdbd);
    // The call's return value is ignored; the result is read back from the buffer.
    GetMyDocDriverDirectoryEx(Open(printer), path, withDriverName, withLogfiles);
    return path;
  }
};

TEST_F(DocumentsFolderTest, CreatesTheDriverAndLogFolders) {
  constexpr char16_t kBase[] = u"C:\\Users\\anna\\Documents\\Pell Quorvant GmbH\\Driver";
  EXPECT_EQ(FolderOf(u"XJ 4T", FALSE, FALSE), kBase);
  // The first call creates the base folder, but the log folder only when withLogfiles asks for it.
  EXPECT_TRUE(PathFileExistsW(kBase));
  EXPECT_FALSE(
      PathFileExistsW(u"C:\\Users\\anna\\Documents\\Pell Quorvant GmbH\\Driver\\logfiles"));
  EXPECT_EQ(FolderOf(u"XJ 4T", FALSE, TRUE), std::u16string(kBase) + u"\\logfiles");
  EXPECT_TRUE(PathFileExistsW(u"C:\\Users\\anna\\Documents\\Pell Quorvant GmbH\\Driver\\logfiles"));
}

TEST_F(DocumentsFolderTest, EachModelGetsItsOwnFolder) {
  // With "DriverName" set, the driver's own subfolder takes that name.
  SetText("XJ 4T", "DriverName", u"XJ4T-300");
  constexpr char16_t kBase[] = u"C:\\Users\\anna\\Documents\\Pell Quorvant GmbH\\Driver";
  EXPECT_EQ(FolderOf(u"XJ 4T", TRUE, FALSE), std::u16string(kBase) + u"\\XJ4T-300");
  // Without a "DriverName" the name comes from the data file.
  EXPECT_EQ(FolderOf(u"XJ 6C", TRUE, FALSE), std::u16string(kBase) + u"\\XJ6C");
  // With both flags the driver's subfolder goes below the log folder.
  EXPECT_EQ(FolderOf(u"XJ 4T", TRUE, TRUE), std::u16string(kBase) + u"\\logfiles\\XJ4T-300");
  // The call without logfiles after the one with them still gives the plain subfolder, so kept
  // results for different flags stay apart.
  EXPECT_EQ(FolderOf(u"XJ 4T", TRUE, FALSE), std::u16string(kBase) + u"\\XJ4T-300");
}

TEST_F(DocumentsFolderTest, KeptResultIsReturnedWithoutLookingAgain) {
  const std::u16string first = FolderOf(u"XJ 4T", TRUE, FALSE);
  // Switches the simulated user; the same printer and flags still give the first user's path, so
  // that result was kept, while the base-folder call, not made before, shows the new user's
  // folder.
  xjsim::PinUser(u"ben");
  EXPECT_EQ(FolderOf(u"XJ 4T", TRUE, FALSE), first);
  EXPECT_EQ(FolderOf(u"XJ 4T", FALSE, FALSE),
            u"C:\\Users\\ben\\Documents\\Pell Quorvant GmbH\\Driver");
}

TEST_F(DocumentsFolderTest, SystemAccountHasNoFolder) {
  // For the SYSTEM account every combination of flags gives an empty path.
  xjsim::PinUser(u"SYSTEM");
  EXPECT_EQ(FolderOf(u"XJ 4T", FALSE, TRUE), u"");
  EXPECT_EQ(FolderOf(u"XJ 4T", TRUE, FALSE), u"");
}

}  // namespace
