/*
 * Writes framed XJPL records and their comment lines into the answer text. ExportFraming chooses
 * the framing characters, and each record write updates two flags: whether the last record fit,
 * and whether every record since ResetFit fit.
 */
#include "paramexport/command_writer.h"

#include <cstdarg>

namespace ekx {

XjplFraming ExportFraming(const PRN_INTERFACE& iface) {
  if (iface.dwSohEtb == 0) return kSohEtbFraming;
  if (iface.dwSohEtb == 1) return kCaretFraming;
  // Only the low byte of each own character is kept: dwOwnSoh 0x1234, for example, frames with
  // 0x34.
  return {static_cast<char>(iface.dwOwnSoh & 0xFF), static_cast<char>(iface.dwOwnEtb & 0xFF)};
}

bool CommandWriter::AbortRecords() {
  // Both abort records come from one append of the RD format, with the framing pair given twice.
  written_ = text_.Append(XjplEntryOf(XjplRecord::RD).format, framing_.cSoh, framing_.cEtb,
                          framing_.cSoh, framing_.cEtb);
  allFit_ = allFit_ && written_;
  return written_;
}

void CommandWriter::Comment(LPCSTR format, ...) {
  // A record that did not fit drops its comment as well; CommentAlways skips only this check.
  if (!comments_ || !written_) return;
  va_list args;
  va_start(args, format);
  text_.AppendV(format, args);
  va_end(args);
}

void CommandWriter::CommentAlways(LPCSTR format, ...) {
  if (!comments_) return;
  va_list args;
  va_start(args, format);
  text_.AppendV(format, args);
  va_end(args);
}

}  // namespace ekx
