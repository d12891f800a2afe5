/*
 * Helpers for XJPL records: the neutral character, the comment-line rule, and the record buffer's
 * formatting and appending, which track the exact byte count and mark a record that overflows.
 */
#include "xjpl/xjpl_record.h"

#include <cstdarg>

// Two framing characters can rule out at most two of the three candidates, so the loop always
// returns; kCaretFraming, for example, gives '#'.
char NeutralCharacter(XjplFraming f) {
  for (char c : {'_', '#', '~'}) {
    if (c != f.cSoh && c != f.cEtb) return c;
  }
  return '_';
}

bool CommentLinesWanted(DWORD dwPrnFileComment, DWORD bEnableBackup) {
  return dwPrnFileComment == 1 || dwPrnFileComment == 3 || bEnableBackup == 1;
}

void XjplRecordBuffer::FormatFrom(const char* code, const char* format, ...) {
  code_ = code;
  char* end = text_;
  va_list args;
  va_start(args, format);
  const HRESULT hr = StringCchVPrintfExA(text_, kXjplRecordSize, &end, nullptr, 0, format, args);
  va_end(args);
  // The length comes from where the formatter stopped: a "%c" may have written a zero byte.
  fits_ = hr == S_OK;
  cb_ = fits_ ? static_cast<DWORD>(end - text_) : 0;
}

void XjplRecordBuffer::Append(LPCSTR text) {
  if (!fits_ || text == nullptr) return;
  // Appending starts at cb_ rather than at the first zero byte, which keeps a zero written by
  // "%c"; on overflow the whole record is dropped and later appends do nothing.
  char* end = text_ + cb_;
  if (StringCchCopyExA(text_ + cb_, kXjplRecordSize - cb_, text, &end, nullptr, 0) != S_OK) {
    fits_ = false;
    cb_ = 0;
    return;
  }
  cb_ = static_cast<DWORD>(end - text_);
}
