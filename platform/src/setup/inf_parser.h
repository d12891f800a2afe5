// The INF text format: sections of lines with an optional key and fields, comments, quoted
// text, line continuation and %name% substitution from [Strings].
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base.h"

namespace xj {

struct InfLine {
  bool hasKey = false;
  std::u16string key;
  std::vector<std::u16string> fields;
};

struct InfSection {
  std::u16string name;
  std::vector<InfLine> lines;
};

// A read INF text, or the error of its first unreadable line.
struct InfText {
  std::vector<InfSection> sections;
  DWORD error = 0;     // 0, ERROR_EXPECTED_SECTION_NAME, ERROR_BAD_SECTION_NAME_LINE or
                       // ERROR_GENERAL_SYNTAX
  UINT errorLine = 0;  // 1-based

  // The section of that name regardless of case; null when missing.
  const InfSection* Find(std::u16string_view name) const;
  // The first line of key in section, regardless of case; null when missing.
  const InfLine* FindLine(std::u16string_view section, std::u16string_view key) const;
  // INF_STYLE_WIN4 or INF_STYLE_OLDNT, from the [Version] Signature.
  DWORD Style() const;
};

// Reads INF text; strings in [Strings] are substituted everywhere else.
InfText ParseInf(std::u16string_view text);

// The text of a file's bytes: UTF-16LE after its byte-order mark, else UTF-8.
std::u16string InfTextOfBytes(std::string_view bytes);

}  // namespace xj
