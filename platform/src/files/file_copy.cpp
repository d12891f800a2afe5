// Copying a file whole: the copy is written under a name of its own beside its target and renamed
// over it, so that a process that opens, loads or maps the target meanwhile (a job loading the
// driver's modules while a printer is installed) sees the old file or the new one, never one half
// written. The driver folder, the package folder and the Fonts folder are all written this way.
//
// A staging file that a killed copy left is removed by the next copy into its folder, once the
// process its name holds has ended. A copy that must not replace its target is published under
// its name by a hard link, or, on file systems without them (FAT, exFAT, many network shares), by
// a rename that refuses to replace, else by renaming over a new empty file made exclusively.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <vector>

#include "files/files_internal.h"
#include "system/file_time.h"

namespace xj {
namespace {

// Tries of a staging name before giving up: each name holds the process id and a counter, so a
// name is taken only by what an earlier process of the same id left behind.
constexpr int kStagingTries = 16;

// How a copy that must not replace its target may be published, as the tests set it.
std::atomic<LinkSupportForTesting> linkSupport{LinkSupportForTesting::kHardLinks};

// The staging names, "~xjcopy-PID-N.tmp", end in ".tmp", so that a copy an interrupted process
// left in the driver folder is also one of the temporary files the installer's clean-up removes.
constexpr std::string_view kStagingPrefix = "~xjcopy-";
constexpr std::string_view kStagingSuffix = ".tmp";

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('/') + 1); }

std::string StagingPath(const std::string& to) {
  static std::atomic<unsigned> counter{0};
  return FolderOf(to) + std::string(kStagingPrefix) + std::to_string(getpid()) + "-" +
         std::to_string(counter++) + std::string(kStagingSuffix);
}

// The process id a staging file's name holds; 0 for any other name.
pid_t StagingProcess(std::string_view name) {
  if (!name.starts_with(kStagingPrefix) || !name.ends_with(kStagingSuffix)) return 0;
  name.remove_prefix(kStagingPrefix.size());
  name.remove_suffix(kStagingSuffix.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || pid <= 0 || end == name.data() + name.size() || *end != '-') return 0;
  unsigned counter = 0;
  const auto [last, counterError] = std::from_chars(end + 1, name.data() + name.size(), counter);
  return counterError == std::errc() && last == name.data() + name.size() ? pid : 0;
}

// Whether the process has ended: only "no such process" says so; a process of another user
// (EPERM) still runs.
bool ProcessEnded(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the staging files of the folder whose copying process has ended: a copy killed
// part-way leaves one, up to the size of its source.
void RemoveAbandonedStagingFiles(const std::string& folder) {
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return;
  const int folderFd = dirfd(listing);
  while (const dirent* entry = readdir(listing)) {
    const pid_t pid = StagingProcess(entry->d_name);
    if (pid == 0 || pid == getpid() || !ProcessEnded(pid)) continue;
    struct stat info {};
    if (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode)) {
      unlinkat(folderFd, entry->d_name, 0);
    }
  }
  closedir(listing);
}

// A new staging file beside `to`, open for writing; -1 with errno set when none can be made.
int CreateStagingFile(const std::string& to, std::string& staging) {
  RemoveAbandonedStagingFiles(FolderOf(to));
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

// Gives the copy the source's last-write time and permissions (writable by its owner when asked);
// its last access is now.
void TakeTimesAndMode(int out, const FileInfo& source, CopiedMode mode) {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  UnixFromFileTime(source.lastWrite, seconds, nanoseconds);
  const timespec kept[2] = {{0, UTIME_NOW},
                            {static_cast<time_t>(seconds), static_cast<long>(nanoseconds)}};
  futimens(out, kept);
  const mode_t writable = mode == CopiedMode::kWritable ? S_IWUSR : 0;
  fchmod(out, (source.mode & 07777) | writable);
}

// Writes the open source into a new staging file beside `to`; its path, or the error.
DWORD StageCopy(int in, const std::string& to, CopiedMode mode, std::string& staging) {
  const std::optional<FileInfo> source = InfoOfDescriptor(in);
  if (!source) return ErrorFromErrno(errno, "");
  const int out = CreateStagingFile(to, staging);
  if (out < 0) return ErrorFromErrno(errno, to);
  DWORD error = CopyContent(in, out, source->size);
  if (error == ERROR_SUCCESS) TakeTimesAndMode(out, *source, mode);
  if (close(out) != 0 && error == ERROR_SUCCESS) error = ErrorFromErrno(errno, to);
  if (error != ERROR_SUCCESS) unlink(staging.c_str());
  return error;
}

// Whether a failed link(2) or rename(2) with RENAME_NOREPLACE says that the file system has no
// such call, rather than that it failed.
bool Unsupported(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS ||
         error == EINVAL;
}

// link(2), or its failure on a file system without hard links while the tests ask for one.
int LinkUnlessTesting(const std::string& from, const std::string& to) {
  if (linkSupport != LinkSupportForTesting::kHardLinks) {
    errno = EPERM;
    return -1;
  }
  return link(from.c_str(), to.c_str());
}

// rename(2) that refuses to replace (EEXIST), or its failure on a file system without it while
// the tests ask for one.
int RenameNoReplaceUnlessTesting(const std::string& from, const std::string& to) {
  if (linkSupport == LinkSupportForTesting::kNeitherLinksNorExclusiveRename) {
    errno = EINVAL;
    return -1;
  }
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

// Renames the staging file over a new empty file made exclusively at `to`: a file that stands
// there is kept. 0, or -1 with errno set.
int RenameOverNewFile(const std::string& staging, const std::string& to) {
  const int placeholder = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (placeholder < 0) return -1;
  close(placeholder);
  if (rename(staging.c_str(), to.c_str()) == 0) return 0;
  const int error = errno;
  unlink(to.c_str());
  errno = error;
  return -1;
}

// Puts the staged copy under the name `to`, which must not exist: linked (the staging name then
// removed), else renamed without replacing, else renamed over a file made exclusively. 0, or -1
// with errno set (EEXIST when a file is there).
int PublishNew(const std::string& staging, const std::string& to) {
  if (LinkUnlessTesting(staging, to) == 0) {
    unlink(staging.c_str());
    return 0;
  }
  if (!Unsupported(errno)) return -1;
  if (RenameNoReplaceUnlessTesting(staging, to) == 0) return 0;
  if (!Unsupported(errno)) return -1;
  return RenameOverNewFile(staging, to);
}

// Puts the staged copy in place in one step: renamed over `to`, or, when `to` must not exist,
// published under its name only (which fails when a file is there). Nothing staged is left.
DWORD PublishCopy(const std::string& staging, const std::string& to, bool failIfExists) {
  const int result = failIfExists ? PublishNew(staging, to) : rename(staging.c_str(), to.c_str());
  const int error = errno;
  if (result == 0) return ERROR_SUCCESS;
  unlink(staging.c_str());
  return error == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(error, to);
}

}  // namespace

DWORD CopyFileWhole(const std::string& from, const std::string& to, bool failIfExists,
                    CopiedMode mode) {
  // Neither open waits, and the source is checked again once open: it may have been replaced
  // after the caller looked at it.
  const int in = OpenRegularFile(from, O_RDONLY, 0);
  if (in < 0) return ErrorFromErrno(errno, from);
  std::string staging;
  const DWORD staged = StageCopy(in, to, mode, staging);
  close(in);
  return staged == ERROR_SUCCESS ? PublishCopy(staging, to, failIfExists) : staged;
}

}  // namespace xj

void SetLinkSupportForTesting(LinkSupportForTesting support) { xj::linkSupport = support; }
