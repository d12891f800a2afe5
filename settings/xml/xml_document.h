// A settings XML file held in memory: its lines as the line scan sees them (bytes as characters
// of the same code, a line ended by "\n" or the end of the file, a "\r" before the "\n" kept, the
// text up to a NUL) and an index of the tags on them, so that the line that holds a tag is found
// by a lookup instead of a pass over the file.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform.h"
#include "settings/stored/spooler_queries.h"

// One tag in a document's index: "<", a name without "<" or ">", ">".
struct XmlTag {
  DWORD hash;    // of the tag's characters
  size_t start;  // in the document's text
  size_t length;
  size_t line;
};

class XmlDocument {
 public:
  XmlDocument() = default;
  XmlDocument(XmlDocument&&) = default;
  XmlDocument& operator=(XmlDocument&&) = default;

  // Reads file from where it stands to its end; sizeHint is the number of bytes expected. False
  // (the document left empty) when memory runs out, the file cannot be read or it holds more than
  // maxBytes.
  bool Load(FILE* file, size_t sizeHint, size_t maxBytes);

  size_t LineCount() const { return lineCount_; }
  LPCWSTR Line(size_t line) const { return text_.get() + lineStarts_.get()[line]; }

  // The first line from from on, before until, whose text holds pattern; until when none does. A
  // tag ("<" and ">" around a name without either) is looked up in the index, any other text is
  // searched for line by line.
  size_t NextLineWith(LPCWSTR pattern, size_t from, size_t until) const;

 private:
  bool ReadText(FILE* file, size_t sizeHint, size_t maxBytes, size_t& size);
  bool SplitLines(size_t size);
  bool IndexTags();

  xjset::HeapPtr<WCHAR> text_;  // every line followed by a null
  xjset::HeapPtr<size_t> lineStarts_;
  size_t lineCount_ = 0;
  xjset::HeapPtr<XmlTag> tags_;  // by name (hash first), then by line
  size_t tagCount_ = 0;
};
