// The lookup of one value in a settings XML: the line scan over a stream, and the same rules
// followed through the tag index of a document held in memory.
#include <algorithm>
#include <limits>
#include <string_view>

#include "settings/library/trace_output.h"
#include "settings/xml/settings_xml.h"
#include "settings/xml/xml_document.h"

namespace {

// A line of the file, read whole: bytes are characters of the same code, the final "\n" is
// dropped, a "\r" before it stays.
class LineReader {
 public:
  explicit LineReader(FILE* file) : file_(file) {}
  ~LineReader() {
    if (text_ != nullptr) HeapFree(GetProcessHeap(), 0, text_);
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next line; false at the end of the file or when memory runs out (outOfMemory()).
  bool Next() {
    size_t length = 0;
    int c = std::getc(file_);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::getc(file_)) {
      if (length + 1 >= capacity_ && !Grow()) {
        outOfMemory_ = true;
        return false;
      }
      text_[length++] = static_cast<WCHAR>(static_cast<unsigned char>(c));
    }
    if (capacity_ == 0 && !Grow()) {
      outOfMemory_ = true;
      return false;
    }
    text_[length] = 0;
    return true;
  }

  LPCWSTR text() const { return text_; }
  bool outOfMemory() const { return outOfMemory_; }

 private:
  bool Grow() {
    constexpr size_t kFirstCapacity = 512;
    const size_t capacity = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
    if (capacity > std::numeric_limits<size_t>::max() / (2 * sizeof(WCHAR))) return false;
    void* grown = text_ == nullptr
                      ? HeapAlloc(GetProcessHeap(), 0, capacity * sizeof(WCHAR))
                      : HeapReAlloc(GetProcessHeap(), 0, text_, capacity * sizeof(WCHAR));
    if (grown == nullptr) return false;
    text_ = static_cast<WCHAR*>(grown);
    capacity_ = capacity;
    return true;
  }

  FILE* file_;
  WCHAR* text_ = nullptr;
  size_t capacity_ = 0;
  bool outOfMemory_ = false;
};

// The tags of one lookup.
struct Patterns {
  WCHAR groupStart[kXmlValueChars];
  WCHAR groupEnd[kXmlValueChars];
  WCHAR blockEnd[kXmlValueChars];
  WCHAR itemStart[kXmlValueChars];
};

// Joins "<" or "</", a name and a closing text into tag; false when they do not fit.
bool JoinTag(WCHAR (&tag)[kXmlValueChars], std::u16string_view open, std::u16string_view name,
             std::u16string_view close) {
  if (open.size() + name.size() + close.size() >= kXmlValueChars) return false;
  WCHAR* end = std::copy(open.begin(), open.end(), tag);
  end = std::copy(name.begin(), name.end(), end);
  *std::copy(close.begin(), close.end(), end) = 0;
  return true;
}

// Builds the tags; the block's end tag is "</" and the block text behind its first "<", with ">"
// appended when that has none. False when a name does not fit.
bool BuildPatterns(LPCWSTR group, LPCWSTR block, LPCWSTR item, Patterns& patterns) {
  LPCWSTR open = StrChrW(block, u'<');
  LPCWSTR blockName = open != nullptr ? open + 1 : block;
  LPCWSTR blockClose = StrChrW(blockName, u'>') != nullptr ? TEXT("") : TEXT(">");
  patterns.itemStart[0] = 0;
  return JoinTag(patterns.groupStart, u"<", group, u">") &&
         JoinTag(patterns.groupEnd, u"</", group, u">") &&
         JoinTag(patterns.blockEnd, u"</", blockName, blockClose) &&
         (item == nullptr || JoinTag(patterns.itemStart, u"<", item, u">"));
}

// The text from start up to the next "<" or the end of the line, cut to fit value.
void CopyValue(LPCWSTR start, LPWSTR value) {
  size_t length = 0;
  while (start[length] != 0 && start[length] != u'<' && length + 1 < kXmlValueChars) ++length;
  static_cast<void>(StringCchCopyNW(value, kXmlValueChars, start, length));
}

void TraceTag(LPCWSTR format, LPCWSTR tag) {
  if (format != nullptr) DebugPrintW(format, tag);
}

// Where the scan stands.
enum class Phase { Group, Block, Item };

// Result of a scan that reached the end of the file in a phase.
INT EndOfFileResult(Phase phase) {
  switch (phase) {
    case Phase::Group:
      return XML_FALSCHER_ROOT;
    case Phase::Block:
      return XML_FALSCHER_ITEM1;
    case Phase::Item:
      return XML_FALSCHER_ITEM2;
  }
  return XML_FALSCHER_ROOT;
}

// Where one phase of a lookup in a document ends: at the first line from the phase's start that
// holds the tag looked for, the group's end tag or, in a block's phase, the block's end tag. Tags
// on one line are tested in that order, as the line scan does.
struct PhaseEnd {
  bool found;     // line holds the tag looked for
  bool groupEnd;  // else: line holds the group's end tag (and not the tag looked for)
  size_t line;    // the document's end when no line ends the phase
};

PhaseEnd FindPhaseEnd(const XmlDocument& document, size_t from, LPCWSTR wanted,
                      const Patterns& patterns, bool blockEndsIt) {
  const size_t end = document.LineCount();
  const size_t groupEnd = document.NextLineWith(patterns.groupEnd, from, end);
  const size_t stop =
      blockEndsIt ? document.NextLineWith(patterns.blockEnd, from, groupEnd) : groupEnd;
  const size_t searched = std::min(stop + 1, end);
  const size_t found = document.NextLineWith(wanted, from, searched);
  if (found < searched) return {true, false, found};
  return {false, stop < end && stop == groupEnd, stop};
}

}  // namespace

INT ScanSettingsXml(FILE* file, LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value,
                    const XmlScanTraces& traces, LONG* groupLine) {
  Patterns patterns;
  if (file == nullptr || group == nullptr || block == nullptr || value == nullptr ||
      !BuildPatterns(group, block, item, patterns)) {
    return XML_FALSCHER_ROOT;
  }
  LineReader reader(file);
  Phase phase = Phase::Group;
  for (LONG lineStart = static_cast<LONG>(std::ftell(file)); reader.Next();
       lineStart = static_cast<LONG>(std::ftell(file))) {
    LPCWSTR line = reader.text();
    if (phase == Phase::Group) {
      if (StrStrW(line, patterns.groupStart) != nullptr) {
        if (groupLine != nullptr) *groupLine = lineStart;
        phase = Phase::Block;
      } else if (StrStrW(line, patterns.groupEnd) != nullptr) {
        TraceTag(traces.groupEndFound, patterns.groupEnd);
        return XML_FALSCHER_ROOT;
      }
    } else if (phase == Phase::Block) {
      if (StrStrW(line, block) != nullptr) {
        if (item != nullptr) {
          phase = Phase::Item;
          continue;
        }
        LPCWSTR close = StrChrW(line, u'>');
        CopyValue(close != nullptr ? close + 1 : line + lstrlenW(line), value);
        return XML_OK;
      }
      if (StrStrW(line, patterns.groupEnd) != nullptr) return XML_FALSCHER_ITEM1;
      if (StrStrW(line, patterns.blockEnd) != nullptr) {
        TraceTag(traces.blockEndFound, patterns.blockEnd);
        phase = Phase::Group;
      }
    } else {
      LPCWSTR tag = StrStrW(line, patterns.itemStart);
      if (tag != nullptr) {
        CopyValue(tag + lstrlenW(patterns.itemStart), value);
        return XML_OK;
      }
      if (StrStrW(line, patterns.groupEnd) != nullptr ||
          StrStrW(line, patterns.blockEnd) != nullptr) {
        return XML_FALSCHER_ITEM2;
      }
    }
  }
  return reader.outOfMemory() ? XML_FALSCHER_ROOT : EndOfFileResult(phase);
}

INT FindSettingsXml(const XmlDocument& document, size_t fromLine, LPCWSTR group, LPCWSTR block,
                    LPCWSTR item, LPWSTR value, const XmlScanTraces& traces, size_t* groupLine) {
  Patterns patterns;
  if (group == nullptr || block == nullptr || value == nullptr ||
      !BuildPatterns(group, block, item, patterns)) {
    return XML_FALSCHER_ROOT;
  }
  for (size_t line = fromLine;;) {
    const PhaseEnd groupPhase = FindPhaseEnd(document, line, patterns.groupStart, patterns, false);
    if (!groupPhase.found) {
      if (groupPhase.groupEnd) TraceTag(traces.groupEndFound, patterns.groupEnd);
      return XML_FALSCHER_ROOT;
    }
    if (groupLine != nullptr) *groupLine = groupPhase.line;
    const PhaseEnd blockPhase = FindPhaseEnd(document, groupPhase.line + 1, block, patterns, true);
    if (!blockPhase.found) {
      if (blockPhase.groupEnd || blockPhase.line == document.LineCount()) {
        return XML_FALSCHER_ITEM1;
      }
      // A block's end tag before the block: the group is looked for again behind it.
      TraceTag(traces.blockEndFound, patterns.blockEnd);
      line = blockPhase.line + 1;
      continue;
    }
    LPCWSTR blockText = document.Line(blockPhase.line);
    if (item == nullptr) {
      LPCWSTR close = StrChrW(blockText, u'>');
      CopyValue(close != nullptr ? close + 1 : blockText + lstrlenW(blockText), value);
      return XML_OK;
    }
    const PhaseEnd itemPhase =
        FindPhaseEnd(document, blockPhase.line + 1, patterns.itemStart, patterns, true);
    if (!itemPhase.found) return XML_FALSCHER_ITEM2;
    LPCWSTR tag = StrStrW(document.Line(itemPhase.line), patterns.itemStart);
    CopyValue(tag + lstrlenW(patterns.itemStart), value);
    return XML_OK;
  }
}
