// Shared by the files area: host paths of platform paths with the platform's errors, file
// information, writes within the simulated free space, and the handle table.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/sim_files.h"

namespace xj {

// ---- Paths and errors (file_paths.cpp)

// The host path of a platform path; nullopt with the last error set: ERROR_PATH_NOT_FOUND for a
// null or empty path, ERROR_INVALID_NAME for a malformed one.
std::optional<std::string> ResolvePath(LPCWSTR path);

// The error for a host path that does not exist: ERROR_FILE_NOT_FOUND when its folder exists,
// else ERROR_PATH_NOT_FOUND.
DWORD MissingError(const std::string& hostPath);

// The platform's error for a POSIX error of an operation on hostPath.
DWORD ErrorFromErrno(int error, const std::string& hostPath);

// Sets the last error and returns FALSE.
BOOL FailWith(DWORD error);

// What the platform tells of a file or folder.
struct FileInfo {
  bool directory = false;
  bool regular = false;   // a regular file: neither a folder nor a pipe, device or socket
  bool readOnly = false;  // no write permission for the owner
  ULONGLONG size = 0;
  FILETIME creation{};  // the birth time where the host keeps it, else the last write
  FILETIME lastAccess{};
  FILETIME lastWrite{};
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;

  DWORD Attributes() const;
  bool SameFileAs(const FileInfo& other) const {
    return device == other.device && inode == other.inode;
  }
};

// Information on a host path (links followed) or an open descriptor; nullopt with errno set.
std::optional<FileInfo> InfoOfPath(const std::string& hostPath);
std::optional<FileInfo> InfoOfDescriptor(int fd);

// A platform path's host path and what is there.
struct ExistingPath {
  std::string host;
  FileInfo info;
};

// The entry a platform path names; nullopt with the last error set when the path is malformed or
// nothing is there.
std::optional<ExistingPath> FindExisting(LPCWSTR path);

// ---- Opening (file_handles.cpp)

struct OpenedFile {
  int fd = -1;                  // -1 on failure
  DWORD error = ERROR_SUCCESS;  // the platform's error on failure
  bool existed = false;         // the file was there before
};

// Opens a host path as open(2) does, never waiting on a pipe, and keeps the descriptor only when
// it is a regular file; -1 with errno set otherwise (EACCES for a pipe, device, socket or folder).
int OpenRegularFile(const std::string& hostPath, int flags, mode_t mode);

// Opens a platform path with a CreateFileW disposition, the platform's checks and errors.
// append: every write goes to the end; readOnlyIfNew: a new file gets FILE_ATTRIBUTE_READONLY.
OpenedFile OpenPlatformFile(LPCWSTR fileName, DWORD disposition, bool read, bool write, bool append,
                            bool readOnlyIfNew);

// ---- Copying (file_copy.cpp)

// The permissions a copy takes: the source's, or the source's with the owner's write permission,
// so that the copy carries no read-only attribute whatever the source had.
enum class CopiedMode { kSource, kWritable };

// Copies a regular file's bytes (at most its size when opened), permissions and last-write time
// into a new file beside `to`, then renames that over `to` (failIfExists: publishes it under its
// name only, failing with ERROR_FILE_EXISTS when `to` exists): a reader of `to` sees the old file
// or the new one, whole. Staging files of ended processes in the folder are removed first.
// ERROR_SUCCESS, or the platform's error with nothing left behind: ERROR_ACCESS_DENIED for a source
// that is not a regular file, ERROR_FILE_CORRUPT for one that reads past its size.
[[nodiscard]] DWORD CopyFileWhole(const std::string& from, const std::string& to, bool failIfExists,
                                  CopiedMode mode = CopiedMode::kSource);

// ---- Reading whole files (whole_file_reader.cpp)

// Reads the whole regular file at hostPath into bytes, never waiting on a pipe, when it holds at
// most maxBytes, and no further than the size it reports. ERROR_SUCCESS; else bytes is empty and
// the error tells why: the open's error (ERROR_ACCESS_DENIED for a pipe, device, socket or folder),
// ERROR_FILE_TOO_LARGE when its size passes maxBytes, ERROR_FILE_CORRUPT when it reads on past its
// size (a file of the kernel), ERROR_READ_FAULT when a read fails (errno then tells why).
[[nodiscard]] DWORD ReadWholeRegularFile(const std::string& hostPath, size_t maxBytes,
                                         std::string& bytes);

// Memory for a reader in bytes, resized to the file's size.
xjsim::MemoryForFile MemoryIn(std::string& bytes);

// The same into memory that memoryFor gives for the file's size, asked once before the read:
// ERROR_NOT_ENOUGH_MEMORY when it gives none. length receives the bytes read (0 on failure).
[[nodiscard]] DWORD ReadWholeRegularFileInto(const std::string& hostPath, size_t maxBytes,
                                             const xjsim::MemoryForFile& memoryFor, size_t& length);

// Reads up to size bytes into buffer, again when interrupted; the count read (fewer only at the
// file's end), or -1 with errno set.
ssize_t ReadUpTo(int fd, char* buffer, size_t size);

// After a file was read as far as its size: ERROR_SUCCESS when it ends there, ERROR_FILE_CORRUPT
// when it gives more, ERROR_READ_FAULT when the read fails (errno set).
[[nodiscard]] DWORD CheckEndOfFile(int fd);

// ---- Writing (disk_space.cpp)

struct WriteOutcome {
  size_t written = 0;
  DWORD error = ERROR_SUCCESS;  // ERROR_DISK_FULL when the disk filled up before the end
};

// Writes all bytes to fd, at offset or (offset -1) at the file position, within the simulated free
// space.
WriteOutcome WriteAll(int fd, const void* data, size_t size, off_t offset);

// ---- Handles (handle_table.cpp)

// An object behind a HANDLE; each kind derives from it.
class HandleObject {
 public:
  virtual ~HandleObject() = default;
};

// An object that CloseHandle closes (files, tokens); find handles are closed by FindClose.
class KernelObject : public HandleObject {};

// A new handle value for the object (never null or INVALID_HANDLE_VALUE).
HANDLE RegisterHandle(std::shared_ptr<HandleObject> object);

// The object behind a handle, when it has the kind T; null otherwise.
std::shared_ptr<HandleObject> LookupHandle(HANDLE handle);
template <typename T>
std::shared_ptr<T> HandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

// Removes a handle of kind T; false when the handle is unknown or of another kind.
bool UnregisterHandle(HANDLE handle, bool (*isKind)(const HandleObject&));
template <typename T>
bool UnregisterHandleOf(HANDLE handle) {
  return UnregisterHandle(handle, [](const HandleObject& object) {
    return dynamic_cast<const T*>(&object) != nullptr;
  });
}

}  // namespace xj
