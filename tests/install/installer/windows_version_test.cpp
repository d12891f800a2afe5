// The caption's texts: the Windows name for Kernel32.dll's version and the product type, the
// driver version from the DriverVer line, and a file version's text.
#include "install/installer/windows_version.h"

#include <gtest/gtest.h>

#include <string>

#include "text_cases.h"

namespace {

// One major.minor pair yields two codes, picked by the third argument; each code then maps to a
// name, and IsServerCode tells the two kinds apart.
TEST(WindowsVersionTest, EachKnownVersionHasAWorkstationAndAServerName) {
  const struct {
    WORD major;
    WORD minor;
    WORD workstation;
    const char16_t* workstationName;
    WORD server;
    const char16_t* serverName;
  } kCases[] = {
      {6, 0, 6, u"Windows Vista", 2008, u"Windows Server 2008"},
      {6, 1, 7, u"Windows 7", 20082, u"Windows Server 2008 R2"},
      {6, 2, 80, u"Windows 8", 2012, u"Windows Server 2012"},
      {6, 3, 81, u"Windows 8.1", 20122, u"Windows Server 2012 R2"},
      {10, 0, 10, u"Windows 10", 2016, u"Windows Server 2016/2019"},
      {10, 4, 10, u"Windows 10", 2016, u"Windows Server 2016/2019"},
  };
  for (const auto& c : kCases) {
    // The trace labels each failure with its version, such as "6.1".
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
    const WORD workstation = WindowsVersionCode(c.major, c.minor, false);
    // With true the same version maps to its server code, 20082 for 6.1, where false gave 7.
    const WORD server = WindowsVersionCode(c.major, c.minor, true);
    EXPECT_EQ(workstation, c.workstation);
    EXPECT_EQ(std::u16string(WindowsVersionName(workstation)), c.workstationName);
    EXPECT_FALSE(IsServerCode(workstation));
    EXPECT_EQ(server, c.server);
    EXPECT_EQ(std::u16string(WindowsVersionName(server)), c.serverName);
    EXPECT_TRUE(IsServerCode(server));
  }
}

// Versions outside the table, below it, between entries or above it, give code 0 for both product
// types.
TEST(WindowsVersionTest, AnyOtherVersionHasNoCodeAndNoName) {
  const struct {
    WORD major;
    WORD minor;
  } kCases[] = {{5, 1}, {5, 2}, {6, 4}, {7, 0}, {11, 0}, {0, 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(WindowsVersionCode(c.major, c.minor, false), 0) << c.major << "." << c.minor;
    EXPECT_EQ(WindowsVersionCode(c.major, c.minor, true), 0) << c.major << "." << c.minor;
  }
  EXPECT_EQ(std::u16string(WindowsVersionName(0)), u"");
  // 2000 is never produced by WindowsVersionCode, so its name is empty like that of code 0.
  EXPECT_EQ(std::u16string(WindowsVersionName(2000)), u"");
}

// The caption keeps the comma and the five characters after it, then names the comma "Version ".
TEST(DriverVersionTextTest, CaptionTextFromTheDriverVerLine) {
  ExpectTexts({{u"11/12/2019,2.6.0.0", u"Version 2.6.0"},
               {u"11/12/2019,2.6", u"Version 2.6"},
               {u"11/12/2019,", u"Version "},
               {u"2.6.0.0", u"2.6.0.0"},
               {u"", u""}},
              [](LPCWSTR driverVer) { return DriverVersionText(driverVer); });
}

TEST(FileVersionTextTest, MajorMinorAndBuildWithATrailingBlank) {
  VS_FIXEDFILEINFO info{};
  // The high word 0x0002 is the major and the low word 0x0006 the minor, giving "2.6".
  info.dwFileVersionMS = 0x00020006;
  // The high word 0x0003 is the build, and the low word 0xFFFF does not appear in the text, which
  // ends "2.6.3 ".
  info.dwFileVersionLS = 0x0003FFFF;
  EXPECT_EQ(std::u16string(FileVersionText(info)), u"2.6.3 ");
}

TEST(FileVersionTest, AFileWithoutVersionInformationIsNotRead) {
  VS_FIXEDFILEINFO info{};
  // A path in a folder that does not exist yields false.
  EXPECT_FALSE(GetFileVersion(u"C:\\no such folder\\XJDRVUNI-260.DLL", info));
}

}  // namespace
