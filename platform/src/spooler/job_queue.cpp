// The queue of a printer's jobs: GetJobW and EnumJobsW report them, SetJobA removes one.
#include <algorithm>

#include "internal/unicode.h"
#include "spooler/info_packer.h"
#include "spooler/spooler_internal.h"

namespace xj::spl {
namespace {

// What the records of a printer's jobs share.
struct QueueContext {
  // Copied into the pMachineName of every level 1 and level 2 record.
  std::u16string machine;  // "\\<this computer>"
  std::u16string driver;   // the printer's driver
};

// The printer is read once per call, so every record of one call reports the same driver name.
DWORD ReadQueueContext(sqlite3* db, const PrinterHandle& handle, QueueContext& context) {
  PrinterRecord printer;
  if (const DWORD error = ReadPrinter(db, handle.key, printer); error != ERROR_SUCCESS)
    return error;
  context.machine = u"\\\\" + ComputerName(db);
  context.driver = printer.driver;
  return ERROR_SUCCESS;
}

// Returns 0 for unsupported levels. EnumJobsW uses that 0 to reject the level before any store
// work.
size_t JobRecordSize(DWORD level) {
  switch (level) {
    case 1:
      return sizeof(JOB_INFO_1W);
    case 2:
      return sizeof(JOB_INFO_2W);
    case 3:
      return sizeof(JOB_INFO_3);
    default:
      return 0;
  }
}

// The fields that the records of levels 1 and 2 share.
template <typename Info>
void FillCommonFields(Info& info, InfoPacker& packer, const JobRecord& job,
                      const QueueContext& context, DWORD position) {
  info.JobId = job.id;
  info.pPrinterName = packer.String(job.printer);
  info.pMachineName = packer.String(context.machine);
  info.pUserName = packer.String(job.user);
  info.pDocument = packer.String(job.document);
  info.pDatatype = packer.String(job.datatype);
  info.Status = job.status;
  // Every job reports priority 1, and no stored priority is consulted.
  info.Priority = 1;
  info.Position = position;
  info.TotalPages = job.pages;
  info.Submitted = SystemTimeFromMs(job.submittedMs);
}

// The job's record of `level` at byte `offset`; position counts from 1, nextId is 0 for the last
// job of the queue.
void FillJobInfo(InfoPacker& packer, size_t offset, DWORD level, const JobRecord& job,
                 const QueueContext& context, DWORD position, DWORD nextId) {
  if (level == 3) {
    // Level 3 records hold no strings, so nothing goes behind them.
    packer.Put(offset, JOB_INFO_3{job.id, nextId, 0});
  } else if (level == 1) {
    JOB_INFO_1W info{};
    FillCommonFields(info, packer, job, context, position);
    packer.Put(offset, info);
  } else {
    JOB_INFO_2W info{};
    // The DEVMODE is packed before the strings. Both passes make their packer calls in this same
    // order, which keeps their offsets identical.
    info.pDevMode = packer.DevMode(job.devmode);
    FillCommonFields(info, packer, job, context, position);
    info.pNotifyName = packer.String(job.user);
    info.pPrintProcessor = packer.String(kPrintProcessor);
    // Even the empty parameters string takes 2 bytes for its terminator.
    info.pParameters = packer.String(u"");
    info.pDriverName = packer.String(context.driver);
    info.Size = job.size;
    packer.Put(offset, info);
  }
}

// The jobs of the handle's printer from place `first` on, at most `count` of them.
DWORD EnumJobLevel(sqlite3* db, const PrinterHandle& handle, DWORD first, DWORD count, DWORD level,
                   LPBYTE buffer, DWORD size, LPDWORD needed, DWORD& returned) {
  if (handle.server) return ERROR_INVALID_HANDLE;
  QueueContext context;
  std::vector<JobRecord> jobs;
  DWORD error = ReadQueueContext(db, handle, context);
  if (error == ERROR_SUCCESS) error = ListPrinterJobs(db, handle.name, jobs);
  if (error != ERROR_SUCCESS) return error;
  // Both ends are clamped to the queue. With 5 jobs, first 3 and count 10, begin is 3 and end is
  // 5, giving two records at positions 4 and 5. A first of 7 gives begin = end = 5 and no records,
  // which is still success.
  const size_t begin = std::min<size_t>(first, jobs.size());
  const size_t end = begin + std::min<size_t>(count, jobs.size() - begin);
  const size_t recordSize = JobRecordSize(level);
  error = PackInfo((end - begin) * recordSize, buffer, size, needed, [&](InfoPacker& packer) {
    for (size_t i = begin; i < end; ++i) {
      // nextId looks at the whole queue, not the returned slice. With ids 7, 9 and 12, first 0 and
      // count 2, the record for 9 still has nextId 12.
      const DWORD nextId = i + 1 < jobs.size() ? jobs[i + 1].id : 0;
      FillJobInfo(packer, (i - begin) * recordSize, level, jobs[i], context,
                  static_cast<DWORD>(i + 1), nextId);
    }
  });
  // The count is set only on success, so ERROR_INSUFFICIENT_BUFFER still leaves pcReturned at 0.
  if (error == ERROR_SUCCESS) returned = static_cast<DWORD>(end - begin);
  return error;
}

// A job of the handle's printer, as the handle may reach it.
DWORD FindQueuedJob(sqlite3* db, const PrinterHandle& handle, DWORD id, JobRecord& job) {
  if (handle.server) return ERROR_INVALID_HANDLE;
  if (const DWORD error = ReadJob(db, id, job); error != ERROR_SUCCESS) return error;
  // A job of another printer is reported as ERROR_INVALID_PARAMETER, so a handle can neither read
  // nor remove jobs outside its own printer's queue.
  return job.printerFold == FoldKey(PrinterKeyName(handle.name)) ? ERROR_SUCCESS
                                                                 : ERROR_INVALID_PARAMETER;
}

DWORD GetJobLevel2(sqlite3* db, const PrinterHandle& handle, DWORD id, LPBYTE buffer, DWORD size,
                   LPDWORD needed) {
  JobRecord job;
  QueueContext context;
  DWORD ahead = 0;  // counted, not listed: a queue of many kept jobs would be read whole
  DWORD error = FindQueuedJob(db, handle, id, job);
  if (error == ERROR_SUCCESS) error = ReadQueueContext(db, handle, context);
  if (error == ERROR_SUCCESS) error = CountJobsBefore(db, handle.name, id, ahead);
  if (error != ERROR_SUCCESS) return error;
  return PackInfo(sizeof(JOB_INFO_2W), buffer, size, needed, [&](InfoPacker& packer) {
    // Position is one past the number of jobs ahead of this one. nextId is passed as 0 because
    // level 2 records have no such field.
    FillJobInfo(packer, 0, 2, job, context, ahead + 1, 0);
  });
}

// The owner of a document manages it, and so does whoever administers the printer.
DWORD RemoveQueuedJob(sqlite3* db, const PrinterHandle& handle, const std::u16string& user,
                      DWORD id) {
  JobRecord job;
  if (const DWORD error = FindQueuedJob(db, handle, id, job); error != ERROR_SUCCESS) return error;
  // Users are compared without regard to case. A handle without administer access may remove only
  // its own user's jobs.
  if ((handle.access & PRINTER_ACCESS_ADMINISTER) == 0 && !EqualsNoCase(job.user, user))
    return ERROR_ACCESS_DENIED;
  return DeleteJob(db, id);
}

}  // namespace
}  // namespace xj::spl

BOOL GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf,
             LPDWORD pcbNeeded) {
  if (pcbNeeded == nullptr) return xj::spl::Report(ERROR_INVALID_PARAMETER);
  // GetJobW answers only level 2, although EnumJobsW also accepts levels 1 and 3.
  if (Level != 2) return xj::spl::Report(ERROR_INVALID_LEVEL);
  return xj::spl::Report(xj::spl::WithHandle(
      hPrinter, false,
      [&](sqlite3* db, xj::spl::PrinterHandle& handle, const std::u16string&) -> DWORD {
        return xj::spl::GetJobLevel2(db, handle, JobId, pJob, cbBuf, pcbNeeded);
      }));
}

BOOL EnumJobsW(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf,
               LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (pcbNeeded == nullptr || pcReturned == nullptr)
    return xj::spl::Report(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (xj::spl::JobRecordSize(Level) == 0) return xj::spl::Report(ERROR_INVALID_LEVEL);
  DWORD returned = 0;
  const DWORD result = xj::spl::WithHandle(
      hPrinter, false,
      [&](sqlite3* db, xj::spl::PrinterHandle& handle, const std::u16string&) -> DWORD {
        return xj::spl::EnumJobLevel(db, handle, FirstJob, NoJobs, Level, pJob, cbBuf, pcbNeeded,
                                     returned);
      });
  if (result == ERROR_SUCCESS) *pcReturned = returned;
  return xj::spl::Report(result);
}

BOOL SetJobA(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE, DWORD Command) {
  if (Level != 0) return xj::spl::Report(ERROR_INVALID_LEVEL);
  // Delete and cancel both remove the job the same way, and no other command is accepted.
  if (Command != JOB_CONTROL_DELETE && Command != JOB_CONTROL_CANCEL)
    return xj::spl::Report(ERROR_INVALID_PARAMETER);
  return xj::spl::Report(xj::spl::WithHandle(
      hPrinter, true,
      [&](sqlite3* db, xj::spl::PrinterHandle& handle, const std::u16string& user) -> DWORD {
        return xj::spl::RemoveQueuedJob(db, handle, user, JobId);
      }));
}
