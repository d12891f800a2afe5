// Files of this machine read whole for the hosts, the tools and the class library's programs: only
// a regular file, opened without waiting, read up to a bound and checked against its size.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "files/files_internal.h"
#include "platform/sim_files.h"

namespace {

constexpr size_t kMebibyte = size_t{1} << 20;

// The system's text for a POSIX error ("Input/output error").
std::string ErrorText(int error) { return std::generic_category().message(error); }

// "4 MiB", or "1000 bytes" for a size that is no whole number of mebibytes.
std::string SizeText(size_t bytes) {
  if (bytes != 0 && bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string KindOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "";
}

// Why the path cannot be opened for reading, after open(2) or stat(2) failed with error.
std::string OpenProblem(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "there is no such file";
    case EACCES:
    case EPERM:
      return "access to it is denied";
    default:
      return "it cannot be opened: " + ErrorText(error);
  }
}

// Reads up to size bytes into buffer; the count read (fewer at the file's end), or -1 with errno.
ssize_t ReadUpTo(int fd, char* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = read(fd, buffer + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// Reads what the open file's size says, then asks for more: a regular file ends there.
std::string ReadOpenFile(int fd, size_t most, std::string& bytes) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return "reading it failed: " + ErrorText(errno);
  const auto size = static_cast<unsigned long long>(info.st_size);
  if (size > most) return "it holds more than " + SizeText(most);
  bytes.resize(static_cast<size_t>(size));
  const ssize_t got = ReadUpTo(fd, bytes.data(), bytes.size());
  if (got < 0) return "reading it failed: " + ErrorText(errno);
  bytes.resize(static_cast<size_t>(got));
  // A few bytes, so that a kernel file read in whole records (pagemap: 8 bytes) gives them.
  char more[64];
  const ssize_t extra = ReadUpTo(fd, more, sizeof more);
  if (extra < 0) return "reading it failed: " + ErrorText(errno);
  if (extra > 0) return "it holds more than the " + SizeText(bytes.size()) + " its size says";
  return "";
}

}  // namespace

namespace xjsim {

std::string NonRegularKindOf(const std::string& hostPath) {
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return "";
  return KindOfMode(info.st_mode);
}

std::string ReadRegularFile(const std::string& hostPath, size_t most, std::string& bytes) {
  bytes.clear();
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return OpenProblem(errno);
  const std::string kind = KindOfMode(info.st_mode);
  if (!kind.empty()) return "it is " + kind + ", not a regular file";
  const int fd = xj::OpenRegularFile(hostPath, O_RDONLY, 0);
  if (fd < 0) return OpenProblem(errno);
  std::string problem = ReadOpenFile(fd, most, bytes);
  close(fd);
  if (!problem.empty()) bytes.clear();
  return problem;
}

}  // namespace xjsim
