// A settings XML file in memory: reading it whole, splitting it into lines and indexing its tags.
#include "settings/xml/xml_document.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

// The text of a tag, or of a pattern.
using TagText = std::u16string_view;

// A "<name>" with no "<" or ">" in the name: the only texts that the index knows.
bool IsTag(TagText text) {
  return text.size() >= 2 && text.front() == u'<' && text.back() == u'>' &&
         text.substr(1, text.size() - 2).find_first_of(u"<>") == TagText::npos;
}

// A tag's name as the index orders it: by a hash of its characters, then by its length and its
// characters, then by its line. That keeps the tags of one name together in the order of their
// lines, and most comparisons end at the hash.
struct TagKey {
  DWORD hash;
  const WCHAR* name;
  size_t length;
  size_t line;
};

DWORD HashOf(const WCHAR* name, size_t length) {
  DWORD hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ name[i]) * 16777619u;
  return hash;
}

// The order of the names alone: negative, zero or positive.
int CompareNames(const TagKey& a, const TagKey& b) {
  if (a.hash != b.hash) return a.hash < b.hash ? -1 : 1;
  if (a.length != b.length) return a.length < b.length ? -1 : 1;
  return std::memcmp(a.name, b.name, a.length * sizeof(WCHAR));
}

TagKey KeyOf(const WCHAR* text, const XmlTag& tag) {
  return {tag.hash, text + tag.start, tag.length, tag.line};
}

bool Before(const TagKey& a, const TagKey& b) {
  const int order = CompareNames(a, b);
  return order != 0 ? order < 0 : a.line < b.line;
}

// Calls visit(start, length) for each tag of a line: a "<", the characters up to the next "<" or
// ">", and that ">".
template <typename Visit>
void ForEachTag(LPCWSTR line, Visit visit) {
  for (size_t i = 0; line[i] != 0; ++i) {
    if (line[i] != u'<') continue;
    size_t end = i + 1;
    while (line[end] != 0 && line[end] != u'<' && line[end] != u'>') ++end;
    if (line[end] == u'>') visit(i, end + 1 - i);
    i = end - 1;
  }
}

// Grows a heap block to capacity elements; false (block kept) when memory runs out.
template <typename T>
bool Grow(xjset::HeapPtr<T>& block, size_t capacity) {
  if (capacity > std::numeric_limits<size_t>::max() / sizeof(T)) return false;
  void* grown = block == nullptr
                    ? HeapAlloc(GetProcessHeap(), 0, capacity * sizeof(T))
                    : HeapReAlloc(GetProcessHeap(), 0, block.get(), capacity * sizeof(T));
  if (grown == nullptr) return false;
  static_cast<void>(block.release());
  block.reset(static_cast<T*>(grown));
  return true;
}

}  // namespace

bool XmlDocument::Load(FILE* file, size_t sizeHint, size_t maxBytes) {
  *this = XmlDocument();
  size_t size = 0;
  if (!ReadText(file, sizeHint, maxBytes, size) || !SplitLines(size) || !IndexTags()) {
    *this = XmlDocument();
    return false;
  }
  return true;
}

bool XmlDocument::ReadText(FILE* file, size_t sizeHint, size_t maxBytes, size_t& size) {
  char chunk[16 * 1024];
  size_t capacity = 0;
  size = 0;
  const size_t most = std::min(maxBytes, std::numeric_limits<size_t>::max() / 4) + 2;
  for (;;) {
    // Room for one more character and the null behind the text; a file that goes on past
    // maxBytes is refused as soon as one character more has been read.
    if (capacity - size < 2) {
      if (size > maxBytes) return false;
      const size_t wanted =
          std::min(capacity == 0 ? std::min(sizeHint, most) + 2 : capacity * 2, most);
      if (wanted <= capacity || !Grow(text_, wanted)) return false;
      capacity = wanted;
    }
    const size_t read = std::fread(chunk, 1, std::min(sizeof chunk, capacity - size - 1), file);
    if (read == 0) break;
    for (size_t i = 0; i < read; ++i) {
      text_.get()[size + i] = static_cast<WCHAR>(static_cast<unsigned char>(chunk[i]));
    }
    size += read;
  }
  text_.get()[size] = 0;
  return std::ferror(file) == 0;
}

bool XmlDocument::SplitLines(size_t size) {
  WCHAR* text = text_.get();
  lineCount_ = static_cast<size_t>(std::count(text, text + size, u'\n'));
  if (size > 0 && text[size - 1] != u'\n') ++lineCount_;
  lineStarts_ = xjset::AllocZeroed<size_t>(std::max<size_t>(lineCount_, 1) * sizeof(size_t));
  if (lineStarts_ == nullptr) return false;
  size_t line = 0;
  bool lineStart = true;
  for (size_t i = 0; i < size; ++i) {
    if (lineStart) lineStarts_.get()[line++] = i;
    lineStart = text[i] == u'\n';
    if (lineStart) text[i] = 0;
  }
  return true;
}

bool XmlDocument::IndexTags() {
  for (size_t line = 0; line < lineCount_; ++line) {
    ForEachTag(Line(line), [&](size_t, size_t) { ++tagCount_; });
  }
  tags_ = xjset::AllocZeroed<XmlTag>(std::max<size_t>(tagCount_, 1) * sizeof(XmlTag));
  if (tags_ == nullptr) return false;
  XmlTag* next = tags_.get();
  for (size_t line = 0; line < lineCount_; ++line) {
    const size_t lineStart = lineStarts_.get()[line];
    ForEachTag(Line(line), [&](size_t start, size_t length) {
      *next++ = XmlTag{HashOf(Line(line) + start, length), lineStart + start, length, line};
    });
  }
  const WCHAR* text = text_.get();
  std::sort(tags_.get(), tags_.get() + tagCount_, [text](const XmlTag& a, const XmlTag& b) {
    return Before(KeyOf(text, a), KeyOf(text, b));
  });
  return true;
}

size_t XmlDocument::NextLineWith(LPCWSTR pattern, size_t from, size_t until) const {
  until = std::min(until, lineCount_);
  if (from >= until) return until;
  const TagText wanted(pattern);
  if (IsTag(wanted)) {
    const TagKey key{HashOf(wanted.data(), wanted.size()), wanted.data(), wanted.size(), from};
    const WCHAR* text = text_.get();
    const XmlTag* begin = tags_.get();
    const XmlTag* end = begin + tagCount_;
    const XmlTag* found =
        std::lower_bound(begin, end, key, [text](const XmlTag& tag, const TagKey& wanted) {
          return Before(KeyOf(text, tag), wanted);
        });
    const bool hit =
        found != end && found->line < until && CompareNames(KeyOf(text, *found), key) == 0;
    return hit ? found->line : until;
  }
  for (size_t line = from; line < until; ++line) {
    if (StrStrW(Line(line), pattern) != nullptr) return line;
  }
  return until;
}
