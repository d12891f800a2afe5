// Small text and number helpers of the user-interface plug-in and the settings code.
#pragma once

#include "platform.h"

// Characters of the output of ReplaceStringWithString_New, with its null.
inline constexpr size_t kReplacedTextChars = MAX_PATH;

// Writes text with its first occurrence of search replaced into output (kReplacedTextChars
// characters, cut to fit) and returns output; an empty text when search does not occur.
LPWSTR ReplaceStringWithString_New(LPCWSTR text, LPCWSTR search, LPCWSTR replacement,
                                   LPWSTR output);

// The byte value of one or two hexadecimal digits ("a" 10, "7F" 127); -1 when the first
// character is no hexadecimal digit. A one-character text counts as "0" plus that character; a
// second character that is no digit counts as 0. The caller's text is not changed.
INT int_aus_hexstring(LPCSTR text);

// Cuts the text (at most MAX_PATH characters with its null) in place at its first character that
// is not printable 7-bit ASCII; TRUE when at least one character remains.
BOOL StringASCII(LPWSTR text);

// TRUE when the text occurs inside a fixed text field of fieldChars characters; the field need
// not hold its null, and nothing behind it is read.
BOOL FieldContainsText(const WCHAR* field, size_t fieldChars, LPCWSTR text);

// The nearest integer, halves rounded away from zero; limited to the range of INT.
INT RoundToInt(double value);
