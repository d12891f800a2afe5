// Free space: the host's volumes, or a simulated amount that writes use up (full-disk tests). A
// process takes the simulated amount from XJ_DISK_FREE (bytes) on first use, so that the programs
// a test starts see the same volume.
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "files/files_internal.h"

namespace {

std::mutex spaceMutex;
std::optional<ULONGLONG> simulatedFree;  // nullopt: the host's real free space
bool environmentRead = false;

// A whole number of bytes, at most 19 digits; nullopt for anything else.
std::optional<ULONGLONG> ParseBytes(std::string_view text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  ULONGLONG value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<ULONGLONG>(c - '0');
  }
  return value;
}

// Takes XJ_DISK_FREE on first use, unless a test set the free space already. Lock held.
void ReadEnvironmentLocked() {
  if (environmentRead) return;
  environmentRead = true;
  const char* text = std::getenv("XJ_DISK_FREE");
  if (!simulatedFree && text != nullptr) simulatedFree = ParseBytes(text);
}

// Takes up to size bytes of the simulated free space; the bytes that may be written.
size_t ReserveSpace(size_t size) {
  std::lock_guard<std::mutex> lock(spaceMutex);
  ReadEnvironmentLocked();
  if (!simulatedFree) return size;
  const size_t granted = static_cast<size_t>(std::min<ULONGLONG>(*simulatedFree, size));
  *simulatedFree -= granted;
  return granted;
}

// Gives back reserved bytes that were not written.
void ReturnSpace(size_t unused) {
  std::lock_guard<std::mutex> lock(spaceMutex);
  if (simulatedFree) *simulatedFree += unused;
}

}  // namespace

namespace xj {

WriteOutcome WriteAll(int fd, const void* data, size_t size, off_t offset) {
  WriteOutcome outcome;
  const size_t granted = ReserveSpace(size);
  const auto* bytes = static_cast<const char*>(data);
  while (outcome.written < granted) {
    const size_t rest = granted - outcome.written;
    const ssize_t n = offset < 0 ? write(fd, bytes + outcome.written, rest)
                                 : pwrite(fd, bytes + outcome.written, rest,
                                          offset + static_cast<off_t>(outcome.written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      outcome.error = n == 0 ? ERROR_DISK_FULL : ErrorFromErrno(errno, "");
      break;
    }
    outcome.written += static_cast<size_t>(n);
  }
  ReturnSpace(granted - outcome.written);
  if (outcome.error == ERROR_SUCCESS && outcome.written < size) outcome.error = ERROR_DISK_FULL;
  return outcome;
}

}  // namespace xj

BOOL GetDiskFreeSpaceExW(LPCWSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                         PULARGE_INTEGER totalNumberOfBytes,
                         PULARGE_INTEGER totalNumberOfFreeBytes) {
  const std::optional<xj::ExistingPath> folder =
      xj::FindExisting(directoryName == nullptr ? u"C:\\" : directoryName);
  if (!folder) return FALSE;
  if (!folder->info.directory) return xj::FailWith(ERROR_DIRECTORY);
  struct statvfs volume {};
  if (statvfs(folder->host.c_str(), &volume) != 0)
    return xj::FailWith(xj::ErrorFromErrno(errno, folder->host));
  ULONGLONG available = static_cast<ULONGLONG>(volume.f_bavail) * volume.f_frsize;
  ULONGLONG total = static_cast<ULONGLONG>(volume.f_blocks) * volume.f_frsize;
  ULONGLONG free = static_cast<ULONGLONG>(volume.f_bfree) * volume.f_frsize;
  {
    std::lock_guard<std::mutex> lock(spaceMutex);
    ReadEnvironmentLocked();
    if (simulatedFree) {
      available = free = *simulatedFree;
      total = std::max(total, free);
    }
  }
  if (freeBytesAvailableToCaller != nullptr) freeBytesAvailableToCaller->QuadPart = available;
  if (totalNumberOfBytes != nullptr) totalNumberOfBytes->QuadPart = total;
  if (totalNumberOfFreeBytes != nullptr) totalNumberOfFreeBytes->QuadPart = free;
  return TRUE;
}

void SetDiskFreeBytesForTesting(ULONGLONG freeBytes) {
  std::lock_guard<std::mutex> lock(spaceMutex);
  environmentRead = true;
  simulatedFree = freeBytes;
}

void SetDiskFullForTesting(bool full) {
  std::lock_guard<std::mutex> lock(spaceMutex);
  environmentRead = true;
  simulatedFree = full ? std::optional<ULONGLONG>(0) : std::nullopt;
}
