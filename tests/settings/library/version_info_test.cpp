// Version texts: of a file, of the user-interface plug-in, of the installed driver and of the
// operating system.
#include "settings/library/version_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "printer_fixture.h"

namespace {

using xjsettest::DataFile;
using xjsettest::PrinterTest;

// GetPluginVersion is expected to report the plug-in's path in this folder.
constexpr char16_t kDriverFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3";

// The plug-in's file as the driver package installs it: the module with the plug-in's resources.
std::string PluginFile() {
  const std::string file = xjtest::MakeTempDir("plugin") + "/XJDRVUI-260.DLL";
  // The module is copied under the plug-in's file name so that InstallPrinter can treat it as one
  // of the driver files. overwrite_existing lets the copy replace a file already at that path.
  std::filesystem::copy_file(XJ_UI_RESOURCES_MODULE, file,
                             std::filesystem::copy_options::overwrite_existing);
  return file;
}

// The fixed info carries the well-known signature 0xFEEF04BD. The file version splits into two
// 32-bit halves: 2,6 gives dwFileVersionMS 0x00020006, and 0,3 gives dwFileVersionLS 0x00000003.
TEST(GetVersionInfoTest, CopiesTheFixedInfoOfAFileThatHasOne) {
  VS_FIXEDFILEINFO info{};
  ASSERT_TRUE(
      GetVersionInfo(xjtest::HostFileAsPlatformPath(XJ_UI_RESOURCES_MODULE).c_str(), &info));
  EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(info.dwFileVersionMS, 0x00020006u);  // FILEVERSION 2,6,0,3
  EXPECT_EQ(info.dwFileVersionLS, 0x00000003u);
  // The GPD text file has no version resource. It fails in the same way as a missing file, an
  // empty path and a null path.
  EXPECT_FALSE(
      GetVersionInfo(xjtest::HostFileAsPlatformPath(DataFile("gpd/XJ4T.GPD")).c_str(), &info));
  EXPECT_FALSE(GetVersionInfo(u"C:\\missing.dll", &info));
  EXPECT_FALSE(GetVersionInfo(u"", &info));
  EXPECT_FALSE(GetVersionInfo(nullptr, &info));
}

TEST_F(PrinterTest, PluginVersionComesFromThePluginInTheDriverFolder) {
  InstallPrinter("XJ 4T", "Pell XJ 4T", {DataFile("gpd/XJ4T.GPD"), PluginFile()});
  WCHAR version[kVersionTextChars];
  WCHAR path[MAX_PATH];
  // Both buffers get the fill so that it can be checked where the function stops writing.
  std::fill(std::begin(version), std::end(version), 0xbdbd);
  std::fill(std::begin(path), std::end(path), 0xbdbd);
  EXPECT_TRUE(GetPluginVersion(Open(u"XJ 4T"), version, path));
  EXPECT_EQ(std::u16string(version), u"2.6.0.3");
  EXPECT_EQ(version[8], 0xbdbd);
  EXPECT_EQ(std::u16string(path), std::u16string(kDriverFolder) + u"\\XJDRVUI-260.DLL");
  // A null path buffer is accepted, and the version is still found.
  EXPECT_TRUE(GetPluginVersion(Open(u"XJ 4T"), version, nullptr));
}

TEST_F(PrinterTest, PluginVersionIsEmptyWithoutThePlugin) {
  InstallPrinter("XJ 4T", "Pell XJ 4T", {DataFile("gpd/XJ4T.GPD")});
  WCHAR version[kVersionTextChars] = u"old";
  WCHAR path[MAX_PATH] = {};
  // Without the plug-in the call returns FALSE and empties the version buffer. The path is still
  // filled with the place where the plug-in would be.
  EXPECT_FALSE(GetPluginVersion(Open(u"XJ 4T"), version, path));
  EXPECT_EQ(version[0], 0);
  EXPECT_EQ(std::u16string(path), std::u16string(kDriverFolder) + u"\\XJDRVUI-260.DLL");
  // A null printer handle also gives FALSE.
  EXPECT_FALSE(GetPluginVersion(nullptr, version, nullptr));
}

// storedVersion and storedDate are the values the installed driver holds, with the date as
// month/day/year. version and date are the texts expected back, with the date as day.month.year.
struct SetupCase {
  const char* name;
  std::string driver;
  const char* storedVersion;
  const char* storedDate;
  std::u16string_view version;
  std::u16string_view date;
};

class SetupInformationTest : public PrinterTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(SetupInformationTest, GivesTheInstalledVersionAndTheDateDayFirst) {
  const SetupCase& c = GetParam();
  InstallPrinter("XJ 4T", c.driver, {DataFile("gpd/XJ4T.GPD")}, c.storedVersion, c.storedDate);
  // Each buffer has two slots beyond kSetupTextChars. Index kSetupTextChars must keep the fill, so
  // each text plus its terminator fits in kSetupTextChars slots.
  WCHAR version[kSetupTextChars + 2];
  WCHAR date[kSetupTextChars + 2];
  std::fill(std::begin(version), std::end(version), 0xbdbd);
  std::fill(std::begin(date), std::end(date), 0xbdbd);
  GetSetupInformation(Open(u"XJ 4T"), version, date);
  EXPECT_EQ(std::u16string_view(version), c.version);
  EXPECT_EQ(std::u16string_view(date), c.date);
  EXPECT_EQ(version[kSetupTextChars], 0xbdbd);
  EXPECT_EQ(date[kSetupTextChars], 0xbdbd);
}

// "3/17/2025" becomes "17.3.2025". A 14-character version such as "2.6.10000.1000" fits, but one
// character more empties only the version. A date without slashes empties only the date. A driver
// name of 29 characters is found, and one of 30 empties both texts.
INSTANTIATE_TEST_SUITE_P(Drivers, SetupInformationTest,
                         ::testing::Values(SetupCase{.name = "Installed",
                                                     .driver = "Pell XJ 4T",
                                                     .storedVersion = "2.6.0.3",
                                                     .storedDate = "3/17/2025",
                                                     .version = u"2.6.0.3",
                                                     .date = u"17.3.2025"},
                                           SetupCase{.name = "LongestFittingValues",
                                                     .driver = "Pell XJ 4T",
                                                     .storedVersion = "2.6.10000.1000",
                                                     .storedDate = "12/31/2025",
                                                     .version = u"2.6.10000.1000",
                                                     .date = u"31.12.2025"},
                                           SetupCase{.name = "VersionTooLong",
                                                     .driver = "Pell XJ 4T",
                                                     .storedVersion = "2.6.10000.10000",
                                                     .storedDate = "3/17/2025",
                                                     .version = u"",
                                                     .date = u"17.3.2025"},
                                           SetupCase{.name = "DateWithoutSlashes",
                                                     .driver = "Pell XJ 4T",
                                                     .storedVersion = "2.6.0.3",
                                                     .storedDate = "2025-03-17",
                                                     .version = u"2.6.0.3",
                                                     .date = u""},
                                           SetupCase{.name = "DriverNameOf29Characters",
                                                     .driver = std::string(29, 'D'),
                                                     .storedVersion = "2.6.0.3",
                                                     .storedDate = "3/17/2025",
                                                     .version = u"2.6.0.3",
                                                     .date = u"17.3.2025"},
                                           SetupCase{.name = "DriverNameOf30Characters",
                                                     .driver = std::string(30, 'D'),
                                                     .storedVersion = "2.6.0.3",
                                                     .storedDate = "3/17/2025",
                                                     .version = u"",
                                                     .date = u""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A null printer handle overwrites both buffers with an empty string.
TEST_F(PrinterTest, SetupInformationWithoutAPrinterIsEmpty) {
  WCHAR version[kSetupTextChars] = u"old";
  WCHAR date[kSetupTextChars] = u"old";
  GetSetupInformation(nullptr, version, date);
  EXPECT_EQ(version[0], 0);
  EXPECT_EQ(date[0], 0);
}

// ---------------------------------------------------------------------------
// Operating system

class WindowsVersionTest : public PrinterTest {
 protected:
  // Replaces kernel32.dll by one with the given product version.
  static void SetKernelVersion(int major, int minor, int build) {
    // The kernel module lives in the simulated system's C: drive and must exist before it is
    // replaced.
    const std::string kernel = xjsim::SystemDir() + "/drive_c/Windows/System32/kernel32.dll";
    ASSERT_TRUE(std::filesystem::exists(kernel));
    // The resource script holds only a VERSIONINFO. Its PRODUCTVERSION carries major, minor and
    // build, and the fourth part is 0. For example, 6,1,7601 gives "PRODUCTVERSION 6,1,7601,0".
    const std::string script = "1 VERSIONINFO\nFILEVERSION 1,0,0,0\nPRODUCTVERSION " +
                               std::to_string(major) + "," + std::to_string(minor) + "," +
                               std::to_string(build) + ",0\nBEGIN\nEND\n";
    // The writer returns an empty string on success, so any other text fails the assertion and is
    // printed.
    ASSERT_EQ(xjsim::WriteResourceOnlyModule(kernel, script), "");
  }

  static void SetCurrentVersionText(const char* name, std::u16string_view text) {
    // The value is stored as REG_SZ under the CurrentVersion key. That is where the version-ten
    // test below takes the product name and the release from.
    ASSERT_EQ(xjsim::WriteRegistryValue("HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                        {name, REG_SZ, xjsettest::TextBytes(text)}),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  // name and narrowName are the same product name in wide and narrow form. version is the text
  // with release or version and build.
  struct Texts {
    std::u16string name;
    std::string narrowName;
    std::u16string version;
  };
  // Every buffer has kVersionTextChars characters, and the test later checks that a long name is
  // cut to fit them.
  static Texts Describe() {
    WCHAR name[kVersionTextChars];
    CHAR narrowName[kVersionTextChars];
    WCHAR version[kVersionTextChars];
    GetWindowsVersion(name, narrowName, version);
    return {name, narrowName, version};
  }
};

TEST_F(WindowsVersionTest, FreshSystemIsVersionTenWithItsProductNameAndRelease) {
  const Texts texts = Describe();
  EXPECT_EQ(texts.name, u"Microsoft® Windows 10 Pro");
  // The narrow name carries the ® as the single byte 0xAE.
  EXPECT_EQ(texts.narrowName, "Microsoft\xae Windows 10 Pro");
  // Version 10 shows "Release" and the release number, where older systems show "Version" and
  // major.minor.
  EXPECT_EQ(texts.version, u"Release 2009 (Build 19045)");
}

struct OlderSystemCase {
  const char* name;
  int major;
  int minor;
  int build;
  bool server;
  std::u16string_view system;
  std::u16string_view version;
};

class OlderSystemTest : public WindowsVersionTest,
                        public ::testing::WithParamInterface<OlderSystemCase> {};

TEST_P(OlderSystemTest, NamesTheSystemByVersionAndProductType) {
  const OlderSystemCase& c = GetParam();
  SetKernelVersion(c.major, c.minor, c.build);
  // The product type is what separates server names from workstation names of the same version.
  if (c.server) {
    ASSERT_TRUE(xjsim::SetSystemSetting("ProductType", "server"));
  }
  const Texts texts = Describe();
  EXPECT_EQ(texts.name, c.system);
  EXPECT_EQ(texts.version, c.version);
}

// Each older name ends in a space. The same version can give two names: 6.0 gives Vista or Server
// 2008, and 6.1 gives 7 or Server 2008 R2. A version not in the table, such as 4.0, gives "Unknown
// operating system!". The version text is built from the numbers alone, as in "Version 6.1 (Build
// 7601)".
INSTANTIATE_TEST_SUITE_P(
    Systems, OlderSystemTest,
    ::testing::Values(OlderSystemCase{.name = "Xp",
                                      .major = 5,
                                      .minor = 1,
                                      .build = 2600,
                                      .server = false,
                                      .system = u"Microsoft® Windows XP ",
                                      .version = u"Version 5.1 (Build 2600)"},
                      OlderSystemCase{.name = "Server2003",
                                      .major = 5,
                                      .minor = 2,
                                      .build = 3790,
                                      .server = true,
                                      .system = u"Microsoft® Windows Server 2003 ",
                                      .version = u"Version 5.2 (Build 3790)"},
                      OlderSystemCase{.name = "Vista",
                                      .major = 6,
                                      .minor = 0,
                                      .build = 6002,
                                      .server = false,
                                      .system = u"Microsoft® Windows Vista ",
                                      .version = u"Version 6.0 (Build 6002)"},
                      OlderSystemCase{.name = "Server2008",
                                      .major = 6,
                                      .minor = 0,
                                      .build = 6002,
                                      .server = true,
                                      .system = u"Microsoft® Windows Server 2008 ",
                                      .version = u"Version 6.0 (Build 6002)"},
                      OlderSystemCase{.name = "Seven",
                                      .major = 6,
                                      .minor = 1,
                                      .build = 7601,
                                      .server = false,
                                      .system = u"Microsoft® Windows 7 ",
                                      .version = u"Version 6.1 (Build 7601)"},
                      OlderSystemCase{.name = "Server2008R2",
                                      .major = 6,
                                      .minor = 1,
                                      .build = 7601,
                                      .server = true,
                                      .system = u"Microsoft® Windows Server 2008 R2 ",
                                      .version = u"Version 6.1 (Build 7601)"},
                      OlderSystemCase{.name = "Eight",
                                      .major = 6,
                                      .minor = 2,
                                      .build = 9200,
                                      .server = false,
                                      .system = u"Microsoft® Windows 8 ",
                                      .version = u"Version 6.2 (Build 9200)"},
                      OlderSystemCase{.name = "Server2012",
                                      .major = 6,
                                      .minor = 2,
                                      .build = 9200,
                                      .server = true,
                                      .system = u"Microsoft® Windows Server 2012 ",
                                      .version = u"Version 6.2 (Build 9200)"},
                      OlderSystemCase{.name = "EightOne",
                                      .major = 6,
                                      .minor = 3,
                                      .build = 9600,
                                      .server = false,
                                      .system = u"Microsoft® Windows 8.1 ",
                                      .version = u"Version 6.3 (Build 9600)"},
                      OlderSystemCase{.name = "Server2012R2",
                                      .major = 6,
                                      .minor = 3,
                                      .build = 9600,
                                      .server = true,
                                      .system = u"Microsoft® Windows Server 2012 R2 ",
                                      .version = u"Version 6.3 (Build 9600)"},
                      OlderSystemCase{.name = "Unknown",
                                      .major = 4,
                                      .minor = 0,
                                      .build = 1381,
                                      .server = false,
                                      .system = u"Unknown operating system!",
                                      .version = u"Version 4.0 (Build 1381)"}),
    [](const auto& info) { return std::string(info.param.name); });

// For a version-ten server, "Microsoft® " comes before the registry's ProductName. ReleaseId and
// the kernel's build make "Release 1809 (Build 17763)".
TEST_F(WindowsVersionTest, ServerOfVersionTenTakesTheRegistrysNames) {
  SetKernelVersion(10, 0, 17763);
  ASSERT_TRUE(xjsim::SetSystemSetting("ProductType", "server"));
  SetCurrentVersionText("ProductName", u"Windows Server 2019 Standard");
  SetCurrentVersionText("ReleaseId", u"1809");
  const Texts texts = Describe();
  EXPECT_EQ(texts.name, u"Microsoft® Windows Server 2019 Standard");
  EXPECT_EQ(texts.version, u"Release 1809 (Build 17763)");
}

TEST_F(WindowsVersionTest, LongProductNameIsCutAndMissingKernelIsUnknown) {
  // 190 characters are more than the buffers hold.
  SetCurrentVersionText("ProductName", std::u16string(190, u'W'));
  const Texts texts = Describe();
  // Both forms of the name are cut to kVersionTextChars-1 characters, one slot short of the
  // buffer, so the terminator still fits.
  EXPECT_EQ(texts.name.size(), kVersionTextChars - 1);
  EXPECT_EQ(texts.narrowName.size(), kVersionTextChars - 1);

  // A kernel module whose version cannot be read (a file that is no module).
  std::ofstream(xjsim::SystemDir() + "/drive_c/Windows/System32/kernel32.dll", std::ios::trunc)
      << "not a module";
  const Texts unknown = Describe();
  EXPECT_EQ(unknown.name, u"Unknown operating system!");
  EXPECT_EQ(unknown.narrowName, "Unknown operating system!");
  // When the kernel's version cannot be read, the numbers default to 0, giving "Version 0.0 (Build
  // 0)".
  EXPECT_EQ(unknown.version, u"Version 0.0 (Build 0)");
}

}  // namespace
