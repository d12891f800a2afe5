// Names of the files beside a job: folder, printer name, time stamp and extension, the fallbacks,
// and the folder kept to a number of the driver's own files, oldest first.
#include "printer_output/files/print_file_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "job_files_fixture.h"

namespace {

using xjtest::kBensLogFolder;
using xjtest::Narrow;

// The log folder that SetUp creates in the simulated system.
constexpr char16_t kLogs[] = u"D:\\Logs";

class FileNameTest : public xjtest::JobFilesTest {
 protected:
  void SetUp() override {
    JobFilesTest::SetUp();
    MakeFolder(kLogs);
  }

  // An interface record with the log folder, the time-stamp switch and the file count.
  static PRN_INTERFACE Interface(std::u16string_view folder, DWORD timeStamp = 1,
                                 DWORD count = 50) {
    PRN_INTERFACE iface{};
    // copy writes at most size - 1 characters, and iface was value-initialised, so the path always
    // ends in a null; a longer folder is cut off.
    folder.copy(iface.szLogFilePath, std::size(iface.szLogFilePath) - 1);
    iface.dwLogFileTimeStamp = timeStamp;
    iface.dwLogFilesCount = count;
    return iface;
  }

  struct Named {
    std::u16string name;
    BOOL success;
  };
  // Calls GetPrnFileName into a fresh, filled buffer with a sentinel success flag, then turns the
  // answer into a string, with "(null)" for a null result.
  static Named Name(PRN_INTERFACE* iface, const char16_t* printer, const char16_t* extension,
                    BOOL limit = 0, HANDLE hPrinter = nullptr) {
    BOOL success = static_cast<BOOL>(0xdeadbeef);
    WCHAR answer[MAX_PATH];
    std::fill(std::begin(answer), std::end(answer), u'\xbdbd');
    LPCWSTR name = GetPrnFileName(hPrinter, extension, printer, limit, iface, &success, answer);
    // The name must be returned in the caller's own buffer.
    EXPECT_EQ(name, answer);
    return {name != nullptr ? std::u16string(name) : u"(null)", success};
  }
};

// ---------------------------------------------------------------------------
// Names

struct NameCase {
  // One naming case: the folder record, the time-stamp switch, the printer name and extension, and
  // the full expected name.
  const char* name;
  std::u16string_view folder;
  DWORD timeStamp;
  const char16_t* printer;
  const char16_t* extension;
  std::u16string expected;
};

class FileNameCaseTest : public FileNameTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FileNameCaseTest, FolderPrinterStampAndExtension) {
  const NameCase& c = GetParam();
  PRN_INTERFACE iface = Interface(c.folder, c.timeStamp);
  const Named named = Name(&iface, c.printer, c.extension);
  EXPECT_EQ(Narrow(named.name), Narrow(c.expected));
  EXPECT_EQ(named.success, TRUE);
}

// A server prefix drops out of the printer name, and slash and colon become underscores. An
// extension already in the name is not added again, and the stamp follows it. A folder's own
// trailing backslash is not doubled. A relative folder, another user's Documents folder and an
// empty folder all fall back to the same default folder.
INSTANTIATE_TEST_SUITE_P(
    Names, FileNameCaseTest,
    ::testing::Values(
        NameCase{.name = "LogFolderAndTimeStamp",
                 .folder = kLogs,
                 .timeStamp = 1,
                 .printer = u"\\\\srv\\Label 1",
                 .extension = u".log",
                 .expected = u"D:\\Logs\\Label 1-05032026-143059-123.log"},
        NameCase{.name = "SlashAndColonBecomeUnderscores",
                 .folder = kLogs,
                 .timeStamp = 1,
                 .printer = u"Lab/el:1",
                 .extension = u".prn",
                 .expected = u"D:\\Logs\\Lab_el_1-05032026-143059-123.prn"},
        NameCase{.name = "ExtensionAlreadyInTheName",
                 .folder = kLogs,
                 .timeStamp = 1,
                 .printer = u"labels.log",
                 .extension = u".log",
                 .expected = u"D:\\Logs\\labels.log-05032026-143059-123"},
        NameCase{.name = "EmptyExtension",
                 .folder = kLogs,
                 .timeStamp = 1,
                 .printer = u"Label 1",
                 .extension = u"",
                 .expected = u"D:\\Logs\\Label 1-05032026-143059-123"},
        NameCase{.name = "WithoutTimeStamp",
                 .folder = kLogs,
                 .timeStamp = 0,
                 .printer = u"Label 1",
                 .extension = u".log",
                 .expected = u"D:\\Logs\\Label 1.log"},
        NameCase{.name = "FolderWithItsBackslash",
                 .folder = u"D:\\Logs\\",
                 .timeStamp = 1,
                 .printer = u"Label 1",
                 .extension = u".log",
                 .expected = u"D:\\Logs\\Label 1-05032026-143059-123.log"},
        NameCase{.name = "FolderWithoutBackslashIsNotTaken",
                 .folder = u"Logs",
                 .timeStamp = 1,
                 .printer = u"Label 1",
                 .extension = u".log",
                 .expected = std::u16string(kBensLogFolder) + u"\\Label 1-05032026-143059-123.log"},
        NameCase{.name = "AnotherUsersDocuments",
                 .folder = u"C:\\Users\\anna\\Documents",
                 .timeStamp = 1,
                 .printer = u"Label 1",
                 .extension = u".log",
                 .expected = std::u16string(kBensLogFolder) + u"\\Label 1-05032026-143059-123.log"},
        NameCase{.name = "NoFolderConfigured",
                 .folder = u"",
                 .timeStamp = 1,
                 .printer = u"Label 1",
                 .extension = u"-cc-dbg.txt",
                 .expected = std::u16string(kBensLogFolder) +
                             u"\\Label 1-05032026-143059-123-cc-dbg.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// A configured folder that does not exist is replaced in the record by the fallback folder, and
// that folder is created.
TEST_F(FileNameTest, AMissingConfiguredFolderIsReplacedInTheRecord) {
  PRN_INTERFACE iface = Interface(u"D:\\Missing");
  EXPECT_EQ(Narrow(Name(&iface, u"Label 1", u".log").name),
            Narrow(std::u16string(kBensLogFolder) + u"\\Label 1-05032026-143059-123.log"));
  EXPECT_EQ(Narrow(iface.szLogFilePath), Narrow(kBensLogFolder));
  EXPECT_TRUE(Exists(kBensLogFolder));
}

// Without an interface record, the name is still stamped and goes to the fallback folder.
TEST_F(FileNameTest, WithoutARecordTheNameIsStampedInTheUsersFolder) {
  const Named named = Name(nullptr, u"Label 1", u".prn");
  EXPECT_EQ(Narrow(named.name),
            Narrow(std::u16string(kBensLogFolder) + u"\\Label 1-05032026-143059-123.prn"));
  EXPECT_EQ(named.success, TRUE);
}

// A missing or empty printer name is asked of the printer handle. With neither a name nor a
// handle, "Dummy-Printer" is used.
TEST_F(FileNameTest, WithoutAGivenNameThePrinterIsAsked) {
  AddLabelPrinter();
  PRN_INTERFACE iface = Interface(kLogs);
  EXPECT_EQ(Narrow(Name(&iface, nullptr, u".log", 0, OpenPrinter(u"XJ Label")).name),
            "D:\\Logs\\XJ Label-05032026-143059-123.log");
  EXPECT_EQ(Narrow(Name(&iface, u"", u".log", 0, OpenPrinter(u"XJ Label")).name),
            "D:\\Logs\\XJ Label-05032026-143059-123.log");
  EXPECT_EQ(Narrow(Name(&iface, nullptr, u".log").name),
            "D:\\Logs\\Dummy-Printer-05032026-143059-123.log");
}

// For the SYSTEM account, a fixed name comes back with success FALSE.
TEST_F(FileNameTest, TheSystemAccountHasNoFolder) {
  xjsim::PinUser(u"SYSTEM");
  PRN_INTERFACE iface = Interface(u"");
  const Named named = Name(&iface, u"Label 1", u".log");
  EXPECT_EQ(Narrow(named.name), "C:\\xxx123.prn");
  EXPECT_EQ(named.success, FALSE);
}

// Up to and including 1,024,000,000 free bytes the answer is a single blank with FALSE; one byte
// more gives the full name.
TEST_F(FileNameTest, TooLittleFreeSpaceGivesABlank) {
  struct Case {
    ULONGLONG free;
    std::u16string name;
    BOOL success;
  };
  const Case cases[] = {
      {900'000'000, u" ", FALSE},
      {1'024'000'000, u" ", FALSE},
      {1'024'000'001, u"D:\\Logs\\Label 1-05032026-143059-123.log", TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free);
    SetDiskFreeBytesForTesting(c.free);
    PRN_INTERFACE iface = Interface(kLogs);
    const Named named = Name(&iface, u"Label 1", u".log");
    EXPECT_EQ(Narrow(named.name), Narrow(c.name));
    EXPECT_EQ(named.success, c.success);
  }
}

TEST_F(FileNameTest, ANameThatDoesNotFitGivesABlank) {
  PRN_INTERFACE iface = Interface(kLogs);
  // "D:\Logs\" (8), the printer (230), the stamp (20) and ".log" (4): 262 characters.
  const std::u16string printer(230, u'P');
  // 262 characters are more than MAX_PATH, so a single blank comes back.
  const Named named = Name(&iface, printer.c_str(), u".log");
  EXPECT_EQ(Narrow(named.name), " ");
  EXPECT_EQ(named.success, FALSE);
  // 259 characters still fit.
  const Named fitting = Name(&iface, printer.substr(3).c_str(), u".log");
  // With 227 characters of printer name, 8 + 227 + 20 + 4 = 259 characters, which leaves room for
  // the null in a MAX_PATH buffer.
  EXPECT_EQ(fitting.name.size(), 259u);
  EXPECT_EQ(fitting.success, TRUE);
}

// Mended: each caller gets the name in its own buffer, so that two jobs of one process naming
// their files at once never take each other's names (which one module-wide buffer gave them).
TEST_F(FileNameTest, TwoThreadsNameTheirOwnFiles) {
  // Both threads count wrong answers here, so the counter is atomic.
  std::atomic<int> wrong{0};
  const auto nameFiles = [&wrong](const char16_t* printer, const std::string& expected) {
    PRN_INTERFACE iface = Interface(kLogs);
    WCHAR name[MAX_PATH];
    for (int i = 0; i < 3000; ++i) {
      // A null success pointer is accepted.
      GetPrnFileName(nullptr, u".log", printer, FALSE, &iface, nullptr, name);
      if (Narrow(name) != expected) ++wrong;
    }
  };
  // Each thread names files for its own printer 3000 times and checks every answer against its own
  // expected name.
  std::thread a(nameFiles, u"A", "D:\\Logs\\A-05032026-143059-123.log");
  std::thread b(nameFiles, u"B", "D:\\Logs\\B-05032026-143059-123.log");
  a.join();
  b.join();
  EXPECT_EQ(wrong.load(), 0);
}

// ---------------------------------------------------------------------------
// The folder limit

// A folder of own files "Label 1-01022026-120000-<nnn>.prn" whose last-write times run in another
// order than their names, and of names the driver never writes.
class FolderLimitTest : public FileNameTest {
 protected:
  // Host folders for drives E: and F:, so that those roots exist in the simulated system.
  void SetUp() override {
    FileNameTest::SetUp();
    for (const char* drive : {"/drive_e", "/drive_f"})
      std::filesystem::create_directories(xjsim::SystemDir() + drive);
  }

  // folder + "\" + name, without a second backslash behind a drive's root.
  static std::u16string Join(const std::u16string& folder, std::u16string_view name) {
    // Example: "E:\" joins to "E:\x", and "D:\Logs" joins to "D:\Logs\x".
    return folder.back() == u'\\' ? folder + std::u16string(name)
                                  : folder + u"\\" + std::u16string(name);
  }
  // Own files differ only in the three-digit counter at the end.
  static std::u16string OwnName(int i) {
    char name[40];
    std::snprintf(name, sizeof name, "Label 1-01022026-120000-%03d.prn", i);
    return xjsim::ToUtf16(name);
  }
  // Minutes after the first file's time: a permutation of 0 .. count - 1.
  static int AgeRank(int i, int count) { return (i * 37) % count; }
  // 600,000,000 is the number of 100-ns FILETIME ticks in a minute; the result is split into its
  // low and high DWORD.
  static FILETIME Minutes(int minutes) {
    const ULONGLONG ticks =
        134'000'000'000'000'000ULL + static_cast<ULONGLONG>(minutes) * 600'000'000ULL;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  }

  void AddOwnFiles(const std::u16string& folder, int count) {
    for (int i = 0; i < count; ++i) {
      const FILETIME time = Minutes(100 + AgeRank(i, count));
      // Writes the content and sets the given last-write time.
      WriteFile(Join(folder, OwnName(i)), "job", &time);
    }
  }
  // Files and a folder that are no concern of the limit, older than every own file.
  void AddForeignEntries(const std::u16string& folder) {
    const FILETIME old = Minutes(0);
    for (const char16_t* name : kForeignNames) WriteFile(Join(folder, name), "keep", &old);
    // A folder whose name has the pattern of an own file must not be counted or deleted.
    MakeFolder(Join(folder, u"Label 1-01012020-000000-000.log"));
  }
  // A user's files, among them names near the driver's own.
  static constexpr const char16_t* kForeignNames[] = {u"notes.txt",
                                                      u"letter.txt",
                                                      u"notes.prn",
                                                      u"2026-12-14 report.log",
                                                      u"Label 1.log",
                                                      u"Label 1-01022026-120000-999.xml",
                                                      u"Label 1-0102202-120000-001.prn",
                                                      u"Label 1-01022026-120000-01.prn",
                                                      u"Label 1-01022026-120000-001.prn.bak",
                                                      u"Label 1-01022026-120000-001 copy.log"};
};

// 57 own files with a limit of 50: naming the next job deletes down to 49, so that its own file
// makes 50. The 8 oldest go, and no foreign entry does.
TEST_F(FolderLimitTest, TheOldestOwnFilesGoUntilTheNextJobMakesTheLimit) {
  AddOwnFiles(kLogs, 57);
  AddForeignEntries(kLogs);
  PRN_INTERFACE iface = Interface(kLogs, 1, 50);
  const Named named = Name(&iface, u"Label 1", u"", TRUE);
  EXPECT_EQ(Narrow(named.name), "D:\\Logs\\Label 1-05032026-143059-123");
  EXPECT_EQ(named.success, TRUE);

  std::set<std::u16string> expected = {u"Label 1-01012020-000000-000.log"};
  for (const char16_t* name : kForeignNames) expected.insert(name);
  for (int i = 0; i < 57; ++i) {
    // Ages are 100 + rank minutes, so ranks 0 to 7 are the 8 oldest.
    if (AgeRank(i, 57) >= 8) expected.insert(OwnName(i));  // the 8 oldest are gone
  }
  EXPECT_EQ(xjtest::FolderEntries(kLogs), expected);

  DWORD count = 0xdeadbeef;
  // A second count with the same limit finds 49 and changes nothing.
  EXPECT_TRUE(GetFileCountInDirectory(kLogs, 50, &count));
  EXPECT_EQ(count, 49u);
  EXPECT_EQ(xjtest::FolderEntries(kLogs).size(), expected.size());
}

// Ten files have one time and are written in reverse name order. When the limit of 10 leaves 9,
// the first name, 000, goes even though it was written last.
TEST_F(FolderLimitTest, OfEqualTimesTheFirstByNameGoes) {
  const FILETIME same = Minutes(5);
  for (int i = 0; i < 10; ++i)
    WriteFile(std::u16string(kLogs) + u"\\" + OwnName(9 - i), "job", &same);
  DWORD count = 0xdeadbeef;
  EXPECT_TRUE(GetFileCountInDirectory(kLogs, 10, &count));
  EXPECT_EQ(count, 9u);
  EXPECT_FALSE(Exists(std::u16string(kLogs) + u"\\" + OwnName(0)));
  EXPECT_TRUE(Exists(std::u16string(kLogs) + u"\\" + OwnName(1)));
}

struct KeptCase {
  const char* name;
  std::u16string_view folder;
  DWORD timeStamp;
  DWORD count;
  BOOL limit;
};

class NothingDeletedTest : public FolderLimitTest,
                           public ::testing::WithParamInterface<KeptCase> {};

TEST_P(NothingDeletedTest, AllFilesStay) {
  const KeptCase& c = GetParam();
  const std::u16string folder(c.folder);
  // Only folders longer than a drive root such as "d:\" are created here.
  if (folder.size() > 3) MakeFolder(folder);
  AddOwnFiles(folder, 12);
  std::set<std::u16string> own;
  for (int i = 0; i < 12; ++i) own.insert(OwnName(i));
  PRN_INTERFACE iface = Interface(folder, c.timeStamp, c.count);
  // 12 own files against a count of 10 would trigger deletion. Each case shows a condition that
  // switches the limit off: a count under 10, no stamps, no limit flag, a drive root or the
  // profile folder.
  EXPECT_EQ(Name(&iface, u"Label 1", u".log", c.limit).success, TRUE);
  // The folder may hold other entries (the profile's own folders); the own files all stay.
  std::set<std::u16string> left;
  for (const std::u16string& name : xjtest::FolderEntries(folder)) {
    if (own.contains(name)) left.insert(name);
  }
  EXPECT_EQ(left, own);
}

INSTANTIATE_TEST_SUITE_P(Folders, NothingDeletedTest,
                         ::testing::Values(KeptCase{.name = "CountBelowTenSwitchesTheLimitOff",
                                                    .folder = kLogs,
                                                    .timeStamp = 1,
                                                    .count = 9,
                                                    .limit = TRUE},
                                           KeptCase{.name = "WithoutTimeStamps",
                                                    .folder = kLogs,
                                                    .timeStamp = 0,
                                                    .count = 10,
                                                    .limit = TRUE},
                                           KeptCase{.name = "WithoutTheLimitFlag",
                                                    .folder = kLogs,
                                                    .timeStamp = 1,
                                                    .count = 10,
                                                    .limit = FALSE},
                                           KeptCase{.name = "DriveRootInLowerCase",
                                                    .folder = u"d:\\",
                                                    .timeStamp = 1,
                                                    .count = 10,
                                                    .limit = TRUE},
                                           KeptCase{.name = "DriveRootE",
                                                    .folder = u"E:\\",
                                                    .timeStamp = 1,
                                                    .count = 10,
                                                    .limit = TRUE},
                                           KeptCase{.name = "ProfileFolder",
                                                    .folder = u"C:\\Users\\BEN",
                                                    .timeStamp = 1,
                                                    .count = 10,
                                                    .limit = TRUE}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first denied delete ends the deleting. The call returns FALSE, reports all 12 files and
// leaves every one of them in place.
TEST_F(FolderLimitTest, AFileWithoutAccessStopsTheDeleting) {
  AddOwnFiles(kLogs, 12);
  // The oldest file is read-only: deleting it is denied.
  const std::u16string oldest = std::u16string(kLogs) + u"\\" + OwnName(0);
  ASSERT_TRUE(SetFileAttributesW(oldest.c_str(), FILE_ATTRIBUTE_READONLY));
  DWORD count = 0xdeadbeef;
  EXPECT_FALSE(GetFileCountInDirectory(kLogs, 10, &count));
  EXPECT_EQ(count, 12u);
  EXPECT_EQ(xjtest::FolderEntries(kLogs).size(), 12u);

  PRN_INTERFACE iface = Interface(kLogs, 1, 10);
  const Named named = Name(&iface, u"Label 1", u".log", TRUE);
  EXPECT_EQ(Narrow(named.name), "D:\\Logs\\Label 1-05032026-143059-123.log");
  // The name is still produced but success is FALSE. The trace holds the denied delete with its
  // error code and the folder that is still over its limit.
  EXPECT_EQ(named.success, FALSE);
  const std::vector<std::string> trace = TraceLinesOf("print_file_names.cpp");
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[0],
            "ERROR LIB(print_file_names.cpp):  GetFileCountInDirectory() DeleteFile "
            "Label 1-01022026-120000-000.prn Error = 5 ");
  EXPECT_EQ(
      trace[2],
      "ERROR LIB(print_file_names.cpp):  GetPrnFileName() D:\\Logs keeps 12 files, limit 10 ");
}

TEST_F(FolderLimitTest, ListingAFolder) {
  std::filesystem::create_directories(xjsim::SystemDir() + "/drive_f");
  MakeFolder(u"D:\\Empty");
  struct Case {
    const char16_t* folder;
    BOOL result;
    DWORD count;
  };
  const Case cases[] = {
      {u"D:\\Missing", FALSE, 0xdeadbeef},
      {u"D:\\Empty", TRUE, 0},
      {u"F:\\", TRUE, 0},  // a drive's root lists no "." and ".." entries
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.folder));
    DWORD count = 0xdeadbeef;
    EXPECT_EQ(GetFileCountInDirectory(c.folder, 10, &count), c.result);
    EXPECT_EQ(count, c.count);
  }
}

// What counts as an own name: any printer part, even an empty one, the known suffixes, and an
// extension in any case. A name without an extension, a plain .txt, an underscore instead of the
// dash or a letter in the date does not count.
TEST_F(FolderLimitTest, OnlyTheDriversOwnNamesCount) {
  struct Case {
    const char16_t* name;
    DWORD count;
  };
  const Case cases[] = {
      {u"Label 1-05032026-143059-123.prn", 1},
      {u"Label 1-05032026-143059-123_bw.prn", 1},
      {u"Label 1-05032026-143059-123_col.prn", 1},
      {u"Label 1-05032026-143059-123.log", 1},
      {u"Label 1-05032026-143059-123-cc-dbg.txt", 1},
      {u"Label 1-05032026-143059-123-dlg-dbg.txt", 1},
      {u"Label 1-05032026-143059-123-OriginalImage.bmp", 1},
      {u"Label 1-05032026-143059-123-Resize.bmp", 1},
      {u"Label 1-05032026-143059-123-Resize.jpg", 1},
      {u"Label 1-05032026-143059-123-Black1Bit.bmp", 1},
      {u"Label 1-05032026-143059-123-Colour1Bit.bmp", 1},
      {u"-05032026-143059-123.PRN", 1},
      {u"Label 1.log", 0},
      {u"Label 1-05032026-143059-123", 0},
      {u"Label 1-05032026-143059-123.txt", 0},
      {u"Label 1-05032026_143059-123.prn", 0},
      {u"Label 1-0503202a-143059-123.prn", 0},
      {u"report.prn", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    const std::u16string folder = std::u16string(u"D:\\Names\\") + c.name;
    // Each name gets a folder of its own, so the count sees exactly that one file.
    MakeFolder(folder + u"-dir");
    WriteFile(folder + u"-dir\\" + c.name, "x");
    DWORD count = 0xdeadbeef;
    EXPECT_TRUE(GetFileCountInDirectory((folder + u"-dir").c_str(), 0, &count));
    EXPECT_EQ(count, c.count);
  }
}

}  // namespace
