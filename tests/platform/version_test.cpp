// Version information of module files read without loading them: the test module, resource-only
// modules as the simulated system writes its own, and the VS_VERSIONINFO tree byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/sim_spooler.h"
#include "platform/sim_time.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// Sentinel put into out-parameters, pointers and the last error before a call. A test can then
// tell whether the call wrote them: GetFileVersionInfoSizeW must set the handle to 0, and a
// successful GetFileVersionInfoW must leave the last error as it was.
constexpr DWORD kUntouched = 0xdeadbeef;
// Fill byte for output buffers, so a test can see where writing stopped: the byte just after the
// expected copy must still hold it.
constexpr BYTE kFill = 0xbd;

// The test module's host path in the simulated system's path form, which is the form the version
// functions take.
std::u16string ModulePath() { return xjtest::HostFileAsPlatformPath(XJ_TEST_MODULE); }

// The whole version information of a file; empty when it has none.
std::vector<BYTE> VersionInfoOf(const std::u16string& path) {
  // Starting from the sentinel lets the EXPECT below prove that the size call wrote 0 into the
  // handle, whether or not the file has version information.
  DWORD handle = kUntouched;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  // A size of 0 means no version information, so the vector starts empty and GetFileVersionInfoW
  // is never called with it.
  std::vector<BYTE> info(size);
  // A failed copy also clears the vector, so every caller only has to check empty().
  if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, info.data())) info.clear();
  return info;
}

// Copies a raw byte range into a std::string, so that HexDump can show both the expected and the
// actual bytes in a failure message.
std::string Bytes(const void* data, size_t size) {
  return std::string(static_cast<const char*>(data), size);
}

// The root sub-block must yield exactly one VS_FIXEDFILEINFO of 52 bytes.
TEST(VersionInfoTest, ReadsTheFixedInfoOfAModuleWithoutLoadingIt) {
  const std::vector<BYTE> info = VersionInfoOf(ModulePath());
  ASSERT_FALSE(info.empty());
  LPVOID value = nullptr;
  UINT length = kUntouched;
  // The lone backslash names the fixed part; its length is counted in bytes, while text values are
  // counted in characters.
  ASSERT_TRUE(VerQueryValueW(info.data(), u"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  // FILEVERSION 2,6,0,14  PRODUCTVERSION 2,6,0,0  FILEFLAGSMASK 0x3f  FILEFLAGS PRERELEASE|PATCHED
  // FILEOS VOS_NT_WINDOWS32  FILETYPE VFT_DLL  FILESUBTYPE 0, no date.
  const std::string expected(
      "\xbd\x04\xef\xfe"
      "\x00\x00\x01\x00"
      "\x06\x00\x02\x00"
      "\x0e\x00\x00\x00"
      "\x06\x00\x02\x00"
      "\x00\x00\x00\x00"
      "\x3f\x00\x00\x00"
      "\x06\x00\x00\x00"
      "\x04\x00\x04\x00"
      "\x02\x00\x00\x00"
      "\x00\x00\x00\x00"
      "\x00\x00\x00\x00"
      "\x00\x00\x00\x00",
      52);
  // Hex dumps are compared instead of the raw strings, so a mismatch prints readable byte values.
  EXPECT_EQ(xjtest::HexDump(Bytes(value, length)), xjtest::HexDump(expected));
  // Reading the file did not load the module.
  EXPECT_EQ(GetModuleHandleW(std::filesystem::path(XJ_TEST_MODULE).filename().u16string().c_str()),
            nullptr);
}

// One VerQueryValueW lookup. For a value that must be found, exactly one of text and bytes is
// non-empty; when both are empty, the sub-block must not be found.
struct QueryCase {
  const char* name;
  const char16_t* subBlock;
  std::u16string_view text;  // expected text, or
  std::string_view bytes;    // expected binary value
};
// gtest prints the case by its name instead of dumping the pointer and view members.
void PrintTo(const QueryCase& c, std::ostream* out) { *out << c.name; }

class VerQueryValueTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(VerQueryValueTest, FindsValuesRegardlessOfCase) {
  const QueryCase& c = GetParam();
  const std::vector<BYTE> info = VersionInfoOf(ModulePath());
  ASSERT_FALSE(info.empty());
  // The pointer starts at the sentinel, so a found value is known to come from the call and not
  // from the initial state.
  LPVOID value = reinterpret_cast<LPVOID>(static_cast<ULONG_PTR>(kUntouched));
  UINT length = kUntouched;
  const BOOL found = VerQueryValueW(info.data(), c.subBlock, &value, &length);
  // A case with neither text nor bytes checks only that the lookup fails.
  if (c.text.empty() && c.bytes.empty()) {
    EXPECT_FALSE(found);
    return;
  }
  ASSERT_TRUE(found);
  // Text lengths count UTF-16 characters including the terminating null, so "2.6" must report 4.
  // The view taken with that length must then end in the null.
  if (!c.text.empty()) {
    // Texts: length in characters with the null.
    ASSERT_EQ(length, c.text.size() + 1);
    EXPECT_EQ(std::u16string_view(static_cast<const char16_t*>(value), length),
              std::u16string(c.text) + u'\0');
  } else {
    ASSERT_EQ(length, c.bytes.size());
    EXPECT_EQ(xjtest::HexDump(Bytes(value, length)), xjtest::HexDump(c.bytes));
  }
  // Values lie inside the block.
  EXPECT_TRUE(static_cast<const BYTE*>(value) > info.data() &&
              static_cast<const BYTE*>(value) < info.data() + info.size());
}

// OtherCase shows that keys and the block's hex digits match in any case, and NoLeadingBackslash
// shows the leading backslash is optional. OtherTranslation asks for a string table the module
// does not have, and MissingValue asks for a key absent from the table it does have.
INSTANTIATE_TEST_SUITE_P(
    Values, VerQueryValueTest,
    ::testing::Values(QueryCase{.name = "Translation",
                                .subBlock = u"\\VarFileInfo\\Translation",
                                .text = u"",
                                .bytes = std::string_view("\x07\x04\xb0\x04", 4)},
                      QueryCase{.name = "CompanyName",
                                .subBlock = u"\\StringFileInfo\\040704b0\\CompanyName",
                                .text = u"Testfirma GmbH",
                                .bytes = ""},
                      QueryCase{.name = "Umlaut",
                                .subBlock = u"\\StringFileInfo\\040704b0\\FileDescription",
                                .text = u"Testmodul f\u00fcr Ressourcen",
                                .bytes = ""},
                      QueryCase{.name = "OtherCase",
                                .subBlock = u"\\stringfileinfo\\040704B0\\FILEVERSION",
                                .text = u"2.6.0.14",
                                .bytes = ""},
                      QueryCase{.name = "NoLeadingBackslash",
                                .subBlock = u"StringFileInfo\\040704b0\\ProductVersion",
                                .text = u"2.6",
                                .bytes = ""},
                      QueryCase{.name = "OtherTranslation",
                                .subBlock = u"\\StringFileInfo\\040904b0\\CompanyName",
                                .text = u"",
                                .bytes = ""},
                      QueryCase{.name = "MissingValue",
                                .subBlock = u"\\StringFileInfo\\040704b0\\LegalCopyright",
                                .text = u"",
                                .bytes = ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One buffer size handed to GetFileVersionInfoW, given relative to the real size of the
// information.
struct CopyCase {
  const char* name;
  int lengthChange;  // buffer size relative to the version information's size; -1000: 0 bytes
};
void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

class GetFileVersionInfoTest : public ::testing::TestWithParam<CopyCase> {};

// GetFileVersionInfoW must succeed for any buffer length and copy only min(length, size) bytes.
TEST_P(GetFileVersionInfoTest, CopiesWhatFits) {
  const CopyCase& c = GetParam();
  const std::vector<BYTE> whole = VersionInfoOf(ModulePath());
  ASSERT_FALSE(whole.empty());
  // Example: with 1000 bytes of information, TooSmall passes 900, Exact passes 1000 and Large
  // passes 1016, while Empty passes 0 whatever the size.
  const DWORD length = c.lengthChange == -1000
                           ? 0
                           : static_cast<DWORD>(static_cast<int>(whole.size()) + c.lengthChange);
  // The buffer is 32 bytes larger than the information and prefilled. Even Large, which is 16
  // bytes over, stays inside it, and the byte after the copy can always be inspected.
  std::vector<BYTE> buffer(whole.size() + 32, kFill);
  SetLastError(kUntouched);
  EXPECT_TRUE(GetFileVersionInfoW(ModulePath().c_str(), 0, length, buffer.data()));
  // Success on a short buffer must not set an error.
  EXPECT_EQ(GetLastError(), kUntouched);
  // Large copies only the real size: buffer[size] must still hold the fill byte although the
  // stated length allowed 16 more. For Empty, copied is 0, so buffer[0] must be untouched.
  const size_t copied = std::min<size_t>(length, whole.size());
  EXPECT_EQ(std::memcmp(buffer.data(), whole.data(), copied), 0);
  EXPECT_EQ(buffer[copied], kFill);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GetFileVersionInfoTest,
                         ::testing::Values(CopyCase{"Empty", -1000}, CopyCase{"TooSmall", -100},
                                           CopyCase{"Exact", 0}, CopyCase{"Large", 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a module from a resource script and compares the whole version tree that is read back,
// byte for byte.
TEST(VersionTreeTest, IsLaidOutAsTheVersionResource) {
  const std::string path = xjtest::MakeTempDir("version") + "/tree.dll";
  // The test treats an empty returned string as success of the module writer.
  ASSERT_EQ(xjsim::WriteResourceOnlyModule(path,
                                           "1 VERSIONINFO\n"
                                           "FILEVERSION 1,2,3,4\n"
                                           "BEGIN\n"
                                           "  BLOCK \"StringFileInfo\"\n"
                                           "  BEGIN\n"
                                           "    BLOCK \"040904b0\"\n"
                                           "    BEGIN\n"
                                           "      VALUE \"A\", \"xy\"\n"
                                           "    END\n"
                                           "  END\n"
                                           "  BLOCK \"VarFileInfo\"\n"
                                           "  BEGIN\n"
                                           "    VALUE \"Translation\", 0x409, 1200\n"
                                           "  END\n"
                                           "END\n"),
            "");
  // Turns ASCII into UTF-16LE bytes with a terminating null: each character is followed by a zero
  // byte, and two more zero bytes end it, so "A" becomes 4 bytes.
  auto wide = [](std::string_view ascii) {
    std::string out;
    for (char c : ascii) out += std::string{c, '\0'};
    return out + std::string(2, '\0');
  };
  // Two zero bytes that bring the next member to a 4-byte boundary. Example: 6 header bytes plus
  // "VS_VERSION_INFO" as 32 bytes make 38, and this padding brings it to 40.
  const std::string pad2(2, '\0');
  std::string expected;
  // VS_VERSIONINFO: 240 bytes, 52 bytes of binary value, key, padding, VS_FIXEDFILEINFO.
  expected += std::string(
                  "\xf0\x00"
                  "\x34\x00"
                  "\x00\x00",
                  6) +
              wide("VS_VERSION_INFO") + pad2;
  // The first 16 bytes of VS_FIXEDFILEINFO.
  expected += std::string(
      "\xbd\x04\xef\xfe"
      "\x00\x00\x01\x00"
      "\x02\x00\x01\x00"
      "\x04\x00\x03\x00",
      16);
  // The other 36 of its 52 bytes stay zero, because the script sets only FILEVERSION.
  expected += std::string(36, '\0');
  // StringFileInfo (78 bytes, text) at 92; StringTable "040904b0" (42 bytes) at 128.
  expected += std::string(
                  "\x4e\x00"
                  "\x00\x00"
                  "\x01\x00",
                  6) +
              wide("StringFileInfo");
  // The header of 6 bytes plus "StringFileInfo" as 30 bytes is 36, already aligned, so no padding
  // follows. The table then starts at 92 + 36 = 128.
  expected += std::string(
                  "\x2a\x00"
                  "\x00\x00"
                  "\x01\x00",
                  6) +
              wide("040904b0");
  // String "A" = "xy": 18 bytes, value of 3 characters with its null; 2 bytes padding after it.
  expected += std::string(
                  "\x12\x00"
                  "\x03\x00"
                  "\x01\x00",
                  6) +
              wide("A") + pad2 + wide("xy") + pad2;
  // VarFileInfo (68 bytes) at 172; Var "Translation" (36 bytes, 4 bytes binary value).
  expected += std::string(
                  "\x44\x00"
                  "\x00\x00"
                  "\x01\x00",
                  6) +
              wide("VarFileInfo") + pad2;
  // The header of 6 bytes plus "Translation" as 24 bytes is 30, padded to 32; with the 4-byte
  // value that makes the 36 stated in the header.
  expected += std::string(
                  "\x24\x00"
                  "\x04\x00"
                  "\x00\x00",
                  6) +
              wide("Translation") + pad2;
  // The script's two Translation numbers, each as a 16-bit little-endian word.
  expected += std::string("\x09\x04\xb0\x04", 4);
  // Checks the hand-built expectation itself: 40 + 52 bytes reach the StringFileInfo at 92, its 78
  // bytes and 2 bytes of padding reach 172, and the 68 bytes of VarFileInfo end at 240.
  ASSERT_EQ(expected.size(), 240u);

  // The tree is read back through the platform path, as any program would read it.
  const std::vector<BYTE> info = VersionInfoOf(xjtest::HostFileAsPlatformPath(path));
  EXPECT_EQ(xjtest::HexDump(info), xjtest::HexDump(expected));
}

TEST(VersionInfoTest, ReadsTheSystemModuleThatTheSimulatedSystemWrites) {
  const std::string kernel = xjsim::SystemDir() + "/drive_c/Windows/System32/kernel32.dll";
  ASSERT_EQ(xjsim::WriteResourceOnlyModule(kernel,
                                           "1 VERSIONINFO FILEVERSION 10,0,19041,1 "
                                           "PRODUCTVERSION 10,0,19041,1 BEGIN END"),
            "");
  // The path differs in case and spelling from the written file, so the lookup has to ignore case
  // to find it.
  const std::vector<BYTE> info = VersionInfoOf(u"C:\\WINDOWS\\system32\\Kernel32.dll");
  ASSERT_FALSE(info.empty());
  LPVOID value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), u"\\", &value, &length));
  VS_FIXEDFILEINFO fixed{};
  std::memcpy(&fixed, value, sizeof fixed);
  // The high word pair comes from PRODUCTVERSION 10,0 in the script.
  EXPECT_EQ(fixed.dwProductVersionMS, 0x000A0000u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0x4A610001u);  // 19041.1
}

// Every kind of file without version information must give size 0, handle 0 and its own error, and
// the copy must fail without touching the buffer.
TEST(VersionInfoTest, ReportsFilesWithoutVersionInformation) {
  const std::string folder = xjtest::MakeTempDir("noversion");
  ASSERT_EQ(xjsim::WriteResourceOnlyModule(folder + "/strings.dll", "STRINGTABLE { 1 \"x\" }"), "");
  // A plain text file, which has no module header.
  std::ofstream(folder + "/notes.txt") << "not a module\n";
  struct Case {
    const char* name;
    std::u16string path;
    DWORD expectedError;
  };
  const Case cases[] = {
      {"Missing", xjtest::HostFileAsPlatformPath(folder + "/missing.dll"), ERROR_FILE_NOT_FOUND},
      {"NotAModule", xjtest::HostFileAsPlatformPath(folder + "/notes.txt"), ERROR_BAD_EXE_FORMAT},
      {"OnlyStrings", xjtest::HostFileAsPlatformPath(folder + "/strings.dll"),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"NoResources",
       xjtest::HostFileAsPlatformPath(std::filesystem::read_symlink("/proc/self/exe").string()),
       ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DWORD handle = kUntouched;
    SetLastError(kUntouched);
    EXPECT_EQ(GetFileVersionInfoSizeW(c.path.c_str(), &handle), 0u);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(GetLastError(), c.expectedError);
    BYTE buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), kFill);
    EXPECT_FALSE(GetFileVersionInfoW(c.path.c_str(), 0, sizeof buffer, buffer));
    // A failed copy writes nothing, not even the first byte.
    EXPECT_EQ(buffer[0], kFill);
  }
}

// What lies in place of a module file has no version information, at once: a pipe or a device is
// no file, and 3 GB of zeros or a file of the kernel that reports size 0 (pagemap reads on for
// ever, mem fails its first read) is a damaged module.
struct NoModuleFileCase {
  // The kind of file that the helper creates in place of the module.
  xjtest::HostileFile kind;
  // The last error that the size call must leave.
  DWORD error;
  friend void PrintTo(const NoModuleFileCase& c, std::ostream* out) {
    *out << xjtest::NameOf(c.kind);
  }
};

class NoModuleFileTest : public ::testing::TestWithParam<NoModuleFileCase> {};

TEST_P(NoModuleFileTest, HasNoVersionInformation) {
  const NoModuleFileCase& c = GetParam();
  const std::string host = xjtest::MakeTempDir("nomodule") + "/module.dll";
  ASSERT_TRUE(xjtest::MakeHostileFile(c.kind, host));
  const std::u16string path = xjtest::HostFileAsPlatformPath(host);
  // The call runs under a 20-second limit, so a read that never ends fails the test instead of
  // hanging it. Size and error are put into one string so that both are compared in a single
  // check.
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [&] {
    SetLastError(kUntouched);
    // A null handle pointer is passed here, and the size call must still answer.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    return "size " + std::to_string(size) + " error " + std::to_string(GetLastError());
  });
  ASSERT_TRUE(answer.has_value()) << "the reading did not end";
  EXPECT_EQ(*answer, "size 0 error " + std::to_string(c.error));
}

// The pipe and the link to /dev/zero count as missing files. The 3 GB of zeros and the two kernel
// files count as damaged modules.
INSTANTIATE_TEST_SUITE_P(
    Files, NoModuleFileTest,
    ::testing::Values(
        NoModuleFileCase{xjtest::HostileFile::Pipe, ERROR_FILE_NOT_FOUND},
        NoModuleFileCase{xjtest::HostileFile::LinkToDevZero, ERROR_FILE_NOT_FOUND},
        NoModuleFileCase{xjtest::HostileFile::ThreeGigabytesOfZeros, ERROR_BAD_EXE_FORMAT},
        NoModuleFileCase{xjtest::HostileFile::LinkToProcPagemap, ERROR_BAD_EXE_FORMAT},
        NoModuleFileCase{xjtest::HostileFile::LinkToProcMem, ERROR_BAD_EXE_FORMAT}),
    [](const auto& info) { return xjtest::NameOf(info.param.kind); });

// The system's kernel module, which no file of the simulated system stands for, carries the
// version of the system's profile; the version tests an installer makes agree with it.
struct ProfileCase {
  const char* name;
  const char* osVersion;
  const char* productType;
  DWORD fileVersionMS;
  DWORD fileVersionLS;
  BOOL workstation;   // VER_PRODUCT_TYPE equal to VER_NT_WORKSTATION
  BOOL vistaOrLater;  // major, minor, service pack major at least 6.0 SP0
};

// Every profile starts from a fresh system, and only then are OSVersion and ProductType set for
// it.
class KernelVersionTest : public ::testing::TestWithParam<ProfileCase> {
 protected:
  void SetUp() override {
    xjtest::UseFreshSystem();
    ASSERT_TRUE(xjsim::SetSystemSetting("OSVersion", GetParam().osVersion));
    ASSERT_TRUE(xjsim::SetSystemSetting("ProductType", GetParam().productType));
  }
};

// The fixed part of a file's version information.
VS_FIXEDFILEINFO FixedInfoOf(const char16_t* path) {
  const std::vector<BYTE> info = VersionInfoOf(path);
  VS_FIXEDFILEINFO fixed{};
  LPVOID value = nullptr;
  UINT length = 0;
  EXPECT_FALSE(info.empty());
  if (info.empty() || !VerQueryValueW(info.data(), u"\\", &value, &length)) return fixed;
  EXPECT_EQ(length, sizeof fixed);
  std::memcpy(&fixed, value, sizeof fixed);
  return fixed;
}

// Gives every single bit of typeMask, from VER_MINORVERSION up to VER_PRODUCT_TYPE, the same
// condition. For example, major, minor and service pack major make three VerSetConditionMask
// calls.
BOOL Verify(OSVERSIONINFOEXW wanted, DWORD typeMask, BYTE condition) {
  // VerifyVersionInfoW takes the structure's size from this field, so it is set here and the
  // callers need not set it.
  wanted.dwOSVersionInfoSize = sizeof wanted;
  DWORDLONG mask = 0;
  for (DWORD bit = 1; bit <= VER_PRODUCT_TYPE; bit <<= 1) {
    if ((typeMask & bit) != 0) mask = VerSetConditionMask(mask, bit, condition);
  }
  return VerifyVersionInfoW(&wanted, typeMask, mask);
}

TEST_P(KernelVersionTest, CarriesTheSystemsVersion) {
  const ProfileCase& c = GetParam();
  // The base name in two cases, the name without extension and the full path in two spellings must
  // all lead to the same kernel version of the profile.
  for (const char16_t* path :
       {u"Kernel32.dll", u"KERNEL32.DLL", u"kernel32", u"C:\\Windows\\system32\\kernel32.dll",
        u"c:\\WINDOWS\\System32\\Kernel32.DLL"}) {
    SCOPED_TRACE(xjsim::ToUtf8(path));
    const VS_FIXEDFILEINFO fixed = FixedInfoOf(path);
    EXPECT_EQ(fixed.dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(fixed.dwFileVersionMS, c.fileVersionMS);
    EXPECT_EQ(fixed.dwFileVersionLS, c.fileVersionLS);
    EXPECT_EQ(fixed.dwFileType, VFT_DLL);
  }
  // Only wProductType is compared, because the type mask names only VER_PRODUCT_TYPE; server and
  // domaincontroller profiles both fail this check.
  OSVERSIONINFOEXW workstation{};
  workstation.wProductType = VER_NT_WORKSTATION;
  EXPECT_EQ(Verify(workstation, VER_PRODUCT_TYPE, VER_EQUAL), c.workstation);
  // The other fields stay zero, so this asks for at least 6.0 with service pack 0; only the Xp
  // profile, at 5.1, fails.
  OSVERSIONINFOEXW vista{};
  vista.dwMajorVersion = 6;
  EXPECT_EQ(
      Verify(vista, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL),
      c.vistaOrLater);
}

// Each row gives the expected version words of the fixed info, which follow the row's OSVersion
// string. Rows that share an OSVersion differ only in their product type.
INSTANTIATE_TEST_SUITE_P(
    Profiles, KernelVersionTest,
    ::testing::Values(
        ProfileCase{"Vista", "6.0.6002", "workstation", 0x00060000, 0x17720000, TRUE, TRUE},
        ProfileCase{"Server2008", "6.0.6001", "server", 0x00060000, 0x17710000, FALSE, TRUE},
        ProfileCase{"Seven", "6.1.7601", "workstation", 0x00060001, 0x1DB10000, TRUE, TRUE},
        ProfileCase{"Server2008R2", "6.1.7600", "server", 0x00060001, 0x1DB00000, FALSE, TRUE},
        ProfileCase{"Eight", "6.2.9200", "workstation", 0x00060002, 0x23F00000, TRUE, TRUE},
        ProfileCase{"EightOne", "6.3.9600", "workstation", 0x00060003, 0x25800000, TRUE, TRUE},
        ProfileCase{"Server2012R2", "6.3.9600", "server", 0x00060003, 0x25800000, FALSE, TRUE},
        ProfileCase{"Ten", "10.0.19045", "workstation", 0x000A0000, 0x4A650000, TRUE, TRUE},
        ProfileCase{"Server2019", "10.0.17763", "domaincontroller", 0x000A0000, 0x45630000, FALSE,
                    TRUE},
        ProfileCase{"Xp", "5.1.2600", "workstation", 0x00050001, 0x0A280000, TRUE, FALSE}),
    [](const ::testing::TestParamInfo<ProfileCase>& info) { return info.param.name; });

// In a fresh system, user32.dll has no file, and kernel33.dll, close to the kernel's name, must
// not be taken for the kernel module.
TEST(VersionInfoTest, MissingSystemFilesAreNotFound) {
  xjtest::UseFreshSystem();
  SetLastError(kUntouched);
  EXPECT_EQ(GetFileVersionInfoSizeW(u"C:\\Windows\\system32\\user32.dll", nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  SetLastError(kUntouched);
  EXPECT_EQ(GetFileVersionInfoSizeW(u"kernel33.dll", nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
