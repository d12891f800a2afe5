// The scanner's reading of strings, numbers and literals: what it takes is exactly what the JSON
// library takes, with the same result; the rest it leaves to the library.
#include "host/xjprint/xjprint_json_scanner.h"

#include <array>
#include <charconv>

namespace xjprint::json_scanner {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes a string holds as they stand: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

// Appends a code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& value, unsigned codePoint) {
  if (codePoint < 0x80) {
    value += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    value += static_cast<char>(0xC0 | codePoint >> 6);
    value += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    value += static_cast<char>(0xE0 | codePoint >> 12);
    value += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    value += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    value += static_cast<char>(0xF0 | codePoint >> 18);
    value += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    value += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    value += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// A well-formed UTF-8 character (RFC 3629): its lead byte gives its length and the range of its
// second byte, which excludes overlong forms, surrogates and code points above U+10FFFF.
struct Utf8Lead {
  size_t length;  // 0: no lead byte
  unsigned char secondMin, secondMax;
};

Utf8Lead LeadOf(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
  if (c == 0xE0) return {3, 0xA0, 0xBF};
  if (c == 0xED) return {3, 0x80, 0x9F};
  if (c >= 0xE1 && c <= 0xEF) return {3, 0x80, 0xBF};
  if (c == 0xF0) return {4, 0x90, 0xBF};
  if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
  if (c == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

bool Cursor::SkipByteOrderMark() {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (next_ == end_ || *next_ != kMark[0]) return true;
  if (std::string_view(next_, static_cast<size_t>(end_ - next_)).substr(0, 3) != kMark)
    return false;
  next_ += kMark.size();
  return true;
}

bool Cursor::Literal(std::string_view rest) {
  if (std::string_view(next_, static_cast<size_t>(end_ - next_)).substr(0, rest.size()) != rest)
    return false;
  next_ += rest.size();
  return true;
}

bool Cursor::String(std::string& value) {
  // Most strings are plain ASCII: taken whole, into the memory value has.
  const char* start = next_;
  while (next_ != end_ && kPlainBytes[static_cast<unsigned char>(*next_)]) ++next_;
  if (next_ == end_ || static_cast<unsigned char>(*next_) < 0x20) return false;
  value.clear();
  value.append(start, static_cast<size_t>(next_ - start));
  if (*next_ != '"') return StringWithEscapes(value);
  ++next_;
  return true;
}

bool Cursor::StringWithEscapes(std::string& value) {
  while (next_ != end_) {
    const auto c = static_cast<unsigned char>(*next_);
    if (c == '"') {
      ++next_;
      return true;
    }
    if (c < 0x20) return false;
    if (c == '\\') {
      ++next_;
      if (!Escape(value)) return false;
    } else if (c >= 0x80) {
      if (!Utf8Character(value)) return false;
    } else {
      value += static_cast<char>(c);
      ++next_;
    }
  }
  return false;
}

// An escape after its backslash; a \u escape of a high surrogate must be followed by one of a low
// surrogate, and a low surrogate must not stand alone.
bool Cursor::Escape(std::string& value) {
  if (next_ == end_) return false;
  const char c = *next_++;
  switch (c) {
    case '"':
    case '\\':
    case '/':
      value += c;
      return true;
    case 'b':
      value += '\b';
      return true;
    case 'f':
      value += '\f';
      return true;
    case 'n':
      value += '\n';
      return true;
    case 'r':
      value += '\r';
      return true;
    case 't':
      value += '\t';
      return true;
    case 'u':
      break;
    default:
      return false;
  }
  unsigned unit = 0;
  if (!Hex4(unit) || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    unsigned low = 0;
    if (end_ - next_ < 2 || next_[0] != '\\' || next_[1] != 'u') return false;
    next_ += 2;
    if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  AppendUtf8(value, unit);
  return true;
}

bool Cursor::Hex4(unsigned& unit) {
  if (end_ - next_ < 4) return false;
  const auto [end, status] = std::from_chars(next_, next_ + 4, unit, 16);
  if (status != std::errc() || end != next_ + 4) return false;
  next_ += 4;
  return true;
}

bool Cursor::Utf8Character(std::string& value) {
  const Utf8Lead lead = LeadOf(static_cast<unsigned char>(*next_));
  if (lead.length == 0 || static_cast<size_t>(end_ - next_) < lead.length) return false;
  const auto second = static_cast<unsigned char>(next_[1]);
  if (second < lead.secondMin || second > lead.secondMax) return false;
  for (size_t i = 2; i < lead.length; ++i) {
    const auto c = static_cast<unsigned char>(next_[i]);
    if (c < 0x80 || c > 0xBF) return false;
  }
  value.append(next_, lead.length);
  next_ += lead.length;
  return true;
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? ; what follows it is the caller's to check, so
// that "01" ends after its "0" and fails there.
bool Cursor::ReadNumber(int first, Number& number) {
  if (first != '-' && (first < '0' || first > '9')) return false;
  const char* start = next_ - 1;
  const char* p = first == '-' ? next_ : start;
  if (p == end_ || !IsDigit(*p)) return false;
  uint64_t magnitude = 0;
  bool overflow = false;
  if (*p == '0') {
    ++p;
  } else {
    // 19 digits fit 64 bits whatever they are; from the 20th on, each step is checked.
    const char* unchecked = end_ - p > 19 ? p + 19 : end_;
    for (; p != unchecked && IsDigit(*p); ++p) magnitude = magnitude * 10 + (*p - '0');
    for (; p != end_ && IsDigit(*p); ++p) {
      overflow |= __builtin_mul_overflow(magnitude, 10u, &magnitude);
      overflow |= __builtin_add_overflow(magnitude, static_cast<unsigned>(*p - '0'), &magnitude);
    }
  }
  bool integer = true;
  if (p != end_ && *p == '.') {
    ++p;
    if (p == end_ || !IsDigit(*p)) return false;
    while (p != end_ && IsDigit(*p)) ++p;
    integer = false;
  }
  if (p != end_ && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p != end_ && (*p == '+' || *p == '-')) ++p;
    if (p == end_ || !IsDigit(*p)) return false;
    while (p != end_ && IsDigit(*p)) ++p;
    integer = false;
  }
  next_ = p;
  constexpr uint64_t kMostNegative = uint64_t{1} << 63;  // the magnitude of the least int64_t
  if (integer && !overflow && first != '-') {
    number.kind = Number::Kind::Unsigned;
    number.unsignedValue = magnitude;
    return true;
  }
  if (integer && !overflow && magnitude <= kMostNegative) {
    number.kind = Number::Kind::Integer;
    number.integerValue = static_cast<int64_t>(0 - magnitude);
    return true;
  }
  // A fraction, an exponent or an integer beyond 64 bits: a double, which must hold it (the
  // library fails on a number no double holds; one that rounds to zero is left to it too).
  number.kind = Number::Kind::Float;
  number.text.assign(start, p);
  const auto [end, status] = std::from_chars(start, p, number.floatValue);
  return status == std::errc() && end == p;
}

bool Cursor::SkipToClosingBracket() {
  size_t depth = 1;
  while (next_ != end_) {
    const char c = *next_++;
    if (c == '"') {
      // A string, to its closing quote: an escaped byte is passed over with its backslash.
      while (next_ != end_ && *next_ != '"') {
        if (*next_ == '\\' && ++next_ == end_) return false;
        ++next_;
      }
      if (next_ == end_) return false;
      ++next_;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace xjprint::json_scanner
