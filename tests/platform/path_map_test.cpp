// Path mapping of the files area, seen through the public calls: where a platform path lands in
// the simulated system's folder, and which names find an existing entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Host location of a path given relative to the simulated system's folder.
fs::path SystemPath(const std::string& relative) { return fs::path(xjsim::SystemDir()) / relative; }

// Creates a file through the platform; true when CreateFileW succeeded.
bool CreateThrough(const std::u16string& path) {
  // With CREATE_NEW the call fails when the name already resolves to an existing file, so each
  // name must be new in the current system.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// platformPath goes to CreateFileW as written; hostFolder is created on the host first so the
// file's parent exists; hostFile is where the file must appear.
struct MappingCase {
  const char* name;
  std::u16string platformPath;
  const char* hostFolder;  // made on the host first, relative to the system folder
  const char* hostFile;    // where the file must land, relative to the system folder
};

class PathMappingTest : public ::testing::TestWithParam<MappingCase> {
 protected:
  // Each test gets a new system, so earlier files cannot collide: LowerDriveForwardSlashes and
  // MixedSeparators both land on drive_c/Data/sub/a.txt.
  void SetUp() override { xjtest::UseFreshSystem(); }
};

TEST_P(PathMappingTest, CreatesTheFileWhereTheMappingSays) {
  const MappingCase& c = GetParam();
  fs::create_directories(SystemPath(c.hostFolder));
  ASSERT_TRUE(CreateThrough(c.platformPath))
      << xjtest::Narrow(c.platformPath) << " error " << GetLastError();
  EXPECT_TRUE(fs::is_regular_file(SystemPath(c.hostFile))) << c.hostFile;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathMappingTest,
    ::testing::Values(MappingCase{.name = "DriveC",
                                  .platformPath = u"C:\\Data\\a.txt",
                                  .hostFolder = "drive_c/Data",
                                  .hostFile = "drive_c/Data/a.txt"},
                      MappingCase{.name = "LowerDriveForwardSlashes",
                                  .platformPath = u"c:/Data/sub/a.txt",
                                  .hostFolder = "drive_c/Data/sub",
                                  .hostFile = "drive_c/Data/sub/a.txt"},
                      MappingCase{.name = "MixedSeparators",
                                  .platformPath = u"C:\\Data/sub\\\\a.txt",
                                  .hostFolder = "drive_c/Data/sub",
                                  .hostFile = "drive_c/Data/sub/a.txt"},
                      MappingCase{.name = "DriveD",
                                  .platformPath = u"D:\\Logs\\a.log",
                                  .hostFolder = "drive_d/Logs",
                                  .hostFile = "drive_d/Logs/a.log"},
                      MappingCase{.name = "DotDot",
                                  .platformPath = u"C:\\Data\\sub\\..\\b.txt",
                                  .hostFolder = "drive_c/Data/sub",
                                  .hostFile = "drive_c/Data/b.txt"},
                      MappingCase{.name = "Dot",
                                  .platformPath = u"C:\\Data\\.\\c.txt",
                                  .hostFolder = "drive_c/Data",
                                  .hostFile = "drive_c/Data/c.txt"},
                      MappingCase{.name = "DotDotStopsAtTheRoot",
                                  .platformPath = u"C:\\..\\..\\top.txt",
                                  .hostFolder = "drive_c",
                                  .hostFile = "drive_c/top.txt"},
                      MappingCase{.name = "Relative",
                                  .platformPath = u"rel.txt",
                                  .hostFolder = "drive_c",
                                  .hostFile = "drive_c/rel.txt"},
                      MappingCase{.name = "Rooted",
                                  .platformPath = u"\\Data\\rooted.txt",
                                  .hostFolder = "drive_c/Data",
                                  .hostFile = "drive_c/Data/rooted.txt"},
                      MappingCase{.name = "LongPathPrefix",
                                  .platformPath = u"\\\\?\\C:\\Data\\long.txt",
                                  .hostFolder = "drive_c/Data",
                                  .hostFile = "drive_c/Data/long.txt"},
                      MappingCase{.name = "Unc",
                                  .platformPath = u"\\\\srv\\Share\\dir\\u.txt",
                                  .hostFolder = "unc/SRV/SHARE/dir",
                                  .hostFile = "unc/SRV/SHARE/dir/u.txt"},
                      MappingCase{.name = "UncLongPath",
                                  .platformPath = u"\\\\?\\UNC\\srv\\share\\v.txt",
                                  .hostFolder = "unc/SRV/SHARE",
                                  .hostFile = "unc/SRV/SHARE/v.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// Drive Z: reaches the host's own file system: a host file /h/z-test/z.txt is named
// Z:\h\z-test\z.txt, each / turned into a backslash.
TEST_F(PathMappingTest, DriveZIsTheHostRoot) {
  const std::string hostFile = (SystemPath("z-test") / "z.txt").string();
  fs::create_directories(SystemPath("z-test"));
  std::u16string platformPath = u"Z:";
  for (char c : hostFile) platformPath += static_cast<char16_t>(c == '/' ? '\\' : c);
  ASSERT_TRUE(CreateThrough(platformPath)) << GetLastError();
  EXPECT_TRUE(fs::is_regular_file(hostFile));
}

// Nothing is made on the host first, yet a drive root and a server share report a directory, and a
// file can be created in the root of F:.
TEST_F(PathMappingTest, DriveRootsAndSharesAlwaysExist) {
  EXPECT_EQ(GetFileAttributesW(u"E:\\"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW(u"\\\\server\\share"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_TRUE(CreateThrough(u"F:\\root.txt"));
}

// A name written in one case is found in any other, and new names go into the existing folder.
TEST_F(PathMappingTest, FindsNamesRegardlessOfCase) {
  // SHCreateDirectoryExW makes every missing folder of the path, keeping the names in the case
  // written here.
  ASSERT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\Users\\Anna\\DOCUMENTS", nullptr), ERROR_SUCCESS);
  ASSERT_TRUE(CreateThrough(u"C:\\Users\\Anna\\DOCUMENTS\\x.txt"));
  // The names hold ü and Ä so that the third spelling below, with Ü and ä, checks case matching
  // beyond ASCII.
  ASSERT_TRUE(CreateDirectoryW(u"C:\\M\u00fcller", nullptr));
  ASSERT_TRUE(CreateThrough(u"C:\\M\u00fcller\\\u00c4pfel.txt"));

  // Each spelling differs from the stored names only in case or separators, and OPEN_EXISTING must
  // still find the file.
  for (const char16_t* other :
       {u"c:\\users\\anna\\documents\\X.TXT", u"C:/USERS/ANNA/Documents/x.txt",
        u"c:\\m\u00dcLLER\\\u00e4PFEL.TXT"}) {
    SCOPED_TRACE(xjtest::Narrow(other));
    HANDLE file =
        CreateFileW(other, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(file);
  }

  // The new file goes into the existing DOCUMENTS folder under its stored case, and no second,
  // lower-case users folder appears.
  ASSERT_TRUE(CreateThrough(u"c:\\users\\anna\\documents\\New.txt"));
  EXPECT_TRUE(fs::is_regular_file(SystemPath("drive_c/Users/Anna/DOCUMENTS/New.txt")));
  EXPECT_FALSE(fs::exists(SystemPath("drive_c/users")));
}

TEST_F(PathMappingTest, RefusesNamesThePlatformRefuses) {
  // Refused names: wildcards and : | < > " inside names, a drive that is not a letter, a server
  // without a share, and a share named ..
  for (const char16_t* bad :
       {u"C:\\a*b.txt", u"C:\\a?b.txt", u"C:\\dir\\a:b.txt", u"C:\\a|b", u"C:\\a<b>", u"C:\\a\"b",
        u"1:\\x.txt", u"\\\\server", u"\\\\srv\\..\\x.txt"}) {
    SCOPED_TRACE(xjtest::Narrow(bad));
    // A sentinel error first, so the check shows that the failing call set ERROR_INVALID_NAME
    // itself.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(CreateFileW(bad, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  }
  SetLastError(0xdeadbeef);
  // An empty path is reported as a path not found, not as an invalid name.
  EXPECT_EQ(GetFileAttributesW(u""), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

struct FullPathCase {
  const char* name;
  std::u16string input;
  std::u16string expected;
  int filePart;  // index of the last name in the result, -1 for none
};

class FullPathNameTest : public ::testing::TestWithParam<FullPathCase> {};

TEST_P(FullPathNameTest, ResolvesLexically) {
  const FullPathCase& c = GetParam();
  WCHAR buffer[MAX_PATH];
  // A sentinel pointer, so the check sees that the call writes filePart every time, nullptr
  // included when the result ends in a separator.
  LPWSTR filePart = reinterpret_cast<LPWSTR>(0xdeadbeef);
  // On success the return is the length without the terminating null.
  const DWORD length = GetFullPathNameW(c.input.c_str(), MAX_PATH, buffer, &filePart);
  EXPECT_EQ(length, c.expected.size());
  EXPECT_EQ(std::u16string(buffer), c.expected) << xjtest::Narrow(buffer);
  // filePart is an index into buffer: in \\srv\share\b the name b starts at 12, after 2 + 3 + 1 +
  // 5 + 1 units.
  EXPECT_EQ(filePart, c.filePart < 0 ? nullptr : buffer + c.filePart);
}

// Relative and rooted paths land on drive C, a drive-relative one on its drive's root, and . , ..
// and doubled or forward separators are resolved into single backslashes.
INSTANTIATE_TEST_SUITE_P(
    Paths, FullPathNameTest,
    ::testing::Values(
        FullPathCase{.name = "Absolute",
                     .input = u"C:\\a\\b.txt",
                     .expected = u"C:\\a\\b.txt",
                     .filePart = 5},
        FullPathCase{
            .name = "DotDot", .input = u"C:\\a\\..\\b", .expected = u"C:\\b", .filePart = 3},
        FullPathCase{
            .name = "Slashes", .input = u"d:/x//y/./z", .expected = u"d:\\x\\y\\z", .filePart = 7},
        FullPathCase{.name = "Relative", .input = u"a\\b", .expected = u"C:\\a\\b", .filePart = 5},
        FullPathCase{.name = "Rooted", .input = u"\\x", .expected = u"C:\\x", .filePart = 3},
        FullPathCase{
            .name = "DriveRelative", .input = u"D:rel", .expected = u"D:\\rel", .filePart = 3},
        FullPathCase{
            .name = "FinalSeparator", .input = u"C:\\a\\", .expected = u"C:\\a\\", .filePart = -1},
        FullPathCase{.name = "DriveOnly", .input = u"E:", .expected = u"E:\\", .filePart = -1},
        FullPathCase{.name = "Unc",
                     .input = u"\\\\srv\\share\\a\\..\\b",
                     .expected = u"\\\\srv\\share\\b",
                     .filePart = 12}),
    [](const auto& info) { return std::string(info.param.name); });

// Size probe: a buffer too small gets the size needed including the null and stays untouched.
TEST(FullPathNameTest, ReportsTheSizeNeeded) {
  // size is the buffer size passed, expected the return value, and written whether the result must
  // appear in the buffer.
  struct Probe {
    DWORD size;
    DWORD expected;
    bool written;
  };
  const std::u16string expected = u"C:\\abc";  // 6 characters
  // Sizes 0 and 6 leave no room for C:\abc and its null, so the return is 7 and nothing is
  // written; sizes 7 and 20 fit and return 6.
  for (const Probe& p :
       {Probe{0, 7, false}, Probe{6, 7, false}, Probe{7, 6, true}, Probe{20, 6, true}}) {
    SCOPED_TRACE(p.size);
    WCHAR buffer[21];
    std::fill(std::begin(buffer), std::end(buffer), static_cast<WCHAR>(0xbdbd));
    EXPECT_EQ(GetFullPathNameW(u"abc", p.size, p.size == 0 ? nullptr : buffer, nullptr),
              p.expected);
    if (p.written) {
      EXPECT_EQ(std::u16string(buffer), expected);
      // Index 7 keeps its mark, so nothing was written past the result's null at index 6.
      EXPECT_EQ(buffer[7], 0xbdbd);
    } else {
      EXPECT_EQ(buffer[0], 0xbdbd);
    }
  }
}

}  // namespace
