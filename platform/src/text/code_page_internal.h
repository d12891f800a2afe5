// The conversion engine behind MultiByteToWideChar and WideCharToMultiByte: table-driven
// single-byte code pages and the computed ones (symbol, UTF-7, UTF-8).
#pragma once

#include <bitset>
#include <cstddef>
#include <string_view>

#include "platform/base.h"
#include "text/text_internal.h"

namespace xj {

inline constexpr UINT kAnsiCodePage = 1252;
inline constexpr UINT kOemCodePage = 850;

inline constexpr WCHAR kReplacementChar = 0xFFFD;

// A byte sequence without a character: a failure when strict, else U+FFFD.
inline bool PutInvalid(bool strict, BoundedOutput<WCHAR>& out) {
  if (strict) return false;
  out.Put(kReplacementChar);
  return true;
}

// Both directions of a single-byte code page. A byte without a character has no entry.
struct SingleByteTable {
  WCHAR toWide[256];
  std::bitset<256> byteDefined;
  BYTE fromWide[0x10000];
  std::bitset<0x10000> wideDefined;
};

// The table of a single-byte code page (by number, not an alias), built on first use; null
// when the code page is not supported.
const SingleByteTable* FindSingleByteTable(UINT codePage);

// Each converter returns false when strict is set and the input holds a sequence without a
// character; the output is then incomplete.
bool DecodeSingleByte(const SingleByteTable& table, std::string_view in, bool strict,
                      BoundedOutput<WCHAR>& out);
// A character the table lacks becomes defaultChar and sets usedDefault.
void EncodeSingleByte(const SingleByteTable& table, std::u16string_view in, CHAR defaultChar,
                      bool& usedDefault, BoundedOutput<CHAR>& out);

void DecodeSymbol(std::string_view in, BoundedOutput<WCHAR>& out);
// False for a character outside the symbol range.
bool EncodeSymbol(std::u16string_view in, BoundedOutput<CHAR>& out);

bool DecodeUtf8(std::string_view in, bool strict, BoundedOutput<WCHAR>& out);
bool EncodeUtf8(std::u16string_view in, bool strict, BoundedOutput<CHAR>& out);

void DecodeUtf7(std::string_view in, BoundedOutput<WCHAR>& out);
void EncodeUtf7(std::u16string_view in, BoundedOutput<CHAR>& out);

}  // namespace xj
