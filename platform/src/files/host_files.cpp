// Files of this machine read whole for the hosts, the tools and the class library's programs,
// through the stand-in's bounded reader, with the reason for a message when they cannot be.
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "files/files_internal.h"
#include "platform/sim_files.h"

namespace {

constexpr size_t kMebibyte = size_t{1} << 20;

// The system's text for a POSIX error ("Input/output error").
std::string ErrorText(int error) { return std::generic_category().message(error); }

// "4 MiB", or "1000 bytes" for a size that is no whole number of mebibytes.
std::string SizeText(unsigned long long bytes) {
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

}  // namespace

namespace xjsim {

std::string NonRegularKindOf(const std::string& hostPath) {
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return "";
  return KindOfMode(info.st_mode);
}

std::string TooLargeText(unsigned long long bytes, size_t most) {
  return "it is too large: " + SizeText(bytes) + ", more than " + SizeText(most);
}

std::string ReadRegularFileInto(const std::string& hostPath, size_t most,
                                const MemoryForFile& memoryFor, size_t& length) {
  length = 0;
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return OpenProblem(errno);
  const std::string kind = KindOfMode(info.st_mode);
  if (!kind.empty()) return "it is " + kind + ", not a regular file";
  switch (xj::ReadWholeRegularFileInto(hostPath, most, memoryFor, length)) {
    case ERROR_SUCCESS:
      return "";
    case ERROR_FILE_TOO_LARGE:
      return TooLargeText(static_cast<unsigned long long>(info.st_size), most);
    case ERROR_FILE_CORRUPT:
      return "it holds more than the " + SizeText(static_cast<unsigned long long>(info.st_size)) +
             " its size says";
    case ERROR_READ_FAULT:
      return "reading it failed: " + ErrorText(errno);
    case ERROR_NOT_ENOUGH_MEMORY:
      return "there is not enough memory to read it";
    default:
      return OpenProblem(errno);
  }
}

std::string ReadRegularFile(const std::string& hostPath, size_t most, std::string& bytes) {
  bytes.clear();
  size_t length = 0;
  const std::string problem = ReadRegularFileInto(hostPath, most, xj::MemoryIn(bytes), length);
  if (problem.empty()) {
    bytes.resize(length);
  } else {
    std::string().swap(bytes);
  }
  return problem;
}

}  // namespace xjsim
