// Single-byte code pages: both directions of each table, read once from glibc's iconv on first
// use. Characters a code page lacks are never approximated (no best-fit mappings): they become
// the default character.
#include <iconv.h>

#include <iterator>
#include <memory>
#include <mutex>
#include <new>

#include "text/code_page_internal.h"
#include "text/text_internal.h"

namespace xj {
namespace {

struct CodePageSource {
  UINT codePage;
  const char* iconvName;
};

// The ANSI and OEM code pages and every printer code page the driver maps to.
constexpr CodePageSource kSources[] = {
    {437, "IBM437"},  {737, "CP737"},   {775, "CP775"},   {850, "IBM850"},  {852, "IBM852"},
    {855, "IBM855"},  {857, "IBM857"},  {858, "IBM858"},  {860, "IBM860"},  {861, "IBM861"},
    {862, "IBM862"},  {863, "IBM863"},  {864, "IBM864"},  {865, "IBM865"},  {866, "IBM866"},
    {869, "IBM869"},  {874, "CP874"},   {1250, "CP1250"}, {1251, "CP1251"}, {1252, "CP1252"},
    {1253, "CP1253"}, {1254, "CP1254"}, {1255, "CP1255"}, {1256, "CP1256"}, {1257, "CP1257"},
    {1258, "CP1258"},
};
constexpr size_t kSourceCount = std::size(kSources);

std::once_flag gBuilt[kSourceCount];
std::unique_ptr<SingleByteTable> gTables[kSourceCount];

// The UTF-16 unit that iconv gives for one byte; false when the byte has no single character.
// The state is reset and flushed around each byte, as some converters hold a character back
// to combine it with the next.
bool DecodeOneByte(iconv_t cd, BYTE byte, WCHAR& unit) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in = static_cast<char>(byte);
  char* inPtr = &in;
  size_t inLeft = 1;
  char out[8];
  char* outPtr = out;
  size_t outLeft = sizeof out;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
  if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
  if (outPtr - out != 2) return false;
  unit = static_cast<WCHAR>(static_cast<BYTE>(out[0]) | (static_cast<BYTE>(out[1]) << 8));
  return true;
}

// Reads a table from iconv. Unassigned bytes 0x80-0x9F stand for the C1 control of the same
// number, as in the platform's tables; other unassigned bytes stay without a character.
std::unique_ptr<SingleByteTable> BuildTable(const char* iconvName) {
  const iconv_t cd = iconv_open("UTF-16LE", iconvName);
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  std::unique_ptr<SingleByteTable> table(new (std::nothrow) SingleByteTable());
  if (table != nullptr) {
    for (unsigned b = 0; b < 256; ++b) {
      WCHAR unit = static_cast<WCHAR>(b);
      if (DecodeOneByte(cd, static_cast<BYTE>(b), unit) || (b >= 0x80 && b <= 0x9F)) {
        table->toWide[b] = unit;
        table->byteDefined.set(b);
      }
    }
    for (unsigned b = 0; b < 256; ++b) {
      const WCHAR unit = table->toWide[b];
      if (table->byteDefined[b] && !table->wideDefined[unit]) {
        table->fromWide[unit] = static_cast<BYTE>(b);
        table->wideDefined.set(unit);
      }
    }
  }
  iconv_close(cd);
  return table;
}

}  // namespace

const SingleByteTable* FindSingleByteTable(UINT codePage) {
  for (size_t i = 0; i < kSourceCount; ++i) {
    if (kSources[i].codePage != codePage) continue;
    std::call_once(gBuilt[i], [i] { gTables[i] = BuildTable(kSources[i].iconvName); });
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
  if (table == nullptr) return b;  // without iconv's table: Latin-1
  return table->byteDefined[b] ? table->toWide[b] : kReplacementChar;
}

CHAR WideToAnsi(WCHAR c) {
  const SingleByteTable* table = FindSingleByteTable(kAnsiCodePage);
  if (table == nullptr) return c < 0x100 ? static_cast<CHAR>(c) : '?';
  return table->wideDefined[c] ? static_cast<CHAR>(table->fromWide[c]) : '?';
}

}  // namespace xj
