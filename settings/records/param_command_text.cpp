// Writing framed records and comment lines at a running position in a caller's text.
#include <cstdarg>

#include "settings/records/printer_param_commands_internal.h"

namespace xjset {

void Restore(ParamCommandText& text, const ParamCommandText& before) {
  text = before;
  // The terminator is written at the restored position, so a partly formatted record left by a
  // failed print is cut off. When remaining is 0 there is no byte to write it into.
  if (text.remaining > 0) *text.pos = 0;
}

bool Append(ParamCommandText& text, LPCSTR format, ...) {
  // With no buffer or no room left, nothing is formatted and the text stays unchanged.
  if (text.pos == nullptr || text.remaining == 0) return false;
  const ParamCommandText before = text;
  LPSTR end = text.pos;
  size_t left = 0;
  va_list args;
  va_start(args, format);
  // StringCchVPrintfExA returns something other than S_OK when the output is truncated, so a
  // record is either written in full or rolled back. end and left then describe the terminating
  // null, which the next append overwrites.
  const HRESULT hr = StringCchVPrintfExA(text.pos, text.remaining, &end, &left, 0, format, args);
  va_end(args);
  if (hr != S_OK) {
    Restore(text, before);
    return false;
  }
  text.pos = end;
  text.remaining = left;
  return true;
}

bool AppendComment(ParamCommandText& text, const ParamCommandText& before,
                   const CommentLine& comment) {
  // Comments are written only when commentFlag is 1. If the comment does not fit, the record
  // written before it is rolled back as well, to the position saved in before.
  if (text.commentFlag != 1 || Append(text, "%s", comment.Text())) return true;
  Restore(text, before);
  return false;
}

bool PutValue(ParamCommandText& text, XjplRecord id, const CommentLine& comment, DWORD value) {
  const ParamCommandText before = text;
  // Every record format takes the framing character, the value, and the closing character, in that
  // order.
  if (!Append(text, XjplEntryOf(id).format, text.cSoh, value, text.cEtb)) return false;
  return AppendComment(text, before, comment);
}

CommentLine::CommentLine(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  // A comment too long for its line is cut; the wordings are all far shorter.
  static_cast<void>(StringCchVPrintfA(text_, sizeof(text_), format, args));
  va_end(args);
}

SignedValue Signed(LONG value, char positive) {
  // The magnitude is negated in unsigned arithmetic. For example, -120 gives '-' and 120, while 0
  // and positive values take the given positive character.
  const DWORD magnitude = value < 0 ? 0u - static_cast<DWORD>(value) : static_cast<DWORD>(value);
  return {value < 0 ? '-' : positive, static_cast<LONG>(magnitude)};
}

}  // namespace xjset
