// Text to integers: the shell's StrToInt/StrToIntEx, which wrap beyond 32 bits, and the C
// runtime's _wtoi/_wtol, which stop at the nearest limit.
//
// The runtime's wcstol family is not provided: glibc declares those names for its 32-bit
// wchar_t, and driver code may not call wcs* functions; StrToIntExW covers hexadecimal text.
#include <climits>

#include "platform/text.h"

namespace {

struct ParsedNumber {
  bool negative = false;
  bool hasDigits = false;
  std::uint32_t wrapped = 0;    // magnitude modulo 2^32
  std::uint64_t saturated = 0;  // magnitude, held at 2^32 once beyond it
};

template <typename Char>
bool IsSpace(Char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

template <typename Char>
int DigitValue(Char c, unsigned base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value;
}

// "(white space)(sign)(digits)", with "0x" before hexadecimal digits when allowHex is set.
template <typename Char>
ParsedNumber Parse(const Char* text, bool allowHex) {
  ParsedNumber number;
  if (text == nullptr) return number;
  while (IsSpace(*text)) ++text;
  if (*text == '-' || *text == '+') number.negative = *text++ == '-';
  unsigned base = 10;
  if (allowHex && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  for (int digit = DigitValue(*text, base); digit >= 0; digit = DigitValue(*++text, base)) {
    number.hasDigits = true;
    number.wrapped = number.wrapped * base + static_cast<unsigned>(digit);
    number.saturated = number.saturated * base + static_cast<unsigned>(digit);
    if (number.saturated > 0x100000000ull) number.saturated = 0x100000000ull;
  }
  return number;
}

INT Wrapped(const ParsedNumber& number) {
  const std::uint32_t value = number.negative ? 0u - number.wrapped : number.wrapped;
  return static_cast<INT>(value);
}

INT Saturated(const ParsedNumber& number) {
  if (number.negative) {
    return number.saturated >= 0x80000000ull ? INT_MIN : -static_cast<INT>(number.saturated);
  }
  return number.saturated > INT_MAX ? INT_MAX : static_cast<INT>(number.saturated);
}

template <typename Char>
BOOL ParseEx(const Char* text, DWORD flags, INT* result) {
  if (result == nullptr) return FALSE;
  const ParsedNumber number = Parse(text, (flags & STIF_SUPPORT_HEX) != 0);
  *result = number.hasDigits ? Wrapped(number) : 0;
  return number.hasDigits ? TRUE : FALSE;
}

}  // namespace

INT StrToIntW(LPCWSTR lpSrc) { return Wrapped(Parse(lpSrc, false)); }
INT StrToIntA(LPCSTR lpSrc) { return Wrapped(Parse(lpSrc, false)); }
BOOL StrToIntExW(LPCWSTR pszString, DWORD dwFlags, INT* piRet) {
  return ParseEx(pszString, dwFlags, piRet);
}
BOOL StrToIntExA(LPCSTR pszString, DWORD dwFlags, INT* piRet) {
  return ParseEx(pszString, dwFlags, piRet);
}

INT _wtoi(LPCWSTR str) { return Saturated(Parse(str, false)); }
LONG _wtol(LPCWSTR str) { return Saturated(Parse(str, false)); }
