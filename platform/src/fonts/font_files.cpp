// The names a font file tells: the 'name' and 'OS/2' tables of a TrueType or OpenType file, or the
// one-line text form of the test fixtures.
#include "fonts/font_files.h"

#include <array>
#include <optional>
#include <string>

#include "internal/unicode.h"

namespace xj {
namespace {

using xjsim::ui::InstalledFont;

// ---------------------------------------------------------------------------
// TrueType and OpenType files (all numbers big-endian)

constexpr uint32_t kTrueTypeVersion = 0x00010000;
constexpr uint32_t kAppleTrueType = 0x74727565;  // "true"
constexpr uint32_t kOpenTypeCff = 0x4F54544F;    // "OTTO"
constexpr size_t kOffsetTableSize = 12;
constexpr size_t kTableRecordSize = 16;
constexpr size_t kNameHeaderSize = 6;
constexpr size_t kNameRecordSize = 12;

constexpr uint16_t kFamilyNameId = 1;
constexpr uint16_t kStyleNameId = 2;
constexpr uint16_t kFullNameId = 4;

constexpr uint16_t kUnicodePlatform = 0;
constexpr uint16_t kMacintoshPlatform = 1;
constexpr uint16_t kWindowsPlatform = 3;
constexpr uint16_t kUsEnglish = 0x0409;

// The 'OS/2' table's first code-page bit field (version 1 and later) and the character set of each
// of its bits.
constexpr size_t kCodePageRangeOffset = 78;
struct CodePageBit {
  int bit;
  BYTE charSet;
};
constexpr CodePageBit kCodePageBits[] = {
    {0, ANSI_CHARSET},    {1, EASTEUROPE_CHARSET},   {2, RUSSIAN_CHARSET},
    {3, GREEK_CHARSET},   {4, TURKISH_CHARSET},      {5, HEBREW_CHARSET},
    {6, ARABIC_CHARSET},  {7, BALTIC_CHARSET},       {8, VIETNAMESE_CHARSET},
    {16, THAI_CHARSET},   {17, SHIFTJIS_CHARSET},    {18, GB2312_CHARSET},
    {19, HANGUL_CHARSET}, {20, CHINESEBIG5_CHARSET}, {31, SYMBOL_CHARSET},
};

// Reads big-endian numbers of the file, each read checked against its end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool Has(size_t offset, size_t size) const {
    return offset <= bytes_.size() && size <= bytes_.size() - offset;
  }
  uint16_t U16(size_t offset) const {
    return static_cast<uint16_t>(Byte(offset) << 8 | Byte(offset + 1));
  }
  uint32_t U32(size_t offset) const { return uint32_t{U16(offset)} << 16 | U16(offset + 2); }
  std::string_view Span(size_t offset, size_t size) const { return bytes_.substr(offset, size); }

 private:
  unsigned Byte(size_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }
  std::string_view bytes_;
};

struct Table {
  size_t offset = 0;
  size_t length = 0;
};

std::optional<Table> FindTable(const Reader& file, std::string_view tag) {
  if (!file.Has(0, kOffsetTableSize)) return std::nullopt;
  const uint32_t version = file.U32(0);
  if (version != kTrueTypeVersion && version != kAppleTrueType && version != kOpenTypeCff)
    return std::nullopt;
  const size_t count = file.U16(4);
  for (size_t i = 0; i < count; ++i) {
    const size_t record = kOffsetTableSize + i * kTableRecordSize;
    if (!file.Has(record, kTableRecordSize)) return std::nullopt;
    if (file.Span(record, 4) != tag) continue;
    const Table table{file.U32(record + 8), file.U32(record + 12)};
    if (!file.Has(table.offset, table.length)) return std::nullopt;
    return table;
  }
  return std::nullopt;
}

// How much a name record is preferred: Windows names in US English first, then other Windows
// names, Unicode names, and Macintosh Roman names last; -1 for a record not read.
int Preference(uint16_t platform, uint16_t encoding, uint16_t language) {
  if (platform == kWindowsPlatform && encoding <= 1) return language == kUsEnglish ? 3 : 2;
  if (platform == kUnicodePlatform) return 1;
  if (platform == kMacintoshPlatform && encoding == 0) return 0;
  return -1;
}

// A name's text: UTF-16 big-endian, or single bytes on the Macintosh platform (read as Latin-1).
std::u16string NameText(std::string_view bytes, uint16_t platform) {
  std::u16string text;
  if (platform == kMacintoshPlatform) {
    for (char c : bytes) text.push_back(static_cast<unsigned char>(c));
    return text;
  }
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                         static_cast<unsigned char>(bytes[i + 1])));
  }
  return text;
}

// The preferred text of a name id in the 'name' table; empty when the table has none.
std::u16string NameOf(const Reader& file, const Table& table, uint16_t nameId) {
  if (table.length < kNameHeaderSize) return {};
  const size_t count = file.U16(table.offset + 2);
  const size_t strings = table.offset + file.U16(table.offset + 4);
  std::u16string best;
  int bestPreference = -1;
  for (size_t i = 0; i < count; ++i) {
    const size_t record = table.offset + kNameHeaderSize + i * kNameRecordSize;
    if (record + kNameRecordSize > table.offset + table.length) break;
    const uint16_t platform = file.U16(record);
    const int preference = Preference(platform, file.U16(record + 2), file.U16(record + 4));
    if (file.U16(record + 6) != nameId || preference <= bestPreference) continue;
    const size_t length = file.U16(record + 8);
    const size_t offset = strings + file.U16(record + 10);
    if (!file.Has(offset, length)) continue;
    best = NameText(file.Span(offset, length), platform);
    bestPreference = preference;
  }
  return best;
}

std::vector<BYTE> CharSetsOf(const Reader& file) {
  const std::optional<Table> os2 = FindTable(file, "OS/2");
  if (!os2 || os2->length < kCodePageRangeOffset + 4 || file.U16(os2->offset) < 1)
    return {ANSI_CHARSET};
  const uint32_t bits = file.U32(os2->offset + kCodePageRangeOffset);
  std::vector<BYTE> sets;
  for (const CodePageBit& entry : kCodePageBits) {
    if ((bits >> entry.bit & 1) != 0) sets.push_back(entry.charSet);
  }
  if (sets.empty()) sets.push_back(ANSI_CHARSET);
  return sets;
}

std::vector<InstalledFont> FontsOfTrueType(std::string_view bytes) {
  const Reader file(bytes);
  const std::optional<Table> names = FindTable(file, "name");
  if (!names) return {};
  InstalledFont font;
  font.family = NameOf(file, *names, kFamilyNameId);
  if (font.family.empty()) return {};
  font.fullName = NameOf(file, *names, kFullNameId);
  if (font.fullName.empty()) font.fullName = font.family;
  const std::u16string style = NameOf(file, *names, kStyleNameId);
  if (!style.empty()) font.style = style;
  font.charSets = CharSetsOf(file);
  return {font};
}

// ---------------------------------------------------------------------------
// The text form: XJ-FONT family=...; full=..., ...; charsets=0, 238

constexpr std::string_view kTextFormStart = "XJ-FONT ";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(Trimmed(text.substr(start, end - start)));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// What a full name holds after its family's name; "Regular" when nothing.
std::u16string StyleOf(std::u16string_view fullName, std::u16string_view family) {
  if (fullName.size() > family.size() && fullName.substr(0, family.size()) == family) {
    const std::u16string_view rest = fullName.substr(family.size());
    const size_t first = rest.find_first_not_of(u' ');
    if (first != std::u16string_view::npos) return std::u16string(rest.substr(first));
  }
  return u"Regular";
}

// The character sets of the text form; false for an item that is no number from 0 to 255.
bool ParseCharSets(std::string_view list, std::vector<BYTE>& sets) {
  sets.clear();
  for (std::string_view item : Split(list, ',')) {
    if (item.empty() || item.size() > 3 || item.find_first_not_of("0123456789") != item.npos)
      return false;
    const int value = std::stoi(std::string(item));
    if (value > 255) return false;
    sets.push_back(static_cast<BYTE>(value));
  }
  return true;
}

std::vector<InstalledFont> FontsOfText(std::string_view text) {
  std::u16string family;
  std::vector<std::u16string> fullNames;
  std::vector<BYTE> charSets{ANSI_CHARSET};
  for (std::string_view field : Split(Trimmed(text.substr(kTextFormStart.size())), ';')) {
    const size_t equals = field.find('=');
    if (equals == std::string_view::npos) return {};
    const std::string_view key = Trimmed(field.substr(0, equals));
    const std::string_view value = Trimmed(field.substr(equals + 1));
    if (key == "family") {
      family = Utf8ToUtf16(value);
    } else if (key == "full") {
      for (std::string_view name : Split(value, ','))
        if (!name.empty()) fullNames.push_back(Utf8ToUtf16(name));
    } else if (key != "charsets" || !ParseCharSets(value, charSets)) {
      return {};
    }
  }
  if (family.empty()) return {};
  if (fullNames.empty()) fullNames.push_back(family);
  std::vector<InstalledFont> fonts;
  for (const std::u16string& fullName : fullNames)
    fonts.push_back({family, fullName, StyleOf(fullName, family), charSets});
  return fonts;
}

}  // namespace

std::vector<InstalledFont> FontsOfFile(std::string_view bytes) {
  if (bytes.substr(0, kTextFormStart.size()) == kTextFormStart) return FontsOfText(bytes);
  return FontsOfTrueType(bytes);
}

}  // namespace xj
