// The text of an export's answer: a zero-filled block of the process heap that the writers append
// to through bounded formatting. Text that does not fit is cut at the block's end, so the text
// never holds more than its size minus one characters and always ends in its null.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform.h"

namespace ekx {

// Sizes of the answer blocks with the null: the command string and the XML document.
inline constexpr size_t kCommandStringSize = 2048;
inline constexpr size_t kXmlDocumentSize = 10240;

class AnswerText {
 public:
  // A text in a new block of size bytes; Valid() is false when the block could not be had.
  explicit AnswerText(size_t size);
  ~AnswerText();
  AnswerText(const AnswerText&) = delete;
  AnswerText& operator=(const AnswerText&) = delete;

  bool Valid() const { return text_ != nullptr; }

  // Appends the formatted text (narrow printf rules of the stand-in's formatter); false when it
  // was cut or the text has no block.
  bool Append(LPCSTR format, ...);
  bool AppendV(LPCSTR format, va_list args);

  // The characters written so far, up to the formatter's end: a zero byte that a "%c" wrote counts.
  size_t Length() const { return length_; }
  const char* Data() const { return text_ != nullptr ? text_ : ""; }
  char LastChar() const { return length_ > 0 ? text_[length_ - 1] : 0; }
  void SetLastChar(char c) {
    if (length_ > 0) text_[length_ - 1] = c;
  }

  // Drops everything behind the first length characters.
  void CutBack(size_t length);

 private:
  char* text_ = nullptr;
  size_t size_ = 0;
  size_t length_ = 0;
};

}  // namespace ekx
