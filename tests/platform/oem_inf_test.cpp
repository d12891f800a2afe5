// Installed OEM INF files: installing a package's INF as the next free oem<N>.inf, opening by a
// bare name from the system's INF folder, and uninstalling with its errors.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "platform.h"
#include "platform/setup_api.h"
#include "platform/sim_setup.h"
#include "platform/sim_spooler.h"
#include "support/test_support.h"

namespace {

// Set as the last error before calls, so the checks can see whether and how it was set.
constexpr DWORD kJunk = 0xdeadbeef;

// A minimal printer INF: its Version signature and class let it open as a WIN4-style Printer INF,
// and the first line of [Manufacturer] is what Maker reads back.
constexpr char kPrinterInf[] =
    "[Version]\r\n"
    "Signature = \"$Windows NT$\"\r\n"
    "Class = Printer\r\n"
    "[Manufacturer]\r\n"
    "%Maker% = Maker,NTx86.6.0\r\n"
    "[Strings]\r\n"
    "Maker = \"XJ Labels\"\r\n";

// Opens as an INF but of class Net, so opening it as a Printer INF fails with
// ERROR_CLASS_MISMATCH; placed by hand, it still takes an oem number.
constexpr char kNetworkInf[] = "[Version]\nSignature = \"$Chicago$\"\nClass = Net\n";

void WriteWhole(const std::u16string& path, std::string_view content) {
  // An ASSERT inside a void helper returns only from the helper, so the calling test goes on after
  // a failed write and fails on its later checks.
  ASSERT_TRUE(xjtest::WritePlatformFile(path, content)) << xjtest::Narrow(path);
}

std::u16string InfFolderPath(const std::u16string& name) { return u"C:\\Windows\\INF\\" + name; }

class OemInfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a fresh simulated system, so numbering begins at oem0.inf and nothing
    // is marked in use.
    xjtest::UseFreshSystem();
    hostInf_ = xjtest::MakeTempDir("oem-inf") + "/package.inf";
    // Binary mode keeps the CRLF line ends exactly as written.
    std::ofstream(hostInf_, std::ios::binary) << kPrinterInf;
  }

  std::u16string Install() {
    // An empty name means the install failed, and GetLastError then gives the reason.
    const std::u16string name = xjsim::InstallOemInf(hostInf_);
    EXPECT_FALSE(name.empty()) << "error " << GetLastError();
    return name;
  }

  // The first line of [Manufacturer] of a file opened by name as a printer INF; "<error N>" when
  // it does not open.
  static std::u16string Maker(const char16_t* name) {
    SetLastError(kJunk);
    // A bare name is searched for in the system folders, and the Printer class makes a file of any
    // other class fail.
    const HINF inf = SetupOpenInfFileW(name, u"Printer", INF_STYLE_WIN4, nullptr);
    if (inf == INVALID_HANDLE_VALUE)
      return u"<error " + xjsim::ToUtf16(std::to_string(GetLastError())) + u">";
    WCHAR text[256] = {};
    // With no key, the first line of the section is read, and its text is the value after the
    // equals sign: "%Maker% = Maker,NTx86.6.0" gives "Maker,NTx86.6.0".
    EXPECT_TRUE(SetupGetLineTextW(nullptr, inf, u"Manufacturer", nullptr, text, 256, nullptr));
    SetupCloseInfFile(inf);
    return text;
  }

  std::string hostInf_;
};

TEST_F(OemInfTest, InstallsAsTheNextFreeNameAndOpensByBareName) {
  EXPECT_EQ(Install(), u"oem0.inf");
  EXPECT_EQ(Install(), u"oem1.inf");
  // A file put there by hand takes its number too.
  WriteWhole(InfFolderPath(u"oem2.inf"), kNetworkInf);
  // Numbers taken by any oem file in the folder are skipped, so after oem0, oem1 and a hand-made
  // oem2 the next install is oem3.
  EXPECT_EQ(Install(), u"oem3.inf");
  // An install also writes a .pnf beside each .inf it places.
  EXPECT_TRUE(PathFileExistsW(u"C:\\Windows\\INF\\oem1.pnf"));
  EXPECT_TRUE(PathFileExistsW(u"C:\\Windows\\INF\\oem3.pnf"));

  EXPECT_EQ(Maker(u"oem1.inf"), u"Maker,NTx86.6.0");
  // Names are matched regardless of case.
  EXPECT_EQ(Maker(u"OEM3.INF"), u"Maker,NTx86.6.0");
}

// What lies in place of a package's INF file is not installed, at once: no name is taken and
// nothing is written.
class InstallOfNoInfFileTest : public OemInfTest,
                               public ::testing::WithParamInterface<xjtest::ReadRefusalCase> {};

TEST_P(InstallOfNoInfFileTest, TakesNoName) {
  const xjtest::ReadRefusalCase& c = GetParam();
  // The package file from SetUp is replaced by the kind of file the case refuses.
  ASSERT_TRUE(std::filesystem::remove(hostInf_));
  ASSERT_TRUE(c.file.make(hostInf_));
  // Runs under a 20-second limit so a read that never ends fails the test rather than hanging it.
  // The folder listing taken before and after shows whether anything was written.
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [this] {
    const std::set<std::u16string> before = xjtest::FolderEntries(u"C:\\Windows\\INF");
    SetLastError(kJunk);
    const std::u16string name = xjsim::InstallOemInf(hostInf_);
    const DWORD error = GetLastError();
    return "name \"" + xjtest::Narrow(name) + "\" error " + std::to_string(error) +
           (xjtest::FolderEntries(u"C:\\Windows\\INF") == before ? "" : ", files written");
  });
  ASSERT_TRUE(answer.has_value()) << "the installation did not end";
  EXPECT_EQ(*answer, "name \"\" error " + std::to_string(c.error));
}

// The refused files come from ReadRefusals with the INF size bound, and each case carries the
// error its install must set.
INSTANTIATE_TEST_SUITE_P(Files, InstallOfNoInfFileTest,
                         ::testing::ValuesIn(xjtest::ReadRefusals(xjsim::kMaxInfFileBytes)),
                         xjtest::ReadRefusalName);

struct BareNameCase {
  const char* name;
  const char16_t* path;  // where the file lies (null: nowhere)
  const char* content;
  const char16_t* open;  // the name opened
  DWORD error;           // ERROR_SUCCESS: opens
};

class BareNameTest : public OemInfTest, public ::testing::WithParamInterface<BareNameCase> {};

TEST_P(BareNameTest, SearchesTheSystemFolders) {
  const BareNameCase& c = GetParam();
  // Both folders exist in every case, so a not-found error comes from the search itself and not
  // from a missing folder.
  for (const char16_t* folder : {u"C:\\Windows\\INF", u"C:\\Windows\\System32"})
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, folder, nullptr), ERROR_SUCCESS);
  if (c.path) WriteWhole(c.path, c.content);
  // The expected text is built the way Maker builds it, so a success and each error compare as one
  // string.
  const std::u16string expected = c.error == ERROR_SUCCESS
                                      ? u"Maker,NTx86.6.0"
                                      : u"<error " + xjsim::ToUtf16(std::to_string(c.error)) + u">";
  EXPECT_EQ(Maker(c.open), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BareNameTest,
    ::testing::Values(
        BareNameCase{"InInfFolder", u"C:\\Windows\\INF\\oem4.inf", kPrinterInf, u"oem4.inf",
                     ERROR_SUCCESS},
        BareNameCase{"InSystemFolder", u"C:\\Windows\\System32\\pkg.inf", kPrinterInf, u"pkg.inf",
                     ERROR_SUCCESS},
        BareNameCase{"Missing", nullptr, nullptr, u"oem4.inf", ERROR_FILE_NOT_FOUND},
        // Not looked for in the root folder, where a relative path with a folder would be.
        BareNameCase{"OnlyInRoot", u"C:\\oem4.inf", kPrinterInf, u"oem4.inf", ERROR_FILE_NOT_FOUND},
        // An existing file that is no printer INF fails with another error.
        BareNameCase{"EmptyFile", u"C:\\Windows\\INF\\oem4.inf", "", u"oem4.inf",
                     ERROR_WRONG_INF_STYLE},
        BareNameCase{"OtherClass", u"C:\\Windows\\INF\\oem4.inf", kNetworkInf, u"oem4.inf",
                     ERROR_CLASS_MISMATCH}),
    [](const auto& info) { return std::string(info.param.name); });

// Installed goes through InstallOemInf, ByHand writes the .inf and .pnf directly with no install
// behind them, and Missing leaves the folder without them.
enum class Setup { Installed, ByHand, Missing };
enum class ReadOnly { None, Inf, Pnf };

struct UninstallCase {
  const char* name;
  Setup setup;
  bool inUse;
  ReadOnly readOnly;
  DWORD flags;
  DWORD error;  // ERROR_SUCCESS: removed
};

class UninstallTest : public OemInfTest, public ::testing::WithParamInterface<UninstallCase> {};

TEST_P(UninstallTest, RemovesTheFileAndItsPnfOrFails) {
  const UninstallCase& c = GetParam();
  if (c.setup == Setup::Installed) {
    ASSERT_EQ(Install(), u"oem0.inf");
  }
  if (c.setup == Setup::ByHand) {
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\Windows\\INF", nullptr), ERROR_SUCCESS);
    WriteWhole(InfFolderPath(u"oem0.inf"), kPrinterInf);
    WriteWhole(InfFolderPath(u"oem0.pnf"), "x");
  }
  if (c.inUse) {
    ASSERT_EQ(xjsim::SetOemInfInUse(u"oem0.inf", true), ERROR_SUCCESS);
  }
  // The file made read-only: the .inf for ReadOnly::Inf, otherwise the .pnf.
  const std::u16string readOnly =
      InfFolderPath(c.readOnly == ReadOnly::Inf ? u"oem0.inf" : u"oem0.pnf");
  if (c.readOnly != ReadOnly::None) {
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  }

  SetLastError(kJunk);
  const BOOL removed = SetupUninstallOEMInfW(u"oem0.inf", c.flags, nullptr);
  // The call succeeds exactly when the case expects ERROR_SUCCESS, and the last error is checked
  // only when it fails.
  EXPECT_EQ(removed, c.error == ERROR_SUCCESS);
  if (!removed) {
    EXPECT_EQ(GetLastError(), c.error) << std::hex << GetLastError();
  }
  // A failed uninstall leaves both the .inf and its .pnf; a read-only .pnf keeps the .inf too. So
  // both files remain only when there was something to remove and the case expects failure, and
  // otherwise neither does.
  const bool kept = c.setup != Setup::Missing && c.error != ERROR_SUCCESS;
  EXPECT_EQ(PathFileExistsW(InfFolderPath(u"oem0.inf").c_str()), kept);
  EXPECT_EQ(PathFileExistsW(InfFolderPath(u"oem0.pnf").c_str()), kept);

  // Once its attribute is normal again, a read-only file goes as the installer retries it.
  if (c.readOnly != ReadOnly::None) {
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL));
    // The retry uses the case's own flags: forced for ReadOnlyInf, none for ReadOnlyPnf.
    EXPECT_TRUE(SetupUninstallOEMInfW(u"oem0.inf", c.flags, nullptr));
  }
  // A removed file is gone for good.
  if (removed || c.readOnly != ReadOnly::None) {
    // Even a forced uninstall fails with ERROR_FILE_NOT_FOUND once the name is gone.
    EXPECT_FALSE(SetupUninstallOEMInfW(u"oem0.inf", SUOI_FORCEDELETE, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  }
}

// Forcing removes an installed INF that is in use, but not one put there by hand, and no flag gets
// past a read-only file.
INSTANTIATE_TEST_SUITE_P(Cases, UninstallTest,
                         ::testing::Values(UninstallCase{.name = "Installed",
                                                         .setup = Setup::Installed,
                                                         .inUse = false,
                                                         .readOnly = ReadOnly::None,
                                                         .flags = 0,
                                                         .error = ERROR_SUCCESS},
                                           UninstallCase{.name = "Missing",
                                                         .setup = Setup::Missing,
                                                         .inUse = false,
                                                         .readOnly = ReadOnly::None,
                                                         .flags = 0,
                                                         .error = ERROR_FILE_NOT_FOUND},
                                           UninstallCase{.name = "PutThereByHand",
                                                         .setup = Setup::ByHand,
                                                         .inUse = false,
                                                         .readOnly = ReadOnly::None,
                                                         .flags = SUOI_FORCEDELETE,
                                                         .error = ERROR_NOT_AN_INSTALLED_OEM_INF},
                                           UninstallCase{.name = "InUse",
                                                         .setup = Setup::Installed,
                                                         .inUse = true,
                                                         .readOnly = ReadOnly::None,
                                                         .flags = 0,
                                                         .error = ERROR_INF_IN_USE_BY_DEVICES},
                                           UninstallCase{.name = "InUseForced",
                                                         .setup = Setup::Installed,
                                                         .inUse = true,
                                                         .readOnly = ReadOnly::None,
                                                         .flags = SUOI_FORCEDELETE,
                                                         .error = ERROR_SUCCESS},
                                           UninstallCase{.name = "ReadOnlyInf",
                                                         .setup = Setup::Installed,
                                                         .inUse = false,
                                                         .readOnly = ReadOnly::Inf,
                                                         .flags = SUOI_FORCEDELETE,
                                                         .error = ERROR_ACCESS_DENIED},
                                           UninstallCase{.name = "ReadOnlyPnf",
                                                         .setup = Setup::Installed,
                                                         .inUse = false,
                                                         .readOnly = ReadOnly::Pnf,
                                                         .flags = 0,
                                                         .error = ERROR_ACCESS_DENIED}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OemInfTest, UninstallRefusesBadArguments) {
  ASSERT_EQ(Install(), u"oem0.inf");
  struct {
    const char16_t* name;
    DWORD flags;
    DWORD error;
  } const cases[] = {
      {nullptr, 0, ERROR_INVALID_PARAMETER},
      {u"C:\\Windows\\INF\\oem0.inf", 0, ERROR_INVALID_PARAMETER},
      {u"oem0.inf", 2, ERROR_INVALID_FLAGS},
  };
  // Only a bare name is accepted: a full path is refused like a null name, and the flag value 2
  // fails with ERROR_INVALID_FLAGS.
  for (const auto& c : cases) {
    SetLastError(kJunk);
    EXPECT_FALSE(SetupUninstallOEMInfW(c.name, c.flags, nullptr));
    EXPECT_EQ(GetLastError(), c.error);
  }
  // None of the refused calls removed the installed file.
  EXPECT_TRUE(PathFileExistsW(InfFolderPath(u"oem0.inf").c_str()));
  // Only an installed INF can be marked in use, and oem9.inf was never installed.
  EXPECT_EQ(xjsim::SetOemInfInUse(u"oem9.inf", true), ERROR_NOT_AN_INSTALLED_OEM_INF);
}

}  // namespace
