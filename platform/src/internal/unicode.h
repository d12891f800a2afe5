// UTF-16 helpers shared by the stand-in's areas: conversion to and from UTF-8 (host file names,
// SQLite text), the platform's case-insensitive name comparison and the kinds of characters that
// names refuse.
#pragma once

#include <string>
#include <string_view>

#include "platform/base.h"

namespace xj {

// Length of a null-terminated wide text; 0 for null.
size_t WideLength(LPCWSTR text);

// A view of a null-terminated wide text; empty for null.
std::u16string_view WideView(LPCWSTR text);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// Upper-case form of one UTF-16 unit by the simple Unicode mapping (as the platform folds names).
WCHAR FoldChar(WCHAR c);

// Upper-case form of a name, for case-insensitive keys and comparisons.
std::u16string FoldCase(std::u16string_view text);

// FoldCase as UTF-8, the form in which names are keyed in the system store.
std::string FoldKey(std::u16string_view text);

bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

// Unicode's White_Space: the blanks, tabs, line and page ends of every script (U+0009-000D, U+0020,
// U+0085, U+00A0, U+1680, U+2000-200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool IsWhiteSpace(WCHAR c);
// A C0 control (U+0000-001F), DEL or a C1 control (U+0080-009F).
bool IsControlCharacter(WCHAR c);
// The line separator U+2028 and the paragraph separator U+2029.
bool IsLineSeparator(WCHAR c);

// UTF-8 in double quotes with backslash, quote, CR, LF and tab escaped (\\ \" \r \n \t), for
// records and dumps.
std::string Quoted(std::u16string_view text);

}  // namespace xj
