// Reading a whole file that the stand-in trusts no further than its kind allows: a regular file
// only, within a bound on what it holds, and no further than the size it reports. The kernel's own
// files report size 0 and then read on for gigabytes or fail their first read.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/files_internal.h"

namespace xj {
namespace {

DWORD ReadToEnd(int fd, size_t maxBytes, const xjsim::MemoryForFile& memoryFor, size_t& length) {
  const std::optional<FileInfo> info = InfoOfDescriptor(fd);
  if (!info) return ERROR_READ_FAULT;
  if (info->size > maxBytes) return ERROR_FILE_TOO_LARGE;
  const auto size = static_cast<size_t>(info->size);
  char* const memory = memoryFor(size);
  if (memory == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  const ssize_t n = ReadUpTo(fd, memory, size);
  if (n < 0) return ERROR_READ_FAULT;
  length = static_cast<size_t>(n);
  return CheckEndOfFile(fd);
}

}  // namespace

ssize_t ReadUpTo(int fd, char* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

DWORD CheckEndOfFile(int fd) {
  // Some of the kernel's files read only in whole records (pagemap in 8 bytes): ask for several.
  char more[64];
  const ssize_t n = ReadUpTo(fd, more, sizeof more);
  if (n < 0) return ERROR_READ_FAULT;
  return n > 0 ? ERROR_FILE_CORRUPT : ERROR_SUCCESS;
}

xjsim::MemoryForFile MemoryIn(std::string& bytes) {
  return [&bytes](size_t size) {
    bytes.resize(size);
    return bytes.data();
  };
}

DWORD ReadWholeRegularFileInto(const std::string& hostPath, size_t maxBytes,
                               const xjsim::MemoryForFile& memoryFor, size_t& length) {
  length = 0;
  const int fd = OpenRegularFile(hostPath, O_RDONLY, 0);
  if (fd < 0) return ErrorFromErrno(errno, hostPath);
  const DWORD error = ReadToEnd(fd, maxBytes, memoryFor, length);
  const int readError = errno;
  close(fd);
  if (error != ERROR_SUCCESS) length = 0;
  errno = readError;
  return error;
}

DWORD ReadWholeRegularFile(const std::string& hostPath, size_t maxBytes, std::string& bytes) {
  bytes.clear();
  size_t length = 0;
  const DWORD error = ReadWholeRegularFileInto(hostPath, maxBytes, MemoryIn(bytes), length);
  const int readError = errno;
  if (error == ERROR_SUCCESS) {
    bytes.resize(length);
  } else {
    std::string().swap(bytes);
  }
  errno = readError;
  return error;
}

}  // namespace xj
