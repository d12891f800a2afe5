// Files area: file handles, dispositions and their last errors, listings, copying, moving,
// folders, free space with the full-disk hook, and the shell's folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/pipe_watchdog.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Writes content to a new or truncated file through the platform.
void WriteWhole(const std::u16string& path, std::string_view content,
                DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
  // Exercises the platform's Win32 file and shell calls against a simulated system: every test
  // starts with a fresh system and the folder C:\t, makes files through CreateFileW and WriteFile,
  // and checks both results and GetLastError. Several tests reach past the platform into the host
  // folder behind drive C, the simulation's system folder plus drive_c, to plant pipes, sockets,
  // links and staging files. The full-disk, free-space, link-support and pinned-user hooks are
  // global, so fixtures reset them in TearDown, and calls that could block run under a time limit,
  // a watchdog or a small disk.
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
  // A failed ASSERT returns from this helper only and the calling test goes on, so the message
  // names the path and the last error to show which write failed.
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << xjtest::Narrow(path) << " error " << GetLastError();
  DWORD written = 0;
  ASSERT_TRUE(
      WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
  CloseHandle(file);
}

// The whole content of a file through the platform; "<missing>" when it cannot be opened.
std::string ReadWhole(const std::u16string& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // The sentinel lets expectations tell a missing file from an empty one; any failure to open, not
  // only a missing file, gives it.
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  // Sized from the low 32 bits of the size at open; the resize below trims the string to what
  // ReadFile delivered.
  std::string content(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
  CloseHandle(file);
  content.resize(read);
  return content;
}

// A FILETIME for noon of the given day; SystemTimeToFileTime reads the fields as UTC and ignores
// wDayOfWeek, and on failure the zeroed result is returned.
FILETIME FileTimeAt(WORD year, WORD month, WORD day) {
  const SYSTEMTIME time{.wYear = year,
                        .wMonth = month,
                        .wDayOfWeek = 0,
                        .wDay = day,
                        .wHour = 12,
                        .wMinute = 0,
                        .wSecond = 0,
                        .wMilliseconds = 0};
  FILETIME result{};
  SystemTimeToFileTime(&time, &result);
  return result;
}

void SetLastWrite(const std::u16string& path, const FILETIME& time) {
  // Opened for writing only so the time can be set; the null creation and access times passed to
  // SetFileTime leave those as they were.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
  CloseHandle(file);
}

// Every test gets a fresh simulated system and C:\t; TearDown clears the full-disk state and the
// pinned user so they do not carry into the next test.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjtest::UseFreshSystem();
    ASSERT_TRUE(CreateDirectoryW(u"C:\\t", nullptr));
  }
  void TearDown() override {
    SetDiskFullForTesting(false);
    xjsim::PinUser(nullptr);
  }
};

// ---------------------------------------------------------------------------
// CreateFileW dispositions

struct DispositionCase {
  const char* name;
  DWORD disposition;
  // Whether the file holds "old" before the call.
  bool fileExists;
  bool opens;
  DWORD lastError;
  // The content read back after the handle is closed; "<missing>" when no file is left.
  const char* contentAfter;
};

class CreateFileDispositionTest : public FilesTest,
                                  public ::testing::WithParamInterface<DispositionCase> {};

TEST_P(CreateFileDispositionTest, OpensAndReportsAsThePlatform) {
  const DispositionCase& c = GetParam();
  const std::u16string path = u"C:\\t\\f.txt";
  if (c.fileExists) WriteWhole(path, "old");
  // Preset to a value no call produces, so a success must set its last error itself, ERROR_SUCCESS
  // or ERROR_ALREADY_EXISTS, and cannot leave the old one.
  SetLastError(0xdeadbeef);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            c.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(GetLastError(), c.lastError);
  EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  EXPECT_EQ(ReadWhole(path), c.contentAfter);
}

// CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file yet set ERROR_ALREADY_EXISTS;
// CREATE_ALWAYS and TRUNCATE_EXISTING empty it while OPEN_ALWAYS keeps "old"; disposition 0 is
// refused with the file untouched.
INSTANTIATE_TEST_SUITE_P(Dispositions, CreateFileDispositionTest,
                         ::testing::Values(DispositionCase{.name = "CreateNewMissing",
                                                           .disposition = CREATE_NEW,
                                                           .fileExists = false,
                                                           .opens = true,
                                                           .lastError = ERROR_SUCCESS,
                                                           .contentAfter = ""},
                                           DispositionCase{.name = "CreateNewExisting",
                                                           .disposition = CREATE_NEW,
                                                           .fileExists = true,
                                                           .opens = false,
                                                           .lastError = ERROR_FILE_EXISTS,
                                                           .contentAfter = "old"},
                                           DispositionCase{.name = "CreateAlwaysMissing",
                                                           .disposition = CREATE_ALWAYS,
                                                           .fileExists = false,
                                                           .opens = true,
                                                           .lastError = ERROR_SUCCESS,
                                                           .contentAfter = ""},
                                           DispositionCase{.name = "CreateAlwaysExisting",
                                                           .disposition = CREATE_ALWAYS,
                                                           .fileExists = true,
                                                           .opens = true,
                                                           .lastError = ERROR_ALREADY_EXISTS,
                                                           .contentAfter = ""},
                                           DispositionCase{.name = "OpenExistingMissing",
                                                           .disposition = OPEN_EXISTING,
                                                           .fileExists = false,
                                                           .opens = false,
                                                           .lastError = ERROR_FILE_NOT_FOUND,
                                                           .contentAfter = "<missing>"},
                                           DispositionCase{.name = "OpenExistingExisting",
                                                           .disposition = OPEN_EXISTING,
                                                           .fileExists = true,
                                                           .opens = true,
                                                           .lastError = ERROR_SUCCESS,
                                                           .contentAfter = "old"},
                                           DispositionCase{.name = "OpenAlwaysMissing",
                                                           .disposition = OPEN_ALWAYS,
                                                           .fileExists = false,
                                                           .opens = true,
                                                           .lastError = ERROR_SUCCESS,
                                                           .contentAfter = ""},
                                           DispositionCase{.name = "OpenAlwaysExisting",
                                                           .disposition = OPEN_ALWAYS,
                                                           .fileExists = true,
                                                           .opens = true,
                                                           .lastError = ERROR_ALREADY_EXISTS,
                                                           .contentAfter = "old"},
                                           DispositionCase{.name = "TruncateMissing",
                                                           .disposition = TRUNCATE_EXISTING,
                                                           .fileExists = false,
                                                           .opens = false,
                                                           .lastError = ERROR_FILE_NOT_FOUND,
                                                           .contentAfter = "<missing>"},
                                           DispositionCase{.name = "TruncateExisting",
                                                           .disposition = TRUNCATE_EXISTING,
                                                           .fileExists = true,
                                                           .opens = true,
                                                           .lastError = ERROR_SUCCESS,
                                                           .contentAfter = ""},
                                           DispositionCase{.name = "Invalid",
                                                           .disposition = 0,
                                                           .fileExists = true,
                                                           .opens = false,
                                                           .lastError = ERROR_INVALID_PARAMETER,
                                                           .contentAfter = "old"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, TellsAMissingFolderFromAMissingFile) {
  // A missing parent folder gives ERROR_PATH_NOT_FOUND for each disposition, including those that
  // would create the file.
  for (DWORD disposition : {OPEN_EXISTING, CREATE_ALWAYS, CREATE_NEW}) {
    SetLastError(0xdeadbeef);
    EXPECT_EQ(
        CreateFileW(u"C:\\t\\nofolder\\f.txt", GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr),
        INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND) << disposition;
  }
  // Opening a folder as a file is ERROR_ACCESS_DENIED.
  SetLastError(0xdeadbeef);
  EXPECT_EQ(CreateFileW(u"C:\\t", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // TRUNCATE_EXISTING with only GENERIC_READ is ERROR_INVALID_PARAMETER although C:\t\x does not
  // exist, so the access check comes before the lookup.
  SetLastError(0xdeadbeef);
  EXPECT_EQ(CreateFileW(u"C:\\t\\x", GENERIC_READ, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// ---------------------------------------------------------------------------
// What is not a regular file

// Each call that opens a file for its data, on the path: "refused <error>" or "opened". Copying
// onto the path is left out for a device: a copy that did reach it would change its permissions.
std::string HowCallsOpen(const std::u16string& path, bool copyOnto) {
  // Each line reads "call: opened" or "call: refused N", N being the last error right after the
  // call, so the whole answer is compared as one string.
  std::string answer;
  const auto note = [&answer](const char* call, bool opened) {
    answer += std::string(call) + ": " +
              (opened ? "opened" : "refused " + std::to_string(GetLastError())) + "\n";
  };
  // Reading an existing entry, opening for writing with creation, and replacing cover the
  // CreateFileW dispositions a caller would use on the path.
  for (const auto& [call, access, disposition] :
       {std::tuple{"CreateFileW read", GENERIC_READ, OPEN_EXISTING},
        {"CreateFileW write", GENERIC_WRITE, OPEN_ALWAYS},
        {"CreateFileW replace", GENERIC_WRITE, CREATE_ALWAYS}}) {
    const HANDLE file = CreateFileW(path.c_str(), access, 0, nullptr, disposition, 0, nullptr);
    note(call, file != INVALID_HANDLE_VALUE);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  // The C runtime's open, both for reading and for a truncating write.
  for (const char16_t* mode : {u"rb", u"w"}) {
    FILE* stream = _wfopen(path.c_str(), mode);
    note(mode[0] == u'r' ? "_wfopen rb" : "_wfopen w", stream != nullptr);
    if (stream != nullptr) std::fclose(stream);
  }
  // A regular source for the copy onto the path, written afresh on each call.
  WriteWhole(u"C:\\t\\regular.txt", "x");
  // Copying from the entry must be refused too; its fixed target would remain in C:\t if a copy
  // got through.
  note("CopyFileW from", CopyFileW(path.c_str(), u"C:\\t\\copy.txt", FALSE) != FALSE);
  if (copyOnto)
    note("CopyFileW onto", CopyFileW(u"C:\\t\\regular.txt", path.c_str(), FALSE) != FALSE);
  return answer;
}

struct NotAFileCase {
  const char* name;
  std::string host;  // the host path the test makes, "TEST" the test's folder C:\t
  std::u16string path;
  bool copyOnto;  // a copy onto it is tried too
};
void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

class NotAFileTest : public FilesTest, public ::testing::WithParamInterface<NotAFileCase> {
 protected:
  // "TEST" stands for the host folder behind C:\t: "TEST/pipe.xml" becomes the system folder plus
  // "/drive_c/t/pipe.xml"; any other host path, such as /dev/zero, is used as it is.
  static std::string HostOf(const NotAFileCase& c) {
    return c.host.starts_with("TEST") ? xjsim::SystemDir() + "/drive_c/t" + c.host.substr(4)
                                      : c.host;
  }
  // Makes what the case names at its host path.
  void Make(const NotAFileCase& c, const std::string& host) {
    // The case name picks what to make; Device makes nothing since its host path already exists.
    const std::string kind = c.name;
    if (kind == "Folder") {
      ASSERT_TRUE(fs::create_directory(host));
    } else if (kind == "Pipe") {
      ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::Pipe, host));
    } else if (kind == "LinkToZero") {
      ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::LinkToDevZero, host));
    } else if (kind == "Socket") {
      // Bound by its name in its folder: a socket's address holds at most 107 characters.
      const fs::path original = fs::current_path();
      // The process's working directory is changed so the socket binds by its short file name, and
      // restored before the ASSERT so a failed bind cannot leave it in the test's folder.
      fs::current_path(fs::path(host).parent_path());
      const std::string name = fs::path(host).filename().string();
      // Kept in socket_ so TearDown closes the descriptor; the socket file stays in the folder for
      // the test.
      socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // sun_path was zeroed by the value-initialisation, so the copied name stays null-terminated
      // as long as it is shorter than the field.
      name.copy(address.sun_path, name.size());
      const int bound = bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      fs::current_path(original);
      ASSERT_EQ(bound, 0);
    }
  }
  void TearDown() override {
    // The socket descriptor is closed before the base TearDown resets the hooks.
    if (socket_ >= 0) close(socket_);
    FilesTest::TearDown();
  }
  // -1 until the Socket case binds one; TearDown closes only a real descriptor.
  int socket_ = -1;
};

// A folder is refused as the platform refuses it; a pipe, a device and a socket, which no drive
// path of the platform reaches, alike and at once: an open that waited for a pipe's writer, or a
// read of /dev/zero, would never end.
TEST_P(NotAFileTest, IsRefusedAtOnceByEveryOpen) {
  const NotAFileCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Make(c, HostOf(c)));
  // The calls get 20 seconds; no value means they were still running, which an open waiting for a
  // pipe's writer or an endless read of /dev/zero would cause.
  const std::optional<std::string> answer = xjtest::AnswerWithin(
      std::chrono::seconds(20), [&] { return HowCallsOpen(c.path, c.copyOnto); });
  ASSERT_TRUE(answer.has_value()) << "the opens did not end";
  // Every call on every kind must be refused with ERROR_ACCESS_DENIED; the Folder, Pipe and Socket
  // cases expect seven lines, the two device cases six without the copy onto them.
  const std::string denied = " refused " + std::to_string(ERROR_ACCESS_DENIED) + "\n";
  EXPECT_EQ(*answer, "CreateFileW read:" + denied + "CreateFileW write:" + denied +
                         "CreateFileW replace:" + denied + "_wfopen rb:" + denied +
                         "_wfopen w:" + denied + "CopyFileW from:" + denied +
                         (c.copyOnto ? "CopyFileW onto:" + denied : ""));
}

// Its attributes tell it from a file: a folder by FILE_ATTRIBUTE_DIRECTORY, a pipe, a device and
// a socket by FILE_ATTRIBUTE_DEVICE, so that a caller that would replace a file keeps them.
TEST_P(NotAFileTest, ShowsWhatItIsInItsAttributes) {
  const NotAFileCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Make(c, HostOf(c)));
  // ARCHIVE is in the mask so an entry reported as an ordinary file fails the comparison; bits
  // outside the mask, such as read-only, are ignored.
  constexpr DWORD kKinds =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_ARCHIVE;
  const DWORD expected =
      std::string(c.name) == "Folder" ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_DEVICE;
  EXPECT_EQ(GetFileAttributesW(c.path.c_str()) & kKinds, expected);
  // The extended query must report the same kind as GetFileAttributesW.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(c.path.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.dwFileAttributes & kKinds, expected);
}

// Device reaches the host's /dev/zero through the platform path Z:\dev\zero; each other case
// plants its entry in C:\t through HostOf.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFileTest,
    ::testing::Values(
        NotAFileCase{
            .name = "Folder", .host = "TEST/folder", .path = u"C:\\t\\folder", .copyOnto = true},
        NotAFileCase{
            .name = "Pipe", .host = "TEST/pipe.xml", .path = u"C:\\t\\pipe.xml", .copyOnto = true},
        NotAFileCase{.name = "Socket",
                     .host = "TEST/socket.prn",
                     .path = u"C:\\t\\socket.prn",
                     .copyOnto = true},
        NotAFileCase{.name = "LinkToZero",
                     .host = "TEST/zero.txt",
                     .path = u"C:\\t\\zero.txt",
                     .copyOnto = false},
        NotAFileCase{
            .name = "Device", .host = "/dev/zero", .path = u"Z:\\dev\\zero", .copyOnto = false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Reading, writing, the file pointer

TEST_F(FilesTest, ReadsWritesAndMovesTheFilePointer) {
  // Opened for reading and writing so one handle serves the writes, reads and pointer moves below.
  HANDLE file = CreateFileW(u"C:\\t\\rw.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD count = 0xdeadbeef;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &count, nullptr));
  EXPECT_EQ(count, 11u);
  // The write left the pointer at 11, so it is moved back to the start before reading.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
  char buffer[16] = {};
  ASSERT_TRUE(ReadFile(file, buffer, 5, &count, nullptr));
  EXPECT_EQ(std::string(buffer, count), "hello");
  // FILE_CURRENT moves from 5 to 6; FILE_END with -5 on an 11-byte file also lands on 6.
  EXPECT_EQ(SetFilePointer(file, 1, nullptr, FILE_CURRENT), 6u);
  EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
  // Cutting the file at 6 leaves "hello " with its space, which the read after close checks.
  ASSERT_TRUE(SetEndOfFile(file));
  DWORD high = 0xdeadbeef;
  EXPECT_EQ(GetFileSize(file, &high), 6u);
  EXPECT_EQ(high, 0u);
  LARGE_INTEGER size{};
  ASSERT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 6);

  // At the end a read succeeds with nothing read.
  count = 0xdeadbeef;
  EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
  EXPECT_EQ(count, 0u);

  SetLastError(0xdeadbeef);
  // -7 from an end at 6 would be -1, so the call fails with INVALID_SET_FILE_POINTER and
  // ERROR_NEGATIVE_SEEK.
  EXPECT_EQ(SetFilePointer(file, -7, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  LONG distanceHigh = 1;
  // With a high part the offset is 1 × 2^32 + 0; the low result 0 differs from
  // INVALID_SET_FILE_POINTER, and the success must clear the ERROR_NEGATIVE_SEEK left by the seek
  // before.
  EXPECT_EQ(SetFilePointer(file, 0, &distanceHigh, FILE_BEGIN), 0u);  // 4 GiB exactly
  EXPECT_EQ(distanceHigh, 1);
  EXPECT_EQ(GetLastError(), NO_ERROR);

  EXPECT_TRUE(CloseHandle(file));
  SetLastError(0xdeadbeef);
  // Closing the same handle again fails with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(ReadWhole(u"C:\\t\\rw.bin"), "hello ");
}

TEST_F(FilesTest, RefusesWhatTheHandleWasNotOpenedFor) {
  // A reader and a writer on the same file at once; each call outside the access its handle was
  // opened with is denied.
  WriteWhole(u"C:\\t\\a.txt", "abc");
  HANDLE reader = CreateFileW(u"C:\\t\\a.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  HANDLE writer = CreateFileW(u"C:\\t\\a.txt", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  DWORD count = 0;
  char buffer[4];
  EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(ReadFile(writer, buffer, 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // An arbitrary value that no open returned gives ERROR_INVALID_HANDLE.
  EXPECT_FALSE(ReadFile(reinterpret_cast<HANDLE>(0x4242), buffer, 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(reader);
  CloseHandle(writer);
}

TEST_F(FilesTest, ReadOnlyFilesCannotBeWrittenOrDeleted) {
  // Created with FILE_ATTRIBUTE_READONLY; the new file also carries ARCHIVE, as the next line
  // expects.
  WriteWhole(u"C:\\t\\ro.txt", "keep", FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(GetFileAttributesW(u"C:\\t\\ro.txt"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  SetLastError(0xdeadbeef);
  EXPECT_EQ(CreateFileW(u"C:\\t\\ro.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFileW(u"C:\\t\\ro.txt"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // A copy of the read-only file onto itself fails as well; its error is not checked.
  EXPECT_FALSE(CopyFileW(u"C:\\t\\ro.txt", u"C:\\t\\ro.txt", FALSE));
  // Clearing read-only with FILE_ATTRIBUTE_NORMAL is what lets the delete through.
  ASSERT_TRUE(SetFileAttributesW(u"C:\\t\\ro.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileW(u"C:\\t\\ro.txt"));
}

// ---------------------------------------------------------------------------
// Full disk

TEST_F(FilesTest, AFullDiskFailsWritesAndReportsNoSpace) {
  HANDLE file =
      CreateFileW(u"C:\\t\\full.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Set after the file was created, so only the write meets the full disk.
  SetDiskFullForTesting(true);
  DWORD written = 0xdeadbeef;
  SetLastError(0xdeadbeef);
  EXPECT_FALSE(WriteFile(file, "abc", 3, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  // On failure written is set to 0, not left at the preset value.
  EXPECT_EQ(written, 0u);
  ULARGE_INTEGER available{};
  ULARGE_INTEGER total{};
  ULARGE_INTEGER free{};
  // Preset so a call that fails to write the outputs is caught; total is only required to be
  // filled in.
  available.QuadPart = free.QuadPart = 0xdeadbeef;
  ASSERT_TRUE(GetDiskFreeSpaceExW(u"C:\\t", &available, &total, &free));
  EXPECT_EQ(available.QuadPart, 0u);
  EXPECT_EQ(free.QuadPart, 0u);

  // A write that does not fit is a short write: what fits reaches the file, the call fails.
  SetDiskFreeBytesForTesting(4);
  EXPECT_FALSE(WriteFile(file, "0123456789", 10, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  // 4 of the 10 bytes reach the file, and written reports them though the call fails.
  EXPECT_EQ(written, 4u);
  CloseHandle(file);
  EXPECT_EQ(ReadWhole(u"C:\\t\\full.bin"), "0123");
  // The copy under the same free-space limit fails with ERROR_DISK_FULL.
  EXPECT_FALSE(CopyFileW(u"C:\\t\\full.bin", u"C:\\t\\copy.bin", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(GetFileAttributesW(u"C:\\t\\copy.bin"),
            INVALID_FILE_ATTRIBUTES);  // no partial copy left
}

TEST_F(FilesTest, ReportsTheSimulatedFreeSpace) {
  // The simulated amount is reported exactly for any drive asked, here D:\.
  SetDiskFreeBytesForTesting(900000000);
  ULARGE_INTEGER available{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(u"D:\\", &available, nullptr, nullptr));
  EXPECT_EQ(available.QuadPart, 900000000u);
  SetDiskFullForTesting(false);
  // The full-disk state is lifted; a null path asks about the current drive, which then has space.
  ASSERT_TRUE(GetDiskFreeSpaceExW(nullptr, &available, nullptr, nullptr));
  EXPECT_GT(available.QuadPart, 0u);
  // A path whose folders do not exist fails with ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(GetDiskFreeSpaceExW(u"C:\\t\\missing\\deeper\\", &available, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// ---------------------------------------------------------------------------
// Listings

class FindFilesTest : public FilesTest {
 protected:
  // Files of mixed case and a subfolder, so listings show both the order and case-insensitive
  // matching.
  void SetUp() override {
    FilesTest::SetUp();
    ASSERT_TRUE(CreateDirectoryW(u"C:\\t\\list", nullptr));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\t\\list\\sub", nullptr));
    WriteWhole(u"C:\\t\\list\\beta.txt", "12345");
    WriteWhole(u"C:\\t\\list\\Gamma.log", "");
    WriteWhole(u"C:\\t\\list\\Alpha.TXT", "1");
  }

  // The names a pattern lists, in order; or the error when the listing does not start.
  static std::vector<std::string> List(const std::u16string& pattern, DWORD* error = nullptr) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
      // error is written only when the listing fails to start, so a caller presets it to see the
      // failure's code.
      if (error != nullptr) *error = GetLastError();
      return names;
    }
    do {
      names.push_back(xjtest::Narrow(data.cFileName));
    } while (FindNextFileW(find, &data));
    // The loop ends on FindNextFileW's failure, which must be ERROR_NO_MORE_FILES rather than any
    // other error.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    return names;
  }
};

TEST_F(FindFilesTest, MatchesWildcardsRegardlessOfCase) {
  using Names = std::vector<std::string>;
  // "." and ".." come first, then the names sorted regardless of case; the comparison is
  // order-sensitive.
  const Names all = {".", "..", "Alpha.TXT", "beta.txt", "Gamma.log", "sub"};
  EXPECT_EQ(List(u"C:\\t\\list\\*"), all);
  EXPECT_EQ(List(u"C:\\t\\list\\*.*"), all);
  // Both the folders and the pattern match regardless of case.
  EXPECT_EQ(List(u"c:\\T\\LIST\\*.txt"), (Names{"Alpha.TXT", "beta.txt"}));
  EXPECT_EQ(List(u"C:\\t\\list\\?ETA.*"), (Names{"beta.txt"}));
  // Forward slashes work as separators, and a name without wildcards lists that one entry.
  EXPECT_EQ(List(u"C:/t/list/GAMMA.LOG"), (Names{"Gamma.log"}));
  EXPECT_EQ(List(u"C:\\t\\list\\*a*"), (Names{"Alpha.TXT", "beta.txt", "Gamma.log"}));
  // An empty folder still lists its dot entries.
  EXPECT_EQ(List(u"C:\\t\\list\\sub\\*"), (Names{".", ".."}));
  // A folder path without a pattern lists the folder itself under its own name.
  EXPECT_EQ(List(u"C:\\t\\list"), (Names{"list"}));

  DWORD error = 0xdeadbeef;
  // No match in an existing folder is ERROR_FILE_NOT_FOUND; a missing folder below is
  // ERROR_PATH_NOT_FOUND.
  EXPECT_TRUE(List(u"C:\\t\\list\\nothing*", &error).empty());
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(List(u"C:\\t\\missing\\*", &error).empty());
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
}

TEST_F(FindFilesTest, ADriveRootHasNoDotEntries) {
  // Counted rather than compared, since the fresh system's root holds other entries beside t.
  const std::vector<std::string> names = List(u"C:\\*");
  EXPECT_EQ(std::count(names.begin(), names.end(), "."), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "t"), 1);
}

TEST_F(FindFilesTest, FillsAttributesSizesAndTimes) {
  // A fixed time set on beta.txt must come back exactly in the listing's last-write time.
  const FILETIME written = FileTimeAt(2026, 1, 31);
  SetLastWrite(u"C:\\t\\list\\beta.txt", written);
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(u"C:\\t\\list\\b*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // A file written through the platform shows FILE_ATTRIBUTE_ARCHIVE and nothing else.
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &written), 0);
  FindClose(find);
  // The data is reused for a second listing; the subfolder reports FILE_ATTRIBUTE_DIRECTORY alone.
  find = FindFirstFileW(u"C:\\t\\list\\s*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(CloseHandle(find));  // a listing is closed by FindClose only
  EXPECT_TRUE(FindClose(find));
}

// ---------------------------------------------------------------------------
// Deleting, copying, moving

TEST_F(FilesTest, DeletesFilesOnly) {
  WriteWhole(u"C:\\t\\d.txt", "x");
  // The delete finds the file regardless of case, after which the exact name is gone too.
  EXPECT_TRUE(DeleteFileW(u"c:\\T\\D.TXT"));
  EXPECT_FALSE(DeleteFileW(u"C:\\t\\d.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteFileW(u"C:\\t\\none\\d.txt"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // DeleteFileW refuses a folder with ERROR_ACCESS_DENIED.
  EXPECT_FALSE(DeleteFileW(u"C:\\t"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

struct CopyCase {
  const char* name;
  bool targetExists;
  BOOL failIfExists;
  bool copies;
  // Compared only when the copy is refused.
  DWORD lastError;
};

class CopyFileTest : public FilesTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyFileTest, CopiesOrRefusesAnExistingTarget) {
  const CopyCase& c = GetParam();
  WriteWhole(u"C:\\t\\src.txt", "source");
  // A fixed last-write time that the copy must carry to its target.
  const FILETIME written = FileTimeAt(2025, 12, 24);
  SetLastWrite(u"C:\\t\\src.txt", written);
  if (c.targetExists) WriteWhole(u"C:\\t\\dst.txt", "target");
  SetLastError(0xdeadbeef);
  EXPECT_EQ(CopyFileW(u"C:\\t\\src.txt", u"C:\\t\\dst.txt", c.failIfExists) != FALSE, c.copies);
  // A success may leave any last error, so lastError is compared on refusal only.
  if (!c.copies) {
    EXPECT_EQ(GetLastError(), c.lastError);
  }
  // A refused copy leaves the existing target's content as it was.
  EXPECT_EQ(ReadWhole(u"C:\\t\\dst.txt"), c.copies ? "source" : "target");
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(u"C:\\t\\dst.txt", GetFileExInfoStandard, &data));
  if (c.copies) {
    EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &written), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CopyFileTest,
                         ::testing::Values(CopyCase{.name = "NewTarget",
                                                    .targetExists = false,
                                                    .failIfExists = TRUE,
                                                    .copies = true,
                                                    .lastError = 0},
                                           CopyCase{.name = "ExistingOverwritten",
                                                    .targetExists = true,
                                                    .failIfExists = FALSE,
                                                    .copies = true,
                                                    .lastError = 0},
                                           CopyCase{.name = "ExistingKept",
                                                    .targetExists = true,
                                                    .failIfExists = TRUE,
                                                    .copies = false,
                                                    .lastError = ERROR_FILE_EXISTS}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, CopyOfAMissingFileFails) {
  // A missing source is ERROR_FILE_NOT_FOUND, a missing target folder ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(CopyFileW(u"C:\\t\\none.txt", u"C:\\t\\dst.txt", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  WriteWhole(u"C:\\t\\src.txt", "x");
  EXPECT_FALSE(CopyFileW(u"C:\\t\\src.txt", u"C:\\t\\none\\dst.txt", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// Only a regular file is copied, also through a link; anything else would not end or not be a
// file's content: a pipe waits for a writer, /dev/zero gives bytes until the disk is full.
enum class CopiedEntry { File, LinkToFile, Folder, Pipe, LinkToDevZero, DevZero, FileOntoPipe };

struct CopyEntryCase {
  const char* name;
  CopiedEntry entry;
  bool copies;  // else refused with ERROR_ACCESS_DENIED
};

class CopyEntryTest : public FilesTest, public ::testing::WithParamInterface<CopyEntryCase> {
 protected:
  // Lays out what the case copies as C:\t\src (and C:\t\dst) on the host; the source's path.
  static std::u16string MakeEntry(CopiedEntry entry, const std::string& folder) {
    // File and FileOntoPipe copy file.txt itself; the link, folder, pipe and device-link cases
    // make src on the host and fall through to C:\t\src; DevZero uses the host's /dev/zero through
    // its platform path.
    switch (entry) {
      case CopiedEntry::File:
      case CopiedEntry::FileOntoPipe:
        return u"C:\\t\\file.txt";
      case CopiedEntry::LinkToFile:
        // The link points at file.txt, which the test wrote before calling this.
        fs::create_symlink(folder + "file.txt", folder + "src");
        break;
      case CopiedEntry::Folder:
        fs::create_directory(folder + "src");
        break;
      case CopiedEntry::Pipe:
        EXPECT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::Pipe, folder + "src"));
        break;
      case CopiedEntry::LinkToDevZero:
        EXPECT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::LinkToDevZero, folder + "src"));
        break;
      case CopiedEntry::DevZero:
        return xjtest::HostFileAsPlatformPath("/dev/zero");
    }
    return u"C:\\t\\src";
  }
};

TEST_P(CopyEntryTest, CopiesOnlyARegularFile) {
  const CopyEntryCase& c = GetParam();
  // The host folder behind C:\t, with a trailing slash for the names appended to it.
  const std::string folder = xjsim::SystemDir() + "/drive_c/t/";
  WriteWhole(u"C:\\t\\file.txt", "source");
  const std::u16string source = MakeEntry(c.entry, folder);
  // Should the copy wait on a pipe or read /dev/zero, it ends all the same: the watchdog ends the
  // wait, the small disk the reading.
  SetDiskFreeBytesForTesting(1 << 20);
  // Given five seconds on the host path of src; the test expects it never to fire.
  const xjtest::PipeWatchdog watchdog(folder + "src", std::chrono::seconds(5));
  int reader = -1;  // a pipe's reader, so that a copy onto it does not wait
  if (c.entry == CopiedEntry::FileOntoPipe) {
    ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::Pipe, folder + "dst"));
    // Opened non-blocking so the open returns at once although no writer is there.
    reader = open((folder + "dst").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
  }
  SetLastError(0xdeadbeef);
  const BOOL copied = CopyFileW(source.c_str(), u"C:\\t\\dst", FALSE);
  // Taken before close and the checks so nothing else changes it.
  const DWORD error = GetLastError();
  // Closed before the expectations, which do not return early.
  if (reader >= 0) close(reader);
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(copied != FALSE, c.copies);
  if (c.copies) {
    EXPECT_EQ(ReadWhole(u"C:\\t\\dst"), "source");
  } else {
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // For OntoAPipe the pipe itself stays at dst, so only the other refusals must leave no dst at
    // all.
    if (c.entry != CopiedEntry::FileOntoPipe) {
      EXPECT_EQ(GetFileAttributesW(u"C:\\t\\dst"), INVALID_FILE_ATTRIBUTES);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CopyEntryTest,
    ::testing::Values(CopyEntryCase{"RegularFile", CopiedEntry::File, true},
                      CopyEntryCase{"LinkToARegularFile", CopiedEntry::LinkToFile, true},
                      CopyEntryCase{"Folder", CopiedEntry::Folder, false},
                      CopyEntryCase{"Pipe", CopiedEntry::Pipe, false},
                      CopyEntryCase{"LinkToDevZero", CopiedEntry::LinkToDevZero, false},
                      CopyEntryCase{"DevZero", CopiedEntry::DevZero, false},
                      CopyEntryCase{"OntoAPipe", CopiedEntry::FileOntoPipe, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy onto a file replaces it whole: a reader that opened the file before keeps reading the old
// file to its end, one that opens it after reads the new one, and nothing is left beside them.
// Written in place, the old reader would see the new bytes, or half of them.
TEST_F(FilesTest, CopyReplacesItsTargetWhole) {
  WriteWhole(u"C:\\t\\src.txt", "the new file");
  WriteWhole(u"C:\\t\\dst.txt", "the old file, longer");
  const std::string folder = xjsim::SystemDir() + "/drive_c/t/";
  // A host descriptor opened before the copy stands for a reader of the old file.
  const int reader = open((folder + "dst.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);

  // FALSE replaces the target; TRUE then refuses since dst exists, and only that second call's
  // error is checked after the loop.
  for (const BOOL failIfExists : {FALSE, TRUE}) {
    SetLastError(0xdeadbeef);
    EXPECT_EQ(CopyFileW(u"C:\\t\\src.txt", u"C:\\t\\dst.txt", failIfExists) != FALSE,
              failIfExists == FALSE);
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));

  char old[64] = {};
  // The old reader still gets the old 20 bytes from offset 0, because the copy put a new file
  // under the name instead of writing into this one.
  const ssize_t read = pread(reader, old, sizeof old, 0);
  close(reader);
  EXPECT_EQ(std::string(old, read > 0 ? static_cast<size_t>(read) : 0), "the old file, longer");
  EXPECT_EQ(ReadWhole(u"C:\\t\\dst.txt"), "the new file");
  // Only the two names remain: no staging file is left in the folder.
  EXPECT_EQ(xjtest::FolderEntries(u"C:\\t"), (std::set<std::u16string>{u"src.txt", u"dst.txt"}));
}

// Files of the kernel that report size 0 yet read on (pagemap, about 256 GB) or fail to read
// (mem): a copy takes no more than the size the source had when opened, refuses a source that
// reads past it as damaged, and leaves neither a target nor a partial copy.
struct LyingSourceCase {
  xjtest::HostileFile kind;
  // The last error the copy must set for this kind.
  DWORD error;
  friend void PrintTo(const LyingSourceCase& c, std::ostream* out) { *out << NameOf(c.kind); }
};

class LyingSourceTest : public FilesTest, public ::testing::WithParamInterface<LyingSourceCase> {};

TEST_P(LyingSourceTest, IsRefusedAsDamaged) {
  const LyingSourceCase& c = GetParam();
  const std::string folder = xjsim::SystemDir() + "/drive_c/t/";
  ASSERT_TRUE(xjtest::MakeHostileFile(c.kind, folder + "src"));
  // Should the copy read on, the small disk ends it.
  SetDiskFreeBytesForTesting(1 << 20);
  SetLastError(0xdeadbeef);
  EXPECT_FALSE(CopyFileW(u"C:\\t\\src", u"C:\\t\\dst", FALSE));
  // ErrorCodeName puts the code's name into the failure message.
  EXPECT_EQ(GetLastError(), c.error) << ErrorCodeName(GetLastError());
  EXPECT_EQ(xjtest::FolderEntries(u"C:\\t"), std::set<std::u16string>{u"src"});
}

// pagemap is refused as corrupt, mem as a read fault.
INSTANTIATE_TEST_SUITE_P(
    Sources, LyingSourceTest,
    ::testing::Values(LyingSourceCase{xjtest::HostileFile::LinkToProcPagemap, ERROR_FILE_CORRUPT},
                      LyingSourceCase{xjtest::HostileFile::LinkToProcMem, ERROR_READ_FAULT}),
    [](const auto& info) { return xjtest::NameOf(info.param.kind); });

// A copy killed part-way leaves its staging file, "~xjcopy-PID-N.tmp", up to the size of its
// source: the next copy into the folder removes those of processes that have ended, and leaves
// those of running processes, other names and anything but a file alone.
TEST_F(FilesTest, ACopyRemovesTheStagingFilesOfEndedProcesses) {
  // A child that exits at once and is reaped gives a process ID known to have ended.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  // A PID's digits as a UTF-16 string for the staging names.
  const auto number = [](pid_t pid) {
    const std::string digits = std::to_string(pid);
    return std::u16string(digits.begin(), digits.end());
  };
  const std::u16string ended = number(child);
  // The test's parent process is still running while the test runs.
  const std::u16string running = number(getppid());
  const std::u16string self = number(getpid());
  // Kept: running PIDs (the parent and this process), a wrong extension, no number after the PID,
  // a letter before it, and an extra part after the number; only the exact form with an ended PID
  // goes.
  const std::set<std::u16string> kept = {
      u"~xjcopy-" + running + u"-0.tmp", u"~xjcopy-" + self + u"-99.tmp",
      u"~xjcopy-" + ended + u"-0.txt",   u"~xjcopy-" + ended + u".tmp",
      u"~xjcopy-x" + ended + u"-0.tmp",  u"~xjcopy-" + ended + u"-0-1.tmp"};
  // N is not fixed: both 0 and 17 are removed.
  const std::set<std::u16string> removed = {u"~xjcopy-" + ended + u"-0.tmp",
                                            u"~xjcopy-" + ended + u"-17.tmp"};
  for (const std::set<std::u16string>& names : {kept, removed}) {
    for (const std::u16string& name : names) WriteWhole(u"C:\\t\\" + name, "part of a copy");
  }
  // A folder with a removable name stays, since only files are removed.
  const std::u16string folder = u"~xjcopy-" + ended + u"-1.tmp";
  ASSERT_TRUE(CreateDirectoryW((u"C:\\t\\" + folder).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\t\\other", nullptr));
  // A matching file in another folder stays.
  WriteWhole(u"C:\\t\\other\\~xjcopy-" + ended + u"-0.tmp", "another folder's");
  WriteWhole(u"C:\\t\\src.txt", "source");

  // The copy into C:\t is what sweeps the folder.
  ASSERT_TRUE(CopyFileW(u"C:\\t\\src.txt", u"C:\\t\\dst.txt", FALSE));
  std::set<std::u16string> expected = kept;
  // The surviving folder, the other folder, src and the new dst join the kept names.
  expected.insert({folder, u"other", u"src.txt", u"dst.txt"});
  EXPECT_EQ(xjtest::FolderEntries(u"C:\\t"), expected);
  EXPECT_EQ(xjtest::FolderEntries(u"C:\\t\\other").size(), 1u) << "only the target's folder";
}

// A copy that must not replace its target is published under its name by a hard link; file
// systems without them (FAT and exFAT of sticks and cards, many network shares) get a rename that
// refuses to replace, and where that is missing too, a rename over a file made exclusively. Each
// way copies onto a new name whole and keeps a file that stands there, leaving nothing beside.
class CopyWithoutHardLinksTest : public FilesTest,
                                 public ::testing::WithParamInterface<LinkSupportForTesting> {
 protected:
  // Link support is global, so the default hard links are restored before the next test.
  void TearDown() override {
    SetLinkSupportForTesting(LinkSupportForTesting::kHardLinks);
    FilesTest::TearDown();
  }
};

TEST_P(CopyWithoutHardLinksTest, CopiesOntoANewNameAndKeepsAnExistingFile) {
  // Each case publishes through a different way, chosen by the parameter.
  SetLinkSupportForTesting(GetParam());
  WriteWhole(u"C:\\t\\card.dat", "the card file");
  WriteWhole(u"C:\\t\\kept.dat", "the file that was there");

  // failIfExists TRUE takes the publish-without-replacing path this test is about.
  EXPECT_TRUE(CopyFileW(u"C:\\t\\card.dat", u"C:\\t\\new.dat", TRUE)) << GetLastError();
  EXPECT_EQ(ReadWhole(u"C:\\t\\new.dat"), "the card file");
  SetLastError(0xdeadbeef);
  // Each way must refuse an existing target with ERROR_FILE_EXISTS and leave its content.
  EXPECT_FALSE(CopyFileW(u"C:\\t\\card.dat", u"C:\\t\\kept.dat", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(ReadWhole(u"C:\\t\\kept.dat"), "the file that was there");
  EXPECT_EQ(xjtest::FolderEntries(u"C:\\t"),
            (std::set<std::u16string>{u"card.dat", u"kept.dat", u"new.dat"}));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, CopyWithoutHardLinksTest,
                         ::testing::Values(LinkSupportForTesting::kHardLinks,
                                           LinkSupportForTesting::kNoHardLinks,
                                           LinkSupportForTesting::kNeitherLinksNorExclusiveRename),
                         [](const auto& info) {
                           switch (info.param) {
                             case LinkSupportForTesting::kHardLinks:
                               return std::string("HardLinks");
                             case LinkSupportForTesting::kNoHardLinks:
                               return std::string("NoHardLinks");
                             case LinkSupportForTesting::kNeitherLinksNorExclusiveRename:
                               return std::string("NeitherLinksNorExclusiveRename");
                           }
                           return std::string();
                         });

TEST_F(FilesTest, MovesFilesAndFolders) {
  WriteWhole(u"C:\\t\\m1.txt", "one");
  WriteWhole(u"C:\\t\\m2.txt", "two");
  // MoveFileW does not replace: an existing target is ERROR_ALREADY_EXISTS.
  EXPECT_FALSE(MoveFileW(u"C:\\t\\m1.txt", u"C:\\t\\m2.txt"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // With MOVEFILE_REPLACE_EXISTING m1.txt replaces m2.txt and its own name is gone.
  EXPECT_TRUE(MoveFileExW(u"C:\\t\\m1.txt", u"C:\\t\\m2.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadWhole(u"C:\\t\\m2.txt"), "one");
  EXPECT_FALSE(PathFileExistsW(u"C:\\t\\m1.txt"));
  // Moving the name that is now gone is ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(MoveFileW(u"C:\\t\\m1.txt", u"C:\\t\\m3.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  ASSERT_TRUE(CreateDirectoryW(u"C:\\t\\folder", nullptr));
  WriteWhole(u"C:\\t\\folder\\in.txt", "in");
  // A folder moves with its content, here from drive C to drive D.
  EXPECT_TRUE(MoveFileW(u"C:\\t\\folder", u"D:\\moved"));
  EXPECT_EQ(ReadWhole(u"D:\\moved\\in.txt"), "in");

  // A rename that only changes the case changes the name.
  EXPECT_TRUE(MoveFileW(u"C:\\t\\m2.txt", u"C:\\t\\M2.TXT"));
  // Checked on the host, where names keep their case, since a platform lookup ignores case and
  // would find either name.
  EXPECT_TRUE(fs::is_regular_file(fs::path(xjsim::SystemDir()) / "drive_c/t/M2.TXT"));
}

// A move replaces a file only: a pipe or a link to a device at the target stays as it was.
TEST_F(FilesTest, AMoveReplacesNoPipeOrDevice) {
  const std::string folder = xjsim::SystemDir() + "/drive_c/t/";
  ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::Pipe, folder + "pipe"));
  ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::LinkToDevZero, folder + "zero"));
  for (const char16_t* target : {u"C:\\t\\pipe", u"C:\\t\\zero"}) {
    SCOPED_TRACE(xjtest::Narrow(target));
    // The source is written again each round; a refused move leaves it, which the last check
    // reads.
    WriteWhole(u"C:\\t\\m.txt", "moved");
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(MoveFileExW(u"C:\\t\\m.txt", target, MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  // The host entries keep their kind: the fifo is still a fifo and the link still a link.
  EXPECT_TRUE(fs::is_fifo(folder + "pipe"));
  EXPECT_TRUE(fs::is_symlink(folder + "zero"));
  EXPECT_EQ(ReadWhole(u"C:\\t\\m.txt"), "moved");
}

TEST_F(FilesTest, CreatesAndRemovesFolders) {
  SetLastError(0xdeadbeef);
  // The folder the fixture made already exists.
  EXPECT_FALSE(CreateDirectoryW(u"C:\\t", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Only the last folder is created, so a missing parent is ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(CreateDirectoryW(u"C:\\t\\a\\b", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(CreateDirectoryW((u"C:\\" + std::u16string(245, u'x')).c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
  ASSERT_TRUE(CreateDirectoryW(u"C:\\t\\a", nullptr));
  WriteWhole(u"C:\\t\\a\\f.txt", "");
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\t\\a"));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\t\\a\\f.txt"));
  // A file given to RemoveDirectoryW is ERROR_DIRECTORY.
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  EXPECT_TRUE(DeleteFileW(u"C:\\t\\a\\f.txt"));
  // Removal finds the folder regardless of case.
  EXPECT_TRUE(RemoveDirectoryW(u"C:\\t\\A"));
  EXPECT_EQ(GetFileAttributesW(u"C:\\t\\a"), INVALID_FILE_ATTRIBUTES);
  // The query on the removed folder sets ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// ---------------------------------------------------------------------------
// Shell: folder trees and special folders

struct TreeCase {
  const char* name;
  std::u16string path;
  INT result;
};

class CreateTreeTest : public FilesTest, public ::testing::WithParamInterface<TreeCase> {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // A file for the FileExists and BelowAFile cases.
    WriteWhole(u"C:\\t\\file.txt", "");
  }
};

TEST_P(CreateTreeTest, CreatesMissingParentsOrSaysWhy) {
  const TreeCase& c = GetParam();
  SetLastError(0xdeadbeef);
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, c.path.c_str(), nullptr), c.result);
  // The call's result is also the last error, ERROR_SUCCESS included.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.result));
  if (c.result == ERROR_SUCCESS) {
    // Only a created tree is checked: a folder with no other attribute.
    EXPECT_EQ(GetFileAttributesW(c.path.c_str()), FILE_ATTRIBUTE_DIRECTORY);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, CreateTreeTest,
    ::testing::Values(TreeCase{"AllParents", u"C:\\t\\x\\y\\z", ERROR_SUCCESS},
                      TreeCase{"FinalSeparator", u"C:\\t\\p\\q\\", ERROR_SUCCESS},
                      TreeCase{"OtherDrive", u"D:\\Logs\\2026", ERROR_SUCCESS},
                      TreeCase{"Unc", u"\\\\srv\\share\\logs\\a", ERROR_SUCCESS},
                      TreeCase{"FolderExists", u"c:\\T", ERROR_ALREADY_EXISTS},
                      TreeCase{"FileExists", u"C:\\t\\FILE.txt", ERROR_FILE_EXISTS},
                      TreeCase{"BelowAFile", u"C:\\t\\file.txt\\sub", ERROR_PATH_NOT_FOUND},
                      TreeCase{"Relative", u"t\\rel", ERROR_BAD_PATHNAME},
                      TreeCase{"Empty", u"", ERROR_BAD_PATHNAME},
                      TreeCase{"TooLong", u"C:\\t\\" + std::u16string(243, u'y'),
                               ERROR_FILENAME_EXCED_RANGE}),
    [](const auto& info) { return std::string(info.param.name); });

struct FolderCase {
  const char* name;
  const char16_t* user;
  INT folder;
  std::u16string expected;
};

class SpecialFolderTest : public FilesTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(SpecialFolderTest, NamesTheUsersFolder) {
  const FolderCase& c = GetParam();
  // The user is pinned so the lookup resolves that user's folders.
  xjsim::PinUser(c.user);
  WCHAR path[MAX_PATH];
  // Filled with 0xbdbd so a write past the terminator shows.
  std::fill(std::begin(path), std::end(path), static_cast<WCHAR>(0xbdbd));
  ASSERT_EQ(SHGetFolderPathW(nullptr, c.folder, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  EXPECT_EQ(std::u16string(path), c.expected) << xjtest::Narrow(path);
  // The element after the terminator must still hold the fill: the call writes the path and its
  // terminator and nothing after.
  EXPECT_EQ(path[c.expected.size() + 1], 0xbdbd);
  // The folder must exist on disk, not only be named.
  EXPECT_EQ(GetFileAttributesW(path), FILE_ATTRIBUTE_DIRECTORY);
}

// SYSTEM and system both give the system profile, so that name matches regardless of case; the
// other users keep the case given in their paths.
INSTANTIATE_TEST_SUITE_P(
    Users, SpecialFolderTest,
    ::testing::Values(FolderCase{.name = "AnnaDocuments",
                                 .user = u"anna",
                                 .folder = CSIDL_PERSONAL,
                                 .expected = u"C:\\Users\\anna\\Documents"},
                      FolderCase{.name = "BertDocuments",
                                 .user = u"Bert",
                                 .folder = CSIDL_PERSONAL,
                                 .expected = u"C:\\Users\\Bert\\Documents"},
                      FolderCase{.name = "BertProfile",
                                 .user = u"Bert",
                                 .folder = CSIDL_PROFILE,
                                 .expected = u"C:\\Users\\Bert"},
                      FolderCase{.name = "BertAppData",
                                 .user = u"Bert",
                                 .folder = CSIDL_APPDATA,
                                 .expected = u"C:\\Users\\Bert\\AppData\\Roaming"},
                      FolderCase{.name = "SystemProfile",
                                 .user = u"SYSTEM",
                                 .folder = CSIDL_PROFILE,
                                 .expected = u"C:\\Windows\\system32\\config\\systemprofile"},
                      FolderCase{
                          .name = "SystemDocuments",
                          .user = u"system",
                          .folder = CSIDL_PERSONAL,
                          .expected = u"C:\\Windows\\system32\\config\\systemprofile\\Documents"},
                      FolderCase{.name = "Windows",
                                 .user = u"anna",
                                 .folder = CSIDL_WINDOWS,
                                 .expected = u"C:\\Windows"},
                      FolderCase{.name = "System",
                                 .user = u"anna",
                                 .folder = CSIDL_SYSTEM,
                                 .expected = u"C:\\Windows\\system32"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, AMissingSpecialFolderFailsUnlessCreated) {
  xjsim::PinUser(u"anna");
  WCHAR path[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  // Removing the Documents folder makes the plain lookup fail.
  ASSERT_TRUE(RemoveDirectoryW(path));
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), E_FAIL);
  // On failure the buffer is emptied.
  EXPECT_EQ(path[0], 0);
  // CSIDL_FLAG_CREATE makes the lookup create the folder again and succeed.
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr,
                             SHGFP_TYPE_CURRENT, path),
            S_OK);
  EXPECT_TRUE(PathFileExistsW(path));
  // The value 0x7f is refused with E_INVALIDARG.
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7f, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
}

TEST_F(FilesTest, TheTemporaryFolderIsTheUsers) {
  xjsim::PinUser(u"anna");
  const std::u16string expected = u"C:\\Users\\anna\\AppData\\Local\\Temp\\";
  WCHAR buffer[MAX_PATH];
  // With no buffer the call returns the size needed with the terminator; with room it returns the
  // length without it, the path ending in a backslash.
  EXPECT_EQ(GetTempPathW(0, nullptr), expected.size() + 1);
  EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), expected.size());
  EXPECT_EQ(std::u16string(buffer), expected);
  // The returned folder exists on disk.
  EXPECT_TRUE(PathFileExistsW(buffer));
}

}  // namespace
