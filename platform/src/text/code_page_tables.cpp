// Single-byte code pages: both directions of each table, made once on first use from the constant
// byte-to-character table (written from glibc's iconv by scripts/make_code_page_tables.py, so that
// no conversion library is loaded at run time). Characters a code page lacks are never
// approximated (no best-fit mappings): they become the default character.
#include <iterator>
#include <memory>
#include <mutex>
#include <new>

#include "text/code_page_internal.h"
#include "text/text_internal.h"

namespace xj {
namespace {

// A byte without a character.
constexpr WCHAR kNoCharacter = 0xFFFF;

struct CodePageSource {
  UINT codePage;
  WCHAR toWide[256];
};

// The ANSI and OEM code pages and every printer code page the driver maps to.
constexpr CodePageSource kSources[] = {
#include "text/code_page_data.inc"
};
constexpr size_t kSourceCount = std::size(kSources);

std::once_flag gBuilt[kSourceCount];
std::unique_ptr<SingleByteTable> gTables[kSourceCount];

// Both directions from the bytes' characters; a character of several bytes takes the first.
std::unique_ptr<SingleByteTable> BuildTable(const CodePageSource& source) {
  std::unique_ptr<SingleByteTable> table(new (std::nothrow) SingleByteTable());
  if (table == nullptr) return nullptr;
  for (unsigned b = 0; b < 256; ++b) {
    const WCHAR unit = source.toWide[b];
    if (unit == kNoCharacter) continue;
    table->toWide[b] = unit;
    table->byteDefined.set(b);
    if (!table->wideDefined[unit]) {
      table->fromWide[unit] = static_cast<BYTE>(b);
      table->wideDefined.set(unit);
    }
  }
  return table;
}

}  // namespace

const SingleByteTable* FindSingleByteTable(UINT codePage) {
  for (size_t i = 0; i < kSourceCount; ++i) {
    if (kSources[i].codePage != codePage) continue;
    std::call_once(gBuilt[i], [i] { gTables[i] = BuildTable(kSources[i]); });
    return gTables[i].get();
  }
  return nullptr;
}

bool DecodeSingleByte(const SingleByteTable& table, std::string_view in, bool strict,
                      BoundedOutput<WCHAR>& out) {
  for (const char c : in) {
    const auto b = static_cast<BYTE>(c);
    if (table.byteDefined[b]) {
      out.Put(table.toWide[b]);
    } else if (!PutInvalid(strict, out)) {
      return false;
    }
  }
  return true;
}

void EncodeSingleByte(const SingleByteTable& table, std::u16string_view in, CHAR defaultChar,
                      bool& usedDefault, BoundedOutput<CHAR>& out) {
  for (const WCHAR unit : in) {
    if (table.wideDefined[unit]) {
      out.Put(static_cast<CHAR>(table.fromWide[unit]));
    } else {
      out.Put(defaultChar);
      usedDefault = true;
    }
  }
}

WCHAR AnsiToWide(CHAR c) {
  const SingleByteTable* table = FindSingleByteTable(kAnsiCodePage);
  const auto b = static_cast<BYTE>(c);
  if (table == nullptr) return b;  // without its table: Latin-1
  return table->byteDefined[b] ? table->toWide[b] : kReplacementChar;
}

CHAR WideToAnsi(WCHAR c) {
  const SingleByteTable* table = FindSingleByteTable(kAnsiCodePage);
  if (table == nullptr) return c < 0x100 ? static_cast<CHAR>(c) : '?';
  return table->wideDefined[c] ? static_cast<CHAR>(table->fromWide[c]) : '?';
}

}  // namespace xj
