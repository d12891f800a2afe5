// The engine behind the text objects: builds a STROBJ with its glyph positions and a FONTOBJ with
// its IFIMETRICS block from the caller's fields, keeps them in a table keyed by their addresses,
// and walks the glyph runs of a string object.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gdi/gdi_internal.h"

namespace xj::gdi {
namespace {

// A string object with the storage its STROBJ points into. pgp and pwszOrg point into glyphs and
// text, so the record stays at one heap address for as long as the table holds it.
struct StringRecord {
  STROBJ object{};
  std::u16string text;
  std::vector<GLYPHPOS> glyphs;
  // Glyphs handed out per NextGlyphRun call when positions are not carried; 0 means all at once.
  ULONG runSize = 0;
  bool carriesPositions = false;
  ULONG next = 0;  // the first glyph of the next run
};

struct FontRecord {
  FONTOBJ object{};
  std::vector<std::uint32_t> metrics;  // IFIMETRICS followed by its names, 4-byte aligned
};

// Every object made by CreateTextObjects, keyed by the address of the object inside its record, so
// a pointer the engine did not hand out is simply not found. nextUniq gives each font its iUniq,
// starting at 1.
struct Table {
  std::mutex mutex;
  std::map<const STROBJ*, std::unique_ptr<StringRecord>> strings;
  std::map<const FONTOBJ*, std::unique_ptr<FontRecord>> fonts;
  ULONG nextUniq = 1;
};

Table& Objects() {
  static Table table;
  return table;
}

// The record of a string object, or null; the caller holds the table lock.
StringRecord* FindString(Table& table, const STROBJ* string) {
  const auto found = table.strings.find(string);
  return found == table.strings.end() ? nullptr : found->second.get();
}

// The caller has checked that positions has one entry per character. Each glyph's handle is its
// character code, with no glyph bits.
std::unique_ptr<StringRecord> BuildString(const xjsim::TextObjectFields& fields) {
  auto record = std::make_unique<StringRecord>();
  record->text = fields.text;
  record->runSize = fields.runSize;
  record->carriesPositions = fields.carriesPositions;
  for (size_t i = 0; i < fields.text.size(); ++i) {
    record->glyphs.push_back(GLYPHPOS{fields.text[i], nullptr, fields.positions[i]});
  }
  STROBJ& object = record->object;
  object.cGlyphs = static_cast<ULONG>(fields.text.size());
  object.flAccel = fields.accel;
  object.rclBkGround = fields.background;
  // Without carried positions pgp stays null, and the positions are reached only by enumerating
  // runs.
  object.pgp = fields.carriesPositions ? record->glyphs.data() : nullptr;
  object.pwszOrg = record->text.data();
  return record;
}

// Takes the style name from the bold and italic bits of fsSelection; both set gives "Bold Italic".
const char16_t* StyleName(USHORT selection) {
  const bool bold = (selection & FM_SEL_BOLD) != 0;
  const bool italic = (selection & FM_SEL_ITALIC) != 0;
  return bold && italic ? u"Bold Italic" : bold ? u"Bold" : italic ? u"Italic" : u"Regular";
}

// The IFIMETRICS block: the record, then the family, style, face and unique names, each with its
// null; cjThis counts them all.
std::vector<std::uint32_t> BuildMetrics(const xjsim::TextObjectFields& fields) {
  const std::u16string names[] = {fields.faceName, StyleName(fields.selection), fields.faceName,
                                  fields.faceName};
  // Names follow the record in order. With face "Arial" the family name starts at
  // sizeof(IFIMETRICS) and takes 12 bytes with its null, so the style name starts 12 bytes later.
  size_t size = sizeof(IFIMETRICS);
  LONG offsets[4] = {};
  for (size_t i = 0; i < 4; ++i) {
    offsets[i] = static_cast<LONG>(size);
    size += (names[i].size() + 1) * sizeof(WCHAR);
  }
  // Rounds up to whole 4-byte words, zero-filled; 250 bytes gives 63 words. The uint32 vector
  // keeps the IFIMETRICS aligned.
  std::vector<std::uint32_t> block((size + 3) / 4, 0);
  auto* bytes = reinterpret_cast<BYTE*>(block.data());
  for (size_t i = 0; i < 4; ++i) {
    std::memcpy(bytes + offsets[i], names[i].c_str(), (names[i].size() + 1) * sizeof(WCHAR));
  }
  // The record is built apart and copied over the block's start, which no name overlaps. cjThis
  // holds the unrounded size.
  IFIMETRICS metrics{};
  metrics.cjThis = static_cast<ULONG>(size);
  metrics.dpwszFamilyName = offsets[0];
  metrics.dpwszStyleName = offsets[1];
  metrics.dpwszFaceName = offsets[2];
  metrics.dpwszUniqueName = offsets[3];
  metrics.usWinWeight = fields.weight;
  metrics.fsSelection = fields.selection;
  std::memcpy(bytes, &metrics, sizeof(metrics));
  return block;
}

std::unique_ptr<FontRecord> BuildFont(const xjsim::TextObjectFields& fields, ULONG uniq) {
  auto record = std::make_unique<FontRecord>();
  record->metrics = BuildMetrics(fields);
  FONTOBJ& object = record->object;
  object.iUniq = uniq;
  object.iFace = fields.faceIndex;
  object.flFontType = fields.fontType;
  object.sizLogResPpi = SIZE{fields.dpi, fields.dpi};
  return record;
}

}  // namespace

// Both outputs are null on failure. The string record is built outside the lock; the font, which
// takes the next iUniq, is built under it. The objects live until DestroyTextObjects.
bool CreateTextObjects(const xjsim::TextObjectFields& fields, STROBJ*& string, FONTOBJ*& font) {
  string = nullptr;
  font = nullptr;
  if (fields.positions.size() != fields.text.size()) return false;
  std::unique_ptr<StringRecord> stringRecord = BuildString(fields);
  Table& table = Objects();
  std::lock_guard<std::mutex> lock(table.mutex);
  std::unique_ptr<FontRecord> fontRecord = BuildFont(fields, table.nextUniq++);
  string = &stringRecord->object;
  font = &fontRecord->object;
  table.strings.emplace(string, std::move(stringRecord));
  table.fonts.emplace(font, std::move(fontRecord));
  return true;
}

// Erasing frees the records and the objects inside them; a null or unknown pointer erases nothing.
void DestroyTextObjects(STROBJ* string, FONTOBJ* font) {
  Table& table = Objects();
  std::lock_guard<std::mutex> lock(table.mutex);
  table.strings.erase(string);
  table.fonts.erase(font);
}

bool RestartEnumeration(const STROBJ* string) {
  Table& table = Objects();
  std::lock_guard<std::mutex> lock(table.mutex);
  StringRecord* record = FindString(table, string);
  if (record == nullptr) return false;
  record->next = 0;
  return true;
}

// Fails only for an unknown object. With 10 glyphs and runSize 4, calls give 4, 4 and 2 with more
// true, true, false, then 0 glyphs until RestartEnumeration. When positions are carried or runSize
// is 0, the first call gives all 10.
bool NextGlyphRun(const STROBJ* string, GlyphRun& run) {
  Table& table = Objects();
  std::lock_guard<std::mutex> lock(table.mutex);
  StringRecord* record = FindString(table, string);
  if (record == nullptr) return false;
  const ULONG total = static_cast<ULONG>(record->glyphs.size());
  // Clamped so total - first cannot wrap.
  const ULONG first = std::min(record->next, total);
  const bool whole = record->carriesPositions || record->runSize == 0;
  run.count = whole ? total - first : std::min(record->runSize, total - first);
  run.positions = record->glyphs.data() + first;
  record->next = first + run.count;
  run.more = record->next < total;
  return true;
}

// Points into the font record's block, valid until that font is destroyed.
IFIMETRICS* MetricsOf(const FONTOBJ* font) {
  Table& table = Objects();
  std::lock_guard<std::mutex> lock(table.mutex);
  const auto found = table.fonts.find(font);
  if (found == table.fonts.end()) return nullptr;
  return reinterpret_cast<IFIMETRICS*>(found->second->metrics.data());
}

}  // namespace xj::gdi
