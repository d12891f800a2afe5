// RAW jobs: StartDocPrinterW ... EndDocPrinter keep a job in the store with its bytes in a spool
// file, AbortPrinter deletes it; GetJobW reports a job at level 2.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string_view>

#include "files/files_internal.h"
#include "internal/unicode.h"
#include "spooler/info_packer.h"
#include "spooler/spooler_internal.h"

namespace xj::spl {
namespace {

// A job with the process that spools it, while it does.
constexpr const char* kJobColumns =
    "SELECT id, printer, printer_fold, document, output_file, datatype, user, status, pages, size, "
    "submitted, devmode, pid, started FROM print_jobs LEFT JOIN print_job_owners ON job = id";

constexpr auto kProgress = StoreTransaction::Mode::Progress;

// When a process started (clock ticks after the machine's start, from /proc/PID/stat), which
// tells it from a later process of the same number; 0 when there is no such process.
std::int64_t ReadProcessStart(std::int64_t pid) {
  const int file = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  char buffer[1024];
  const ssize_t size = read(file, buffer, sizeof buffer - 1);
  close(file);
  if (size <= 0) return 0;
  const std::string_view line(buffer, static_cast<size_t>(size));
  const size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string_view::npos) return 0;
  std::istringstream fields(std::string(line.substr(nameEnd + 1)));
  std::string field;
  for (int number = 3; number <= 22 && fields >> field; ++number) {
    if (number == 22) return std::atoll(field.c_str());
  }
  return 0;
}

// The same, read once for this process (again in the child of a fork).
std::int64_t ProcessStart(std::int64_t pid) {
  static std::int64_t ownPid = 0, ownStart = 0;
  if (pid != getpid()) return ReadProcessStart(pid);
  if (ownPid != pid) {
    ownStart = ReadProcessStart(pid);
    ownPid = pid;
  }
  return ownStart;
}

// The pages this process started of its jobs and has not yet written into their records, by job.
// A page costs no commit of its own (each would put a whole store page into the log, and a job of
// many pages a log of many megabytes for its end to wait for): the count goes into the record with
// the job's next bytes or its end, and this process's own reads of the job add it. Other
// processes see the pages of a job still spooling as its bytes come. Kept under the store's lock,
// as every transaction holds it.
std::map<DWORD, DWORD>& PagesNotWritten() {
  static std::map<DWORD, DWORD> pages;
  return pages;
}

DWORD PagesNotWrittenOf(DWORD job) {
  const auto found = PagesNotWritten().find(job);
  return found == PagesNotWritten().end() ? 0 : found->second;
}

// The job's record takes the pages counted so far with the transaction's other writes; they
// leave the count only once that transaction has committed, so a failed commit loses none.
DWORD WritePagesNotWritten(DWORD job) {
  const DWORD pages = PagesNotWrittenOf(job);
  AfterCommit([job, pages] {
    const auto found = PagesNotWritten().find(job);
    if (found == PagesNotWritten().end()) return;
    found->second -= std::min(found->second, pages);
    if (found->second == 0) PagesNotWritten().erase(found);
  });
  return pages;
}

DWORD SqlResult(sqlite3* db, int rc) {
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return ERROR_SUCCESS;
  const DWORD error = ErrorFromSqlite(rc);
  return error != ERROR_SUCCESS ? error : ErrorFromSqlite(sqlite3_errcode(db));
}

JobRecord JobFromRow(const Statement& row) {
  JobRecord job;
  job.id = static_cast<DWORD>(row.Int(0));
  job.printer = Utf8ToUtf16(row.Text(1));
  job.printerFold = row.Text(2);
  job.document = Utf8ToUtf16(row.Text(3));
  job.outputFile = Utf8ToUtf16(row.Text(4));
  job.datatype = Utf8ToUtf16(row.Text(5));
  job.user = Utf8ToUtf16(row.Text(6));
  job.status = static_cast<DWORD>(row.Int(7));
  job.pages = static_cast<DWORD>(row.Int(8)) + PagesNotWrittenOf(job.id);
  job.size = static_cast<DWORD>(row.Int(9));
  job.submittedMs = row.Int(10);
  job.devmode = row.Blob(11);
  // A job still spooling whose process has ended will never be finished.
  if (!row.IsNull(12) && ProcessStart(row.Int(12)) != row.Int(13)) job.status |= JOB_STATUS_ERROR;
  return job;
}

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A new job of the handle's printer; its DEVMODE is the handle's, else the user's, else the
// printer's default.
DWORD CreateJob(sqlite3* db, PrinterHandle& handle, const std::u16string& user,
                const DOC_INFO_1W& doc) {
  std::vector<BYTE> devmode = handle.devmode;
  PrinterRecord printer;
  if (const DWORD error = ReadPrinter(db, handle.key, printer); error != ERROR_SUCCESS)
    return error;
  if (devmode.empty()) {
    if (const DWORD error = ReadUserDevMode(db, user, handle.name, devmode); error != ERROR_SUCCESS)
      return error;
  }
  if (devmode.empty()) devmode = printer.defaultDevMode;
  Statement insert(
      db,
      "INSERT INTO print_jobs(printer, printer_fold, document, output_file, datatype, user, status, "
      "submitted, devmode) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  insert.Bind(1, Utf16ToUtf8(FullPrinterName(handle.name)))
      .Bind(2, FoldKey(PrinterKeyName(handle.name)));
  insert.Bind(3, Utf16ToUtf8(WideView(doc.pDocName)))
      .Bind(4, Utf16ToUtf8(WideView(doc.pOutputFile)));
  insert.Bind(5, Utf16ToUtf8(doc.pDatatype != nullptr ? WideView(doc.pDatatype) : kRawDatatype));
  insert.Bind(6, Utf16ToUtf8(user)).Bind(7, std::int64_t{JOB_STATUS_SPOOLING}).Bind(8, NowMs());
  insert.BindBlob(9, devmode.data(), devmode.size());
  if (const DWORD error = SqlResult(db, insert.Step()); error != ERROR_SUCCESS) return error;
  handle.job = static_cast<DWORD>(sqlite3_last_insert_rowid(db));
  handle.pageOpen = false;
  Statement owner(db, "INSERT INTO print_job_owners(job, pid, started) VALUES(?1, ?2, ?3)");
  owner.Bind(1, std::int64_t{handle.job}).Bind(2, std::int64_t{getpid()});
  owner.Bind(3, ProcessStart(getpid()));
  return SqlResult(db, owner.Step());
}

// The bytes go into the spool file after those the record holds; the record grows by them.
DWORD AppendJobBytes(sqlite3* db, DWORD job, const void* bytes, DWORD size) {
  Statement grow(db,
                 "UPDATE print_jobs SET size = size + ?2, pages = pages + ?3 WHERE id = ?1 "
                 "RETURNING size");
  grow.Bind(1, std::int64_t{job}).Bind(2, std::int64_t{size});
  grow.Bind(3, std::int64_t{WritePagesNotWritten(job)});
  const int rc = grow.Step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? ERROR_INVALID_PARAMETER : SqlResult(db, rc);
  return WriteSpoolFile(job, grow.Int(0) - size, bytes, size);
}

void CountPage(DWORD job) { ++PagesNotWritten()[job]; }

// A job's rows and spool file go.
DWORD DeleteJobRows(sqlite3* db, DWORD id) {
  Statement bytes(db, "DELETE FROM print_job_data WHERE job = ?1");
  bytes.Bind(1, std::int64_t{id});
  Statement owner(db, "DELETE FROM print_job_owners WHERE job = ?1");
  owner.Bind(1, std::int64_t{id});
  Statement job(db, "DELETE FROM print_jobs WHERE id = ?1");
  job.Bind(1, std::int64_t{id});
  // The file goes while this transaction holds the store's write lock: once it commits, a new
  // job may be given the same id and its file.
  DeleteSpoolFile(id);
  AfterCommit([id] { PagesNotWritten().erase(id); });
  for (Statement* step : {&bytes, &owner, &job}) {
    const DWORD error = SqlResult(db, step->Step());
    if (error != ERROR_SUCCESS) return error;
  }
  return ERROR_SUCCESS;
}

// The open document's job of a handle goes, with its bytes, as an aborted job does.
DWORD DeleteOpenJob(sqlite3* db, PrinterHandle& handle) {
  const DWORD job = handle.job;
  handle.job = 0;
  handle.pageOpen = false;
  return DeleteJob(db, job);
}

// Runs a step of an open document on a handle; ERROR_SPL_NO_STARTDOC without one.
template <typename Step>
BOOL DocumentStep(HANDLE printer, StoreTransaction::Mode mode, Step step) {
  return Report(WithHandle(printer, mode,
                           [&](sqlite3* db, PrinterHandle& handle, const std::u16string&) -> DWORD {
                             if (handle.server) return ERROR_INVALID_HANDLE;
                             if (handle.job == 0) return ERROR_SPL_NO_STARTDOC;
                             return step(db, handle);
                           }));
}

}  // namespace

std::int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

SYSTEMTIME SystemTimeFromMs(std::int64_t msSince1970) {
  constexpr std::int64_t kMsPerDay = 86400000;
  std::int64_t days = msSince1970 / kMsPerDay;
  std::int64_t msOfDay = msSince1970 % kMsPerDay;
  if (msOfDay < 0) msOfDay += kMsPerDay, --days;
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(shifted - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  time.wDayOfWeek = static_cast<WORD>((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
  time.wHour = static_cast<WORD>(msOfDay / 3600000);
  time.wMinute = static_cast<WORD>(msOfDay / 60000 % 60);
  time.wSecond = static_cast<WORD>(msOfDay / 1000 % 60);
  time.wMilliseconds = static_cast<WORD>(msOfDay % 1000);
  return time;
}

DWORD EndJob(sqlite3* db, PrinterHandle& handle) {
  const DWORD job = handle.job;
  Statement finish(db,
                   "UPDATE print_jobs SET status = ?2, pages = pages + ?3 WHERE id = ?1 "
                   "RETURNING size");
  finish.Bind(1, std::int64_t{job}).Bind(2, std::int64_t{JOB_STATUS_COMPLETE});
  finish.Bind(3, std::int64_t{WritePagesNotWritten(job)});
  Statement owner(db, "DELETE FROM print_job_owners WHERE job = ?1");
  owner.Bind(1, std::int64_t{job});
  handle.job = 0;
  handle.pageOpen = false;
  const int rc = finish.Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return SqlResult(db, rc);
  // The bytes are on the disk before the record that says the job is complete (this commit).
  if (rc == SQLITE_ROW && finish.Int(0) > 0) {
    if (const DWORD error = SyncSpoolFile(job); error != ERROR_SUCCESS) return error;
  }
  return SqlResult(db, owner.Step());
}

namespace {

// The number of the printer's jobs whose id is below the bound.
DWORD CountJobsBelow(sqlite3* db, const PrinterName& printer, std::int64_t bound, DWORD& count) {
  Statement query(db, "SELECT COUNT(*) FROM print_jobs WHERE printer_fold = ?1 AND id < ?2");
  query.Bind(1, FoldKey(PrinterKeyName(printer))).Bind(2, bound);
  const int rc = query.Step();
  count = rc == SQLITE_ROW ? static_cast<DWORD>(query.Int(0)) : 0;
  return SqlResult(db, rc);
}

}  // namespace

DWORD CountJobs(sqlite3* db, const PrinterName& printer, DWORD& count) {
  return CountJobsBelow(db, printer, std::numeric_limits<std::int64_t>::max(), count);
}

DWORD CountJobsBefore(sqlite3* db, const PrinterName& printer, DWORD id, DWORD& count) {
  return CountJobsBelow(db, printer, id, count);
}

DWORD ReadJob(sqlite3* db, DWORD id, JobRecord& job) {
  Statement query(db, (std::string(kJobColumns) + " WHERE id = ?1").c_str());
  query.Bind(1, std::int64_t{id});
  const int rc = query.Step();
  if (rc == SQLITE_DONE) return ERROR_INVALID_PARAMETER;
  if (rc != SQLITE_ROW) return SqlResult(db, rc);
  job = JobFromRow(query);
  return ERROR_SUCCESS;
}

DWORD ListJobs(sqlite3* db, std::vector<JobRecord>& jobs) {
  jobs.clear();
  Statement query(db, (std::string(kJobColumns) + " ORDER BY id").c_str());
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) jobs.push_back(JobFromRow(query));
  return SqlResult(db, rc);
}

DWORD ListPrinterJobs(sqlite3* db, const PrinterName& printer, std::vector<JobRecord>& jobs) {
  jobs.clear();
  Statement query(db, (std::string(kJobColumns) + " WHERE printer_fold = ?1 ORDER BY id").c_str());
  query.Bind(1, FoldKey(PrinterKeyName(printer)));
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) jobs.push_back(JobFromRow(query));
  return SqlResult(db, rc);
}

DWORD AddCompleteJob(sqlite3* db, const PrinterName& printer, std::u16string_view document,
                     std::u16string_view user, const std::vector<BYTE>& bytes, DWORD& id) {
  reg::KeyId key = 0;
  std::u16string keyName;  // the printer's name as it was created
  DWORD error = FindPrinter(db, printer, key);
  if (error == ERROR_SUCCESS) error = reg::KeyName(db, key, keyName);
  if (error != ERROR_SUCCESS) return error;
  const PrinterName name = PrinterNameOfKey(keyName);
  Statement insert(db,
                   "INSERT INTO print_jobs(printer, printer_fold, document, output_file, "
                   "datatype, user, status, submitted, devmode, size) "
                   "VALUES(?1, ?2, ?3, '', ?4, ?5, ?6, ?7, X'', ?8)");
  insert.Bind(1, Utf16ToUtf8(FullPrinterName(name))).Bind(2, FoldKey(keyName));
  insert.Bind(3, Utf16ToUtf8(document)).Bind(4, Utf16ToUtf8(kRawDatatype));
  insert.Bind(5, Utf16ToUtf8(user)).Bind(6, std::int64_t{JOB_STATUS_COMPLETE}).Bind(7, NowMs());
  insert.Bind(8, static_cast<std::int64_t>(bytes.size()));
  if ((error = SqlResult(db, insert.Step())) != ERROR_SUCCESS) return error;
  id = static_cast<DWORD>(sqlite3_last_insert_rowid(db));
  if (bytes.empty()) return ERROR_SUCCESS;
  error = WriteSpoolFile(id, 0, bytes.data(), static_cast<DWORD>(bytes.size()));
  return error != ERROR_SUCCESS ? error : SyncSpoolFile(id);
}

DWORD DeleteJob(sqlite3* db, DWORD id) {
  JobRecord job;
  if (const DWORD error = ReadJob(db, id, job); error != ERROR_SUCCESS) return error;
  if (const DWORD error = DeleteJobRows(db, id); error != ERROR_SUCCESS) return error;
  // A printer deleted while it had jobs goes with its last one.
  const std::optional<PrinterName> printer = ParsePrinterName(job.printer, ComputerName(db));
  reg::KeyId key = 0;
  PrinterRecord record;
  if (!printer || FindPrinter(db, *printer, key) != ERROR_SUCCESS) return ERROR_SUCCESS;
  if (const DWORD error = ReadPrinter(db, key, record); error != ERROR_SUCCESS) return error;
  if ((record.status & PRINTER_STATUS_PENDING_DELETION) == 0) return ERROR_SUCCESS;
  return DeletePrinterWhenIdle(db, *printer);
}

DWORD ReadJobBytes(sqlite3* db, DWORD id, std::vector<BYTE>& bytes) {
  bytes.clear();
  JobRecord job;
  if (const DWORD error = ReadJob(db, id, job); error != ERROR_SUCCESS) return error;
  const DWORD error = ReadSpoolFile(id, job.size, bytes);
  if (error != ERROR_FILE_NOT_FOUND) return error;
  // A job spooled before spool files were kept has its bytes in the store.
  Statement query(db, "SELECT data FROM print_job_data WHERE job = ?1 ORDER BY rowid");
  query.Bind(1, std::int64_t{id});
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) {
    const std::vector<BYTE> chunk = query.Blob(0);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  if (const DWORD failed = SqlResult(db, rc); failed != ERROR_SUCCESS) return failed;
  if (bytes.size() == job.size) return ERROR_SUCCESS;
  // Neither a spool file nor the bytes in the store: they are lost.
  bytes.clear();
  return ERROR_READ_FAULT;
}

}  // namespace xj::spl

DWORD StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  if (Level != 1) return xj::spl::Report(ERROR_INVALID_LEVEL);
  if (pDocInfo == nullptr) return xj::spl::Report(ERROR_INVALID_PARAMETER);
  const auto* doc = reinterpret_cast<const DOC_INFO_1W*>(pDocInfo);
  if (doc->pDatatype != nullptr &&
      !xj::EqualsNoCase(xj::WideView(doc->pDatatype), xj::spl::kRawDatatype)) {
    return xj::spl::Report(ERROR_INVALID_DATATYPE);
  }
  DWORD job = 0;
  const DWORD result = xj::spl::WithHandle(
      hPrinter, xj::spl::kProgress,
      [&](sqlite3* db, xj::spl::PrinterHandle& handle, const std::u16string& user) -> DWORD {
        if (handle.server) return ERROR_INVALID_HANDLE;
        if ((handle.access & PRINTER_ACCESS_USE) == 0) return ERROR_ACCESS_DENIED;
        if (handle.job != 0) return ERROR_INVALID_PRINTER_STATE;
        const DWORD error = xj::spl::CreateJob(db, handle, user, *doc);
        job = handle.job;
        return error;
      });
  return xj::spl::Report(result) ? job : 0;
}

// A job's bytes are committed as they come, its pages with them; only its end waits for the disk.
BOOL StartPagePrinter(HANDLE hPrinter) {
  return xj::spl::DocumentStep(hPrinter, xj::StoreTransaction::Mode::Read,
                               [](sqlite3*, xj::spl::PrinterHandle& handle) -> DWORD {
                                 handle.pageOpen = true;
                                 xj::spl::CountPage(handle.job);
                                 return ERROR_SUCCESS;
                               });
}

BOOL WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  if (pcWritten == nullptr || (pBuf == nullptr && cbBuf != 0))
    return xj::spl::Report(ERROR_INVALID_PARAMETER);
  *pcWritten = 0;
  const BOOL written = xj::spl::DocumentStep(
      hPrinter, xj::spl::kProgress, [&](sqlite3* db, xj::spl::PrinterHandle& handle) {
        return xj::spl::AppendJobBytes(db, handle.job, pBuf, cbBuf);
      });
  if (written) *pcWritten = cbBuf;
  return written;
}

BOOL EndPagePrinter(HANDLE hPrinter) {
  return xj::spl::DocumentStep(hPrinter, xj::StoreTransaction::Mode::Read,
                               [](sqlite3*, xj::spl::PrinterHandle& handle) -> DWORD {
                                 handle.pageOpen = false;
                                 return ERROR_SUCCESS;
                               });
}

BOOL EndDocPrinter(HANDLE hPrinter) {
  return xj::spl::DocumentStep(
      hPrinter, xj::StoreTransaction::Mode::Write,
      [](sqlite3* db, xj::spl::PrinterHandle& handle) { return xj::spl::EndJob(db, handle); });
}

BOOL AbortPrinter(HANDLE hPrinter) {
  return xj::spl::DocumentStep(hPrinter, xj::StoreTransaction::Mode::Write,
                               [](sqlite3* db, xj::spl::PrinterHandle& handle) {
                                 return xj::spl::DeleteOpenJob(db, handle);
                               });
}
