// Tokens of a resource script. Scripts are UTF-8; a string literal, narrow or L"...", becomes
// UTF-16 text. Escapes: \n \r \t \a \\ \" \ooo (octal), \xhh (two hex digits, four in L"..."),
// and "" for a quote. A backslash at the end of a line continues the string on the next line.
#include <cstdio>

#include "modules/rc_internal.h"

namespace xj::rc {
namespace {

// Identifiers are ASCII letters, digits and underscores, not starting with a digit; any other
// byte, including one of a UTF-8 sequence, ends an identifier.
bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Either case is accepted; -1 lets callers stop at the first byte that is not a hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each of these characters is a token by itself; there are no two-character operators, so "<="
// comes as '<' then '='.
constexpr std::string_view kPunctuation = ",{}()+-*/|&~<>=;!";

// One code point of UTF-8 at text[pos], advancing pos; false for an invalid sequence.
bool DecodeUtf8(std::string_view text, size_t& pos, char32_t& cp) {
  // Lead bytes C0, C1 and those above F4 are refused because they can only start overlong or
  // out-of-range sequences; the lead's low bits start the code point.
  const auto lead = static_cast<unsigned char>(text[pos]);
  int extra = 0;
  if (lead < 0x80) {
    cp = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    cp = lead & 0x1F, extra = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    cp = lead & 0x0F, extra = 2;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    cp = lead & 0x07, extra = 3;
  } else {
    return false;
  }
  // All continuation bytes must lie inside the text: with extra 2 at pos 5, index 7 must be below
  // the size.
  if (pos + static_cast<size_t>(extra) >= text.size() && extra > 0) return false;
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (next & 0x3F);
  }
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  // Overlong forms, values past U+10FFFF and surrogate halves are refused; pos moves only on
  // success.
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  pos += static_cast<size_t>(extra) + 1;
  return true;
}

// Code points past the BMP become a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving D83D
// then DE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    out += static_cast<char16_t>(0xD800 | ((cp - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 | ((cp - 0x10000) & 0x3FF));
  }
}

}  // namespace

std::string ErrorAt(const Location& where, std::string_view message) {
  return where.file + ":" + std::to_string(where.line) + ": " + std::string(message);
}

// firstLine lets a lexer over part of a line, such as a #define value, report the line that text
// came from.
Lexer::Lexer(std::string text, std::string file, int firstLine)
    : text_(std::move(text)), file_(std::move(file)), line_(firstLine) {
  if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;  // byte order mark
}

// Only the first error is kept, so a later Fail during the same failure does not replace the more
// specific message.
bool Lexer::Fail(std::string_view message) {
  if (error_.empty()) error_ = ErrorAt(Here(), message);
  return false;
}

bool Lexer::SkipSpaceAndComments() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    // A newline makes the next token the first of its line, which is what lets '#' start a
    // directive.
    if (c == '\n') {
      ++line_;
      ++pos_;
      lineStart_ = true;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++pos_;
    } else if (text_.compare(pos_, 2, "//") == 0) {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    } else if (text_.compare(pos_, 2, "/*") == 0) {
      const size_t end = text_.find("*/", pos_ + 2);
      if (end == std::string::npos) return Fail("comment without its end");
      // Lines inside a block comment are counted so later tokens keep their line numbers.
      for (size_t i = pos_; i < end; ++i) line_ += text_[i] == '\n' ? 1 : 0;
      pos_ = end + 2;
    } else {
      return true;
    }
  }
  return true;
}

bool Lexer::Next(Token& token) {
  token = Token();
  if (!SkipSpaceAndComments()) return false;
  token.where = Here();
  if (pos_ >= text_.size()) return true;
  const char c = text_[pos_];
  if (c == '#' && lineStart_) return ReadDirective(token);
  lineStart_ = false;
  if (c == '"') return ReadString(token, false);
  // An L or l directly before a quote makes a wide literal; otherwise the letter starts an
  // identifier.
  if ((c == 'L' || c == 'l') && pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
    ++pos_;
    return ReadString(token, true);
  }
  if (IsDigit(c)) return ReadNumber(token);
  if (IsIdentifierStart(c)) {
    const size_t start = pos_;
    while (pos_ < text_.size() && IsIdentifierChar(text_[pos_])) ++pos_;
    token.kind = TokenKind::Identifier;
    token.text = text_.substr(start, pos_ - start);
    return true;
  }
  if (kPunctuation.find(c) != std::string_view::npos) {
    token.kind = TokenKind::Punct;
    token.text = std::string(1, c);
    ++pos_;
    return true;
  }
  // A printable character is shown in quotes, any other byte as two hex digits.
  char shown[8];
  std::snprintf(shown, sizeof shown, "0x%02x", static_cast<unsigned char>(c));
  return Fail(std::string("unexpected character ") +
              (c > ' ' && c < 0x7F ? std::string("'") + c + "'" : shown));
}

// Only spaces and tabs may come before the '#'; each skipped line counts toward line_, and
// reaching the end gives an End token.
bool Lexer::NextDirective(Token& token) {
  token = Token();
  while (pos_ < text_.size()) {
    size_t first = pos_;
    while (first < text_.size() && (text_[first] == ' ' || text_[first] == '\t')) ++first;
    if (first < text_.size() && text_[first] == '#') {
      pos_ = first;
      token.where = Here();
      return ReadDirective(token);
    }
    const size_t end = text_.find('\n', pos_);
    pos_ = end == std::string::npos ? text_.size() : end + 1;
    if (end != std::string::npos) ++line_;
  }
  token.where = Here();
  return true;
}

// The directive's line after '#', with continuation lines joined; the lexer moves past it.
bool Lexer::ReadDirective(Token& token) {
  // The text starts after '#'; the newline that ends it is left for SkipSpaceAndComments to count.
  ++pos_;  // '#'
  token.kind = TokenKind::Directive;
  while (pos_ < text_.size() && text_[pos_] != '\n') {
    // A backslash before LF or CRLF joins the next line in, with one space in place of the break.
    if (text_[pos_] == '\\' &&
        (text_.compare(pos_ + 1, 1, "\n") == 0 || text_.compare(pos_ + 1, 2, "\r\n") == 0)) {
      pos_ = text_.find('\n', pos_) + 1;
      ++line_;
      token.text += ' ';
      continue;
    }
    token.text += text_[pos_++];
  }
  lineStart_ = true;
  return true;
}

bool Lexer::ReadEscape(std::u16string& out, bool wide) {
  const char c = text_[pos_++];
  switch (c) {
    case 'n':
      out += u'\n';
      return true;
    case 'r':
      out += u'\r';
      return true;
    case 't':
      out += u'\t';
      return true;
    case 'a':
      out += u'\a';
      return true;
    case '\\':
      out += u'\\';
      return true;
    case '"':
      out += u'"';
      return true;
    case 'x':
    case 'X': {
      char32_t value = 0;
      int digits = 0;
      // At most two hex digits in a narrow literal and four in a wide one; the value becomes one
      // UTF-16 unit without UTF-8 decoding.
      while (digits < (wide ? 4 : 2) && pos_ < text_.size() && HexDigit(text_[pos_]) >= 0) {
        value = value * 16 + static_cast<char32_t>(HexDigit(text_[pos_++]));
        ++digits;
      }
      if (digits == 0) return Fail("\\x without hexadecimal digits");
      out += static_cast<char16_t>(value);
      return true;
    }
    default:
      break;
  }
  // Up to three octal digits: "\101" is 65.
  if (c >= '0' && c <= '7') {
    char32_t value = static_cast<char32_t>(c - '0');
    for (int digits = 1;
         digits < 3 && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '7'; ++digits) {
      value = value * 8 + static_cast<char32_t>(text_[pos_++] - '0');
    }
    out += static_cast<char16_t>(value);
    return true;
  }
  return Fail(std::string("unknown escape sequence \\") + c);
}

bool Lexer::ReadString(Token& token, bool wide) {
  token.kind = TokenKind::String;
  ++pos_;  // opening quote
  while (true) {
    if (pos_ >= text_.size() || text_[pos_] == '\n')
      return Fail("string without its closing quote");
    const char c = text_[pos_];
    if (c == '"') {
      // Two quotes in a row stand for one quote inside the string; a single quote closes it.
      if (text_.compare(pos_, 2, "\"\"") != 0) break;
      token.value += u'"';
      pos_ += 2;
    } else if (c == '\\' &&
               (text_.compare(pos_ + 1, 1, "\n") == 0 || text_.compare(pos_ + 1, 2, "\r\n") == 0)) {
      pos_ = text_.find('\n', pos_) + 1;  // continued on the next line
      ++line_;
    } else if (c == '\\') {
      ++pos_;
      // When ReadEscape has already failed, its message stays, since Fail keeps the first error.
      if (pos_ >= text_.size() || !ReadEscape(token.value, wide))
        return Fail("string without its closing quote");
    } else {
      char32_t cp = 0;
      // Other text is decoded one code point at a time, so one malformed UTF-8 byte anywhere in
      // the literal fails it.
      if (!DecodeUtf8(text_, pos_, cp)) return Fail("string is not UTF-8 text");
      AppendUtf16(token.value, cp);
    }
  }
  ++pos_;  // closing quote
  return true;
}

bool Lexer::ReadNumber(Token& token) {
  token.kind = TokenKind::Number;
  const size_t start = pos_;
  std::uint64_t value = 0;
  // Without 0x the digits are decimal, even after a leading 0: "017" reads as 17.
  const bool hex = text_.compare(pos_, 2, "0x") == 0 || text_.compare(pos_, 2, "0X") == 0;
  if (hex) pos_ += 2;
  int digits = 0;
  for (; pos_ < text_.size(); ++pos_, ++digits) {
    const int digit = hex ? HexDigit(text_[pos_]) : (IsDigit(text_[pos_]) ? text_[pos_] - '0' : -1);
    if (digit < 0) break;
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    // Checking after each digit keeps the 64-bit value from overflowing; 4294967295 is the largest
    // accepted.
    if (value > 0xFFFFFFFFu) return Fail("number does not fit 32 bits");
  }
  // Any mix of L, l, U and u may follow; only L or l marks the number as long.
  while (pos_ < text_.size() &&
         (text_[pos_] == 'L' || text_[pos_] == 'l' || text_[pos_] == 'U' || text_[pos_] == 'u')) {
    token.isLong = token.isLong || text_[pos_] == 'L' || text_[pos_] == 'l';
    ++pos_;
  }
  // "0x" with no digits, or digits run into letters as in "12px", fails with the whole spelling in
  // the message.
  if (digits == 0 || (pos_ < text_.size() && IsIdentifierChar(text_[pos_]))) {
    while (pos_ < text_.size() && IsIdentifierChar(text_[pos_])) ++pos_;
    return Fail("malformed number " + text_.substr(start, pos_ - start));
  }
  token.number = static_cast<DWORD>(value);
  token.text = text_.substr(start, pos_ - start);
  return true;
}

}  // namespace xj::rc
