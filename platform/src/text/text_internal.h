// Helpers shared inside the text area: single characters of the ANSI code page, case
// conversion, the bounded output that every function writing text fills, and the formatter.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/base.h"

namespace xj {

// One character of the ANSI code page (1252) as UTF-16, and back; WideToAnsi gives '?' for a
// character that code page does not hold.
WCHAR AnsiToWide(CHAR c);
CHAR WideToAnsi(WCHAR c);

// Lower-case form of one UTF-16 unit by the simple Unicode mapping (FoldChar gives the upper).
WCHAR LowerChar(WCHAR c);

// Upper-case form of an ANSI character, as UTF-16, for case-insensitive comparisons.
WCHAR FoldAnsi(CHAR c);

// A caller's buffer that the formatter, the bounded copies and the code page conversions
// fill. It counts every unit offered and stores units while they fit; a group of units (one
// character) is stored whole or not at all, and after the first that does not fit nothing
// more is stored. A capacity of 0 only counts.
template <typename Unit>
class BoundedOutput {
 public:
  BoundedOutput(Unit* dest, size_t capacity)
      : dest_(dest), capacity_(dest == nullptr ? 0 : capacity) {}

  // Offers a group of n units; false once the buffer is full.
  bool Put(const Unit* units, size_t n) {
    if (!full_ && n <= capacity_ - written_) {
      for (size_t i = 0; i < n; ++i) dest_[written_ + i] = units[i];
      written_ += n;
    } else {
      full_ = true;
    }
    offered_ += n;
    return !full_;
  }

  // Offers count single units c; as many as fit are stored.
  bool Put(Unit c, size_t count = 1) {
    const size_t room = full_ ? 0 : capacity_ - written_;
    const size_t n = count < room ? count : room;
    for (size_t i = 0; i < n; ++i) dest_[written_ + i] = c;
    written_ += n;
    offered_ += count;
    if (n < count) full_ = true;
    return !full_;
  }

  size_t written() const { return written_; }
  size_t offered() const { return offered_; }
  bool full() const { return full_; }

 private:
  Unit* dest_;
  size_t capacity_;
  size_t written_ = 0;
  size_t offered_ = 0;
  bool full_ = false;
};

// Formats by the platform's printf rules into out, stopping when it is full. Wide formats
// take %s as wide and %S as narrow text, narrow formats the reverse; the other width goes
// through the ANSI code page.
void FormatText(BoundedOutput<WCHAR>& out, const WCHAR* format, va_list args);
void FormatText(BoundedOutput<CHAR>& out, const CHAR* format, va_list args);

}  // namespace xj
