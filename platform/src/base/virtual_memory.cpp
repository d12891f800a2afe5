// Virtual memory over anonymous mappings. A region of 2 MB or more starts at a 2 MB boundary and
// asks for large pages; every region is populated before it is handed out.
#include <sys/mman.h>

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/base.h"

namespace {

constexpr SIZE_T kLargePage = SIZE_T{2} << 20;

// A region handed out, by its start: the mapping it lies in.
struct Mapping {
  void* start;
  SIZE_T size;
};

std::mutex regionsMutex;
std::map<LPVOID, Mapping>& Regions() {
  static std::map<LPVOID, Mapping> regions;
  return regions;
}

SIZE_T RoundUp(SIZE_T size, SIZE_T unit) { return (size + unit - 1) / unit * unit; }

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
  if (address != nullptr || size == 0 || allocationType != (MEM_COMMIT | MEM_RESERVE) ||
      protect != PAGE_READWRITE || size > SIZE_MAX - 2 * kLargePage) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const bool large = size >= kLargePage;
  const SIZE_T mappingSize = large ? RoundUp(size, kLargePage) + kLargePage : size;
  void* mapping =
      mmap(nullptr, mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto* start = static_cast<BYTE*>(mapping);
  if (large) {
    start = reinterpret_cast<BYTE*>(RoundUp(reinterpret_cast<uintptr_t>(start), kLargePage));
    madvise(start, RoundUp(size, kLargePage), MADV_HUGEPAGE);  // advice: ignored where not given
  }
  madvise(start, size, MADV_POPULATE_WRITE);  // the same: pages then fault in as touched
  try {
    const std::lock_guard<std::mutex> lock(regionsMutex);
    Regions().emplace(start, Mapping{mapping, mappingSize});
  } catch (...) {
    munmap(mapping, mappingSize);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return start;
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
  Mapping mapping{};
  {
    const std::lock_guard<std::mutex> lock(regionsMutex);
    const auto found = Regions().find(address);
    if (found == Regions().end() || size != 0 || freeType != MEM_RELEASE) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    mapping = found->second;
    Regions().erase(found);
  }
  munmap(mapping.start, mapping.size);
  return TRUE;
}
