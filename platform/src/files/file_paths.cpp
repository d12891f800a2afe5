// Host paths, POSIX errors in the platform's terms, and file information.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>

#include "files/files_internal.h"
#include "internal/path_map.h"
#include "internal/unicode.h"
#include "system/file_time.h"

namespace xj {
namespace {

FILETIME FileTimeOfStatx(const struct statx_timestamp& time) {
  return FileTimeFromUnix(time.tv_sec, time.tv_nsec);
}

std::optional<FileInfo> InfoOfStatx(int dirFd, const char* path, int flags) {
  // Without AT_SYMLINK_NOFOLLOW, statx follows links. AT_STATX_SYNC_AS_STAT gives the same
  // freshness that stat gives.
  struct statx data {};
  if (statx(dirFd, path, flags | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &data) !=
      0) {
    return std::nullopt;
  }
  FileInfo info;
  info.directory = S_ISDIR(data.stx_mode);
  info.regular = S_ISREG(data.stx_mode);
  // Only the owner's write bit decides read-only, so a file with mode 0444 is read-only and one
  // with 0644 is not.
  info.readOnly = (data.stx_mode & S_IWUSR) == 0;
  // Folders report size 0, whatever the host gives for them.
  info.size = info.directory ? 0 : data.stx_size;
  info.lastAccess = FileTimeOfStatx(data.stx_atime);
  info.lastWrite = FileTimeOfStatx(data.stx_mtime);
  // The birth time is used only when stx_mask shows the file system returned it; otherwise the
  // last write time stands in for it.
  info.creation =
      (data.stx_mask & STATX_BTIME) != 0 ? FileTimeOfStatx(data.stx_btime) : info.lastWrite;
  // The device is rebuilt from its major and minor numbers so that SameFileAs can compare device
  // and inode.
  info.device = makedev(data.stx_dev_major, data.stx_dev_minor);
  info.inode = data.stx_ino;
  info.mode = data.stx_mode;
  return info;
}

}  // namespace

std::optional<std::string> ResolvePath(LPCWSTR path) {
  const std::u16string_view text = WideView(path);
  if (text.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  std::optional<std::string> host = HostPathFor(text);
  // HostPathFor gives nullopt for a path it cannot map, and that is reported as a malformed name.
  if (!host) SetLastError(ERROR_INVALID_NAME);
  return host;
}

DWORD MissingError(const std::string& hostPath) {
  const size_t slash = hostPath.find_last_of('/');
  // The parent folder is the part before the last '/'. For example, "/a/b.txt" gives "/a", while
  // "/b.txt" gives "/", and so does a path with no '/' at all.
  const std::string parent =
      slash == 0 || slash == std::string::npos ? "/" : hostPath.substr(0, slash);
  struct stat info {};
  // If the parent is an existing folder, only the last name is missing, so this returns
  // ERROR_FILE_NOT_FOUND; otherwise it returns ERROR_PATH_NOT_FOUND.
  return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                   : ERROR_PATH_NOT_FOUND;
}

DWORD ErrorFromErrno(int error, const std::string& hostPath) {
  switch (error) {
    case ENOENT:
      return MissingError(hostPath);
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    default:
      // Any errno value not listed above becomes ERROR_INVALID_FUNCTION.
      return ERROR_INVALID_FUNCTION;
  }
}

BOOL FailWith(DWORD error) {
  SetLastError(error);
  return FALSE;
}

DWORD FileInfo::Attributes() const {
  // A folder maps to DIRECTORY, a regular file to ARCHIVE, and a pipe, device or socket to DEVICE.
  // READONLY is then added on top of that attribute.
  DWORD attributes = directory ? FILE_ATTRIBUTE_DIRECTORY
                     : regular ? FILE_ATTRIBUTE_ARCHIVE
                               : FILE_ATTRIBUTE_DEVICE;
  if (readOnly) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

std::optional<ExistingPath> FindExisting(LPCWSTR path) {
  std::optional<std::string> host = ResolvePath(path);
  if (!host) return std::nullopt;
  std::optional<FileInfo> info = InfoOfPath(*host);
  if (!info) {
    // errno still holds the value that statx left when InfoOfPath failed.
    SetLastError(ErrorFromErrno(errno, *host));
    return std::nullopt;
  }
  return ExistingPath{std::move(*host), *info};
}

std::optional<FileInfo> InfoOfPath(const std::string& hostPath) {
  return InfoOfStatx(AT_FDCWD, hostPath.c_str(), 0);
}

// AT_EMPTY_PATH with an empty path makes statx describe the open descriptor itself.
std::optional<FileInfo> InfoOfDescriptor(int fd) { return InfoOfStatx(fd, "", AT_EMPTY_PATH); }

}  // namespace xj
