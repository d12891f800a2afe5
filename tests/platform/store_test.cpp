// The system store under the registry and the spooler: one store shared by two processes, a
// store that cannot be used, when a job's writes reach the disk, a job cut off by its process,
// reads that see every commit of another process, and the set-up of a fresh system.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// A key of a user's tree below HKEY_USERS, which is named by the user's SID.
std::u16string UserTreeKey(const std::string& user, std::u16string_view rest = u"") {
  xjsim::UserToken token;
  EXPECT_EQ(xjsim::ReadUserToken(user, token), ERROR_SUCCESS);
  return xjsim::ToUtf16(token.userSid) + std::u16string(rest);
}

constexpr char16_t kSharedKey[] = u"SOFTWARE\\XJShared";
constexpr int kValuesPerProcess = 200;
constexpr const char* kSharedDirVariable = "XJ_SHARED_STORE_DIR";

std::u16string ValueName(const char* prefix, int index) {
  return xjsim::ToUtf16(prefix + std::to_string(1000 + index).substr(1));
}

bool Exists(const std::u16string& name) {
  DWORD size = 0;
  return SHGetValueW(HKEY_LOCAL_MACHINE, kSharedKey, name.c_str(), nullptr, nullptr, &size) ==
         ERROR_SUCCESS;
}

// Writes kValuesPerProcess DWORD values "<prefix>000"..., each in its own call. Halfway it waits
// until the other process is halfway too, so that both write at the same time; that wait reads
// the other process's writes.
void WriteValues(const char* prefix, const char* otherPrefix) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSharedKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  for (int i = 0; i < kValuesPerProcess; ++i) {
    if (i == kValuesPerProcess / 2) {
      const std::u16string halfway = ValueName(otherPrefix, kValuesPerProcess / 2 - 1);
      for (int wait = 0; wait < 2000 && !Exists(halfway); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      EXPECT_TRUE(Exists(halfway));
    }
    const DWORD value = static_cast<DWORD>(i);
    ASSERT_EQ(RegSetValueExW(key, ValueName(prefix, i).c_str(), 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);
}

DWORD ReadDword(const std::u16string& name) {
  DWORD value = 0xdeadbeef;
  DWORD size = sizeof value;
  EXPECT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE, kSharedKey, name.c_str(), nullptr, &value, &size),
            ERROR_SUCCESS)
      << xjtest::Narrow(name);
  return value;
}

// The second process: this test binary again, running only SecondProcessWritesItsValues.
TEST(SharedStoreTest, TwoProcessesWriteAtOnceWithoutLosingValues) {
  const DWORD ready = 1;
  ASSERT_EQ(SHSetValueW(HKEY_LOCAL_MACHINE, kSharedKey, u"ready", REG_DWORD, &ready, sizeof ready),
            ERROR_SUCCESS);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string output = xjtest::MakeTempDir("second") + "/output.txt";
  const std::string command =
      std::string(kSharedDirVariable) + "='" + xjsim::SystemDir() + "' '" + self +
      "' --gtest_filter=SharedStoreTest.SecondProcessWritesItsValues >'" + output + "' 2>&1";
  int status = -1;
  std::thread second([&] { status = std::system(command.c_str()); });
  WriteValues("first-", "second-");
  second.join();
  ASSERT_EQ(status, 0) << xjtest::ReadHostFile(output);

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSharedKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD values = 0;
  EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(values, 2u * kValuesPerProcess + 1);
  for (int i = 0; i < kValuesPerProcess; ++i) {
    EXPECT_EQ(ReadDword(ValueName("first-", i)), static_cast<DWORD>(i));
    EXPECT_EQ(ReadDword(ValueName("second-", i)), static_cast<DWORD>(i));
  }
}

TEST(SharedStoreTest, SecondProcessWritesItsValues) {
  const char* shared = std::getenv(kSharedDirVariable);
  if (shared == nullptr)
    GTEST_SKIP() << "the second process of TwoProcessesWriteAtOnceWithoutLosingValues";
  xjsim::SetSystemDir(shared);
  // The first process wrote this before it started the second one.
  EXPECT_EQ(ReadDword(u"ready"), 1u);
  WriteValues("second-", "first-");
}

// A store file that is not a store, is empty or cannot be opened at all fails every call with a
// code, and is never set up again as an empty system.
enum class Broken { Garbage, Empty, Folder };

struct BrokenStoreCase {
  const char* name;
  Broken kind;
  DWORD error;
};

class BrokenStoreTest : public ::testing::TestWithParam<BrokenStoreCase> {};

TEST_P(BrokenStoreTest, CallsFailWithTheStoresError) {
  const BrokenStoreCase& c = GetParam();
  const std::string original = xjsim::SystemDir();
  const std::string dir = xjtest::MakeTempDir(c.name);
  const std::string store = dir + "/system.db";
  if (c.kind == Broken::Folder) {
    std::filesystem::create_directories(store);
  } else {
    std::ofstream(store, std::ios::binary) << std::string(c.kind == Broken::Empty ? 0 : 8192, 'x');
  }
  xjsim::SetSystemDir(dir);

  HKEY key = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0xdeadbeef));
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_READ, &key),
            static_cast<LSTATUS>(c.error));
  EXPECT_EQ(key, nullptr);
  EXPECT_NE(xjsim::StoreErrorText(), "");
  std::u16string name = u"XJ Label";
  HANDLE printer = nullptr;
  SetLastError(0xdeadbeef);
  EXPECT_FALSE(OpenPrinterW(name.data(), &printer, nullptr));
  EXPECT_EQ(GetLastError(), c.error);
  std::vector<xjsim::Printer> printers;
  EXPECT_EQ(xjsim::ListPrinters(printers), c.error);
  EXPECT_EQ(xjsim::CreateSystem(), ERROR_ALREADY_EXISTS);
  if (c.kind == Broken::Empty) {
    EXPECT_EQ(std::filesystem::file_size(store), 0u);
  }
  xjsim::SetSystemDir(original);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, BrokenStoreTest,
    ::testing::Values(BrokenStoreCase{"Garbage", Broken::Garbage, ERROR_REGISTRY_CORRUPT},
                      BrokenStoreCase{"EmptyFile", Broken::Empty, ERROR_REGISTRY_CORRUPT},
                      BrokenStoreCase{"Folder", Broken::Folder, ERROR_CANTOPEN}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts the syncs that reach the disk, and fails the next write (as a disk that fills) or sync
// when asked: SQLite's default file system with every file's writes and syncs watched, made the
// default for the connections opened after it is installed. Each kind of file (store, log) has
// its own methods; each gets a watching copy.
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs countingVfs;
std::list<sqlite3_io_methods> countingMethods;
std::map<const sqlite3_io_methods*, const sqlite3_io_methods*> realMethodsOf;  // of a copy
std::atomic<int> syncs{0};
std::atomic<bool> failNextWrite{false};
std::atomic<bool> failNextSync{false};

int CountingSync(sqlite3_file* file, int flags) {
  ++syncs;
  if (failNextSync.exchange(false)) return SQLITE_IOERR_FSYNC;
  return realMethodsOf.at(file->pMethods)->xSync(file, flags);
}

int FailingWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  if (failNextWrite.exchange(false)) return SQLITE_FULL;
  return realMethodsOf.at(file->pMethods)->xWrite(file, data, amount, offset);
}

int CountingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                 int* outFlags) {
  const int rc = realVfs->xOpen(realVfs, name, file, flags, outFlags);
  if (rc != SQLITE_OK || file->pMethods == nullptr) return rc;
  for (const auto& [copy, real] : realMethodsOf) {
    if (real == file->pMethods) {
      file->pMethods = copy;
      return rc;
    }
  }
  sqlite3_io_methods& copy = countingMethods.emplace_back(*file->pMethods);
  copy.xSync = CountingSync;
  copy.xWrite = FailingWrite;
  realMethodsOf[&copy] = file->pMethods;
  file->pMethods = &copy;
  return rc;
}

void CountSyncs() {
  static const bool installed = [] {
    realVfs = sqlite3_vfs_find(nullptr);
    countingVfs = *realVfs;
    countingVfs.zName = "xjtest-counting";
    countingVfs.xOpen = CountingOpen;
    countingVfs.pNext = nullptr;
    return sqlite3_vfs_register(&countingVfs, 1) == SQLITE_OK;
  }();
  ASSERT_TRUE(installed);
  xjsim::SetSystemDir(xjsim::SystemDir());  // the next transaction opens the store again
}

constexpr char16_t kLabelPrinter[] = u"XJ Label";

// A fresh system with the printer "XJ Label".
void CreateSystemWithPrinter() {
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  xjsim::Driver driver;
  driver.name = "XJ Driver";
  ASSERT_EQ(xjsim::RegisterDriver(driver), ERROR_SUCCESS);
  ASSERT_EQ(xjsim::AddPrinter({"XJ Label", "XJ Driver", "LPT1:", "", "", "", 0}), ERROR_SUCCESS);
}

std::string PageBytes(int page) { return "page " + std::to_string(page) + "\r\n"; }

// Starts a job on an open printer and spools its pages, each with its bytes; the job's id.
DWORD SpoolPages(HANDLE printer, int pages) {
  std::u16string document = u"Labels";
  DOC_INFO_1W doc{document.data(), nullptr, nullptr};
  const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&doc));
  EXPECT_NE(job, 0u);
  for (int page = 1; page <= pages; ++page) {
    std::string bytes = PageBytes(page);
    DWORD written = 0;
    EXPECT_TRUE(StartPagePrinter(printer));
    EXPECT_TRUE(WritePrinter(printer, bytes.data(), static_cast<DWORD>(bytes.size()), &written));
    EXPECT_TRUE(EndPagePrinter(printer));
  }
  return job;
}

HANDLE OpenLabelPrinter() {
  std::u16string name = kLabelPrinter;
  HANDLE printer = nullptr;
  EXPECT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  return printer;
}

// A job's pages and bytes are committed as they come without waiting for the disk; its end waits
// once, whatever the number of pages.
TEST(JobDurabilityTest, OneDurableCommitPerJob) {
  CountSyncs();
  CreateSystemWithPrinter();
  HANDLE printer = OpenLabelPrinter();
  for (const int pages : {1, 40}) {
    SCOPED_TRACE(pages);
    const int before = syncs;
    SpoolPages(printer, pages);
    EXPECT_EQ(syncs - before, 0) << "syncs while the job spools";
    ASSERT_TRUE(EndDocPrinter(printer));
    EXPECT_EQ(syncs - before, 1) << "syncs of the whole job";
  }
  ClosePrinter(printer);
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1].pages, 40u);
  EXPECT_EQ(jobs[1].status, JOB_STATUS_COMPLETE);
}

// A commit that fails (the disk fills as a page's bytes are committed, the disk will not sync the
// job's end) takes no page from the job: the pages started before it go into the job's record with
// the next commit that succeeds.
TEST(JobDurabilityTest, AFailedCommitLosesNoPage) {
  CountSyncs();
  CreateSystemWithPrinter();
  HANDLE printer = OpenLabelPrinter();
  const DWORD job = SpoolPages(printer, 0);
  ASSERT_NE(job, 0u);
  std::string bytes = PageBytes(1);
  const auto size = static_cast<DWORD>(bytes.size());
  DWORD written = 0;
  ASSERT_TRUE(StartPagePrinter(printer));
  failNextWrite = true;
  EXPECT_FALSE(WritePrinter(printer, bytes.data(), size, &written));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_FALSE(failNextWrite) << "the write was never tried";
  ASSERT_TRUE(WritePrinter(printer, bytes.data(), size, &written));
  ASSERT_TRUE(EndPagePrinter(printer));
  ASSERT_TRUE(StartPagePrinter(printer));
  ASSERT_TRUE(EndPagePrinter(printer));
  failNextSync = true;
  EXPECT_FALSE(EndDocPrinter(printer));
  EXPECT_FALSE(failNextSync) << "the sync was never tried";
  ASSERT_TRUE(EndDocPrinter(printer));
  ClosePrinter(printer);

  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pages, 2u);
  EXPECT_EQ(jobs[0].status, JOB_STATUS_COMPLETE);
  std::vector<BYTE> kept;
  ASSERT_EQ(xjsim::ReadJobBytes(job, kept), ERROR_SUCCESS);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), bytes);
}

// The host path of a job's spool file.
std::string SpoolFileOf(DWORD job) {
  char name[16];
  std::snprintf(name, sizeof(name), "%05u.SPL", static_cast<unsigned>(job));
  return xjsim::SystemDir() + "/drive_c/Windows/System32/spool/PRINTERS/" + name;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs sql on the store through a connection of the test's own; this process's connection opens
// the store again afterwards.
void RunOnStore(const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((xjsim::SystemDir() + "/system.db").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
  xjsim::SetSystemDir(xjsim::SystemDir());
}

// A job of two pages ended; what happens to its bytes afterwards; what reading them gives.
struct JobBytesCase {
  const char* name;
  void (*change)(DWORD job);
  DWORD error;
  std::string bytes;
};

class JobBytesTest : public ::testing::TestWithParam<JobBytesCase> {};

// A job's bytes are those of its spool file that its record counts; a job spooled before spool
// files were kept has them in the store. Bytes that are gone are reported, never cut short.
TEST_P(JobBytesTest, ReadAsTheRecordCountsThem) {
  CreateSystemWithPrinter();
  HANDLE printer = OpenLabelPrinter();
  const DWORD job = SpoolPages(printer, 2);
  ASSERT_TRUE(EndDocPrinter(printer));
  ClosePrinter(printer);
  GetParam().change(job);
  std::vector<BYTE> bytes;
  EXPECT_EQ(xjsim::ReadJobBytes(job, bytes), GetParam().error);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    SpoolFiles, JobBytesTest,
    ::testing::Values(
        JobBytesCase{
            "AsSpooled",
            [](DWORD job) { EXPECT_EQ(std::filesystem::file_size(SpoolFileOf(job)), 16u); },
            ERROR_SUCCESS, "page 1\r\npage 2\r\n"},
        JobBytesCase{"BeyondTheRecordIgnored",
                     [](DWORD job) { std::ofstream(SpoolFileOf(job), std::ios::app) << "torn"; },
                     ERROR_SUCCESS, "page 1\r\npage 2\r\n"},
        JobBytesCase{"InTheStoreBeforeSpoolFiles",
                     [](DWORD job) {
                       std::filesystem::remove(SpoolFileOf(job));
                       const std::string id = std::to_string(job);
                       RunOnStore("INSERT INTO print_job_data(job, data) VALUES(" + id +
                                  ", CAST('page 1' || char(13, 10) AS BLOB)), (" + id +
                                  ", CAST('page 2' || char(13, 10) AS BLOB))");
                     },
                     ERROR_SUCCESS, "page 1\r\npage 2\r\n"},
        JobBytesCase{"SpoolFileCutShort",
                     [](DWORD job) { std::filesystem::resize_file(SpoolFileOf(job), 15); },
                     ERROR_READ_FAULT, ""},
        JobBytesCase{"SpoolFileGone", [](DWORD job) { std::filesystem::remove(SpoolFileOf(job)); },
                     ERROR_READ_FAULT, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// An aborted job takes its spool file along; a new job's file starts empty even where a file of
// its id was left behind (by a first WritePrinter whose commit failed).
TEST(JobBytesTest, AbortedJobsLeaveNoBytesBehind) {
  CreateSystemWithPrinter();
  HANDLE printer = OpenLabelPrinter();
  const DWORD aborted = SpoolPages(printer, 1);
  ASSERT_TRUE(std::filesystem::exists(SpoolFileOf(aborted)));
  ASSERT_TRUE(AbortPrinter(printer));
  EXPECT_FALSE(std::filesystem::exists(SpoolFileOf(aborted)));

  for (const DWORD id : {aborted, aborted + 1}) WriteFile(SpoolFileOf(id), "left behind");
  const DWORD job = SpoolPages(printer, 1);
  ASSERT_TRUE(EndDocPrinter(printer));
  ClosePrinter(printer);
  std::vector<BYTE> bytes;
  ASSERT_EQ(xjsim::ReadJobBytes(job, bytes), ERROR_SUCCESS);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), PageBytes(1));
}

// A job is complete only with its bytes on the disk: an end that cannot sync its spool file (here:
// gone) fails and leaves the job spooling.
TEST(JobBytesTest, AJobWhoseBytesCannotBeKeptDoesNotEnd) {
  CreateSystemWithPrinter();
  HANDLE printer = OpenLabelPrinter();
  const DWORD job = SpoolPages(printer, 1);
  ASSERT_TRUE(std::filesystem::remove(SpoolFileOf(job)));
  EXPECT_FALSE(EndDocPrinter(printer));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].status, JOB_STATUS_SPOOLING);
  ClosePrinter(printer);
}

// A job without bytes (its output went to a file of the caller's) makes no spool file and has
// nothing to wait for at its end; a file left with its id is not its bytes.
TEST(JobBytesTest, AJobWithoutBytesHasNoSpoolFile) {
  CreateSystemWithPrinter();
  HANDLE printer = OpenLabelPrinter();
  const DWORD first = SpoolPages(printer, 0);
  ASSERT_TRUE(EndDocPrinter(printer));
  EXPECT_FALSE(std::filesystem::exists(SpoolFileOf(first)));
  WriteFile(SpoolFileOf(first + 1), "left behind");
  const DWORD second = SpoolPages(printer, 0);
  ASSERT_EQ(second, first + 1);
  ASSERT_TRUE(StartPagePrinter(printer));
  ASSERT_TRUE(EndDocPrinter(printer));
  ClosePrinter(printer);
  for (const DWORD job : {first, second}) {
    std::vector<BYTE> bytes{'x'};
    EXPECT_EQ(xjsim::ReadJobBytes(job, bytes), ERROR_SUCCESS);
    EXPECT_TRUE(bytes.empty());
  }
}

// Prints a one-page job in a forked child process that leaves the store's log at its end, as the
// print host does; gives the syncs the child made from its store's opening to its store's close
// (as its exit closes it), or -1 when the child failed.
int SyncsOfAPrintJobsProcess() {
  const pid_t child = fork();
  if (child == 0) {
    xjsim::SetSystemDir(xjsim::SystemDir());  // the parent's connection is not the child's
    syncs = 0;
    xjsim::LeaveStoreLogAtExit();
    HANDLE printer = OpenLabelPrinter();
    SpoolPages(printer, 1);
    if (!EndDocPrinter(printer) || !ClosePrinter(printer)) _exit(101);
    xjsim::SetSystemDir(xjsim::SystemDir());  // closes the store
    _exit(std::min(syncs.load(), 100));
  }
  int status = -1;
  if (child == -1 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) <= 100 ? WEXITSTATUS(status) : -1;
}

// A print job's process waits for the disk once, for its job's end: its close leaves the log as
// it is. Once the log has grown to 64 pages, the close of such a process moves it into the store
// file, so the log that every process opening the store reads stays small. A process that does not
// leave the log moves it at its close; every job is then in the store file alone.
TEST(JobDurabilityTest, APrintJobLeavesASmallLogForTheNextProcess) {
  CountSyncs();
  CreateSystemWithPrinter();
  xjsim::SetSystemDir(xjsim::SystemDir());  // the child's close is the store's last one
  const std::string log = xjsim::SystemDir() + "/system.db-wal";
  constexpr int kJobs = 30;
  constexpr std::uintmax_t kPageInLog = 24 + 4096;  // a frame: its header and the page
  std::map<int, int> processesBySyncs;
  std::uintmax_t largestLog = 0;
  int logsMoved = 0;
  for (int job = 0; job < kJobs; ++job) {
    const bool hadLog = std::filesystem::exists(log);
    const int synced = SyncsOfAPrintJobsProcess();
    ASSERT_GE(synced, 0) << "job " << job;
    ++processesBySyncs[synced];
    if (!std::filesystem::exists(log)) {
      ++logsMoved;
    } else {
      largestLog = std::max(largestLog, std::filesystem::file_size(log));
      if (hadLog) {
        EXPECT_GE(synced, 1) << "job " << job << " ended without waiting for the disk";
      }
    }
  }
  EXPECT_GT(processesBySyncs[1], kJobs / 2) << "most jobs wait for the disk once";
  EXPECT_GE(logsMoved, 1);
  EXPECT_LE(largestLog, 32 + 80 * kPageInLog);

  // This process does not leave the log: its close moves it, and the store file alone holds all.
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  EXPECT_EQ(jobs.size(), static_cast<size_t>(kJobs));
  xjsim::SetSystemDir(xjsim::SystemDir());
  EXPECT_FALSE(std::filesystem::exists(log));
  const std::string copy = xjtest::MakeTempDir("store-copy") + "/system.db";
  std::filesystem::copy_file(xjsim::SystemDir() + "/system.db", copy);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM print_jobs WHERE status = ?1", -1, &count,
                               nullptr),
            SQLITE_OK);
  sqlite3_bind_int(count, 1, JOB_STATUS_COMPLETE);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), kJobs);
  sqlite3_finalize(count);
  sqlite3_close(db);
}

// A process that stops in the middle of a job (here: killed) loses nothing it spooled, and its
// job is listed as incomplete; a job of a running process is listed as spooling.
TEST(JobDurabilityTest, AJobCutOffByItsProcessIsListedIncomplete) {
  CreateSystemWithPrinter();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string output = xjtest::MakeTempDir("second") + "/output.txt";
  const std::string command =
      std::string(kSharedDirVariable) + "='" + xjsim::SystemDir() + "' '" + self +
      "' --gtest_filter=JobDurabilityTest.SecondProcessStopsInTheMiddleOfAJob >'" + output +
      "' 2>&1";
  (void)std::system(command.c_str());

  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  ASSERT_EQ(jobs.size(), 1u) << xjtest::ReadHostFile(output);
  EXPECT_EQ(jobs[0].status, JOB_STATUS_SPOOLING | JOB_STATUS_ERROR);
  EXPECT_EQ(jobs[0].pages, 3u);
  std::vector<BYTE> bytes;
  ASSERT_EQ(xjsim::ReadJobBytes(jobs[0].id, bytes), ERROR_SUCCESS);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), PageBytes(1) + PageBytes(2) + PageBytes(3));
  EXPECT_EQ(jobs[0].size, bytes.size());

  HANDLE printer = OpenLabelPrinter();
  const DWORD mine = SpoolPages(printer, 1);
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1].id, mine);
  EXPECT_EQ(jobs[1].status, JOB_STATUS_SPOOLING);
  ClosePrinter(printer);
}

TEST(JobDurabilityTest, SecondProcessStopsInTheMiddleOfAJob) {
  const char* shared = std::getenv(kSharedDirVariable);
  if (shared == nullptr)
    GTEST_SKIP() << "the second process of AJobCutOffByItsProcessIsListedIncomplete";
  xjsim::SetSystemDir(shared);
  HANDLE printer = OpenLabelPrinter();
  SpoolPages(printer, 3);
  std::raise(SIGKILL);  // no exit handlers, no closed store: as a crash ends a process
}

DWORD ReadPrinterDword(HANDLE printer, const char16_t* name) {
  std::u16string valueName = name;
  DWORD value = 0xdeadbeef;
  DWORD needed = 0;
  const DWORD error = GetPrinterDataW(printer, valueName.data(), nullptr,
                                      reinterpret_cast<BYTE*>(&value), sizeof value, &needed);
  return error == ERROR_SUCCESS ? value : error;
}

// Runs work in a forked child process, as another process of the system; true when it succeeded.
bool InChildProcess(const std::function<bool()>& work) {
  const pid_t child = fork();
  if (child == 0) _exit(work() ? 0 : 1);
  int status = -1;
  return child != -1 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

DWORD ReadUserDword(const char16_t* name) {
  DWORD value = 0xdeadbeef;
  DWORD size = sizeof value;
  const DWORD error =
      SHGetValueW(HKEY_CURRENT_USER, u"Software\\XJReads", name, nullptr, &value, &size);
  return error == ERROR_SUCCESS ? value : error;
}

// Sets the printer's "Speed", the shared "Darkness" and the user's "Copies" to value, and
// removes the shared "Gone"; true when every call succeeded.
bool WriteEverywhere(HANDLE printer, DWORD value) {
  std::u16string speed = u"Speed";
  bool ok = SetPrinterDataW(printer, speed.data(), REG_DWORD, reinterpret_cast<BYTE*>(&value),
                            sizeof value) == ERROR_SUCCESS;
  ok = SHSetValueW(HKEY_LOCAL_MACHINE, kSharedKey, u"Darkness", REG_DWORD, &value, sizeof value) ==
           ERROR_SUCCESS &&
       ok;
  ok = SHSetValueW(HKEY_CURRENT_USER, u"Software\\XJReads", u"Copies", REG_DWORD, &value,
                   sizeof value) == ERROR_SUCCESS &&
       ok;
  HKEY key = nullptr;
  ok =
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSharedKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS && ok;
  const LSTATUS removed = RegDeleteValueW(key, u"Gone");
  ok = (removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND) && ok;
  RegCloseKey(key);
  return ok;
}

// A value another process changed or removed is read as it now is by the very next read of this
// process, however often this process read it before; so is a value this process wrote.
TEST(StoreReadsTest, NextReadSeesWhatAnotherProcessChanged) {
  CreateSystemWithPrinter();
  std::u16string name = kLabelPrinter;
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &all));
  const DWORD one = 1;
  ASSERT_EQ(SHSetValueW(HKEY_LOCAL_MACHINE, kSharedKey, u"Gone", REG_DWORD, &one, sizeof one),
            ERROR_SUCCESS);
  ASSERT_TRUE(WriteEverywhere(printer, 1));

  for (DWORD round = 2; round <= 4; ++round) {
    SCOPED_TRACE(round);
    for (int again = 0; again < 3; ++again) {
      EXPECT_EQ(ReadPrinterDword(printer, u"Speed"), round - 1);
      EXPECT_EQ(ReadDword(u"Darkness"), round - 1);
      EXPECT_EQ(ReadUserDword(u"Copies"), round - 1);
    }
    ASSERT_TRUE(InChildProcess([&] { return WriteEverywhere(printer, round); }));
    EXPECT_EQ(ReadPrinterDword(printer, u"Speed"), round);
    EXPECT_EQ(ReadDword(u"Darkness"), round);
    EXPECT_EQ(ReadUserDword(u"Copies"), round);
    EXPECT_FALSE(Exists(u"Gone"));
  }
  ASSERT_TRUE(WriteEverywhere(printer, 9));
  EXPECT_EQ(ReadPrinterDword(printer, u"Speed"), 9u);
  EXPECT_EQ(ReadDword(u"Darkness"), 9u);
  ClosePrinter(printer);
}

// A user's first call, even a read, makes the user's tree; each user reads only their own tree,
// also right after another process wrote into another user's.
TEST(StoreReadsTest, EachUserReadsTheirOwnTree) {
  CreateSystemWithPrinter();
  xjsim::PinUser(u"ben");
  EXPECT_EQ(ReadUserDword(u"Copies"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  HKEY bens = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_USERS, UserTreeKey("ben").c_str(), 0, KEY_READ, &bens),
            ERROR_SUCCESS);
  RegCloseKey(bens);

  ASSERT_TRUE(InChildProcess([] {
    xjsim::PinUser(u"anna");
    const DWORD five = 5;
    return SHSetValueW(HKEY_CURRENT_USER, u"Software\\XJReads", u"Copies", REG_DWORD, &five,
                       sizeof five) == ERROR_SUCCESS;
  }));
  EXPECT_EQ(ReadUserDword(u"Copies"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  DWORD value = 0;
  DWORD size = sizeof value;
  EXPECT_EQ(SHGetValueW(HKEY_USERS, UserTreeKey("anna", u"\\Software\\XJReads").c_str(), u"Copies",
                        nullptr, &value, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 5u);
  xjsim::PinUser(nullptr);
}

LSTATUS WriteDarkness(DWORD value) {
  return SHSetValueW(HKEY_LOCAL_MACHINE, kSharedKey, u"Darkness", REG_DWORD, &value, sizeof value);
}

constexpr const char* kDarknessVariable = "XJ_DARKNESS";

// Writes "Darkness" in a process of its own that shares nothing with this one but the system:
// this test binary again, running only StoreReadsTest.SecondProcessWritesDarkness.
bool WriteDarknessInAnotherProcess(DWORD value) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = std::string(kSharedDirVariable) + "='" + xjsim::SystemDir() + "' " +
                              kDarknessVariable + "=" + std::to_string(value) + " '" + self +
                              "' --gtest_filter=StoreReadsTest.SecondProcessWritesDarkness "
                              ">/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(StoreReadsTest, SecondProcessWritesDarkness) {
  const char* shared = std::getenv(kSharedDirVariable);
  const char* value = std::getenv(kDarknessVariable);
  if (shared == nullptr || value == nullptr)
    GTEST_SKIP() << "the second process of the StoreReadsTest cases";
  xjsim::SetSystemDir(shared);
  EXPECT_EQ(WriteDarkness(static_cast<DWORD>(std::stoul(value))), ERROR_SUCCESS);
}

// Reads "Darkness" twice (the second read may take up the first one's transaction), lets another
// process write value, and expects this process's next read to see it.
void ExpectNextReadSeesOtherProcessWrite(DWORD before, DWORD value) {
  EXPECT_EQ(ReadDword(u"Darkness"), before);
  EXPECT_EQ(ReadDword(u"Darkness"), before);
  ASSERT_TRUE(WriteDarknessInAnotherProcess(value));
  EXPECT_EQ(ReadDword(u"Darkness"), value);
}

// Where the system's commit counter cannot be made (here a folder stands in its place), reads
// still see every commit of another process.
TEST(StoreReadsTest, WithoutTheCommitCounterReadsStillSeeOtherProcessesCommits) {
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  ASSERT_EQ(WriteDarkness(1), ERROR_SUCCESS);
  xjsim::SetSystemDir(xjsim::SystemDir());  // the next call opens the store again
  const std::string counter = xjsim::SystemDir() + "/system.db-commits";
  std::filesystem::remove(counter);
  std::filesystem::create_directory(counter);
  for (DWORD value = 2; value <= 3; ++value) {
    SCOPED_TRACE(value);
    ExpectNextReadSeesOtherProcessWrite(value - 1, value);
  }
}

// A store whose journal is no longer a log (switched by a tool) is read without holding up another
// process's write, which would wait for a read transaction left open.
TEST(StoreReadsTest, ReadsOfAStoreWithoutItsLogLetOthersWrite) {
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  ASSERT_EQ(WriteDarkness(1), ERROR_SUCCESS);
  xjsim::SetSystemDir(xjsim::SystemDir());  // closes the store
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((xjsim::SystemDir() + "/system.db").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ExpectNextReadSeesOtherProcessWrite(1, 2);
}

// A process that found no usable commit counter when it opened the store still counts its commit
// once the counter is there, so that the processes holding the counter see it.
TEST(StoreReadsTest, ACommitOfAProcessThatOpenedWithoutTheCounterIsSeen) {
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  ASSERT_EQ(WriteDarkness(1), ERROR_SUCCESS);
  EXPECT_EQ(ReadDword(u"Darkness"), 1u);
  EXPECT_EQ(ReadDword(u"Darkness"), 1u);
  const std::string counter = xjsim::SystemDir() + "/system.db-commits";
  ASSERT_TRUE(InChildProcess([&] {
    std::error_code error;
    std::filesystem::rename(counter, counter + ".away", error);
    std::filesystem::create_directory(counter, error);
    DWORD value = 0;
    DWORD size = sizeof value;
    const bool opened = SHGetValueW(HKEY_LOCAL_MACHINE, kSharedKey, u"Darkness", nullptr, &value,
                                    &size) == ERROR_SUCCESS;
    std::filesystem::remove(counter, error);
    std::filesystem::rename(counter + ".away", counter, error);
    return opened && !error && WriteDarkness(2) == ERROR_SUCCESS;
  }));
  EXPECT_EQ(ReadDword(u"Darkness"), 2u);
}

// Reads follow the system the process uses now: another system's commits, and its own after a
// switch back.
TEST(StoreReadsTest, AfterASwitchOfSystemsReadsFollowTheCurrentSystem) {
  const std::string first = xjsim::SystemDir();
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  ASSERT_EQ(WriteDarkness(1), ERROR_SUCCESS);
  EXPECT_EQ(ReadDword(u"Darkness"), 1u);

  xjsim::SetSystemDir(xjtest::MakeTempDir("second"));
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  ASSERT_EQ(WriteDarkness(2), ERROR_SUCCESS);
  ExpectNextReadSeesOtherProcessWrite(2, 3);

  xjsim::SetSystemDir(first);
  ExpectNextReadSeesOtherProcessWrite(1, 4);
}

// Makes the store file read-only for every user: without its write bits, and immutable for the
// administrator, whom the bits do not stop. Undone when it goes.
class ReadOnlyStore {
 public:
  explicit ReadOnlyStore(std::string path) : path_(std::move(path)) {
    std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    holds_ = geteuid() != 0 || SetImmutable(true);
  }
  ~ReadOnlyStore() {
    if (geteuid() == 0) SetImmutable(false);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  ReadOnlyStore(const ReadOnlyStore&) = delete;
  ReadOnlyStore& operator=(const ReadOnlyStore&) = delete;

  bool holds() const { return holds_; }

 private:
  bool SetImmutable(bool on) const {
    const std::string command =
        std::string("chattr ") + (on ? "+i" : "-i") + " '" + path_ + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
  }

  std::string path_;
  bool holds_ = false;
};

// A process that opened the store read-only reads it, is refused a write without harm to its
// reads, and sees what another process writes once the store can be written again.
TEST(StoreReadsTest, AReadOnlyStoreIsReadAndFollowsLaterCommits) {
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  ASSERT_EQ(WriteDarkness(1), ERROR_SUCCESS);
  {
    xjsim::SetSystemDir(xjsim::SystemDir());  // the next call opens the store read-only
    const ReadOnlyStore readOnly(xjsim::SystemDir() + "/system.db");
    if (!readOnly.holds()) GTEST_SKIP() << "the file system cannot make the store read-only";
    EXPECT_EQ(ReadDword(u"Darkness"), 1u);
    EXPECT_EQ(WriteDarkness(2), static_cast<LSTATUS>(ERROR_CANTWRITE));
    EXPECT_NE(xjsim::StoreErrorText().find(" is read-only: "), std::string::npos);
    EXPECT_EQ(ReadDword(u"Darkness"), 1u);
  }
  ExpectNextReadSeesOtherProcessWrite(1, 3);
}

TEST(CreateSystemTest, SetsUpFoldersUsersPortsAndTheDefaultUser) {
  const std::string original = xjsim::SystemDir();
  const std::string dir = xjtest::MakeTempDir("fresh");
  xjsim::SetSystemDir(dir);
  ASSERT_FALSE(xjsim::SystemExists());
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  EXPECT_TRUE(xjsim::SystemExists());
  EXPECT_EQ(xjsim::CreateSystem(), ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/drive_c/Windows/System32/spool/drivers/x64/3"));
  EXPECT_EQ(xjsim::DriverDirectory(), dir + "/drive_c/Windows/System32/spool/drivers/x64/3");
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/drive_c/Users/anna/Documents"));
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/drive_c/Users/ben/Documents"));

  std::vector<xjsim::User> users;
  ASSERT_EQ(xjsim::ListUsers(users), ERROR_SUCCESS);
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].name, "anna");
  EXPECT_TRUE(users[0].admin);
  EXPECT_EQ(users[1].name, "ben");
  EXPECT_FALSE(users[1].admin);
  std::vector<std::string> ports;
  ASSERT_EQ(xjsim::ListPorts(ports), ERROR_SUCCESS);
  EXPECT_EQ(ports, (std::vector<std::string>{"LPT1:", "FILE:"}));

  // The operating system describes itself as programs read it: the product version of kernel32.dll
  // and the product name in the registry.
  DWORD handle = 0;
  const DWORD infoSize = GetFileVersionInfoSizeW(u"kernel32.dll", &handle);
  ASSERT_GT(infoSize, 0u);
  std::vector<BYTE> info(infoSize);
  ASSERT_TRUE(GetFileVersionInfoW(u"kernel32.dll", 0, infoSize, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &fixedSize));
  EXPECT_EQ(fixed->dwProductVersionMS, 0x000A0000u);  // 10.0
  EXPECT_EQ(HIWORD(fixed->dwProductVersionLS), 19045);
  WCHAR product[64] = {};
  DWORD productSize = sizeof product;
  ASSERT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE, u"software\\microsoft\\windows NT\\CurrentVersion",
                        u"ProductName", nullptr, product, &productSize),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(product), u"Windows 10 Pro");

  // Without a pinned user the system's default user is the current one.
  const BYTE data = 1;
  ASSERT_EQ(SHSetValueW(HKEY_CURRENT_USER, u"Software\\Who", u"v", REG_BINARY, &data, 1),
            ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(SHGetValueW(HKEY_USERS, UserTreeKey("anna", u"\\Software\\Who").c_str(), u"v", nullptr,
                        nullptr, &size),
            ERROR_SUCCESS);

  // Removing a user takes the user's tree with it.
  EXPECT_EQ(xjsim::RemoveUser("ANNA"), ERROR_SUCCESS);
  EXPECT_EQ(xjsim::RemoveUser("anna"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SHGetValueW(HKEY_USERS, UserTreeKey("anna", u"\\Software\\Who").c_str(), u"v", nullptr,
                        nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  xjsim::SetSystemDir(original);
}

}  // namespace
