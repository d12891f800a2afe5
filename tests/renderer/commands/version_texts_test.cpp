// Version texts of the print-data header: the plug-in's file version in a folder, and the
// operating system's name and release or version line.
#include "renderer/commands/version_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "job_files_fixture.h"

namespace {

// The folder that the plug-in version tests create and pass in; it is a char16_t literal so it can
// be cast to LPCWSTR, because WCHAR here is char16_t, as the u"" initializers and the
// std::u16string comparisons show.
constexpr char16_t kDriverFolder[] = u"C:\\Drivers";

// Fixture for both test groups; WriteModule lets a test place a version-bearing module where the
// code under test sees a path under C:\.
class VersionTextsTest : public xjtest::JobFilesTest {
 protected:
  // A module with the given script in the host folder of C:\<relative path>.
  static void WriteModule(const std::string& relativePath, const std::string& script) {
    // An ASSERT in a void helper only returns from the helper, so the calling test keeps running
    // after a failed write; an empty result is treated as success.
    ASSERT_EQ(
        xjsim::WriteResourceOnlyModule(xjsim::SystemDir() + "/drive_c/" + relativePath, script),
        "");
  }
};

TEST_F(VersionTextsTest, PluginVersionOfTheFileInTheFolder) {
  MakeFolder(kDriverFolder);
  WriteModule("Drivers/XJDRVUI-260.DLL", "1 VERSIONINFO\nFILEVERSION 2,6,10,3\nBEGIN\nEND\n");
  char narrow[kVersionTextChars + 1];
  WCHAR wide[kVersionTextChars + 1];
  std::fill(std::begin(narrow), std::end(narrow), static_cast<char>(0xbd));
  std::fill(std::begin(wide), std::end(wide), 0xbdbd);
  EXPECT_TRUE(GetPluginVersion(narrow, static_cast<LPCWSTR>(kDriverFolder), wide));
  EXPECT_EQ(std::string(narrow), "2.6.10.3");
  EXPECT_EQ(static_cast<unsigned char>(narrow[9]), 0xbd);
  EXPECT_EQ(std::u16string(wide), u"2.6.10.3");
  EXPECT_EQ(wide[9], 0xbdbd);

  // A folder in a writable buffer takes the same function; either text may be left out.
  WCHAR folder[MAX_PATH] = u"C:\\drivers";
  // The folder here is spelled in lower case and still yields the version; passing nullptr for
  // either output is accepted and still returns true.
  EXPECT_TRUE(GetPluginVersion(narrow, folder, nullptr));
  EXPECT_EQ(std::string(narrow), "2.6.10.3");
  EXPECT_TRUE(GetPluginVersion(nullptr, static_cast<LPCWSTR>(folder), wide));
}

// Three ways to have no module are checked: an existing folder without the file, an empty folder
// text and a null folder. Each returns false and overwrites "old" with an empty text in both
// buffers.
TEST_F(VersionTextsTest, PluginVersionWithoutTheFileIsEmpty) {
  MakeFolder(kDriverFolder);
  for (const char16_t* folder : {kDriverFolder, u"", static_cast<const char16_t*>(nullptr)}) {
    char narrow[kVersionTextChars] = "old";
    WCHAR wide[kVersionTextChars] = u"old";
    EXPECT_FALSE(GetPluginVersion(narrow, folder, wide));
    EXPECT_EQ(narrow[0], 0);
    EXPECT_EQ(wide[0], 0);
  }
}

// One expected result of GetWindowsVersion; name also becomes the gtest case name through the
// lambda passed to INSTANTIATE_TEST_SUITE_P.
struct SystemCase {
  const char* name;
  const char* kernelScript;  // replaces Kernel32.dll; null keeps the fresh system's (10.0.19041)
  // When set, the simulated ProductType setting is changed to "server" before the call.
  bool server;
  std::string system;
  std::string versionLine;
};

class WindowsVersionTest : public VersionTextsTest,
                           public ::testing::WithParamInterface<SystemCase> {};

TEST_P(WindowsVersionTest, NameAndLineByVersionAndProductType) {
  const SystemCase& c = GetParam();
  if (c.kernelScript != nullptr) WriteModule("Windows/System32/kernel32.dll", c.kernelScript);
  if (c.server) {
    ASSERT_TRUE(xjsim::SetSystemSetting("ProductType", "server"));
  }
  // Both buffers are filled with 'x' so that an expected empty result only passes if the function
  // really writes a terminator at index 0.
  char name[kOsTextBytes];
  char versionLine[kOsTextBytes];
  std::fill(std::begin(name), std::end(name), 'x');
  std::fill(std::begin(versionLine), std::end(versionLine), 'x');
  EXPECT_TRUE(GetWindowsVersion(name, versionLine));
  EXPECT_EQ(std::string(name), c.system);
  EXPECT_EQ(std::string(versionLine), c.versionLine);
}

// Kernel32.dll of a version: FILEVERSION major,minor,build,revision.
#define XJ_KERNEL(version) \
  "1 VERSIONINFO\nFILEVERSION " version "\nPRODUCTVERSION 10,0,19045,0\nBEGIN\nEND\n"

INSTANTIATE_TEST_SUITE_P(
    Systems, WindowsVersionTest,
    ::testing::Values(SystemCase{.name = "FreshSystem",
                                 .kernelScript = nullptr,
                                 .server = false,
                                 .system = "Microsoft\xae Windows 10 ",
                                 .versionLine = "Release 2009 (Build 19041)"},
                      SystemCase{.name = "Server2016",
                                 .kernelScript = XJ_KERNEL("10,0,14393,0"),
                                 .server = true,
                                 .system = "Microsoft\xae Windows Server 2016 ",
                                 .versionLine = "Release 2009 (Build 14393)"},
                      SystemCase{.name = "Server2019",
                                 .kernelScript = XJ_KERNEL("10,0,17763,1"),
                                 .server = true,
                                 .system = "Microsoft\xae Windows Server 2019 ",
                                 .versionLine = "Release 2009 (Build 17763)"},
                      SystemCase{.name = "ServerOfAnotherBuild",
                                 .kernelScript = XJ_KERNEL("10,0,20348,1"),
                                 .server = true,
                                 .system = "",
                                 .versionLine = ""},
                      SystemCase{.name = "Windows2000Server",
                                 .kernelScript = XJ_KERNEL("5,0,2195,0"),
                                 .server = true,
                                 .system = "Microsoft\xae Windows 2000 ",
                                 .versionLine = "Version 5.0 (Build 2195)"},
                      SystemCase{.name = "Server2008R2",
                                 .kernelScript = XJ_KERNEL("6,1,7601,0"),
                                 .server = true,
                                 .system = "Microsoft\xae Windows Server 2008 R2 ",
                                 .versionLine = "Version 6.1 (Build 7601)"},
                      SystemCase{.name = "EightOne",
                                 .kernelScript = XJ_KERNEL("6,3,9600,0"),
                                 .server = false,
                                 .system = "Microsoft\xae Windows 8.1 ",
                                 .versionLine = "Version 6.3 (Build 9600)"},
                      SystemCase{.name = "UnknownMinorVersion",
                                 .kernelScript = XJ_KERNEL("6,4,9841,0"),
                                 .server = false,
                                 .system = "Unknown operating system!",
                                 .versionLine = "Version 6.4 (Build 9841)"},
                      SystemCase{.name = "UnknownVersion",
                                 .kernelScript = XJ_KERNEL("4,0,1381,0"),
                                 .server = false,
                                 .system = "Unknown operating system!",
                                 .versionLine = "Version 4.0 (Build 1381)"},
                      SystemCase{.name = "KernelWithoutVersion",
                                 .kernelScript = "STRINGTABLE { 1 \"x\" }",
                                 .server = false,
                                 .system = "Microsoft\xae Windows XP ",
                                 .versionLine = "Version 5.1 (Build 0)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The Release text is read from the ReleaseId registry value. A REG_DWORD there yields nothing
// between "Release " and " (Build", so two spaces appear.
TEST_F(VersionTextsTest, ReleaseOfAnotherTypeIsEmptyAndALongOneIsCut) {
  const std::string key = "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  ASSERT_EQ(xjsim::WriteRegistryValue(key, {"ReleaseId", REG_DWORD, {1, 0, 0, 0}}),
            static_cast<DWORD>(ERROR_SUCCESS));
  char name[kOsTextBytes];
  char versionLine[kOsTextBytes + 1];
  versionLine[kOsTextBytes] = static_cast<char>(0xbd);
  // The extra element of versionLine is a guard byte, and the cast hands the function an array
  // reference of exactly kOsTextBytes.
  EXPECT_TRUE(GetWindowsVersion(name, reinterpret_cast<char(&)[kOsTextBytes]>(versionLine)));
  EXPECT_EQ(std::string(versionLine), "Release  (Build 19041)");

  // A 125-character ReleaseId is cut to fit: 8 characters of "Release ", then kOsTextBytes - 9
  // sevens, then the terminator. The build part is lost, and the guard byte at kOsTextBytes stays
  // 0xbd.
  const std::u16string release(125, u'7');
  const auto* bytes = reinterpret_cast<const BYTE*>(release.c_str());
  ASSERT_EQ(xjsim::WriteRegistryValue(
                key, {"ReleaseId", REG_SZ, {bytes, bytes + (release.size() + 1) * 2}}),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(GetWindowsVersion(name, reinterpret_cast<char(&)[kOsTextBytes]>(versionLine)));
  EXPECT_EQ(std::string(versionLine), "Release " + std::string(kOsTextBytes - 1 - 8, '7'));
  EXPECT_EQ(static_cast<unsigned char>(versionLine[kOsTextBytes]), 0xbd);
}

}  // namespace
