/*
 * Parses INF text into sections of lines, each with an optional key and a list of fields.
 * ReadSections splits the text into physical lines, strips ';' comments, joins lines ending in a
 * backslash, and splits each line into fields made of quoted and unquoted segments. StringsOf
 * builds a case-folded table from the Strings sections. ParseInf then replaces %name% in the
 * unquoted segments of the other sections and merges sections with the same name. Section and key
 * lookups ignore case, and InfTextOfBytes decodes UTF-16LE text that has a byte order mark, or
 * UTF-8 otherwise.
 */
#include "setup/inf_parser.h"

#include <map>

#include "internal/unicode.h"
#include "platform/setup_api.h"

namespace xj {
namespace {

// A piece of a field as written: quoted text is kept as it is, unquoted text is substituted.
struct Segment {
  std::u16string text;
  bool quoted = false;
};
using RawField = std::vector<Segment>;

// The key holds the text before the first unquoted '='; a line without one has hasKey false.
struct RawLine {
  bool hasKey = false;
  RawField key;
  std::vector<RawField> fields;
};

struct RawSection {
  std::u16string name;
  std::vector<RawLine> lines;
};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The physical lines of a text, split at CR LF, LF or CR.
std::vector<std::u16string_view> PhysicalLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.push_back(text.substr(start, i - start));
    // A CR LF pair counts as one break, so "a\r\nb" gives "a" and "b". "a\n\nb" gives an empty
    // line between them, and a final break adds no empty line.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A line without its comment: the text before the first ';' outside quotes.
std::u16string_view WithoutComment(std::u16string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // A doubled quote toggles twice, so a ';' after it is judged the same as before.
    if (line[i] == u'"') quoted = !quoted;
    if (line[i] == u';' && !quoted) return line.substr(0, i);
  }
  return line;
}

// Drops the unquoted blanks at the ends of a field.
void TrimField(RawField& field) {
  // Only unquoted ends are trimmed, so blanks inside quotes stay: a field of two blanks followed
  // by "a b " gives "a b ".
  if (!field.empty() && !field.front().quoted) {
    std::u16string& text = field.front().text;
    size_t blanks = 0;
    while (blanks < text.size() && IsBlank(text[blanks])) ++blanks;
    text.erase(0, blanks);
  }
  if (!field.empty() && !field.back().quoted) {
    std::u16string& text = field.back().text;
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
  }
}

bool IsEmptyField(const RawField& field) {
  for (const Segment& segment : field) {
    if (segment.quoted || !segment.text.empty()) return false;
  }
  return true;
}

// Splits a line into key and fields; false for a quote left open.
bool SplitLine(std::u16string_view text, RawLine& line) {
  std::vector<RawField> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    RawField& field = fields.back();
    if (c == u'"') {
      // A doubled quote inside quotes adds one quote character: "a""b" gives a"b.
      if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
        field.back().text += u'"';
        ++i;
        continue;
      }
      quoted = !quoted;
      // Every opening and closing quote starts a new segment, so unquoted text after a closing
      // quote is substituted separately.
      field.push_back({u"", quoted});
    } else if (quoted) {
      field.back().text += c;
    } else if (c == u',' || (c == u'=' && !line.hasKey && fields.size() == 1)) {
      if (c == u'=') {
        line.hasKey = true;
        line.key = std::move(fields.back());
        // The moved-from field is cleared and reused as the first value field.
        fields.back().clear();
      } else {
        fields.emplace_back();
      }
    } else {
      if (field.empty() || field.back().quoted) field.push_back({u"", false});
      field.back().text += c;
    }
  }
  if (quoted) return false;
  TrimField(line.key);
  for (RawField& field : fields) TrimField(field);
  // A line such as "key=" keeps an empty field list rather than one empty field. "a," keeps both
  // of its fields.
  if (!(fields.size() == 1 && IsEmptyField(fields.front()))) line.fields = std::move(fields);
  return true;
}

// The raw sections of a text, or the error of its first unreadable line.
std::vector<RawSection> ReadSections(std::u16string_view text, InfText& result) {
  std::vector<RawSection> sections;
  const std::vector<std::u16string_view> physical = PhysicalLines(text);
  for (size_t i = 0; i < physical.size(); ++i) {
    const UINT number = static_cast<UINT>(i + 1);
    std::u16string logical(Trim(WithoutComment(physical[i])));
    // A trailing backslash joins the next line, with that line's comment stripped too. A backslash
    // on the last line is kept as text.
    while (!logical.empty() && logical.back() == u'\\' && i + 1 < physical.size()) {
      logical.pop_back();
      logical += Trim(WithoutComment(physical[++i]));
    }
    if (logical.empty()) continue;
    auto fail = [&](DWORD error) {
      result.error = error;
      // errorLine is the 1-based number of the first physical line of the logical line.
      result.errorLine = number;
      // On any error, the sections read so far are discarded.
      return std::vector<RawSection>{};
    };
    if (logical.front() == u'[') {
      const size_t close = logical.find(u']');
      // Text after ']' is ignored.
      if (close == std::u16string::npos) return fail(ERROR_BAD_SECTION_NAME_LINE);
      sections.push_back(
          {std::u16string(Trim(std::u16string_view(logical).substr(1, close - 1))), {}});
      continue;
    }
    // Any line before the first section header is an error.
    if (sections.empty()) return fail(ERROR_EXPECTED_SECTION_NAME);
    RawLine line;
    if (!SplitLine(logical, line)) return fail(ERROR_GENERAL_SYNTAX);
    sections.back().lines.push_back(std::move(line));
  }
  return sections;
}

using StringTable = std::map<std::u16string, std::u16string>;

// Unquoted text with its %name% replaced from the string table.
std::u16string Substitute(std::u16string_view text, const StringTable& strings) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find(u'%', i);
    // An unmatched '%' ends substitution, and the rest of the text is copied as it is.
    const size_t close = open == std::u16string_view::npos ? open : text.find(u'%', open + 1);
    if (close == std::u16string_view::npos) break;
    out += text.substr(i, open - i);
    const std::u16string_view name = text.substr(open + 1, close - open - 1);
    const auto found = strings.find(FoldCase(name));
    // "%%" gives one '%', and an unknown name stays as written. Example: with A=foo, "Copy %A% to
    // %%" gives "Copy foo to %".
    if (name.empty())
      out += u'%';
    else if (found != strings.end())
      out += found->second;
    else
      out += text.substr(open, close - open + 1);
    i = close + 1;
  }
  out += text.substr(i);
  return out;
}

std::u16string Resolve(const RawField& field, const StringTable* strings) {
  std::u16string text;
  for (const Segment& segment : field) {
    // Quoted segments are never substituted, and a null table turns substitution off.
    text += segment.quoted || !strings ? segment.text : Substitute(segment.text, *strings);
  }
  return text;
}

bool IsStrings(const RawSection& section) { return EqualsNoCase(section.name, u"Strings"); }

StringTable StringsOf(const std::vector<RawSection>& sections) {
  StringTable strings;
  for (const RawSection& section : sections) {
    if (!IsStrings(section)) continue;
    for (const RawLine& line : section.lines) {
      if (!line.hasKey) continue;
      // Keys are folded, and emplace keeps the first definition of a key that appears twice; only
      // the first field becomes the value.
      const std::u16string key = FoldCase(Resolve(line.key, nullptr));
      std::u16string value = line.fields.empty() ? u"" : Resolve(line.fields.front(), nullptr);
      strings.emplace(key, std::move(value));
    }
  }
  return strings;
}

}  // namespace

const InfSection* InfText::Find(std::u16string_view name) const {
  for (const InfSection& section : sections) {
    if (EqualsNoCase(section.name, name)) return &section;
  }
  return nullptr;
}

const InfLine* InfText::FindLine(std::u16string_view section, std::u16string_view key) const {
  const InfSection* found = Find(section);
  if (!found) return nullptr;
  for (const InfLine& line : found->lines) {
    if (line.hasKey && EqualsNoCase(line.key, key)) return &line;
  }
  return nullptr;
}

DWORD InfText::Style() const {
  const InfLine* signature = FindLine(u"Version", u"Signature");
  if (signature && !signature->fields.empty()) {
    // The signature is compared after substitution. A missing Version section or signature gives
    // INF_STYLE_OLDNT.
    for (std::u16string_view win4 : {u"$Windows NT$", u"$Chicago$", u"$Windows 95$"}) {
      if (EqualsNoCase(signature->fields.front(), win4)) return INF_STYLE_WIN4;
    }
  }
  return INF_STYLE_OLDNT;
}

InfText ParseInf(std::u16string_view text) {
  InfText result;
  const std::vector<RawSection> raw = ReadSections(text, result);
  const StringTable strings = StringsOf(raw);
  for (const RawSection& rawSection : raw) {
    // The Strings sections themselves are not substituted.
    const StringTable* table = IsStrings(rawSection) ? nullptr : &strings;
    // A section named again continues the earlier one.
    InfSection* section = nullptr;
    for (InfSection& known : result.sections) {
      // A later section with the same name adds its lines to the earlier one, which keeps its
      // first spelling of the name.
      if (EqualsNoCase(known.name, rawSection.name)) section = &known;
    }
    if (!section) section = &result.sections.emplace_back(InfSection{rawSection.name, {}});
    for (const RawLine& rawLine : rawSection.lines) {
      InfLine line{rawLine.hasKey, Resolve(rawLine.key, table), {}};
      for (const RawField& field : rawLine.fields) line.fields.push_back(Resolve(field, table));
      section->lines.push_back(std::move(line));
    }
  }
  return result;
}

std::u16string InfTextOfBytes(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string text;
    // Byte pairs are read low byte first after the FF FE byte order mark; an odd final byte is
    // dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                    static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return text;
  }
  // A UTF-8 byte order mark is dropped, and any text without the FF FE mark is decoded as UTF-8.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return Utf8ToUtf16(bytes);
}

}  // namespace xj
