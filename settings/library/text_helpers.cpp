// Small text and number helpers.
#include "settings/library/text_helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "settings/library/trace_output.h"

namespace {

// The value of a hexadecimal digit, -1 for any other character.
INT HexDigitValue(CHAR c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What kind of character a byte value is, for the trace.
LPCWSTR CharacterClass(INT value) {
  if (value == ' ') return TEXT("Leerzeichen");
  if (value < 0x20 || value == 0x7F) return TEXT("Steuerzeichen");
  if (value >= '0' && value <= '9') return TEXT("Ziffer");
  if (IsCharAlphaA(static_cast<CHAR>(value))) return TEXT("Buchstabe");
  return TEXT("Satzzeichen");
}

}  // namespace

LPWSTR ReplaceStringWithString_New(LPCWSTR text, LPCWSTR search, LPCWSTR replacement,
                                   LPWSTR output) {
  if (output == nullptr) return nullptr;
  output[0] = 0;
  if (text == nullptr || search == nullptr || replacement == nullptr) return output;
  LPCWSTR found = StrStrW(text, search);
  if (found == nullptr) return output;
  StringCchCopyNW(output, kReplacedTextChars, text, static_cast<size_t>(found - text));
  StringCchCatW(output, kReplacedTextChars, replacement);
  StringCchCatW(output, kReplacedTextChars, found + lstrlenW(search));
  return output;
}

INT int_aus_hexstring(LPCSTR text) {
  if (text == nullptr || text[0] == 0) return -1;
  // A single digit reads as "0" and that digit.
  const CHAR high = text[1] == 0 ? '0' : text[0];
  const CHAR low = text[1] == 0 ? text[0] : text[1];
  const INT highValue = HexDigitValue(high);
  if (highValue < 0) return -1;
  const INT lowValue = HexDigitValue(low);
  const INT value = highValue * 16 + (lowValue < 0 ? 0 : lowValue);
  DebugPrintW(TEXT("UI(uiutil.cpp):  int_aus_hexstring() %S = %d (%s) \r\n"), text, value,
              CharacterClass(value));
  return value;
}

BOOL StringASCII(LPWSTR text) {
  if (text == nullptr) return FALSE;
  size_t i = 0;
  while (i < MAX_PATH - 1 && text[i] >= 0x20 && text[i] <= 0x7E) ++i;
  text[i] = 0;
  return i > 0 ? TRUE : FALSE;
}

INT RoundToInt(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  if (rounded >= static_cast<double>(std::numeric_limits<INT>::max()))
    return std::numeric_limits<INT>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<INT>::min()))
    return std::numeric_limits<INT>::min();
  return static_cast<INT>(rounded);
}

BOOL FieldContainsText(const WCHAR* field, size_t fieldChars, LPCWSTR text) {
  if (field == nullptr || text == nullptr) return FALSE;
  // Fields are short: a copy with room for the null keeps the search inside the field.
  constexpr size_t kMaxFieldChars = 64;
  WCHAR copy[kMaxFieldChars + 1] = {};
  std::copy_n(field, std::min(fieldChars, kMaxFieldChars), copy);
  return StrStrW(copy, text) != nullptr ? TRUE : FALSE;
}
