// The records of a printer object, built whole or not at all: the text grows on the process heap
// as its pieces are formatted, so a record is as long as its values and data make it. A piece that
// cannot be had (memory, a record beyond kMaxObjectRecordSize) fails the whole record, which is
// then never sent, rather than sent without its end.
#pragma once

#include <cstddef>

#include "platform.h"
#include "xjpl/xjpl_record.h"

inline constexpr size_t kMaxObjectRecordSize = 64 * 1024;

// Writes the job's framing characters in text[0, length) as NeutralCharacter, so that a text of the
// job can neither end its record nor start another; how many there were.
size_t NeutraliseFraming(char* text, size_t length, XjplFraming f);

class ObjectRecord {
 public:
  ObjectRecord() = default;
  ~ObjectRecord();
  ObjectRecord(const ObjectRecord&) = delete;
  ObjectRecord& operator=(const ObjectRecord&) = delete;

  // Appends a piece formatted from the catalogue's format; the argument kinds are checked when
  // compiling.
  template <XjplRecord id, typename... Args>
  void Format(Args... args) {
    static_assert(
        xjpl_detail::ArgumentsMatch<Args...>(kXjplCatalogue[static_cast<size_t>(id)].format),
        "the arguments do not match the record's format");
    FormatFrom(XjplEntryOf(id).format, args...);
  }

  void Append(const char* text, size_t length);
  void Append(const char* text);
  void Append(char c);
  // A number in decimal.
  void AppendNumber(DWORD number);
  // NeutraliseFraming over the text from offset on.
  size_t NeutraliseFrom(size_t offset, XjplFraming f);

  bool Ok() const { return !failed_; }
  size_t Size() const { return size_; }
  const char* Data() const { return text_ != nullptr ? text_ : ""; }

  // The record in a heap block of its length and a terminating zero, which the caller frees with
  // HeapFree on the process heap; null when a piece failed.
  char* Release();

 private:
  void FormatFrom(const char* format, ...);
  bool Reserve(size_t bytes);

  char* text_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  bool failed_ = false;
};
