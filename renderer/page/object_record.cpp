/*
 * Builds one object record in a zero-terminated text on the process heap. Reserve grows the block
 * by doubling from 128 bytes and refuses any growth past kMaxObjectRecordSize. Every failure sets
 * failed_, and it stays set, so each later Append, Format or NeutraliseFrom does nothing. Release
 * hands the block to the caller, trimmed to its length, and leaves the object empty, so the
 * destructor frees only a block that was never released.
 */
#include "renderer/page/object_record.h"

#include <cstdarg>
#include <cstring>
#include <iterator>

namespace {

constexpr size_t kFirstCapacity = 128;

}  // namespace

// Each byte equal to either framing character becomes the neutral one; a zero length changes
// nothing and returns 0.
size_t NeutraliseFraming(char* text, size_t length, XjplFraming f) {
  const char neutral = NeutralCharacter(f);
  size_t count = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == f.cSoh || text[i] == f.cEtb) {
      text[i] = neutral;
      ++count;
    }
  }
  return count;
}

ObjectRecord::~ObjectRecord() {
  if (text_ != nullptr) HeapFree(GetProcessHeap(), 0, text_);
}

// Room for bytes more characters and a terminating zero.
bool ObjectRecord::Reserve(size_t bytes) {
  if (failed_) return false;
  // Written as a subtraction so that size_ + bytes cannot overflow; size_ never exceeds the limit,
  // because all growth passes here. With size_ 65000 and 1000 more bytes, 1000 > 536 fails the
  // record.
  if (bytes > kMaxObjectRecordSize - size_) {
    failed_ = true;
    return false;
  }
  const size_t needed = size_ + bytes + 1;
  if (needed <= capacity_) return true;
  // Doubling example: empty, with 300 bytes needed, goes 128, 256, 512.
  size_t capacity = capacity_ == 0 ? kFirstCapacity : capacity_;
  while (capacity < needed) capacity *= 2;
  void* block = text_ == nullptr ? HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, capacity)
                                 : HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, text_, capacity);
  if (block == nullptr) {
    failed_ = true;
    return false;
  }
  text_ = static_cast<char*>(block);
  capacity_ = capacity;
  return true;
}

void ObjectRecord::FormatFrom(const char* format, ...) {
  // Formats into what is left; a piece that does not fit is formatted again into twice the room.
  for (size_t room = kFirstCapacity;; room *= 2) {
    // The room passed to the formatter is at least room + 1 bytes. A piece that never fits fails
    // the record once Reserve reaches the size limit.
    if (!Reserve(room)) return;
    char* end = text_ + size_;
    va_list args;
    va_start(args, format);
    const HRESULT hr =
        StringCchVPrintfExA(text_ + size_, capacity_ - size_, &end, nullptr, 0, format, args);
    va_end(args);
    if (hr == S_OK) {
      // The length comes from where the formatter stopped: a "%c" may have written a zero byte.
      size_ = static_cast<size_t>(end - text_);
      return;
    }
    // Drops whatever part of the piece the failed attempt left, so the text stays as it was before
    // the call.
    text_[size_] = 0;
    if (hr != STRSAFE_E_INSUFFICIENT_BUFFER) {
      failed_ = true;
      return;
    }
  }
}

void ObjectRecord::Append(const char* text, size_t length) {
  // A zero length neither allocates nor changes the record.
  if (length == 0 || !Reserve(length)) return;
  std::memcpy(text_ + size_, text, length);
  size_ += length;
  text_[size_] = 0;
}

void ObjectRecord::Append(const char* text) {
  if (text != nullptr) Append(text, std::strlen(text));
}

void ObjectRecord::Append(char c) { Append(&c, 1); }

void ObjectRecord::AppendNumber(DWORD number) {
  char digits[16] = {};
  char* end = digits;
  StringCchPrintfExA(digits, std::size(digits), &end, nullptr, 0, "%lu", number);
  Append(digits, static_cast<size_t>(end - digits));
}

size_t ObjectRecord::NeutraliseFrom(size_t offset, XjplFraming f) {
  // An offset at or past the end neutralises nothing.
  return failed_ || offset >= size_ ? 0 : NeutraliseFraming(text_ + offset, size_ - offset, f);
}

char* ObjectRecord::Release() {
  // Reserve(0) makes sure a block exists, so an empty record that did not fail still comes back as
  // a one-byte block holding only the terminating zero.
  if (failed_ || !Reserve(0)) return nullptr;
  char* text = text_;
  // If the shrink fails, the larger block is handed over as it is; in both cases the object
  // forgets it.
  if (void* exact = HeapReAlloc(GetProcessHeap(), 0, text_, size_ + 1)) {
    text = static_cast<char*>(exact);
  }
  text_ = nullptr;
  size_ = capacity_ = 0;
  return text;
}
