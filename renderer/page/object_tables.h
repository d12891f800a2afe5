// The fixed tables of the printer objects and of the command font's barcode lines: the seven
// printer character sets into which object text is converted for printers without Unicode fonts,
// the names by which barcode data carries control characters, and the maps that turn barcode
// settings, colours and the page's orientation into the values of the object records. Each table
// is read through a plain lookup that falls back to the value the printer expects for an index
// outside it.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "platform.h"
#include "renderer/state/oem_pdev.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/models/barcode_tables.h"

// ---------------------------------------------------------------------------
// Printer character sets, by the DEVMODE's wCodepage: 1 to 7; 0 and every other index convert
// nothing. Each maps a byte b of the ANSI code page to table[b].

inline constexpr WORD kFirstCharsetTable = 1;
inline constexpr WORD kLastCharsetTable = 7;

namespace object_tables_detail {

// 32 bytes of a table's upper half, in order.
using CharsetLine = std::array<BYTE, 32>;

struct ByteReplacement {
  BYTE from;
  BYTE to;
};

// clang-format off
inline constexpr CharsetLine kTable1_80 = {0x9E, 0x9F, 0xA9, 0xB0, 0xB1, 0xB2, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD};
inline constexpr CharsetLine kTable1_A0 = {0xFF, 0xAD, 0x9B, 0x9C, 0xE8, 0x9D, 0xB3, 0xEB, 0xCE, 0xCF, 0xA6, 0xAE, 0xAA, 0xD0, 0xD1, 0xD2, 0xF8, 0xF1, 0xFD, 0xD3, 0xD4, 0xE6, 0xD5, 0xFA, 0xD6, 0xD7, 0xA7, 0xAF, 0xAC, 0xAB, 0xD8, 0xA8};
inline constexpr CharsetLine kTable1_C0 = {0xD9, 0xDA, 0xDB, 0xDC, 0x8E, 0x8F, 0x92, 0x80, 0xDD, 0x90, 0xDE, 0xDF, 0xE0, 0xE2, 0xE3, 0xE4, 0xE5, 0xA5, 0xE7, 0xE9, 0xEA, 0xEC, 0x99, 0xED, 0xEE, 0xEF, 0xF0, 0xF2, 0x9A, 0xF3, 0xF4, 0xE1};
inline constexpr CharsetLine kTable1_E0 = {0x85, 0xA0, 0x83, 0xF5, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B, 0xF7, 0xA4, 0x95, 0xA2, 0x93, 0xF9, 0x94, 0xF6, 0xFB, 0x97, 0xA3, 0x96, 0x81, 0xFC, 0xFE, 0x98};
inline constexpr CharsetLine kTable2_80 = {0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB9, 0xBA, 0xBB, 0xBC, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC8, 0x9E, 0x9F, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xD9, 0xDA, 0xDB, 0xDC, 0xDF, 0xFE, 0xF6};
inline constexpr CharsetLine kTable2_A0 = {0xFF, 0xAD, 0xBD, 0x9C, 0xCF, 0xBE, 0xDD, 0xF5, 0xF9, 0xB8, 0xA6, 0xAE, 0xAA, 0xF0, 0xA9, 0xEE, 0xF8, 0xF1, 0xFD, 0xFC, 0xEF, 0xE6, 0xF4, 0xFA, 0xF7, 0xFB, 0xA7, 0xAF, 0xAC, 0xAB, 0xF3, 0xA8};
inline constexpr CharsetLine kTable2_C0 = {0xB7, 0xB5, 0xB6, 0xC7, 0x8E, 0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3, 0xDE, 0xD6, 0xD7, 0xD8, 0xD1, 0xA5, 0xE3, 0xE0, 0xE2, 0xE5, 0x99, 0xD5, 0x9D, 0xEB, 0xE9, 0xEA, 0x9A, 0xED, 0xE7, 0xE1};
inline constexpr CharsetLine kTable2_E0 = {0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B, 0xD0, 0xA4, 0x95, 0xA2, 0x93, 0xE4, 0x94, 0xF2, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0xEC, 0xE8, 0x98};
inline constexpr CharsetLine kTables3To7_80 = {0xE4, 0x2E, 0x2C, 0x2E, 0x2E, 0xC1, 0xBB, 0x2E, 0x2E, 0xC2, 0x2E, 0xAB, 0xB5, 0x2E, 0x2E, 0x2E, 0x2E, 0x60, 0x27, 0xAA, 0xA9, 0xC3, 0xC5, 0xC4, 0x9E, 0xBF, 0x2E, 0xAC, 0xB4, 0x2E, 0x2E, 0xD8};
inline constexpr CharsetLine kTable3_A0 = {0x20, 0x2E, 0xB3, 0x9C, 0x2E, 0xB2, 0x2E, 0xB9, 0x2E, 0xBD, 0x2E, 0xAE, 0x2E, 0x2D, 0xBE, 0x2E, 0xC6, 0x2E, 0x2E, 0x2E, 0x27, 0xDF, 0xBC, 0x2E, 0x2E, 0x2E, 0xC6, 0xAF, 0x2E, 0x2E, 0x2E, 0x2E};
inline constexpr CharsetLine kTables4To7_A0 = {0x20, 0x2E, 0xB3, 0x9C, 0x2E, 0xB2, 0x2E, 0xB9, 0x2E, 0xBD, 0x2E, 0xAE, 0x2E, 0x2D, 0xBE, 0x2E, 0xC6, 0x2E, 0x2E, 0x2E, 0x27, 0xDF, 0xBC, 0x2E, 0x2E, 0x2E, 0xC6, 0xAF, 0xA6, 0xA7, 0xA8, 0x2E};
inline constexpr CharsetLine kTable3_C0 = {0xB6, 0xC7, 0xC8, 0xB7, 0x5B, 0x8F, 0x92, 0x80, 0xC9, 0x90, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0x2E, 0xA5, 0xD0, 0xD1, 0xD2, 0xB8, 0x5C, 0x2E, 0x9D, 0xD5, 0xD6, 0xD7, 0x5D, 0x2E, 0x2E, 0x7E};
inline constexpr CharsetLine kTable3_E0 = {0x85, 0xA0, 0x83, 0xB0, 0x7B, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B, 0x2E, 0xA4, 0x95, 0xA2, 0x93, 0xB1, 0x7C, 0x2E, 0x9B, 0x97, 0xA3, 0x96, 0x7D, 0x2E, 0x2E, 0x98};
inline constexpr CharsetLine kTable4_C0 = {0xB6, 0xC7, 0xC8, 0xB7, 0x5B, 0x8F, 0x92, 0x80, 0xC9, 0x90, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0x2E, 0xA5, 0xD0, 0xD1, 0xD2, 0xB8, 0x99, 0x2E, 0x9D, 0xD5, 0xD6, 0x5D, 0x6D, 0x2E, 0x2E, 0xE1};
inline constexpr CharsetLine kTable4_E0 = {0x85, 0xA0, 0x83, 0xB0, 0x7B, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B, 0x2E, 0xA4, 0x95, 0xA2, 0x93, 0xB1, 0x7C, 0x2E, 0x9B, 0x97, 0xA3, 0x96, 0x7D, 0x2E, 0x2E, 0x98};
inline constexpr CharsetLine kTable5_C0 = {0xB6, 0xC7, 0xC8, 0xB7, 0x8E, 0x8F, 0x92, 0x80, 0xC9, 0x90, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0x2E, 0xA5, 0xD0, 0xD1, 0xD2, 0xB8, 0x99, 0x2E, 0x9D, 0xD5, 0xD6, 0xD7, 0x5D, 0x2E, 0x2E, 0x7E};
inline constexpr CharsetLine kTable5_E0 = {0x85, 0xA0, 0x83, 0xB0, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B, 0x2E, 0xA4, 0x95, 0xA2, 0x93, 0xB1, 0x94, 0x2E, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0x2E, 0x2E, 0x98};
inline constexpr CharsetLine kTable6_C0 = {0xB6, 0xC7, 0xC8, 0xB7, 0x5B, 0x8F, 0x92, 0x80, 0xC9, 0x90, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0x2E, 0xA5, 0xD0, 0xD1, 0xD2, 0xB8, 0x5C, 0x2E, 0x9D, 0xD5, 0xD6, 0xD7, 0x5E, 0x2E, 0x2E, 0xE1};
inline constexpr CharsetLine kTable6_E0 = {0x85, 0xA0, 0x83, 0xB0, 0x7B, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B, 0x2E, 0xA4, 0x95, 0xA2, 0x93, 0xB1, 0x7C, 0x2E, 0x9B, 0x97, 0xA3, 0x96, 0x7E, 0x2E, 0x2E, 0x98};
inline constexpr CharsetLine kTable7_C0 = {0xB6, 0xC7, 0xC8, 0xB7, 0x8E, 0x8F, 0x92, 0x80, 0xC9, 0x90, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0x2E, 0xA5, 0xD0, 0xD1, 0xD2, 0xB8, 0x5E, 0x2E, 0x9D, 0xD5, 0xD6, 0xD7, 0x7E, 0x2E, 0x2E, 0xE1};
inline constexpr CharsetLine kTable7_E0 = {0x85, 0xA0, 0x83, 0xB0, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B, 0x2E, 0xA4, 0x95, 0xA2, 0x93, 0xB1, 0x94, 0x2E, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0x2E, 0x2E, 0x98};

// The bytes below 0x80 that tables 3 to 7 replace; table 5 has those of table 4 and one more.
inline constexpr ByteReplacement kTable3_Low[] = {{0x5B, 0x2E}, {0x5C, 0x5E}, {0x5D, 0x2E}, {0x5E, 0x2E}, {0x7B, 0x2E}, {0x7C, 0x2E}, {0x7D, 0x2E}, {0x7E, 0x9E}, {0x7F, 0x2E}};
inline constexpr ByteReplacement kTable4_Low[] = {{0x40, 0x2E}, {0x5B, 0x2E}, {0x5C, 0xE0}, {0x5D, 0x2E}, {0x5E, 0x2E}, {0x60, 0x2E}, {0x7B, 0x2E}, {0x7C, 0x2E}, {0x7D, 0x2E}, {0x7E, 0x9E}, {0x7F, 0x2E}};
inline constexpr ByteReplacement kTable5_MoreLow[] = {{0x5F, 0x9F}};
inline constexpr ByteReplacement kTable6_Low[] = {{0x5B, 0x2E}, {0x5C, 0xE0}, {0x5D, 0x2E}, {0x5E, 0x2E}, {0x60, 0x2E}, {0x7B, 0x2E}, {0x7C, 0x2E}, {0x7D, 0x2E}, {0x7E, 0x9E}, {0x7F, 0x2E}};
inline constexpr ByteReplacement kTable7_Low[] = {{0x40, 0x2E}, {0x5B, 0x2E}, {0x5C, 0xE0}, {0x5D, 0x2E}, {0x5E, 0x2E}, {0x7B, 0x2E}, {0x7C, 0x2E}, {0x7D, 0x2E}, {0x7E, 0x9E}, {0x7F, 0x2E}};
// clang-format on

static_assert(std::size(kTable3_Low) == 9 && std::size(kTable4_Low) == 11 &&
              std::size(kTable6_Low) == 10 && std::size(kTable7_Low) == 10);

// How one table is made: its four lines of the upper half (0x80, 0xA0, 0xC0, 0xE0) and up to two
// lists of replaced low bytes.
struct CharsetTableParts {
  const CharsetLine* upper[4];
  const ByteReplacement* low;
  size_t lowCount;
  const ByteReplacement* moreLow;
  size_t moreLowCount;
};

inline constexpr CharsetTableParts kCharsetTableParts[] = {
    {{&kTable1_80, &kTable1_A0, &kTable1_C0, &kTable1_E0}, nullptr, 0, nullptr, 0},
    {{&kTable2_80, &kTable2_A0, &kTable2_C0, &kTable2_E0}, nullptr, 0, nullptr, 0},
    {{&kTables3To7_80, &kTable3_A0, &kTable3_C0, &kTable3_E0},
     kTable3_Low,
     std::size(kTable3_Low),
     nullptr,
     0},
    {{&kTables3To7_80, &kTables4To7_A0, &kTable4_C0, &kTable4_E0},
     kTable4_Low,
     std::size(kTable4_Low),
     nullptr,
     0},
    {{&kTables3To7_80, &kTables4To7_A0, &kTable5_C0, &kTable5_E0},
     kTable4_Low,
     std::size(kTable4_Low),
     kTable5_MoreLow,
     std::size(kTable5_MoreLow)},
    {{&kTables3To7_80, &kTables4To7_A0, &kTable6_C0, &kTable6_E0},
     kTable6_Low,
     std::size(kTable6_Low),
     nullptr,
     0},
    {{&kTables3To7_80, &kTables4To7_A0, &kTable7_C0, &kTable7_E0},
     kTable7_Low,
     std::size(kTable7_Low),
     nullptr,
     0},
};
static_assert(std::size(kCharsetTableParts) == kLastCharsetTable - kFirstCharsetTable + 1);

using CharsetTable = std::array<BYTE, 256>;

constexpr CharsetTable MakeCharsetTable(const CharsetTableParts& parts) {
  CharsetTable table{};
  for (size_t b = 0; b < 0x80; ++b) table[b] = static_cast<BYTE>(b);
  for (size_t i = 0; i < parts.lowCount; ++i) table[parts.low[i].from] = parts.low[i].to;
  for (size_t i = 0; i < parts.moreLowCount; ++i)
    table[parts.moreLow[i].from] = parts.moreLow[i].to;
  for (size_t line = 0; line < 4; ++line) {
    for (size_t i = 0; i < 32; ++i) table[0x80 + line * 32 + i] = (*parts.upper[line])[i];
  }
  return table;
}

constexpr std::array<CharsetTable, std::size(kCharsetTableParts)> MakeCharsetTables() {
  std::array<CharsetTable, std::size(kCharsetTableParts)> tables{};
  for (size_t i = 0; i < tables.size(); ++i) tables[i] = MakeCharsetTable(kCharsetTableParts[i]);
  return tables;
}

}  // namespace object_tables_detail

inline constexpr auto kCharsetTables = object_tables_detail::MakeCharsetTables();
static_assert(sizeof(kCharsetTables) == 7 * 256);

constexpr bool HasCharsetTable(WORD index) {
  return index >= kFirstCharsetTable && index <= kLastCharsetTable;
}

// The byte b in the printer character set of the index; b itself without a table.
constexpr BYTE PrinterCharsetByte(WORD index, BYTE b) {
  return HasCharsetTable(index) ? kCharsetTables[index - kFirstCharsetTable][b] : b;
}

// Converts a zero-terminated text in place into the printer character set of the index.
void ConvertToPrinterCharset(LPSTR text, WORD index);

// ---------------------------------------------------------------------------
// Control characters in barcode data, written as four-character names. Searched in this order.

struct ControlName {
  std::string_view name;
  std::string_view replacement;
};

// clang-format off
inline constexpr ControlName kControlNames[] = {
    {">SOH", "\x01"}, {">STX", "\x02"}, {">ETX", "\x03"}, {">EOT", "\x04"}, {">ENQ", "\x05"},
    {">ACK", "\x06"}, {">BEL", "\x07"}, {">+BS", "\x08"}, {">+HT", "\x09"}, {">+LF", "\x0A"},
    {">+VT", "\x0B"}, {">+FF", "\x0C"}, {">+CR", "\x0D"}, {">+SO", "\x0E"}, {">+SI", "\x0F"},
    {">DLE", "\x10"}, {">DC1", "\x11"}, {">DC2", "\x12"}, {">DC3", "\x13"}, {">DC4", "\x14"},
    {">NAK", "\x15"}, {">SYN", "\x16"}, {">ETB", "\x17"}, {">CAN", "\x18"}, {">+EM", "\x19"},
    {">SUB", "\x1A"}, {">ESC", "\x1B"}, {">+FS", "\x1C"}, {">+GS", "\x1D"}, {">~GS", "~1"},
    {">+RS", "\x1E"}, {">+US", "\x1F"}, {">DEL", "\x7F"}, {">NBS", "\xA0"}, {">+SP", " "},
};
// clang-format on
static_assert(std::size(kControlNames) == 35);

constexpr bool ControlNamesAreSound() {
  for (const ControlName& entry : kControlNames) {
    if (entry.name.size() != 4 || entry.replacement.empty() || entry.replacement.size() > 2)
      return false;
  }
  return true;
}
static_assert(ControlNamesAreSound(), "a name is four characters, its replacement one or two");

// FNC1, which ends a barcode's data where the settings ask for it.
inline constexpr char kFnc1 = 0x1D;

// Barcode data is at most kBarcodeDataSize - 1 bytes: the size of the barcode text slot and of
// the output of BarcodeSonderzeichenErsetzen.
inline constexpr size_t kBarcodeDataSize = 4000;
// Names are replaced in at most this many passes.
inline constexpr int kControlNamePasses = 100;

// Writes the input (at most kBarcodeDataSize - 1 bytes of it) into the output buffer of
// kBarcodeDataSize bytes with the control-character names replaced: in each pass the first name of
// the table that occurs anywhere in the text is replaced where it first occurs. Without memory
// for its work buffer the input is copied unchanged. Always TRUE.
BOOL BarcodeSonderzeichenErsetzen(POEMPDEV pOemPDev, LPCSTR pszInput, LPSTR pszOutput);

// ---------------------------------------------------------------------------
// Value maps of the barcode settings.

template <typename T, size_t N>
constexpr T ValueOr(const T (&table)[N], size_t index, T fallback) {
  return index < N ? table[index] : fallback;
}

// Symbol size of DataMatrix and GS1 DataMatrix by the size index wVBreiteHoehe; (0, 0) lets the
// printer choose.
struct SymbolSize {
  WORD rows;
  WORD columns;
};
// clang-format off
inline constexpr SymbolSize kDataMatrixSizes[] = {
    {0, 0},
    {10, 10}, {12, 12}, {14, 14}, {16, 16}, {18, 18}, {20, 20}, {22, 22}, {24, 24}, {26, 26},
    {32, 32}, {36, 36}, {40, 40}, {44, 44}, {48, 48}, {52, 52}, {64, 64}, {72, 72}, {80, 80},
    {88, 88}, {96, 96}, {104, 104}, {120, 120}, {132, 132}, {144, 144},
    {8, 18}, {8, 32}, {12, 24}, {12, 36}, {16, 36}, {16, 48},
};
// clang-format on
static_assert(std::size(kDataMatrixSizes) == 31);

// Error correction (wECC) and format (wFormatID) of DataMatrix and GS1 DataMatrix.
inline constexpr WORD kDataMatrixEcc[] = {0, 2, 3, 4, 8};
inline constexpr WORD kDataMatrixEccOther = 9;
inline constexpr WORD kDataMatrixFormats[] = {1, 2, 3, 4, 5, 6, 8, 9};
inline constexpr WORD kDataMatrixFormatOther = 6;
static_assert(std::size(kDataMatrixEcc) == 5 && std::size(kDataMatrixFormats) == 8);

// Aspect ratio of PDF417 by wVBreiteHoehe, written as two values.
struct Ratio {
  WORD first;
  WORD second;
};
inline constexpr Ratio kPdf417Ratios[] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {3, 4}, {2, 5},
                                          {2, 1}, {3, 1}, {4, 1}, {3, 2}, {4, 3}, {5, 2}};
inline constexpr Ratio kPdf417RatioOther = {1, 1};
static_assert(std::size(kPdf417Ratios) == 13);

// QR Code character set (wCharset) and error correction (wFehlerkorr) as the record's letters.
inline constexpr char kQrCharsets[] = {'N', 'A', 'B', 'K'};
inline constexpr char kQrCharsetOther = 'A';
inline constexpr char kQrErrorCorrections[] = {'L', 'M', 'Q'};
inline constexpr char kQrErrorCorrectionOther = 'H';
static_assert(std::size(kQrCharsets) == 4 && std::size(kQrErrorCorrections) == 3);

// Check-digit modes of the linear codes: Code 39 and 2 of 5 interleaved with their ratio variants,
// Codabar, and every other code. A mode not listed stays as it is.
inline constexpr WORD kCheckDigitFirstGroup[] = {30, 301, 302, 46, 461, 462, 31, 311, 312};
inline constexpr WORD kCheckDigitFirstGroupModes[] = {0, 1, 4, 5};
inline constexpr WORD kCodabar = 36;
inline constexpr WORD kCheckDigitCodabarModes[] = {0, 4};
inline constexpr WORD kCheckDigitOtherModes[] = {1, 5};

// The check-digit mode of a linear code's record; for inverse text the modes 0 and 4, 1 and 5 are
// exchanged.
constexpr WORD LinearCheckDigit(WORD barcode, WORD mode, bool inverse) {
  bool firstGroup = false;
  for (WORD number : kCheckDigitFirstGroup) firstGroup = firstGroup || number == barcode;
  const WORD result = firstGroup            ? ValueOr(kCheckDigitFirstGroupModes, mode, mode)
                      : barcode == kCodabar ? ValueOr(kCheckDigitCodabarModes, mode, mode)
                                            : ValueOr(kCheckDigitOtherModes, mode, mode);
  if (!inverse) return result;
  switch (result) {
    case 0:
      return 4;
    case 4:
      return 0;
    case 1:
      return 5;
    case 5:
      return 1;
    default:
      return result;
  }
}

// The BARCODES_1D entry of a linear code's number, in the table's order; every entry starts with
// the fields of BARCODE_1D up to wDrehung.
struct LinearSlot {
  WORD barcode;
  size_t offset;
};
inline constexpr LinearSlot kLinearSlots[] = {
    {30, offsetof(BARCODES_1D, barCode39_21)},    {301, offsetof(BARCODES_1D, barCode39_31)},
    {302, offsetof(BARCODES_1D, barCode39_52)},   {46, offsetof(BARCODES_1D, barCode39_21Ex)},
    {461, offsetof(BARCODES_1D, barCode39_31Ex)}, {462, offsetof(BARCODES_1D, barCode39_52Ex)},
    {31, offsetof(BARCODES_1D, barCode25I_21)},   {311, offsetof(BARCODES_1D, barCode25I_31)},
    {312, offsetof(BARCODES_1D, barCode25I_52)},  {41, offsetof(BARCODES_1D, barPZN_21)},
    {411, offsetof(BARCODES_1D, barPZN_31)},      {412, offsetof(BARCODES_1D, barPZN_52)},
    {36, offsetof(BARCODES_1D, barCodabar)},      {60, offsetof(BARCODES_1D, barPZN8_21)},
    {601, offsetof(BARCODES_1D, barPZN8_31)},     {602, offsetof(BARCODES_1D, barPZN8_52)},
    {32, offsetof(BARCODES_1D, barEAN8)},         {33, offsetof(BARCODES_1D, barEAN13)},
    {34, offsetof(BARCODES_1D, barUPCA)},         {35, offsetof(BARCODES_1D, barUPCE)},
    {38, offsetof(BARCODES_1D, barEAN_ADDON)},    {39, offsetof(BARCODES_1D, barEAN128)},
    {37, offsetof(BARCODES_1D, barCode128)},      {40, offsetof(BARCODES_1D, barCode93)},
    {43, offsetof(BARCODES_1D, barLeitcode)},     {44, offsetof(BARCODES_1D, barIdentcode)},
    {47, offsetof(BARCODES_1D, barCode128A)},     {48, offsetof(BARCODES_1D, barCode128B)},
    {49, offsetof(BARCODES_1D, barPharmacode)},
};
static_assert(std::size(kLinearSlots) == 29, "one slot for every entry of BARCODES_1D");

constexpr bool LinearSlotsFollowTheTable() {
  for (size_t i = 1; i < std::size(kLinearSlots); ++i) {
    if (kLinearSlots[i].offset <= kLinearSlots[i - 1].offset) return false;
  }
  return kLinearSlots[0].offset == 0 &&
         kLinearSlots[std::size(kLinearSlots) - 1].offset == offsetof(BARCODES_1D, barPharmacode);
}
static_assert(LinearSlotsFollowTheTable());

// The slot's automatic mode and rotation, read where every entry keeps them; false for a number
// without a slot.
bool LinearSlotOf(const BARCODES_1D& table, WORD barcode, DWORD* pbAutoModus, WORD* pwDrehung);

// ---------------------------------------------------------------------------
// The two-dimensional codes and the interleaved 2 of 5 codes with their own parameter lists.

inline constexpr WORD kPdf417 = 50;
inline constexpr WORD kMaxicode = 51;
inline constexpr WORD kDataMatrix = 52;
inline constexpr WORD kCodablockF = 53;
inline constexpr WORD kGS1Databar = 54;
inline constexpr WORD kItf52 = 55;
inline constexpr WORD kItf21 = 56;
inline constexpr WORD kQRCode = 57;
inline constexpr WORD kItf31 = 58;
inline constexpr WORD kGS1DataMatrix = 59;
inline constexpr WORD kPzn8 = 60;  // a linear code amid them
inline constexpr WORD kAztec = 61;

constexpr bool HasOwnParameterList(WORD type) {
  return type >= kPdf417 && type <= kAztec && type != kPzn8;
}

// The ITF variants: their block of BARCODES_2D and the wide and narrow element as multiples of the
// block's zoom. The field definition writes each of them as type 56.
struct ItfVariant {
  WORD type;
  BARCODE_ITF BARCODES_2D::*block;
  WORD wide;
  WORD narrow;
};
inline constexpr ItfVariant kItfVariants[] = {
    {kItf21, &BARCODES_2D::barITF21, 2, 1},
    {kItf31, &BARCODES_2D::barITF31, 3, 1},
    {kItf52, &BARCODES_2D::barITF52, 5, 2},
};
static_assert(std::size(kItfVariants) == 3);

// The ITF variant of a type, or null.
constexpr const ItfVariant* ItfVariantOf(WORD type) {
  for (const ItfVariant& variant : kItfVariants) {
    if (variant.type == type) return &variant;
  }
  return nullptr;
}

// The check-digit value of an ITF record by wPruefziffer.
inline constexpr WORD kItfCheckDigits[] = {0, 1, 4, 5};
inline constexpr WORD kItfCheckDigitOther = 1;

// ---------------------------------------------------------------------------
// Text in a vector font from 25 on: the printer font of the two Unicode fonts by the character set
// (wCharSet) of the face's szWGL4_Schriftart entry; other character sets and fonts keep the number.

inline constexpr WORD kFirstUnicodeFont = 25;

struct UnicodeFontNumbers {
  WORD font;
  WORD byCharset[3];
};
inline constexpr UnicodeFontNumbers kUnicodeFontNumbers[] = {{25, {3, 1, 11}}, {26, {4, 2, 12}}};
static_assert(std::size(kUnicodeFontNumbers) == 2);

constexpr WORD UnicodeFontNumber(WORD font, WORD charset) {
  for (const UnicodeFontNumbers& row : kUnicodeFontNumbers) {
    if (row.font == font && charset < std::size(row.byCharset)) return row.byCharset[charset];
  }
  return font;
}

// ---------------------------------------------------------------------------
// Variable texts that reach the object list output unreplaced, each with the DEVMODE's text for it.

struct VariableText {
  const WCHAR* tag;
  WCHAR (XJ_DEVMODE::*text)[61];
};
inline constexpr VariableText kVariableTexts[] = {
    {TEXT("<§time>"), &XJ_DEVMODE::szTimeString}, {TEXT("<§date>"), &XJ_DEVMODE::szDateString},
    {TEXT("<§num>"), &XJ_DEVMODE::szNumString},   {TEXT("<§ext>"), &XJ_DEVMODE::szExtNumString},
    {TEXT("<§aux1>"), &XJ_DEVMODE::szAux1String}, {TEXT("<§aux2>"), &XJ_DEVMODE::szAux2String},
    {TEXT("<§user>"), &XJ_DEVMODE::szUserString}, {TEXT("<§link>"), &XJ_DEVMODE::szLinkString},
};
static_assert(std::size(kVariableTexts) == 8);

// ---------------------------------------------------------------------------
// Colour objects: the pairs of text colour (ulTextColor) and ribbon (the DEVMODE's wFarbband) that
// print with the second head; with ribbon 7 every colour does.

struct ColourPair {
  ULONG textColour;
  WORD ribbon;
  bool only256Colours;  // only on a device of 256 palette colours
};
inline constexpr ColourPair kColourPairs[] = {
    {2, 1, true},  {3, 2, false}, {2, 3, false}, {4, 3, false}, {4, 4, false},
    {5, 4, false}, {5, 5, false}, {6, 5, false}, {8, 6, false}, {9, 6, false},
};
static_assert(std::size(kColourPairs) == 10);
inline constexpr WORD kEveryColourRibbon = 7;

constexpr bool IsColourPair(ULONG textColour, WORD ribbon, DWORD paletteColours) {
  if (ribbon == kEveryColourRibbon) return true;
  for (const ColourPair& pair : kColourPairs) {
    if (pair.textColour == textColour && pair.ribbon == ribbon &&
        (!pair.only256Colours || paletteColours == 256))
      return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The field definition's X and Y by the page's landscape flag and angle, from the base position
// (x, y) and the label's width W and height H, all in 1/100 mm.

enum class FieldAxis { X, Y, WidthMinusX, HeightMinusY };  // x, y, |W - x|, |H - y|

struct FieldPositionRow {
  bool landscape;
  DWORD angle;
  bool turnedOnly;  // only when the DEVMODE turns the page (PDMFLAG_DREHEN, dwWinkel not 0)
  FieldAxis x;
  FieldAxis y;
};
inline constexpr FieldPositionRow kFieldPositions[] = {
    {false, 90, false, FieldAxis::Y, FieldAxis::WidthMinusX},
    {false, 180, false, FieldAxis::WidthMinusX, FieldAxis::HeightMinusY},
    {false, 270, false, FieldAxis::HeightMinusY, FieldAxis::X},
    {true, 0, false, FieldAxis::HeightMinusY, FieldAxis::X},
    {true, 90, true, FieldAxis::HeightMinusY, FieldAxis::X},
    {true, 180, false, FieldAxis::Y, FieldAxis::WidthMinusX},
    {true, 270, false, FieldAxis::WidthMinusX, FieldAxis::HeightMinusY},
};
static_assert(std::size(kFieldPositions) == 7);
// Every other case keeps (x, y).
inline constexpr FieldPositionRow kFieldPositionOther = {false, 0, false, FieldAxis::X,
                                                         FieldAxis::Y};

constexpr const FieldPositionRow& FieldPositionOf(bool landscape, DWORD angle, bool turned) {
  for (const FieldPositionRow& row : kFieldPositions) {
    if (row.landscape == landscape && row.angle == angle && (turned || !row.turnedOnly)) return row;
  }
  return kFieldPositionOther;
}
