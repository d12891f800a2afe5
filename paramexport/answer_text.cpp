/*
 * Manages the answer block: the constructor takes a zeroed heap block and records size 0 if none
 * came, appends go through StringCchVPrintfExA at the current end, and CutBack zeroes the dropped
 * tail so the text stays null-terminated.
 */
#include "paramexport/answer_text.h"

#include <cstring>

namespace ekx {

AnswerText::AnswerText(size_t size)
    : text_(static_cast<char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size))),
      size_(text_ != nullptr ? size : 0) {}

AnswerText::~AnswerText() {
  if (text_ != nullptr) HeapFree(GetProcessHeap(), 0, text_);
}

bool AnswerText::Append(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  const bool whole = AppendV(format, args);
  va_end(args);
  return whole;
}

bool AnswerText::AppendV(LPCSTR format, va_list args) {
  // No room remains once only the null would fit.
  if (text_ == nullptr || length_ + 1 >= size_) return false;
  char* end = text_ + length_;
  const HRESULT hr =
      StringCchVPrintfExA(text_ + length_, size_ - length_, &end, nullptr, 0, format, args);
  length_ = static_cast<size_t>(end - text_);
  return hr == S_OK;
}

void AnswerText::CutBack(size_t length) {
  if (length >= length_) return;
  std::memset(text_ + length, 0, length_ - length);
  length_ = length;
}

}  // namespace ekx
