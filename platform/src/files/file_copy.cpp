// Copying a file whole: the copy is written under a name of its own beside its target and renamed
// over it, so that a process that opens, loads or maps the target meanwhile (a job loading the
// driver's modules while a printer is installed) sees the old file or the new one, never one half
// written. The driver folder, the package folder and the Fonts folder are all written this way.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

#include "files/files_internal.h"
#include "system/file_time.h"

namespace xj {
namespace {

// Tries of a staging name before giving up: each name holds the process id and a counter, so a
// name is taken only by what an earlier process of the same id left behind.
constexpr int kStagingTries = 16;

// The staging names end in ".tmp", so that a copy an interrupted process left in the driver folder
// is one of the temporary files the installer's clean-up removes.
std::string StagingPath(const std::string& to) {
  static std::atomic<unsigned> counter{0};
  const std::string folder = to.substr(0, to.find_last_of('/') + 1);
  return folder + "~xjcopy-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

// A new staging file beside `to`, open for writing; -1 with errno set when none can be made.
int CreateStagingFile(const std::string& to, std::string& staging) {
  for (int attempt = 0; attempt < kStagingTries; ++attempt) {
    staging = StagingPath(to);
    const int fd = OpenRegularFile(staging, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Copies the source's bytes, at most the size it had when opened. A source that reads on past that
// size is damaged (a file of the kernel that reports size 0 and reads without end):
// ERROR_FILE_CORRUPT. A source that ends sooner is copied as far as it goes.
DWORD CopyContent(int in, int out, ULONGLONG size) {
  std::vector<char> buffer(64 * 1024);
  ULONGLONG left = size;
  while (left > 0) {
    const ssize_t n =
        ReadUpTo(in, buffer.data(), static_cast<size_t>(std::min<ULONGLONG>(left, buffer.size())));
    if (n < 0) return ERROR_READ_FAULT;
    if (n == 0) break;
    if (const DWORD error = WriteAll(out, buffer.data(), static_cast<size_t>(n), -1).error;
        error != ERROR_SUCCESS) {
      return error;
    }
    left -= static_cast<ULONGLONG>(n);
  }
  return CheckEndOfFile(in);
}

// Gives the copy the source's last-write time and permissions; its last access is now.
void TakeTimesAndMode(int out, const FileInfo& source) {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  UnixFromFileTime(source.lastWrite, seconds, nanoseconds);
  const timespec kept[2] = {{0, UTIME_NOW},
                            {static_cast<time_t>(seconds), static_cast<long>(nanoseconds)}};
  futimens(out, kept);
  fchmod(out, source.mode & 07777);
}

// Writes the open source into a new staging file beside `to`; its path, or the error.
DWORD StageCopy(int in, const std::string& to, std::string& staging) {
  const std::optional<FileInfo> source = InfoOfDescriptor(in);
  if (!source) return ErrorFromErrno(errno, "");
  const int out = CreateStagingFile(to, staging);
  if (out < 0) return ErrorFromErrno(errno, to);
  DWORD error = CopyContent(in, out, source->size);
  if (error == ERROR_SUCCESS) TakeTimesAndMode(out, *source);
  if (close(out) != 0 && error == ERROR_SUCCESS) error = ErrorFromErrno(errno, to);
  if (error != ERROR_SUCCESS) unlink(staging.c_str());
  return error;
}

// Puts the staged copy in place in one step: renamed over `to`, or, when `to` must not exist,
// linked under its name (which fails when a file is there) and the staging name removed.
DWORD PublishCopy(const std::string& staging, const std::string& to, bool failIfExists) {
  const int result =
      failIfExists ? link(staging.c_str(), to.c_str()) : rename(staging.c_str(), to.c_str());
  const int error = errno;
  if (result != 0 || failIfExists) unlink(staging.c_str());
  if (result == 0) return ERROR_SUCCESS;
  return error == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(error, to);
}

}  // namespace

DWORD CopyFileWhole(const std::string& from, const std::string& to, bool failIfExists) {
  // Neither open waits, and the source is checked again once open: it may have been replaced
  // after the caller looked at it.
  const int in = OpenRegularFile(from, O_RDONLY, 0);
  if (in < 0) return ErrorFromErrno(errno, from);
  std::string staging;
  const DWORD staged = StageCopy(in, to, staging);
  close(in);
  return staged == ERROR_SUCCESS ? PublishCopy(staging, to, failIfExists) : staged;
}

}  // namespace xj
