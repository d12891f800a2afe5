// Packs the strings and DEVMODEs of spooler records into the caller's buffer behind the records,
// as the spooler's Get/Enum calls return them. A packer without a buffer only counts the bytes,
// so the same fill code answers the size probe and then fills the buffer.
#pragma once

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/spooler.h"

namespace xj::spl {

class InfoPacker {
 public:
  // buffer: null to count only; fixedSize: the bytes of the records at the start of the buffer.
  InfoPacker(BYTE* buffer, size_t fixedSize) : buffer_(buffer), used_(fixedSize) {}

  // A null-terminated copy of text (null while counting).
  LPWSTR String(std::u16string_view text);
  // A list of null-terminated items closed by an empty item.
  LPWSTR MultiString(const std::vector<std::u16string>& items);
  // A copy of a stored DEVMODE (its whole data); null for empty data.
  LPDEVMODEW DevMode(const std::vector<BYTE>& devmode);
  // A copy of other bytes, aligned to pointers; null for empty data.
  PVOID Bytes(const std::vector<BYTE>& bytes);

  // Bytes used so far; false when the total has overflowed.
  size_t used() const { return used_; }
  bool overflowed() const { return overflowed_; }

  // Writes a record, or its first `size` bytes, at byte offset `offset` of the buffer (nothing
  // while counting).
  template <typename Record>
  void Put(size_t offset, const Record& record) {
    PutBytes(offset, &record, sizeof record);
  }
  void PutBytes(size_t offset, const void* bytes, size_t size) {
    if (buffer_ != nullptr) std::memcpy(buffer_ + offset, bytes, size);
  }

 private:
  BYTE* Reserve(size_t bytes, size_t alignment);

  BYTE* buffer_;
  size_t used_;
  bool overflowed_ = false;
};

// Runs fill(packer) once to count and, when the buffer is large enough, once more to fill it.
// Reports the size in *needed; ERROR_INSUFFICIENT_BUFFER leaves the buffer untouched.
template <typename Fill>
DWORD PackInfo(size_t fixedSize, LPBYTE buffer, DWORD bufferSize, LPDWORD needed, Fill fill) {
  InfoPacker counter(nullptr, fixedSize);
  fill(counter);
  if (counter.overflowed() || counter.used() > 0xFFFFFFFFu) return ERROR_NOT_ENOUGH_MEMORY;
  *needed = static_cast<DWORD>(counter.used());
  if (bufferSize < counter.used()) return ERROR_INSUFFICIENT_BUFFER;
  if (counter.used() == 0) return ERROR_SUCCESS;
  if (buffer == nullptr) return ERROR_INVALID_USER_BUFFER;
  InfoPacker packer(buffer, fixedSize);
  fill(packer);
  return ERROR_SUCCESS;
}

}  // namespace xj::spl
