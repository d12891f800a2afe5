// A process-wide table of handles that the stand-in hands out (registry keys, printers). A handle
// is a number shaped like a pointer and is never dereferenced, so a junk handle is simply not
// found. Entries are copied in and out under the table's lock.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace xj {

template <typename Entry>
class HandleTable {
 public:
  // first: the number of the first handle; handles step by 4, as the platform's do.
  explicit HandleTable(std::uintptr_t first) : next_(first) {}

  std::uintptr_t Add(const Entry& entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::uintptr_t handle = next_;
    next_ += 4;
    entries_[handle] = entry;
    return handle;
  }

  std::optional<Entry> Find(std::uintptr_t handle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = entries_.find(handle);
    if (found == entries_.end()) return std::nullopt;
    return found->second;
  }

  // Replaces an entry; false when the handle is not in the table.
  bool Update(std::uintptr_t handle, const Entry& entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = entries_.find(handle);
    if (found == entries_.end()) return false;
    found->second = entry;
    return true;
  }

  std::optional<Entry> Remove(std::uintptr_t handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = entries_.find(handle);
    if (found == entries_.end()) return std::nullopt;
    Entry entry = found->second;
    entries_.erase(found);
    return entry;
  }

 private:
  mutable std::mutex mutex_;
  std::uintptr_t next_;
  std::map<std::uintptr_t, Entry> entries_;
};

}  // namespace xj
