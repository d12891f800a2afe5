// Shared by the files of the parameter-command builders: writing a framed record of the XJPL
// catalogue, with its comment line, at a running position.
#pragma once

#include "platform.h"
#include "settings/records/printer_param_commands.h"
#include "xjpl/xjpl_record.h"

namespace xjset {

// Cuts the text back to where it stood before.
void Restore(ParamCommandText& text, const ParamCommandText& before);

// Formats at the running position and advances it; false (text as it was) when it does not fit.
bool Append(ParamCommandText& text, LPCSTR format, ...);

// The comment line that follows a command, formatted beforehand.
class CommentLine {
 public:
  explicit CommentLine(LPCSTR format, ...);
  LPCSTR Text() const { return text_; }

 private:
  char text_[kCommentLineSize] = {};
};

// Appends the comment line behind a record just written when the flag asks for one; false (text
// cut back to before) when it does not fit.
bool AppendComment(ParamCommandText& text, const ParamCommandText& before,
                   const CommentLine& comment);

// Writes a record of the catalogue between the framing characters, with its comment line when the
// flag asks for one; false (text as it was) when the two do not fit together.
template <XjplRecord id, typename... Args>
bool Put(ParamCommandText& text, const CommentLine& comment, Args... values) {
  static_assert(xjpl_detail::ArgumentsMatch<char, Args..., char>(XjplEntryOf(id).format),
                "the values do not match the record's format");
  const ParamCommandText before = text;
  if (!Append(text, XjplEntryOf(id).format, text.cSoh, values..., text.cEtb)) return false;
  return AppendComment(text, before, comment);
}

// Put for a record of one 32-bit value whose format a table proves with TakesOneValue.
bool PutValue(ParamCommandText& text, XjplRecord id, const CommentLine& comment, DWORD value);

constexpr bool TakesOneValue(XjplRecord id) {
  return xjpl_detail::ArgumentsMatch<char, DWORD, char>(XjplEntryOf(id).format);
}

// A signed value as a sign character and its magnitude (also for the most negative value).
struct SignedValue {
  char sign;
  LONG magnitude;
};
SignedValue Signed(LONG value, char positive);

}  // namespace xjset
