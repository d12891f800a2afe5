// Spool files: the bytes of a job, one file a job in the system's spool folder, as the platform's
// spooler keeps them. The job's record in the store says how many of the file's bytes are the
// job's, so a write whose commit failed leaves nothing the job shows.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "files/files_internal.h"
#include "internal/path_map.h"
#include "internal/system_root.h"
#include "internal/unicode.h"
#include "spooler/spooler_internal.h"

namespace xj::spl {
namespace {

// The host path of a job's spool file ("00016.SPL").
std::optional<std::string> SpoolFilePath(DWORD job) {
  char name[16];
  std::snprintf(name, sizeof(name), "\\%05lu.SPL", static_cast<unsigned long>(job));
  return HostPathFor(kSpoolDirectory + Utf8ToUtf16(name));
}

// A descriptor of the job's spool file opened with flags, or -1 with error set.
int OpenSpoolFile(DWORD job, int flags, DWORD& error) {
  const std::optional<std::string> path = SpoolFilePath(job);
  if (!path) {
    error = ERROR_PATH_NOT_FOUND;
    return -1;
  }
  const int fd = open(path->c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) error = ErrorFromErrno(errno, *path);
  return fd;
}

}  // namespace

DWORD WriteSpoolFile(DWORD job, std::int64_t offset, const void* bytes, DWORD size) {
  // The job's first bytes make its file, in place of any an earlier job of the same id left.
  int flags = O_WRONLY;
  if (offset == 0) {
    // Systems set up before spool files were kept lack the folder.
    const std::optional<std::string> folder = HostPathFor(kSpoolDirectory);
    if (!folder || !MakeHostDirectories(*folder)) return ERROR_PATH_NOT_FOUND;
    flags |= O_CREAT | O_TRUNC;
  }
  DWORD error = ERROR_SUCCESS;
  const int fd = OpenSpoolFile(job, flags, error);
  if (fd < 0) return error;
  error = WriteAll(fd, bytes, size, static_cast<off_t>(offset)).error;
  close(fd);
  return error;
}

DWORD SyncSpoolFile(DWORD job) {
  DWORD error = ERROR_SUCCESS;
  const int fd = OpenSpoolFile(job, O_WRONLY, error);
  if (fd < 0) return error;
  if (fdatasync(fd) != 0) error = errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
  close(fd);
  return error;
}

DWORD ReadSpoolFile(DWORD job, DWORD size, std::vector<BYTE>& bytes) {
  DWORD error = ERROR_SUCCESS;
  const int fd = OpenSpoolFile(job, O_RDONLY, error);
  if (fd < 0) return error;
  bytes.resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  // A file shorter than its job's record lost bytes the job had.
  if (done < size) {
    bytes.clear();
    return ERROR_READ_FAULT;
  }
  return ERROR_SUCCESS;
}

void DeleteSpoolFile(DWORD job) {
  if (const std::optional<std::string> path = SpoolFilePath(job)) unlink(path->c_str());
}

}  // namespace xj::spl
