// Reading a whole file that the stand-in trusts no further than its kind allows: a regular file
// only, within a bound on what it holds. The kernel's own files report size 0 and then read on
// for gigabytes or fail their first read, so the reads are counted, not the reported size.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/files_internal.h"

namespace xj {
namespace {

// Reads fd to its end into bytes; stops at the first read that would pass maxBytes. Reads go in
// whole chunks, as some of the kernel's files refuse reads of odd sizes.
DWORD ReadToEnd(int fd, size_t maxBytes, std::string& bytes) {
  const std::optional<FileInfo> info = InfoOfDescriptor(fd);
  if (!info) return ERROR_READ_FAULT;
  if (info->size > maxBytes) return ERROR_FILE_TOO_LARGE;
  bytes.reserve(static_cast<size_t>(info->size));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ERROR_READ_FAULT;
    if (n == 0) return ERROR_SUCCESS;
    if (static_cast<size_t>(n) > maxBytes - bytes.size()) return ERROR_FILE_TOO_LARGE;
    bytes.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace

DWORD ReadWholeRegularFile(const std::string& hostPath, size_t maxBytes, std::string& bytes) {
  bytes.clear();
  const int fd = OpenRegularFile(hostPath, O_RDONLY, 0);
  if (fd < 0) return ErrorFromErrno(errno, hostPath);
  const DWORD error = ReadToEnd(fd, maxBytes, bytes);
  close(fd);
  if (error != ERROR_SUCCESS) std::string().swap(bytes);
  return error;
}

}  // namespace xj
