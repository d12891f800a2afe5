// Barcode settings tables: every entry's id and defaults at its offset in the stored bytes, the
// two mask rules, the tags that stop the defaulting, and a missing table.
#include "settings/models/barcode_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "settings/library/trace_output.h"
#include "support/test_support.h"

namespace {

using namespace std::string_view_literals;

// Junk byte for ExpectInitWrites. Every byte that init leaves alone keeps this value and then
// fails against the zero-based expected table. The field where a tag would sit holds 0xbdbd
// characters, so no tag can stop the defaulting.
constexpr BYTE kFill = 0xbd;

// Writes value little-endian, lowest byte first, and keeps only the low width bytes. For example,
// Put(bytes, 10, 2, 950) stores 0xB6 at 10 and 0x03 at 11. at + width must not pass the vector's
// size.
void Put(std::vector<BYTE>& bytes, size_t at, size_t width, DWORD value) {
  for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// The fields that start every entry and block: wID, two bytes of padding, bAutoModus 1, wDrehung 0.
void PutHead(std::vector<BYTE>& bytes, size_t at, WORD id) {
  // Bytes 2 and 3 are not written and stay zero as the padding.
  Put(bytes, at, 2, id);
  // One four-byte write sets byte at+4 to 1 and zeroes at+5 to at+7. No builder here writes bytes
  // at+8 and at+9, so they must come out zero.
  Put(bytes, at + 4, 4, 1);
}

// Each UTF-16 unit becomes two little-endian bytes, so the 8-unit tag u"1DCodes\0" fills 16 bytes.
// The explicit \0 makes the eighth unit zero instead of leaving it out.
void PutTag(std::vector<BYTE>& bytes, size_t at, std::u16string_view tag) {
  for (size_t i = 0; i < tag.size(); ++i) Put(bytes, at + 2 * i, 2, tag[i]);
}

// Compares the table's bytes with the expected ones, entry by entry (named in the failure) and then
// whole, so that a byte outside every entry counts too.
template <typename Table, typename Entries>
void ExpectBytes(const Table& table, const std::vector<BYTE>& expected, const Entries& entries) {
  // Reads the table as raw bytes, so padding and every byte that init wrote or skipped are
  // compared.
  const auto* bytes = reinterpret_cast<const BYTE*>(&table);
  // If the table's size and the expected vector disagree, this stops the test before the slices
  // below could read past either buffer.
  ASSERT_EQ(expected.size(), sizeof(Table));
  for (size_t i = 0; i < std::size(entries); ++i) {
    // Names the member in each failure reported during this iteration.
    SCOPED_TRACE(entries[i].member);
    // A slice ends where the next entry begins, so entries must be listed in ascending offset. The
    // last slice runs to the table's end and so includes the tag: barPharmacode covers 736 to 776,
    // and the tag sits at 760 to 776.
    const size_t end = i + 1 < std::size(entries) ? entries[i + 1].offset : expected.size();
    // Compares only this entry's bytes, through xjtest::HexDump, so a failure shows the entry's
    // bytes as dumped text.
    EXPECT_EQ(xjtest::HexDump(std::vector<BYTE>(bytes + entries[i].offset, bytes + end)),
              xjtest::HexDump(
                  std::vector<BYTE>(expected.begin() + entries[i].offset, expected.begin() + end)));
  }
  EXPECT_EQ(xjtest::HexDump(std::vector<BYTE>(bytes, bytes + sizeof(Table))),
            xjtest::HexDump(expected));
}

// Runs init on a table filled with junk and without its tag, and compares the result.
template <typename Table, typename Entries>
void ExpectInitWrites(void (*init)(Table*, DWORD), DWORD docFeatures,
                      const std::vector<BYTE>& expected, const Entries& entries) {
  // Only default-constructed; the memset that follows sets all of its bytes.
  Table table;
  // Because of this fill, any zero that the expected table wants must be written by init itself
  // and cannot come from zeroed memory.
  std::memset(&table, kFill, sizeof(table));
  // init gets the mask that decides each wSupported.
  init(&table, docFeatures);
  ExpectBytes(table, expected, entries);
}

// ---------------------------------------------------------------------------
// The 1D table

enum class Kind { Ratio, Ean, Modul };

// One row per member of the 1D table, giving what PutEntry1D writes for it. Its offset also bounds
// the member's slice in ExpectBytes.
struct Entry1D {
  const char* member;
  // Byte offset in the table. Ratio entries lie 28 bytes apart (0, 28, ... 420), Ean and Modul
  // entries 24 apart (448, 472, ... 736), and the tag follows at 760.
  size_t offset;
  // Chooses which of the three field layouts PutEntry1D writes.
  Kind kind;
  WORD id;
  WORD height;
  WORD ratio1;  // wV1Dick, or wSCZahl of an EAN entry
  WORD ratio2;  // wV2Duenn
  // Written as the entry's last field: at +26 for Ratio, +22 for Ean and +20 for Modul.
  WORD multiplier;
  bool extended;  // no printer barcode on a model with DOC_FEATURE_NO_EXT_1D
};

// Sixteen Ratio, six Ean and seven Modul rows, in ascending offset. Ids repeat across variants (30
// for the three barCode39 rows, 46 for the three Ex rows), so only the offset tells those entries
// apart.
constexpr Entry1D k1DEntries[] = {
    {.member = "barCode39_21",
     .offset = 0,
     .kind = Kind::Ratio,
     .id = 30,
     .height = 950,
     .ratio1 = 2,
     .ratio2 = 1,
     .multiplier = 10,
     .extended = false},
    {.member = "barCode39_31",
     .offset = 28,
     .kind = Kind::Ratio,
     .id = 30,
     .height = 950,
     .ratio1 = 3,
     .ratio2 = 1,
     .multiplier = 10,
     .extended = false},
    {.member = "barCode39_52",
     .offset = 56,
     .kind = Kind::Ratio,
     .id = 30,
     .height = 950,
     .ratio1 = 5,
     .ratio2 = 2,
     .multiplier = 10,
     .extended = false},
    {.member = "barCode39_21Ex",
     .offset = 84,
     .kind = Kind::Ratio,
     .id = 46,
     .height = 950,
     .ratio1 = 2,
     .ratio2 = 1,
     .multiplier = 10,
     .extended = true},
    {.member = "barCode39_31Ex",
     .offset = 112,
     .kind = Kind::Ratio,
     .id = 46,
     .height = 950,
     .ratio1 = 3,
     .ratio2 = 1,
     .multiplier = 10,
     .extended = true},
    {.member = "barCode39_52Ex",
     .offset = 140,
     .kind = Kind::Ratio,
     .id = 46,
     .height = 950,
     .ratio1 = 5,
     .ratio2 = 2,
     .multiplier = 10,
     .extended = true},
    {.member = "barCode25I_21",
     .offset = 168,
     .kind = Kind::Ratio,
     .id = 31,
     .height = 850,
     .ratio1 = 2,
     .ratio2 = 1,
     .multiplier = 12,
     .extended = false},
    {.member = "barCode25I_31",
     .offset = 196,
     .kind = Kind::Ratio,
     .id = 31,
     .height = 850,
     .ratio1 = 3,
     .ratio2 = 1,
     .multiplier = 12,
     .extended = false},
    {.member = "barCode25I_52",
     .offset = 224,
     .kind = Kind::Ratio,
     .id = 31,
     .height = 850,
     .ratio1 = 5,
     .ratio2 = 2,
     .multiplier = 12,
     .extended = false},
    {.member = "barPZN_21",
     .offset = 252,
     .kind = Kind::Ratio,
     .id = 41,
     .height = 850,
     .ratio1 = 2,
     .ratio2 = 1,
     .multiplier = 12,
     .extended = false},
    {.member = "barPZN_31",
     .offset = 280,
     .kind = Kind::Ratio,
     .id = 41,
     .height = 850,
     .ratio1 = 3,
     .ratio2 = 1,
     .multiplier = 12,
     .extended = false},
    {.member = "barPZN_52",
     .offset = 308,
     .kind = Kind::Ratio,
     .id = 41,
     .height = 850,
     .ratio1 = 5,
     .ratio2 = 2,
     .multiplier = 12,
     .extended = false},
    {.member = "barCodabar",
     .offset = 336,
     .kind = Kind::Ratio,
     .id = 36,
     .height = 850,
     .ratio1 = 5,
     .ratio2 = 2,
     .multiplier = 12,
     .extended = false},
    {.member = "barPZN8_21",
     .offset = 364,
     .kind = Kind::Ratio,
     .id = 60,
     .height = 850,
     .ratio1 = 2,
     .ratio2 = 1,
     .multiplier = 12,
     .extended = false},
    {.member = "barPZN8_31",
     .offset = 392,
     .kind = Kind::Ratio,
     .id = 60,
     .height = 850,
     .ratio1 = 3,
     .ratio2 = 1,
     .multiplier = 12,
     .extended = false},
    {.member = "barPZN8_52",
     .offset = 420,
     .kind = Kind::Ratio,
     .id = 60,
     .height = 850,
     .ratio1 = 5,
     .ratio2 = 2,
     .multiplier = 12,
     .extended = false},
    {.member = "barEAN8",
     .offset = 448,
     .kind = Kind::Ean,
     .id = 32,
     .height = 850,
     .ratio1 = 1,
     .ratio2 = 0,
     .multiplier = 11,
     .extended = false},
    {.member = "barEAN13",
     .offset = 472,
     .kind = Kind::Ean,
     .id = 33,
     .height = 850,
     .ratio1 = 1,
     .ratio2 = 0,
     .multiplier = 11,
     .extended = false},
    {.member = "barUPCA",
     .offset = 496,
     .kind = Kind::Ean,
     .id = 34,
     .height = 850,
     .ratio1 = 1,
     .ratio2 = 0,
     .multiplier = 11,
     .extended = false},
    {.member = "barUPCE",
     .offset = 520,
     .kind = Kind::Ean,
     .id = 35,
     .height = 850,
     .ratio1 = 1,
     .ratio2 = 0,
     .multiplier = 11,
     .extended = false},
    {.member = "barEAN_ADDON",
     .offset = 544,
     .kind = Kind::Ean,
     .id = 38,
     .height = 850,
     .ratio1 = 1,
     .ratio2 = 0,
     .multiplier = 11,
     .extended = false},
    {.member = "barEAN128",
     .offset = 568,
     .kind = Kind::Ean,
     .id = 39,
     .height = 950,
     .ratio1 = 3,
     .ratio2 = 0,
     .multiplier = 12,
     .extended = false},
    {.member = "barCode128",
     .offset = 592,
     .kind = Kind::Modul,
     .id = 37,
     .height = 950,
     .ratio1 = 0,
     .ratio2 = 0,
     .multiplier = 12,
     .extended = false},
    {.member = "barCode93",
     .offset = 616,
     .kind = Kind::Modul,
     .id = 40,
     .height = 950,
     .ratio1 = 0,
     .ratio2 = 0,
     .multiplier = 13,
     .extended = false},
    {.member = "barLeitcode",
     .offset = 640,
     .kind = Kind::Modul,
     .id = 43,
     .height = 850,
     .ratio1 = 0,
     .ratio2 = 0,
     .multiplier = 12,
     .extended = true},
    {.member = "barIdentcode",
     .offset = 664,
     .kind = Kind::Modul,
     .id = 44,
     .height = 850,
     .ratio1 = 0,
     .ratio2 = 0,
     .multiplier = 12,
     .extended = true},
    {.member = "barCode128A",
     .offset = 688,
     .kind = Kind::Modul,
     .id = 47,
     .height = 950,
     .ratio1 = 0,
     .ratio2 = 0,
     .multiplier = 12,
     .extended = false},
    {.member = "barCode128B",
     .offset = 712,
     .kind = Kind::Modul,
     .id = 48,
     .height = 950,
     .ratio1 = 0,
     .ratio2 = 0,
     .multiplier = 12,
     .extended = false},
    {.member = "barPharmacode",
     .offset = 736,
     .kind = Kind::Modul,
     .id = 49,
     .height = 850,
     .ratio1 = 0,
     .ratio2 = 0,
     .multiplier = 10,
     .extended = false},
};

// One entry's bytes: check digit 0, human-readable line 1, base point 7, zoom 1 (ratio entries),
// module width 0 (module entries).
void PutEntry1D(std::vector<BYTE>& bytes, const Entry1D& e, WORD supported) {
  const size_t at = e.offset;
  PutHead(bytes, at, e.id);
  // Height sits at +10 in all three layouts, right after the head.
  Put(bytes, at + 10, 2, e.height);
  // The layouts differ in how many ratio fields come first, so the common defaults shift. The
  // values 1 and 7 land at +18/+20 for Ratio, +16/+18 for Ean and +14/+16 for Modul. wSupported
  // lands at +24, +20 and +18.
  switch (e.kind) {
    // Byte +16 stays zero, only Ratio entries get the extra 1 at +22, and the layout fills all 28
    // bytes.
    case Kind::Ratio:
      Put(bytes, at + 12, 2, e.ratio1);
      Put(bytes, at + 14, 2, e.ratio2);
      Put(bytes, at + 18, 2, 1);
      Put(bytes, at + 20, 2, 7);
      Put(bytes, at + 22, 2, 1);
      Put(bytes, at + 24, 2, supported);
      Put(bytes, at + 26, 2, e.multiplier);
      break;
    // Only ratio1 is written; ratio2 is ignored and +14 stays zero. The layout ends exactly at the
    // 24-byte entry size.
    case Kind::Ean:
      Put(bytes, at + 12, 2, e.ratio1);
      Put(bytes, at + 16, 2, 1);
      Put(bytes, at + 18, 2, 7);
      Put(bytes, at + 20, 2, supported);
      Put(bytes, at + 22, 2, e.multiplier);
      break;
    // ratio1 and ratio2 are ignored. +12 stays zero, and so do +22 and +23, the last two bytes of
    // the 24-byte entry.
    case Kind::Modul:
      Put(bytes, at + 14, 2, 1);
      Put(bytes, at + 16, 2, 7);
      Put(bytes, at + 18, 2, supported);
      Put(bytes, at + 20, 2, e.multiplier);
      break;
  }
}

// One mask setting with the wSupported it should produce, used by both the 1D and the 2D suite.
struct MaskCase {
  const char* name;
  // Passed to init as its second argument.
  DWORD docFeatures;
  WORD supported;  // wSupported of the entries that the mask rule concerns
};

class Init1DTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(Init1DTest, WritesEveryEntryAndTheTag) {
  const MaskCase& c = GetParam();
  // 776 bytes are 760 of entries plus the 16-byte tag. The zero base means every byte not set
  // below must come out zero.
  std::vector<BYTE> expected(776, 0);
  for (const Entry1D& entry : k1DEntries)
    PutEntry1D(expected, entry, entry.extended ? c.supported : 1);
  // 760 + 16 = 776, so the tag fills the table's last 16 bytes.
  PutTag(expected, 760, u"1DCodes\0"sv);

  // Uses k1DEntries both to build the expected bytes and to slice the comparison.
  ExpectInitWrites(Init1DBarcodes, c.docFeatures, expected, k1DEntries);
}

// Bit 0x4000 alone zeroes the extended rows, and 0x10000 alone changes nothing here. Every bit
// except 0x4000 still yields 1, so no other bit reaches the 1D table. The last argument turns each
// case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Masks, Init1DTest,
                         ::testing::Values(MaskCase{"AllPrinterBarcodes", 0x0, 1},
                                           MaskCase{"NoExtended1D", 0x4000, 0},
                                           MaskCase{"NoPrinterBarcodesLeaves1DAlone", 0x10000, 1},
                                           MaskCase{"EveryOtherBit", ~DWORD{0x4000}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The 2D table

struct Field {
  // Byte offset from the block's start.
  size_t offset;  // in the block
  size_t width;
  // Written little-endian over width bytes.
  DWORD value;
};

// One block of the 2D table: the shared head plus the block's own nonzero fields. There is no
// layout kind, because each block lists its fields directly.
struct Block2D {
  const char* member;
  size_t offset;
  WORD id;
  size_t supportedAt;         // offset of wSupported in the block
  std::vector<Field> fields;  // the defaults behind wDrehung that are not 0
};

// Shared by the three ITF blocks, which differ only in their id. The last field ends at 26, where
// wSupported follows.
const std::vector<Field> kItfFields = {{10, 2, 1500}, {12, 2, 1}, {14, 2, 1},   {16, 2, 1},
                                       {18, 2, 7},    {20, 2, 2}, {22, 2, 100}, {24, 2, 400}};

// Listed in ascending offset for ExpectBytes. Sizes vary from 20 (barMaxicode, 112 to 132) to 28.
// Ids are not in offset order (56, 58, 55 for the ITF blocks). The QR block's four-byte field is
// written as four 0xFF bytes.
const Block2D k2DBlocks[] = {
    {.member = "barITF21", .offset = 0, .id = 56, .supportedAt = 26, .fields = kItfFields},
    {.member = "barITF31", .offset = 28, .id = 58, .supportedAt = 26, .fields = kItfFields},
    {.member = "barITF52", .offset = 56, .id = 55, .supportedAt = 26, .fields = kItfFields},
    // wVBreiteHoehe, wECL, wStil, the column and row counts: 0.
    {.member = "barPDF417",
     .offset = 84,
     .id = 50,
     .supportedAt = 26,
     .fields = {{10, 2, 11}, {18, 2, 7}, {24, 2, 20}}},
    {.member = "barMaxicode",
     .offset = 112,
     .id = 51,
     .supportedAt = 18,
     .fields = {{10, 2, 1}, {12, 2, 1}, {14, 2, 2}, {16, 2, 7}}},
    {.member = "barDataMatrix",
     .offset = 132,
     .id = 52,
     .supportedAt = 20,
     .fields = {{10, 2, 100}, {14, 2, 5}, {16, 2, 6}, {18, 2, 7}}},
    {.member = "barCodablockF",
     .offset = 156,
     .id = 53,
     .supportedAt = 22,
     .fields = {{10, 2, 150}, {16, 2, 1}, {18, 2, 4}, {20, 2, 7}}},
    {.member = "barGS1_Databar",
     .offset = 180,
     .id = 54,
     .supportedAt = 20,
     .fields = {{10, 2, 4}, {12, 2, 3}, {14, 2, 1}, {16, 2, 1}, {18, 2, 7}}},
    {.member = "barQRCode",
     .offset = 204,
     .id = 57,
     .supportedAt = 26,
     .fields = {{10, 2, 2}, {12, 2, 1}, {16, 4, 0xFFFFFFFF}, {20, 2, 50}, {22, 2, 3}, {24, 2, 7}}},
    {.member = "barGS1_DataMatrix",
     .offset = 232,
     .id = 59,
     .supportedAt = 20,
     .fields = {{10, 2, 100}, {14, 2, 5}, {16, 2, 6}, {18, 2, 7}}},
    // wFormat, dwErrorC and wMode: 0.
    {.member = "barAztec",
     .offset = 256,
     .id = 61,
     .supportedAt = 24,
     .fields = {{10, 2, 100}, {22, 2, 7}}},
};

class Init2DTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(Init2DTest, WritesEveryBlockAndTheTag) {
  const MaskCase& c = GetParam();
  // 300 bytes are 284 of blocks plus the 16-byte tag.
  std::vector<BYTE> expected(300, 0);
  for (const Block2D& block : k2DBlocks) {
    // Every block starts with the same head as a 1D entry.
    PutHead(expected, block.offset, block.id);
    for (const Field& field : block.fields)
      Put(expected, block.offset + field.offset, field.width, field.value);
    // Written last, at the block's own offset. Every block takes the case's value, unlike the 1D
    // table, where only extended rows do.
    Put(expected, block.offset + block.supportedAt, 2, c.supported);
  }
  // The tag at 284 ends at 300, the table's size.
  PutTag(expected, 284, u"2DCodes\0"sv);

  ExpectInitWrites(Init2DBarcodes, c.docFeatures, expected, k2DBlocks);
}

// Here 0x10000 zeroes every block's wSupported and 0x4000 leaves them at 1. All bits except
// 0x10000 still give 1.
INSTANTIATE_TEST_SUITE_P(Masks, Init2DTest,
                         ::testing::Values(MaskCase{"AllPrinterBarcodes", 0x0, 1},
                                           MaskCase{"NoPrinterBarcodes", 0x10000, 0},
                                           MaskCase{"NoExtended1DLeaves2DAlone", 0x4000, 1},
                                           MaskCase{"EveryOtherBit", ~DWORD{0x10000}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Tags

struct TagCase {
  const char* name;
  std::u16string_view
      field;  // the 8 characters of the tag field; '#' is the table's digit, '!' the other's
  std::u16string_view after;  // the characters that follow the table in memory
  // Whether init leaves every byte of the table unchanged.
  bool kept;
};

// Runs each field pattern against both tables, with their digits swapped.
class TagTest : public ::testing::TestWithParam<TagCase> {
 protected:
  // Puts a zeroed table with the case's tag field in a larger block, runs init on it and tells
  // whether the table kept its bytes.
  template <typename Table, typename Init>
  bool Kept(char16_t digit, char16_t otherDigit, Init init) {
    const TagCase& c = GetParam();
    // Zero-initialised and 16 bytes longer than the table; alignas lets the byte block serve as a
    // Table. szTag ends the table (the 1D tag lies at 760 to 776), so the bytes after the table
    // continue the field, and after's characters go there.
    alignas(Table) BYTE block[sizeof(Table) + 16] = {};
    auto* table = reinterpret_cast<Table*>(block);
    // '#' becomes the table's digit and '!' the other table's. For the 1D table, u"!DCodes\0"
    // reads "2DCodes", which is the 2D table's tag.
    for (size_t i = 0; i < 8; ++i)
      table->szTag[i] = c.field[i] == u'#' ? digit : c.field[i] == u'!' ? otherDigit : c.field[i];
    // Up to eight characters fit the 16 zeroed bytes; unused bytes stay zero.
    for (size_t i = 0; i < c.after.size(); ++i) Put(bytesAfter_, 2 * i, 2, c.after[i]);
    // Places them right after the table, where a search reading past szTag would meet them.
    std::memcpy(block + sizeof(Table), bytesAfter_.data(), bytesAfter_.size());
    // Snapshot of the table only, without the bytes that follow it.
    std::vector<BYTE> before(block, block + sizeof(Table));
    // Mask 0, so the mask plays no part in whether the table is kept.
    init(table, 0);
    // A defaulting init always changes the zeroed table, because its ids and defaults are nonzero.
    // Equal bytes therefore mean init kept the table.
    return std::memcmp(before.data(), block, sizeof(Table)) == 0;
  }

  // Persists across both Kept calls in one test; the same after characters are rewritten at the
  // same positions each time.
  std::vector<BYTE> bytesAfter_ = std::vector<BYTE>(16, 0);
};

// Each case must hold for both tables.
TEST_P(TagTest, OnlyATagWithinTheFieldKeepsTheTable) {
  EXPECT_EQ(Kept<BARCODES_1D>(u'1', u'2', Init1DBarcodes), GetParam().kept);
  EXPECT_EQ(Kept<BARCODES_2D>(u'2', u'1', Init2DBarcodes), GetParam().kept);
}

// The tag may sit anywhere in the field and needs no closing zero (x#DCodes). It must lie wholly
// inside the field: the 's' after the table does not complete xx#DCode. Case and digit must match
// exactly. A zeroed table carrying the tag is still kept, so no other field is checked.
INSTANTIATE_TEST_SUITE_P(
    Fields, TagTest,
    ::testing::Values(
        TagCase{.name = "TagKeepsEvenZeroFields",
                .field = u"#DCodes\0"sv,
                .after = u""sv,
                .kept = true},
        TagCase{.name = "TagFurtherIn", .field = u"x#DCodes"sv, .after = u""sv, .kept = true},
        TagCase{
            .name = "TagCutByTheFieldsEnd", .field = u"xx#DCode"sv, .after = u"s"sv, .kept = false},
        TagCase{.name = "ShorterText", .field = u"#DCode\0\0"sv, .after = u""sv, .kept = false},
        TagCase{.name = "OtherTablesTag", .field = u"!DCodes\0"sv, .after = u""sv, .kept = false},
        TagCase{.name = "LowerCase", .field = u"#dcodes\0"sv, .after = u""sv, .kept = false},
        TagCase{.name = "Empty", .field = u"\0\0\0\0\0\0\0\0"sv, .after = u""sv, .kept = false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A missing table

TEST(MissingTableTest, OnlyThe1DTableTracesIt) {
  // Starts from a fresh simulated system, so the trace file and its contents come only from this
  // test.
  xjtest::UseFreshSystem();
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  // The lines below are traced only while this file is open.
  ASSERT_TRUE(OpenDlgDebugFile(u"C:\\barcodes-dlg-dbg.txt"));
  // A null table makes the 1D init write its error line.
  Init1DBarcodes(nullptr, 0);
  // The 2D init adds no line for a null table, so the closing line follows the 1D error directly.
  Init2DBarcodes(nullptr, 0);
  // Closing writes the last expected line.
  CloseDebugFile();
  // Each line's final LF is dropped; "ö" and "ü" in code page 1252. The closing line follows at
  // once.
  const std::string expected =
      "xjdrvlib:  OpenDlgDebugFile() Datei C:\\barcodes-dlg-dbg.txt ge\xf6"
      "ffnet \r"
      "ERROR UI(BarcodesUI.cpp):  Init1DBarcodes() pBarcodes_1D ist ung\xfc"
      "ltig \r"
      "xjdrvlib:  CloseDebugFile()";
  // Read back through the simulated platform.
  const std::string trace = xjtest::ReadPlatformFile(u"C:\\barcodes-dlg-dbg.txt");
  // Only the expected prefix is compared; nothing after the closing line's text is checked.
  EXPECT_EQ(trace.substr(0, expected.size()), expected);
}

}  // namespace
