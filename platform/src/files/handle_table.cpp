// Handles of the files area: small numbers, as the platform gives, mapped to their objects.
#include <mutex>
#include <unordered_map>

#include "files/files_internal.h"

namespace xj {
namespace {

std::mutex tableMutex;
std::unordered_map<UINT_PTR, std::shared_ptr<HandleObject>> table;
UINT_PTR nextHandle = 0x100;

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<HandleObject> object) {
  std::lock_guard<std::mutex> lock(tableMutex);
  const UINT_PTR value = nextHandle;
  nextHandle += 4;
  table.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<HandleObject> LookupHandle(HANDLE handle) {
  std::lock_guard<std::mutex> lock(tableMutex);
  const auto found = table.find(reinterpret_cast<UINT_PTR>(handle));
  return found == table.end() ? nullptr : found->second;
}

bool UnregisterHandle(HANDLE handle, bool (*isKind)(const HandleObject&)) {
  std::shared_ptr<HandleObject> removed;  // released after the lock, as closing may take time
  std::lock_guard<std::mutex> lock(tableMutex);
  const auto found = table.find(reinterpret_cast<UINT_PTR>(handle));
  if (found == table.end() || !isKind(*found->second)) return false;
  removed = std::move(found->second);
  table.erase(found);
  return true;
}

}  // namespace xj
