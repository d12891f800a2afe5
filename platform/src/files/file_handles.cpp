// File handles over POSIX descriptors: opening with the platform's dispositions and errors,
// reading, writing, the file pointer, size and times.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/files_internal.h"
#include "system/file_time.h"

namespace {

// Owns a descriptor that is closed when the last reference goes, so a call that took the object
// from the handle table keeps the descriptor open even after CloseHandle. Copying is deleted so
// that no two objects close the same descriptor. The access flags come from CreateFileW's desired
// access and gate transfers, truncation, flushing and setting times.
class OpenFile : public xj::KernelObject {
 public:
  OpenFile(int fd, bool canRead, bool canWrite) : fd_(fd), canRead_(canRead), canWrite_(canWrite) {}
  ~OpenFile() override { close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int fd() const { return fd_; }
  bool canRead() const { return canRead_; }
  bool canWrite() const { return canWrite_; }

 private:
  int fd_;
  bool canRead_;
  bool canWrite_;
};

// Why a disposition cannot be carried out on what the path holds now; ERROR_SUCCESS when the open
// may go ahead (POSIX then reports what remains, such as a missing folder).
DWORD Refusal(const std::optional<xj::FileInfo>& existing, int statError, DWORD disposition,
              bool wantsWrite, const std::string& hostPath) {
  // A missing path may be created only by CREATE_NEW, CREATE_ALWAYS or OPEN_ALWAYS, and only when
  // stat failed with ENOENT; any other stat error, such as a path that runs through a file, is
  // reported as it is.
  if (!existing) {
    const bool mustExist = disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING;
    return mustExist || statError != ENOENT ? xj::ErrorFromErrno(statError, hostPath)
                                            : ERROR_SUCCESS;
  }
  if (disposition == CREATE_NEW) return ERROR_FILE_EXISTS;
  // A folder does not open as a file. A pipe, device or socket of the host is refused alike: no
  // drive path of the platform reaches one, and reading it would wait or never end.
  if (!existing->regular) return ERROR_ACCESS_DENIED;
  // A read-only file still opens with OPEN_EXISTING or OPEN_ALWAYS for reading alone; asking for
  // write access, or using CREATE_ALWAYS or TRUNCATE_EXISTING, is denied.
  const bool changesContent =
      wantsWrite || disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  return existing->readOnly && changesContent ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

int OpenFlags(DWORD disposition, bool read, bool write, bool append) {
  // Asking for neither read nor write gives O_RDONLY, a handle that allows no transfer.
  int flags = (read && write ? O_RDWR : (write ? O_WRONLY : O_RDONLY)) | (append ? O_APPEND : 0);
  switch (disposition) {
    case CREATE_NEW:
      return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
      return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS:
      return flags | O_CREAT;
    case TRUNCATE_EXISTING:
      return flags | O_TRUNC;
    // OPEN_EXISTING; CreateFileW has already refused any value outside CREATE_NEW to
    // TRUNCATE_EXISTING.
    default:
      return flags;
  }
}

std::shared_ptr<OpenFile> FileOf(HANDLE file) { return xj::HandleAs<OpenFile>(file); }

// The file behind a handle for ReadFile or WriteFile, with *count cleared; null with the last
// error set when the arguments or the handle's access do not allow the transfer.
std::shared_ptr<OpenFile> FileForTransfer(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD count,
                                          LPOVERLAPPED overlapped, bool write) {
  // Cleared first, so a failing call reports zero bytes moved.
  if (count != nullptr) *count = 0;
  std::shared_ptr<OpenFile> object = FileOf(file);
  DWORD error = ERROR_SUCCESS;
  if (!object) {
    error = ERROR_INVALID_HANDLE;
  } else if (count == nullptr || overlapped != nullptr) {
    error = ERROR_INVALID_PARAMETER;  // asynchronous transfers are not supported
  } else if (buffer == nullptr && size != 0) {
    error = ERROR_NOACCESS;
  } else if (!(write ? object->canWrite() : object->canRead())) {
    error = ERROR_ACCESS_DENIED;
  }
  if (error == ERROR_SUCCESS) return object;
  SetLastError(error);
  return nullptr;
}

}  // namespace

namespace xj {

int OpenRegularFile(const std::string& hostPath, int flags, mode_t mode) {
  // Without O_NONBLOCK a pipe with no writer would hold the open until one comes.
  const int fd = open(hostPath.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) {
    if (errno == ENXIO) errno = EACCES;  // a pipe opened for writing with no reader
    return -1;
  }
  struct stat info {};
  // Checked on the open descriptor, so a folder, pipe or device that took the path's place after
  // the caller looked is closed and refused with EACCES.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  // Once the file is known to be regular, the descriptor goes back to blocking mode.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

OpenedFile OpenPlatformFile(LPCWSTR fileName, DWORD disposition, bool read, bool write, bool append,
                            bool readOnlyIfNew) {
  OpenedFile result;
  const std::optional<std::string> host = ResolvePath(fileName);
  if (!host) {
    result.error = GetLastError();
    return result;
  }
  const std::optional<FileInfo> existing = InfoOfPath(*host);
  // Saved at once, before any later call can change errno, for Refusal.
  const int statError = errno;
  result.existed = existing.has_value();
  result.error = Refusal(existing, statError, disposition, write, *host);
  if (result.error != ERROR_SUCCESS) return result;
  result.fd = OpenRegularFile(*host, OpenFlags(disposition, read, write, append),
                              readOnlyIfNew ? 0444 : 0666);
  if (result.fd < 0)
    result.error = errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno, *host);
  return result;
}

}  // namespace xj

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD /*shareMode*/,
                   LPSECURITY_ATTRIBUTES /*securityAttributes*/, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE /*templateFile*/) {
  // GENERIC_ALL grants both directions.
  const bool wantsRead = (desiredAccess & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
  const bool wantsWrite = (desiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA)) != 0;
  // Dispositions run from CREATE_NEW to TRUNCATE_EXISTING, and truncating also requires write
  // access.
  if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING ||
      (creationDisposition == TRUNCATE_EXISTING && !wantsWrite)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const xj::OpenedFile opened =
      xj::OpenPlatformFile(fileName, creationDisposition, wantsRead, wantsWrite, false,
                           (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0);
  if (opened.fd < 0) {
    SetLastError(opened.error);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = xj::RegisterHandle(std::make_shared<OpenFile>(opened.fd, wantsRead, wantsWrite));
  const bool reportsExisting =
      creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS;
  // The handle is returned either way; ERROR_ALREADY_EXISTS only tells a caller of CREATE_ALWAYS
  // or OPEN_ALWAYS that the file was there before.
  SetLastError(opened.existed && reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
  const std::shared_ptr<OpenFile> object =
      FileForTransfer(file, buffer, toRead, read, overlapped, false);
  if (!object) return FALSE;
  auto* bytes = static_cast<BYTE*>(buffer);
  // Reads until the request is filled or the file ends, so a short count with TRUE means end of
  // file. Interrupted reads are retried, and an error returns FALSE with *read holding the bytes
  // already read.
  while (*read < toRead) {
    const ssize_t n = ::read(object->fd(), bytes + *read, toRead - *read);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return xj::FailWith(ERROR_READ_FAULT);
    if (n == 0) break;
    *read += static_cast<DWORD>(n);
  }
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped) {
  const std::shared_ptr<OpenFile> object =
      FileForTransfer(file, buffer, toWrite, written, overlapped, true);
  // A zero-length write succeeds without touching the file or the simulated free space.
  if (!object || toWrite == 0) return object ? TRUE : FALSE;
  // An offset of -1 writes at the file pointer. When space runs out, the outcome holds the bytes
  // written and ERROR_DISK_FULL, and *written reports those bytes even though the call fails.
  const xj::WriteOutcome outcome = xj::WriteAll(object->fd(), buffer, toWrite, -1);
  *written = static_cast<DWORD>(outcome.written);
  return outcome.error == ERROR_SUCCESS ? TRUE : xj::FailWith(outcome.error);
}

BOOL CloseHandle(HANDLE object) {
  // A handle to any kernel object closes here; removing it from the table drops the table's
  // reference.
  return xj::UnregisterHandleOf<xj::KernelObject>(object) ? TRUE
                                                          : xj::FailWith(ERROR_INVALID_HANDLE);
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
  const std::shared_ptr<OpenFile> object = FileOf(file);
  if (!object) return xj::FailWith(ERROR_INVALID_HANDLE);
  const std::optional<xj::FileInfo> info = xj::InfoOfDescriptor(object->fd());
  if (!info) return xj::FailWith(xj::ErrorFromErrno(errno, ""));
  // Checked after the handle and the stat, so a valid handle with a null pointer fails with
  // ERROR_NOACCESS.
  if (size == nullptr) return xj::FailWith(ERROR_NOACCESS);
  size->QuadPart = static_cast<LONGLONG>(info->size);
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return INVALID_FILE_SIZE;
  // For a file of 5 GiB (0x140000000 bytes), the high part is 1 and the low part is 0x40000000;
  // without sizeHigh the high part is lost.
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size.u.HighPart);
  // Cleared so that a caller can tell a low part of 0xFFFFFFFF, which equals INVALID_FILE_SIZE,
  // from a failure.
  SetLastError(NO_ERROR);
  return size.u.LowPart;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
  const std::shared_ptr<OpenFile> object = FileOf(file);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  if (moveMethod > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // With distanceHigh, the two halves form one 64-bit distance and distance counts as unsigned:
  // distance -1 with high 0 moves forward 4294967295 bytes. Without it, distance is sign-extended,
  // so -1 moves back one byte.
  const LONGLONG move =
      distanceHigh == nullptr
          ? distance
          : static_cast<LONGLONG>(
                (static_cast<ULONGLONG>(static_cast<DWORD>(*distanceHigh)) << 32) |
                static_cast<DWORD>(distance));
  const off_t base = moveMethod == FILE_BEGIN
                         ? 0
                         : lseek(object->fd(), 0, moveMethod == FILE_CURRENT ? SEEK_CUR : SEEK_END);
  const LONGLONG target = base + move;
  // Without distanceHigh the result must stay below 0xFFFFFFFF to be told apart from failure; a
  // target of 4 GiB fails with ERROR_INVALID_PARAMETER.
  const bool fits =
      distanceHigh != nullptr || target < static_cast<LONGLONG>(INVALID_SET_FILE_POINTER);
  // Both checks come before the move, so a refused call leaves the pointer where it was.
  if (target < 0 || !fits) {
    SetLastError(target < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  lseek(object->fd(), target, SEEK_SET);
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(target >> 32);
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(target);
}

BOOL SetEndOfFile(HANDLE file) {
  const std::shared_ptr<OpenFile> object = FileOf(file);
  if (!object) return xj::FailWith(ERROR_INVALID_HANDLE);
  if (!object->canWrite()) return xj::FailWith(ERROR_ACCESS_DENIED);
  // Cuts or extends the file to the current pointer.
  const off_t position = lseek(object->fd(), 0, SEEK_CUR);
  if (position < 0 || ftruncate(object->fd(), position) != 0)
    return xj::FailWith(xj::ErrorFromErrno(errno, ""));
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  const std::shared_ptr<OpenFile> object = FileOf(file);
  if (!object) return xj::FailWith(ERROR_INVALID_HANDLE);
  if (!object->canWrite()) return xj::FailWith(ERROR_ACCESS_DENIED);
  // fdatasync pushes the data and the metadata needed to read it back, not every timestamp.
  return fdatasync(object->fd()) == 0 ? TRUE : xj::FailWith(xj::ErrorFromErrno(errno, ""));
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  const std::shared_ptr<OpenFile> object = FileOf(file);
  if (!object) return xj::FailWith(ERROR_INVALID_HANDLE);
  const std::optional<xj::FileInfo> info = xj::InfoOfDescriptor(object->fd());
  if (!info) return xj::FailWith(xj::ErrorFromErrno(errno, ""));
  if (creation != nullptr) *creation = info->creation;
  if (lastAccess != nullptr) *lastAccess = info->lastAccess;
  if (lastWrite != nullptr) *lastWrite = info->lastWrite;
  return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME* /*creation*/, const FILETIME* lastAccess,
                 const FILETIME* lastWrite) {
  const std::shared_ptr<OpenFile> object = FileOf(file);
  if (!object) return xj::FailWith(ERROR_INVALID_HANDLE);
  if (!object->canWrite()) return xj::FailWith(ERROR_ACCESS_DENIED);
  // A null or zero time leaves that time as it is.
  timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
  const FILETIME* given[2] = {lastAccess, lastWrite};
  for (int i = 0; i < 2; ++i) {
    // The creation time is never set, since futimens sets only the access and modification times.
    if (given[i] == nullptr || xj::TicksOf(*given[i]) == 0) continue;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    xj::UnixFromFileTime(*given[i], seconds, nanoseconds);
    times[i] = {static_cast<time_t>(seconds), static_cast<long>(nanoseconds)};
  }
  return futimens(object->fd(), times) == 0 ? TRUE : xj::FailWith(xj::ErrorFromErrno(errno, ""));
}
