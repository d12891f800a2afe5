// Spooler area, what the print-server clean-up leans on: the queue of a printer's jobs
// (EnumJobsW with its size probe, SetJobA), printers pending deletion, the removal of drivers
// with their files and of ports with their monitor's settings, and pooled ports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// Written into out-parameters and the last error before each call, so a check can tell whether the
// call overwrote them.
constexpr DWORD kJunk = 0xdeadbeef;
// Byte buffers start filled with this value, so a check can find the bytes a call wrote or left
// alone.
constexpr BYTE kFill = 0xbd;
// The registry path of the TCP/IP monitor's ports; a port's own key is this path plus the port's
// name.
constexpr char kTcpIpPortsKey[] =
    "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\";

// A printer of the driver "XJ Driver" on the port (or pooled ports).
xjsim::Printer PrinterOn(const char* name, const char* port) {
  // Only name, driver and port are set; every other field keeps xjsim::Printer's defaults.
  xjsim::Printer printer;
  printer.name = name;
  printer.driver = "XJ Driver";
  printer.port = port;
  return printer;
}

// A fresh system with the driver "XJ Driver" and its printer "XJ Label" on LPT1:, a second
// printer "XJ Other" of it, and three finished jobs on "XJ Label": ben's, anna's, ben's. The
// current user is the administrator anna.
class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjtest::UseFreshSystem();
    // A fresh system must exist before any driver, printer or job is added.
    ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
    ASSERT_EQ(xjtest::AddPrinterOfBareDriver("XJ Label", "XJ Driver"), ERROR_SUCCESS);
    ASSERT_EQ(xjsim::AddPrinter(PrinterOn("XJ Other", "LPT1:")), ERROR_SUCCESS);
    // The jobs in queue order; place 1 is the only job owned by the administrator, who is pinned
    // below.
    const std::pair<const char*, const char*> jobs[] = {
        {"Shelf labels", "ben"}, {"Pallet labels", "anna"}, {"Price labels", "ben"}};
    // Named regardless of case, the jobs carry the printer's name as it was created.
    for (size_t i = 0; i < 3; ++i) {
      ASSERT_EQ(xjsim::AddJob("xj label", jobs[i].first, jobs[i].second, {'F', 'J'}, &jobs_[i]),
                ERROR_SUCCESS);
    }
    // Until TearDown unpins the user, every call below runs as the administrator.
    xjsim::PinUser(u"anna");
  }
  // Unpinning keeps this user from carrying over into later tests.
  void TearDown() override { xjsim::PinUser(nullptr); }

  // Opens a printer as the current user with the given rights; null when that fails.
  static HANDLE Open(const char16_t* name, ACCESS_MASK access) {
    // OpenPrinterW takes a non-const name, so the literal is copied first.
    std::u16string copy(name);
    // Only the desired access is set, with no data type and no DEVMODE.
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE printer = nullptr;
    return OpenPrinterW(copy.data(), &printer, &defaults) ? printer : nullptr;
  }

  static std::vector<DWORD> JobIds() {
    std::vector<xjsim::Job> jobs;
    // Lists the jobs of the whole system, in order, through the simulation rather than the print
    // API.
    EXPECT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
    std::vector<DWORD> ids;
    for (const xjsim::Job& job : jobs) ids.push_back(job.id);
    return ids;
  }

  // Printers as the simulation lists them; a pending deletion shows as a flag in their record.
  static std::vector<xjsim::Printer> Printers() {
    std::vector<xjsim::Printer> printers;
    EXPECT_EQ(xjsim::ListPrinters(printers), ERROR_SUCCESS);
    return printers;
  }

  // The ids of the three fixture jobs in queue order, as AddJob filled them in.
  DWORD jobs_[3] = {};
};

// An enumeration of the queue: which jobs (by their place in the fixture's queue) at which level.
struct EnumJobsCase {
  const char* name;
  DWORD level;
  // The zero-based index of the first job asked for.
  DWORD first;
  // The most jobs to return; fewer come back when the queue ends sooner.
  DWORD count;
  std::vector<int> places;  // the fixture's jobs expected, by their place 0, 1, 2
};

class EnumJobsTest : public QueueTest, public ::testing::WithParamInterface<EnumJobsCase> {};

// The size probe as the platform gives it: too small a buffer fails with the size and leaves the
// buffer alone; an exact or larger one is filled up to that size and no further.
TEST_P(EnumJobsTest, ProbesThenFills) {
  const EnumJobsCase& c = GetParam();
  HANDLE printer = Open(u"XJ Label", PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  // Both sentinels must be overwritten even by the probe.
  DWORD needed = kJunk;
  DWORD returned = kJunk;
  SetLastError(kJunk);
  // This is the probe call: no buffer and a size of 0.
  const BOOL empty = EnumJobsW(printer, c.first, c.count, c.level, nullptr, 0, &needed, &returned);
  // When nothing would be returned, even the probe succeeds, with needed and returned both 0.
  if (c.places.empty()) {
    EXPECT_TRUE(empty);
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(returned, 0u);
    EXPECT_TRUE(ClosePrinter(printer));
    return;
  }
  EXPECT_FALSE(empty);
  // A non-empty answer makes the probe fail with ERROR_INSUFFICIENT_BUFFER, with the size reported
  // in needed.
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(returned, 0u);
  ASSERT_NE(needed, kJunk);

  // The buffer has the full size, but the call is told it is one byte smaller.
  std::vector<BYTE> small(needed, kFill);
  DWORD again = kJunk;
  returned = kJunk;
  SetLastError(kJunk);
  EXPECT_FALSE(
      EnumJobsW(printer, c.first, c.count, c.level, small.data(), needed - 1, &again, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // The size is reported again and matches the probe's.
  EXPECT_EQ(again, needed);
  EXPECT_EQ(returned, 0u);
  // A buffer that is too small is not written at all, not even partly.
  EXPECT_EQ(small, std::vector<BYTE>(needed, kFill));

  // First the exact size, then 64 spare bytes; in both cases the buffer must be filled to exactly
  // needed.
  for (const DWORD extra : {0u, 64u}) {
    SCOPED_TRACE(extra == 0 ? "exact buffer" : "large buffer");
    // One byte beyond the size passed to the call, so that a write past the end can be caught.
    std::vector<BYTE> buffer(needed + extra + 1, kFill);
    DWORD filled = kJunk;
    returned = kJunk;
    ASSERT_TRUE(EnumJobsW(printer, c.first, c.count, c.level, buffer.data(), needed + extra,
                          &filled, &returned));
    // Even with spare room, the call reports the needed size, not the buffer's size.
    EXPECT_EQ(filled, needed);
    EXPECT_EQ(buffer[needed], kFill);
    ASSERT_EQ(returned, c.places.size());
    for (size_t i = 0; i < c.places.size(); ++i) {
      const int place = c.places[i];
      // The NextJobId of the queue's last job is 0. In Level3Window, job 1 still links to job 2,
      // even though job 2 is not returned.
      const DWORD next = place + 1 < 3 ? jobs_[place + 1] : 0;
      if (c.level == 3) {
        // The records form an array at the start of the buffer, indexed by the returned order.
        const auto* info = reinterpret_cast<const JOB_INFO_3*>(buffer.data()) + i;
        EXPECT_EQ(info->JobId, jobs_[place]);
        EXPECT_EQ(info->NextJobId, next);
      } else if (c.level == 1) {
        const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer.data()) + i;
        EXPECT_EQ(info->JobId, jobs_[place]);
        // Positions count from 1, so place 0 is position 1.
        EXPECT_EQ(info->Position, static_cast<DWORD>(place + 1));
        EXPECT_EQ(std::u16string(info->pPrinterName), u"XJ Label");
        // Place 1 is the administrator's job; the other two belong to the second user.
        EXPECT_EQ(std::u16string(info->pUserName), place == 1 ? u"anna" : u"ben");
      } else {
        const auto* info = reinterpret_cast<const JOB_INFO_2W*>(buffer.data()) + i;
        EXPECT_EQ(info->JobId, jobs_[place]);
        EXPECT_EQ(info->Position, static_cast<DWORD>(place + 1));
        EXPECT_EQ(std::u16string(info->pDriverName), u"XJ Driver");
        // Each fixture job holds the two bytes 'F' and 'J'.
        EXPECT_EQ(info->Size, 2u);
        EXPECT_EQ(info->Status, JOB_STATUS_COMPLETE);
      }
    }
  }
  EXPECT_TRUE(ClosePrinter(printer));
}

// Level1All asks for 10 jobs but the queue holds 3. Level2Tail starts at index 2 and gets one job.
// PastTheEnd starts at 3 and NoneAsked asks for 0, so both get nothing.
INSTANTIATE_TEST_SUITE_P(
    Queue, EnumJobsTest,
    ::testing::Values(
        EnumJobsCase{.name = "Level1All", .level = 1, .first = 0, .count = 10, .places = {0, 1, 2}},
        EnumJobsCase{.name = "Level2All", .level = 2, .first = 0, .count = 3, .places = {0, 1, 2}},
        EnumJobsCase{
            .name = "Level3Chain", .level = 3, .first = 0, .count = 3, .places = {0, 1, 2}},
        EnumJobsCase{.name = "Level3Window", .level = 3, .first = 1, .count = 1, .places = {1}},
        EnumJobsCase{.name = "Level2Tail", .level = 2, .first = 2, .count = 5, .places = {2}},
        EnumJobsCase{.name = "PastTheEnd", .level = 1, .first = 3, .count = 5, .places = {}},
        EnumJobsCase{.name = "NoneAsked", .level = 2, .first = 0, .count = 0, .places = {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, EnumJobsRefusesOtherLevelsAndHandles) {
  HANDLE printer = Open(u"XJ Label", PRINTER_ACCESS_USE);
  // An empty name opens the local print server, whose handle has no job queue.
  HANDLE server = Open(u"", SERVER_ACCESS_ENUMERATE);
  ASSERT_NE(printer, nullptr);
  ASSERT_NE(server, nullptr);
  // Levels 4 and 0 fail with ERROR_INVALID_LEVEL; the server handle and a made-up handle fail with
  // ERROR_INVALID_HANDLE.
  const std::pair<HANDLE, DWORD> calls[] = {
      {printer, 4}, {printer, 0}, {server, 1}, {reinterpret_cast<HANDLE>(0x1234), 1}};
  const DWORD errors[] = {ERROR_INVALID_LEVEL, ERROR_INVALID_LEVEL, ERROR_INVALID_HANDLE,
                          ERROR_INVALID_HANDLE};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    DWORD needed = kJunk;
    DWORD returned = kJunk;
    SetLastError(kJunk);
    EXPECT_FALSE(EnumJobsW(calls[i].first, 0, 10, calls[i].second, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), errors[i]);
    EXPECT_EQ(returned, 0u);
  }
  SetLastError(kJunk);
  // Null needed and returned pointers are refused with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(EnumJobsW(printer, 0, 10, 1, nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(ClosePrinter(server));
  EXPECT_TRUE(ClosePrinter(printer));
}

// A job's place counts only the jobs of its own printer ahead of it: another printer's job queued
// in between moves no place, and a job removed ahead moves the later ones up.
TEST_F(QueueTest, GetJobGivesThePlaceInItsPrintersQueue) {
  DWORD other = 0;
  // Queued on the other printer, between the fixture's jobs and last.
  ASSERT_EQ(xjsim::AddJob("XJ Other", "Other labels", "ben", {'F'}, &other), ERROR_SUCCESS);
  DWORD last = 0;
  ASSERT_EQ(xjsim::AddJob("XJ Label", "Box labels", "ben", {'F'}, &last), ERROR_SUCCESS);
  HANDLE printer = Open(u"XJ Label", PRINTER_ALL_ACCESS);
  HANDLE otherPrinter = Open(u"XJ Other", PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  ASSERT_NE(otherPrinter, nullptr);
  // Gives the job's level 2 Position after a size probe, or 0 when the second call fails.
  const auto place = [](HANDLE handle, DWORD job) -> DWORD {
    DWORD needed = 0;
    EXPECT_FALSE(GetJobW(handle, job, 2, nullptr, 0, &needed));
    std::vector<BYTE> buffer(needed);
    if (!GetJobW(handle, job, 2, buffer.data(), needed, &needed)) return 0;
    return reinterpret_cast<const JOB_INFO_2W*>(buffer.data())->Position;
  };
  EXPECT_EQ(place(printer, jobs_[0]), 1u);
  EXPECT_EQ(place(printer, jobs_[2]), 3u);
  // Fourth on its printer even though fifth in the system, because the other printer's job does
  // not count.
  EXPECT_EQ(place(printer, last), 4u);
  EXPECT_EQ(place(otherPrinter, other), 1u);
  // Deleting the second job moves the jobs behind it up by one: position 3 becomes 2 and position
  // 4 becomes 3.
  ASSERT_TRUE(SetJobA(printer, jobs_[1], 0, nullptr, JOB_CONTROL_DELETE));
  EXPECT_EQ(place(printer, jobs_[2]), 2u);
  EXPECT_EQ(place(printer, last), 3u);
  EXPECT_TRUE(ClosePrinter(otherPrinter));
  EXPECT_TRUE(ClosePrinter(printer));
}
// The printer's record counts the jobs of its queue.
TEST_F(QueueTest, PrinterInfo2CountsTheQueuedJobs) {
  HANDLE printer = Open(u"XJ Label", PRINTER_ALL_ACCESS);
  ASSERT_NE(printer, nullptr);
  // Reads cJobs from the printer's level 2 record after a size probe.
  const auto jobCount = [&] {
    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, &needed));
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
    return reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->cJobs;
  };
  EXPECT_EQ(jobCount(), 3u);
  ASSERT_TRUE(SetJobA(printer, jobs_[1], 0, nullptr, JOB_CONTROL_DELETE));
  EXPECT_EQ(jobCount(), 2u);
  EXPECT_TRUE(ClosePrinter(printer));
}

struct SetJobCase {
  const char* name;
  // The user pinned for the case; the default is the administrator.
  const char16_t* user = u"anna";
  const char16_t* printer = u"XJ Label";  // the printer the handle opens
  // Full access by default; PRINTER_ACCESS_USE is refused even for the administrator.
  ACCESS_MASK access = PRINTER_ALL_ACCESS;
  int place = 0;  // the fixture's job, by its place; -1 for an id no job has
  DWORD level = 0;
  DWORD command = JOB_CONTROL_DELETE;
  DWORD error = ERROR_SUCCESS;  // ERROR_SUCCESS: the job is gone
};

class SetJobTest : public QueueTest, public ::testing::WithParamInterface<SetJobCase> {};

TEST_P(SetJobTest, RemovesAJobTheHandleMayManage) {
  const SetJobCase& c = GetParam();
  xjsim::PinUser(c.user);
  HANDLE printer = Open(c.printer, c.access);
  ASSERT_NE(printer, nullptr);
  // For place -1, an id 100 past the last fixture job, which no job has.
  const DWORD id = c.place < 0 ? jobs_[2] + 100 : jobs_[c.place];
  SetLastError(kJunk);
  // Success is expected exactly when the case names no error.
  EXPECT_EQ(SetJobA(printer, id, c.level, nullptr, c.command), c.error == ERROR_SUCCESS);
  if (c.error != ERROR_SUCCESS) {
    EXPECT_EQ(GetLastError(), c.error);
  }
  std::vector<DWORD> left(jobs_, jobs_ + 3);
  // On success the removed id leaves the list; otherwise all three ids stay.
  if (c.error == ERROR_SUCCESS) std::erase(left, id);
  EXPECT_EQ(JobIds(), left);
  std::vector<BYTE> bytes;
  // The targeted job's data must vanish with it: reading fails with ERROR_INVALID_PARAMETER after
  // a removal and succeeds when the job stays. For place -1, job 0 is read, and it stays.
  EXPECT_EQ(xjsim::ReadJobBytes(jobs_[c.place < 0 ? 0 : c.place], bytes),
            c.error == ERROR_SUCCESS ? static_cast<DWORD>(ERROR_INVALID_PARAMETER)
                                     : static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(ClosePrinter(printer));
}

// The first case deletes job 0 as the administrator with full rights; each later case changes a
// few fields from that default.
INSTANTIATE_TEST_SUITE_P(
    Commands, SetJobTest,
    ::testing::Values(
        SetJobCase{.name = "AdministratorDeletesAnyJob"},
        SetJobCase{.name = "OwnerCancelsTheirOwnJob",
                   .user = u"ben",
                   .access = PRINTER_ACCESS_USE,
                   .place = 2,
                   .command = JOB_CONTROL_CANCEL},
        SetJobCase{.name = "UserCannotDeleteAnothersJob",
                   .user = u"ben",
                   .access = PRINTER_ACCESS_USE,
                   .place = 1,
                   .error = ERROR_ACCESS_DENIED},
        SetJobCase{.name = "HandleWithoutAdministerRights",
                   .access = PRINTER_ACCESS_USE,
                   .error = ERROR_ACCESS_DENIED},
        SetJobCase{.name = "UnknownJob", .place = -1, .error = ERROR_INVALID_PARAMETER},
        SetJobCase{.name = "JobOfAnotherPrinter",
                   .printer = u"XJ Other",
                   .error = ERROR_INVALID_PARAMETER},
        SetJobCase{.name = "PauseIsNotKept",
                   .command = JOB_CONTROL_PAUSE,
                   .error = ERROR_INVALID_PARAMETER},
        SetJobCase{.name = "JobFieldsAreNotSet", .level = 1, .error = ERROR_INVALID_LEVEL}),
    [](const auto& info) { return std::string(info.param.name); });

// A printer deleted with jobs stays listed and keeps its driver in use until its last job goes;
// it cannot be opened meanwhile, while a handle opened before reaches its jobs.
TEST_F(QueueTest, PrinterWithJobsIsPendingDeletionUntilItsLastJobGoes) {
  HANDLE printer = Open(u"XJ Label", PRINTER_ALL_ACCESS);
  ASSERT_NE(printer, nullptr);
  // The call succeeds, but the printer only becomes pending deletion, because it still has three
  // jobs.
  ASSERT_TRUE(DeletePrinter(printer));
  std::vector<xjsim::Printer> printers = Printers();
  // The printer is still listed first and flagged, while the other printer is not flagged.
  ASSERT_EQ(printers.size(), 2u);
  EXPECT_EQ(printers[0].name, "XJ Label");
  EXPECT_TRUE(printers[0].pendingDeletion);
  EXPECT_FALSE(printers[1].pendingDeletion);

  DWORD needed = 0;
  DWORD returned = 0;
  // After a size probe, the level 2 enumeration shows the same printer with
  // PRINTER_STATUS_PENDING_DELETION and all 3 of its jobs.
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(
      EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 2u);
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  EXPECT_EQ(std::u16string(info->pPrinterName), u"XJ Label");
  EXPECT_EQ(info->Status, PRINTER_STATUS_PENDING_DELETION);
  EXPECT_EQ(info->cJobs, 3u);

  SetLastError(kJunk);
  // A printer pending deletion refuses new handles with ERROR_PRINTER_DELETED.
  EXPECT_EQ(Open(u"XJ Label", PRINTER_ACCESS_USE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_DELETED);
  // The other printer of the driver goes at once: it has no jobs.
  HANDLE other = Open(u"XJ Other", PRINTER_ALL_ACCESS);
  ASSERT_NE(other, nullptr);
  // XJ Other has no jobs, so it is removed at once.
  ASSERT_TRUE(DeletePrinter(other));
  EXPECT_TRUE(ClosePrinter(other));
  std::u16string driver = u"XJ Driver";
  SetLastError(kJunk);
  // The driver is still in use by the pending printer, so its removal is refused.
  EXPECT_FALSE(DeleteXJInstallExW(nullptr, nullptr, driver.data(), 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_DRIVER_IN_USE);

  // Before each removal only the pending printer is left, and the handle opened before the
  // deletion still reaches its jobs.
  for (const DWORD job : jobs_) {
    ASSERT_EQ(Printers().size(), 1u);
    ASSERT_TRUE(SetJobA(printer, job, 0, nullptr, JOB_CONTROL_DELETE));
  }
  // Removing the last job takes the printer away, and with it the driver's last use.
  EXPECT_TRUE(Printers().empty());
  EXPECT_TRUE(DeleteXJInstallExW(nullptr, nullptr, driver.data(), 0, 0));
  // The handle of the removed printer still closes.
  EXPECT_TRUE(ClosePrinter(printer));
}

TEST_F(QueueTest, SimControlDeletesAPrinterAsDeletePrinterDoes) {
  // Matches the name regardless of case and leaves the printer pending, just as DeletePrinter did.
  ASSERT_EQ(xjsim::DeletePrinterPendingJobs("xj label"), ERROR_SUCCESS);
  ASSERT_EQ(Printers().size(), 2u);
  EXPECT_TRUE(Printers()[0].pendingDeletion);
  // A printer pending deletion keeps its name.
  EXPECT_EQ(xjsim::AddPrinter(PrinterOn("XJ Label", "LPT1:")),
            static_cast<DWORD>(ERROR_PRINTER_ALREADY_EXISTS));
  // After the last job is removed through the simulation, the printer goes too.
  for (const DWORD job : jobs_) ASSERT_EQ(xjsim::RemoveJob(job), ERROR_SUCCESS);
  EXPECT_EQ(Printers().size(), 1u);
  // A job that was removed once is unknown the second time.
  EXPECT_EQ(xjsim::RemoveJob(jobs_[0]), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // The other printer has no jobs, so it goes at once, and a second call finds no such printer.
  EXPECT_EQ(xjsim::DeletePrinterPendingJobs("XJ Other"), ERROR_SUCCESS);
  EXPECT_TRUE(Printers().empty());
  EXPECT_EQ(xjsim::DeletePrinterPendingJobs("XJ Other"),
            static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

TEST_F(QueueTest, DeletePrinterNeedsTheRightToDelete) {
  // PRINTER_ACCESS_USE carries no right to delete.
  HANDLE printer = Open(u"XJ Other", PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  SetLastError(kJunk);
  EXPECT_FALSE(DeletePrinter(printer));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Nothing was removed by the refused call.
  EXPECT_EQ(Printers().size(), 2u);
  EXPECT_TRUE(ClosePrinter(printer));
}

// Drivers "XJ Driver" (its printer "XJ Label"; files UNI.DLL, UI.DLL, SHARED.DLL), "XJ Spare"
// (SPARE.DLL, SPARE.GPD, SHARED.DLL) and "XJ Solo" (SOLO.DLL), with their files in the driver
// folder.
class DriverRemovalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjtest::UseFreshSystem();
    ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
    const std::pair<const char*, std::vector<std::string>> drivers[] = {
        {"XJ Driver", {"UNI.DLL", "UI.DLL", "SHARED.DLL"}},
        {"XJ Spare", {"SPARE.DLL", "SPARE.GPD", "SHARED.DLL"}},
        {"XJ Solo", {"SOLO.DLL"}}};
    for (const auto& [name, files] : drivers) {
      xjsim::Driver driver;
      driver.name = name;
      driver.driverFile = files[0];
      // The first file is the driver file and the rest are its dependent files, so SHARED.DLL is
      // named by two drivers.
      driver.dependentFiles.assign(files.begin() + 1, files.end());
      ASSERT_EQ(xjsim::RegisterDriver(driver), ERROR_SUCCESS);
      for (const std::string& file : files)
        std::ofstream(std::filesystem::path(xjsim::DriverDirectory()) / file) << "MZ";
    }
    // Only XJ Driver gets a printer, which makes it the only driver in use.
    ASSERT_EQ(xjsim::AddPrinter(PrinterOn("XJ Label", "LPT1:")), ERROR_SUCCESS);
    xjsim::PinUser(u"anna");
  }
  void TearDown() override { xjsim::PinUser(nullptr); }

  // The file names in the driver folder as they are on disk.
  static std::vector<std::string> DriverFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(xjsim::DriverDirectory()))
      files.push_back(entry.path().filename().string());
    // Sorted, so the list compares with kAllFiles and each case's filesLeft, which are written in
    // order.
    std::sort(files.begin(), files.end());
    return files;
  }

  static std::vector<std::string> DriverNames() {
    DWORD needed = 0;
    DWORD returned = 0;
    // A size probe at level 2, followed by the listing itself.
    EXPECT_FALSE(EnumDodadovIvizuvsW(nullptr, nullptr, 2, nullptr, 0, &needed, &returned));
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(
        EnumDodadovIvizuvsW(nullptr, nullptr, 2, buffer.data(), needed, &needed, &returned));
    std::vector<std::string> names;
    for (DWORD i = 0; i < returned; ++i)
      names.push_back(xjtest::Narrow(reinterpret_cast<DRIVER_INFO_2W*>(buffer.data())[i].pName));
    return names;
  }
};

std::string Lower(std::string text) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 127; in practice only
  // ASCII letters change.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// All six files in sorted order, which is what remains when nothing is removed.
const std::vector<std::string> kAllFiles = {"SHARED.DLL", "SOLO.DLL", "SPARE.DLL",
                                            "SPARE.GPD",  "UI.DLL",   "UNI.DLL"};

struct DriverRemovalCase {
  const char* name;
  const char16_t* driver;
  DWORD flags = 0;
  DWORD version = 0;
  DWORD error = ERROR_SUCCESS;  // ERROR_SUCCESS: the driver is no longer registered
  // Defaults to every file, for the cases that remove none.
  std::vector<std::string> filesLeft = kAllFiles;
  const char16_t* user = u"anna";
  const char16_t* server = nullptr;
  const char16_t* environment = nullptr;
};

class DeleteDriverTest : public DriverRemovalTest,
                         public ::testing::WithParamInterface<DriverRemovalCase> {};

TEST_P(DeleteDriverTest, RemovesTheRegistrationAndTheFilesAsked) {
  const DriverRemovalCase& c = GetParam();
  xjsim::PinUser(c.user);
  std::u16string driver = c.driver;
  // Copies give non-const pointers, and a null field is still passed as null.
  std::u16string server = c.server != nullptr ? c.server : u"";
  std::u16string environment = c.environment != nullptr ? c.environment : u"";
  SetLastError(kJunk);
  const BOOL deleted = DeleteXJInstallExW(c.server != nullptr ? server.data() : nullptr,
                                          c.environment != nullptr ? environment.data() : nullptr,
                                          driver.data(), c.flags, c.version);
  // Success is expected exactly when the case names no error.
  EXPECT_EQ(deleted, c.error == ERROR_SUCCESS);
  if (c.error != ERROR_SUCCESS) {
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The three registrations in the order the listing must give them; on success the removed one is
  // dropped.
  std::vector<std::string> registered = {"XJ Driver", "XJ Solo", "XJ Spare"};
  if (c.error == ERROR_SUCCESS)
    std::erase(registered, Lower(xjtest::Narrow(driver)) == "xj spare" ? "XJ Spare" : "XJ Solo");
  EXPECT_EQ(DriverNames(), registered);
  EXPECT_EQ(DriverFiles(), c.filesLeft);
}

// UnusedFiles removes SPARE.DLL and SPARE.GPD but keeps SHARED.DLL, which XJ Driver still names.
// For the same reason, DPD_DELETE_ALL_FILES is refused outright on XJ Spare, while on XJ Solo it
// removes SOLO.DLL. Version 3 matches XJ Solo and version 2 does not, and 0x10 is refused as a
// flag. This computer's own name with the x64 environment is accepted, while another server or
// environment is refused.
INSTANTIATE_TEST_SUITE_P(
    Flags, DeleteDriverTest,
    ::testing::Values(
        DriverRemovalCase{.name = "RegistrationOnly", .driver = u"XJ Spare"},
        DriverRemovalCase{.name = "UnusedFiles",
                          .driver = u"XJ Spare",
                          .flags = DPD_DELETE_UNUSED_FILES,
                          .filesLeft = {"SHARED.DLL", "SOLO.DLL", "UI.DLL", "UNI.DLL"}},
        DriverRemovalCase{.name = "AllFilesRefusedWhileAnotherDriverNamesOne",
                          .driver = u"XJ Spare",
                          .flags = DPD_DELETE_ALL_FILES,
                          .error = ERROR_PRINTER_DRIVER_IN_USE},
        DriverRemovalCase{
            .name = "AllFiles",
            .driver = u"XJ Solo",
            .flags = DPD_DELETE_ALL_FILES,
            .filesLeft = {"SHARED.DLL", "SPARE.DLL", "SPARE.GPD", "UI.DLL", "UNI.DLL"}},
        DriverRemovalCase{.name = "NameFoldsCase",
                          .driver = u"xj spare",
                          .flags = DPD_DELETE_UNUSED_FILES,
                          .filesLeft = {"SHARED.DLL", "SOLO.DLL", "UI.DLL", "UNI.DLL"}},
        DriverRemovalCase{.name = "ItsVersion",
                          .driver = u"XJ Solo",
                          .flags = DPD_DELETE_SPECIFIC_VERSION,
                          .version = 3},
        DriverRemovalCase{.name = "AnotherVersion",
                          .driver = u"XJ Solo",
                          .flags = DPD_DELETE_SPECIFIC_VERSION,
                          .version = 2,
                          .error = ERROR_UNKNOWN_PRINTER_DRIVER},
        DriverRemovalCase{.name = "DriverOfAPrinter",
                          .driver = u"XJ Driver",
                          .flags = DPD_DELETE_UNUSED_FILES,
                          .error = ERROR_PRINTER_DRIVER_IN_USE},
        DriverRemovalCase{
            .name = "UnknownDriver", .driver = u"XJ None", .error = ERROR_UNKNOWN_PRINTER_DRIVER},
        DriverRemovalCase{.name = "UnknownFlag",
                          .driver = u"XJ Solo",
                          .flags = 0x10,
                          .error = ERROR_INVALID_PARAMETER},
        DriverRemovalCase{.name = "UserWithoutServerRights",
                          .driver = u"XJ Solo",
                          .error = ERROR_ACCESS_DENIED,
                          .user = u"ben"},
        DriverRemovalCase{.name = "ThisComputerByName",
                          .driver = u"XJ Solo",
                          .server = u"\\\\XJPC01",
                          .environment = u"Windows x64"},
        DriverRemovalCase{.name = "AnotherServer",
                          .driver = u"XJ Solo",
                          .error = ERROR_INVALID_NAME,
                          .server = u"\\\\ELSEWHERE"},
        DriverRemovalCase{.name = "AnotherEnvironment",
                          .driver = u"XJ Solo",
                          .error = ERROR_INVALID_ENVIRONMENT,
                          .environment = u"Windows NT x86"}),
    [](const auto& info) { return std::string(info.param.name); });

// Ports "IP_1.2.3.4" and "IP_1.2.3.5" pooled by the printer "XJ Pool", the unused "IP_9.9.9.9"
// (all three of the Standard TCP/IP port monitor), and "LPT1:" of the printer "XJ Label".
class PortRemovalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjtest::UseFreshSystem();
    ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
    // Each port is named IP_ followed by its address.
    for (const char* address : {"1.2.3.4", "1.2.3.5", "9.9.9.9"})
      ASSERT_EQ(xjsim::AddTcpIpPort(std::string("IP_") + address, address), ERROR_SUCCESS);
    ASSERT_EQ(xjtest::AddPrinterOfBareDriver("XJ Label", "XJ Driver"), ERROR_SUCCESS);
    // Two ports in one comma-separated text form a pool.
    ASSERT_EQ(xjsim::AddPrinter(PrinterOn("XJ Pool", "IP_1.2.3.4,IP_1.2.3.5")), ERROR_SUCCESS);
    xjsim::PinUser(u"anna");
  }
  void TearDown() override { xjsim::PinUser(nullptr); }

  static std::vector<std::string> Ports() {
    std::vector<std::string> ports;
    // Lists every installed port through the simulation.
    EXPECT_EQ(xjsim::ListPorts(ports), ERROR_SUCCESS);
    return ports;
  }
};

TEST_F(PortRemovalTest, TcpIpPortKeepsItsAddressWithItsMonitor) {
  std::vector<xjsim::RegistryValue> values;
  ASSERT_EQ(xjsim::ReadRegistryKey(std::string(kTcpIpPortsKey) + "IP_9.9.9.9", values),
            ERROR_SUCCESS);
  // Gives an empty value when the name is missing, so the checks below fail without reading past
  // the list.
  const auto find = [&](const char* name) {
    for (const xjsim::RegistryValue& value : values) {
      if (value.name == name) return value;
    }
    return xjsim::RegistryValue{};
  };
  EXPECT_EQ(find("IPAddress").type, static_cast<DWORD>(REG_SZ));
  // The address is stored as UTF-16 text with its terminating null: 16 bytes for seven characters.
  EXPECT_EQ(xjtest::HexDump(find("IPAddress").data), xjtest::HexDump(std::string("9\0.\0"
                                                                                 "9\0.\0"
                                                                                 "9\0.\0"
                                                                                 "9\0\0\0",
                                                                                 16)));
  EXPECT_EQ(find("PortNumber").data, (std::vector<BYTE>{0x8c, 0x23, 0, 0}));  // 9100
  EXPECT_EQ(find("Protocol").data, (std::vector<BYTE>{1, 0, 0, 0}));          // RAW
  // A port name that is already installed is refused.
  EXPECT_EQ(xjsim::AddTcpIpPort("IP_9.9.9.9", "9.9.9.9"), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

  // Its monitor's key does not hide the system's other monitors.
  DWORD needed = 0;
  DWORD returned = 0;
  EXPECT_FALSE(EnumMonitorsW(nullptr, 1, nullptr, 0, &needed, &returned));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumMonitorsW(nullptr, 1, buffer.data(), needed, &needed, &returned));
  // The system lists three monitors.
  EXPECT_EQ(returned, 3u);
  // With only Local Port left as a monitor, a TCP/IP port can no longer be added.
  ASSERT_EQ(xjsim::SetPortMonitors({"Local Port"}), ERROR_SUCCESS);
  EXPECT_EQ(xjsim::AddTcpIpPort("IP_8.8.8.8", "8.8.8.8"),
            static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// A printer names pooled ports in one text; each of them must be installed.
TEST_F(PortRemovalTest, PrinterNamesItsPooledPorts) {
  HANDLE printer = nullptr;
  std::u16string name = u"XJ Pool";
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, &needed));
  std::vector<BYTE> buffer(needed);
  // The printer's level 2 record gives the pooled ports back as the same comma-separated text.
  ASSERT_TRUE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(std::u16string(reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->pPortName),
            u"IP_1.2.3.4,IP_1.2.3.5");
  EXPECT_TRUE(ClosePrinter(printer));
  // A single unknown port in the pool refuses the whole printer.
  EXPECT_EQ(xjsim::AddPrinter(PrinterOn("XJ Broken Pool", "IP_1.2.3.4,IP_7.7.7.7")),
            static_cast<DWORD>(ERROR_UNKNOWN_PORT));
}

struct DeletePortCase {
  const char* name;
  const char16_t* port;         // null: no name
  DWORD error = ERROR_SUCCESS;  // ERROR_SUCCESS: the port and its key are gone
  const char* key = nullptr;    // the TCP/IP port's key, when it has one
  const char16_t* user = u"anna";
  const char16_t* server = nullptr;
};

class DeletePortTest : public PortRemovalTest,
                       public ::testing::WithParamInterface<DeletePortCase> {};

TEST_P(DeletePortTest, RemovesOnlyAPortNoPrinterNames) {
  const DeletePortCase& c = GetParam();
  xjsim::PinUser(c.user);
  // Copies give non-const pointers, and a null port is still passed as null.
  std::u16string port = c.port != nullptr ? c.port : u"";
  std::u16string server = c.server != nullptr ? c.server : u"";
  // The port count before the call; a success must lower it by exactly one.
  const std::vector<std::string> before = Ports();
  SetLastError(kJunk);
  // Success is expected exactly when the case names no error; the monitor argument is always null.
  EXPECT_EQ(DeletePortW(c.server != nullptr ? server.data() : nullptr, nullptr,
                        c.port != nullptr ? port.data() : nullptr),
            c.error == ERROR_SUCCESS);
  if (c.error != ERROR_SUCCESS) {
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(Ports().size(), before.size() - (c.error == ERROR_SUCCESS ? 1 : 0));
  if (c.key != nullptr) {
    std::vector<xjsim::RegistryValue> values;
    // Once the port is gone its key is gone too, while a refused removal leaves the key in place.
    EXPECT_EQ(xjsim::ReadRegistryKey(std::string(kTcpIpPortsKey) + c.key, values),
              c.error == ERROR_SUCCESS ? static_cast<DWORD>(ERROR_FILE_NOT_FOUND)
                                       : static_cast<DWORD>(ERROR_SUCCESS));
  }
}

// Ports named by a printer, whether pooled or single, answer ERROR_BUSY. FILE: is a port no
// printer uses, so it can be removed. A server name without leading backslashes is
// ERROR_INVALID_NAME.
INSTANTIATE_TEST_SUITE_P(
    Ports, DeletePortTest,
    ::testing::Values(
        DeletePortCase{.name = "UnusedTcpIpPort", .port = u"IP_9.9.9.9", .key = "IP_9.9.9.9"},
        DeletePortCase{.name = "NameFoldsCase", .port = u"ip_9.9.9.9", .key = "IP_9.9.9.9"},
        DeletePortCase{.name = "UnusedLocalPort", .port = u"FILE:"},
        DeletePortCase{.name = "FirstPooledPort",
                       .port = u"IP_1.2.3.4",
                       .error = ERROR_BUSY,
                       .key = "IP_1.2.3.4"},
        DeletePortCase{.name = "SecondPooledPort",
                       .port = u"IP_1.2.3.5",
                       .error = ERROR_BUSY,
                       .key = "IP_1.2.3.5"},
        DeletePortCase{.name = "PortOfAPrinter", .port = u"LPT1:", .error = ERROR_BUSY},
        DeletePortCase{.name = "UnknownPort", .port = u"IP_7.7.7.7", .error = ERROR_UNKNOWN_PORT},
        DeletePortCase{.name = "NoName", .port = nullptr, .error = ERROR_INVALID_PARAMETER},
        DeletePortCase{.name = "UserWithoutServerRights",
                       .port = u"IP_9.9.9.9",
                       .error = ERROR_ACCESS_DENIED,
                       .key = "IP_9.9.9.9",
                       .user = u"ben"},
        DeletePortCase{.name = "NotAServerName",
                       .port = u"IP_9.9.9.9",
                       .error = ERROR_INVALID_NAME,
                       .key = "IP_9.9.9.9",
                       .server = u"XJPC01"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
