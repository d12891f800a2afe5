// How the export writes printer commands as text: each XJPL record between the printer's framing
// characters, of the XJPL record catalogue, optionally followed by a comment line, into the
// answer text; and which parameters the caller's mask leaves out.
#pragma once

#include "paramexport/answer_text.h"
#include "platform.h"
#include "settings/records/printer_records.h"
#include "xjpl/xjpl_record.h"

namespace ekx {

// The framing of the interface record: dwSohEtb 0 SOH and ETB, 1 '^' and '_', any other value the
// low bytes of the own characters.
XjplFraming ExportFraming(const PRN_INTERFACE& iface);

// Bits of the caller's mask: a set bit leaves its parameter out.
inline constexpr DWORD MASK_PHOTOCELL = 0x2;  // and the scan position
inline constexpr DWORD MASK_SHIFTOPTIM = 0x4;
inline constexpr DWORD MASK_DISPENSER = 0x8;
inline constexpr DWORD MASK_CUTTER = 0x10;
inline constexpr DWORD MASK_PRINT_MODULES = 0x20;  // i and c (and the partner module's records)
inline constexpr DWORD MASK_SCANNER = 0x40;
inline constexpr DWORD MASK_APPLICATOR = 0x80;
inline constexpr DWORD MASK_PARTNER_OLD = 0x100;  // the partner module in the older format
inline constexpr DWORD MASK_INTERFACE = 0x200;
inline constexpr DWORD MASK_CODEPAGE = 0x1000;
inline constexpr DWORD MASK_LABEL_TYPE = 0x2000;
inline constexpr DWORD MASK_MATERIAL = 0x4000;
inline constexpr DWORD MASK_MULTICOL = 0x8000;
inline constexpr DWORD MASK_ROTATION = 0x10000;
inline constexpr DWORD MASK_MIRROR = 0x20000;
inline constexpr DWORD MASK_ALIGNMENT = 0x40000;
inline constexpr DWORD MASK_LABEL_WIDTH_OLD = 0x80000;  // the label width in the older format
inline constexpr DWORD MASK_Y_OFFSET = 0x100000;
inline constexpr DWORD MASK_X_OFFSET = 0x200000;
inline constexpr DWORD MASK_SPEED = 0x400000;
inline constexpr DWORD MASK_CONTRAST = 0x800000;
inline constexpr DWORD MASK_ROTATION_STEPS = 0x1000000;

class CommandWriter {
 public:
  CommandWriter(AnswerText& text, XjplFraming framing, INT bComments, DWORD dwMask)
      : text_(text), framing_(framing), comments_(bComments == 1), mask_(dwMask) {}

  AnswerText& text() { return text_; }
  bool Masked(DWORD bit) const { return (mask_ & bit) != 0; }
  bool CommentsOn() const { return comments_; }

  // Writes a record of the catalogue framed by the printer's characters, with the values between
  // them; false when it did not fit whole. The values' kinds are checked when compiling.
  template <XjplRecord id, typename... Args>
  bool Record(Args... values) {
    static_assert(xjpl_detail::ArgumentsMatch<char, Args..., char>(XjplEntryOf(id).format),
                  "the values do not match the record's format");
    return Framed(XjplEntryOf(id).format, values...);
  }

  // A record that only the older format writes, from its own format.
  template <const char* format, typename... Args>
  bool RecordOf(Args... values) {
    static_assert(xjpl_detail::ArgumentsMatch<char, Args..., char>(format),
                  "the values do not match the record's format");
    return Framed(format, values...);
  }

  // The old-job abort: two records.
  bool AbortRecords();

  // Whether every record since the last ResetFit fit whole.
  bool AllFit() const { return allFit_; }
  void ResetFit() { allFit_ = true; }

  // The comment line of the record just written (comments on and the record written).
  void Comment(LPCSTR format, ...);
  // A comment line that follows whether or not its record was written (comments on).
  void CommentAlways(LPCSTR format, ...);

 private:
  template <typename... Args>
  bool Framed(LPCSTR format, Args... values) {
    written_ = text_.Append(format, framing_.cSoh, values..., framing_.cEtb);
    allFit_ = allFit_ && written_;
    return written_;
  }

  AnswerText& text_;
  XjplFraming framing_;
  bool comments_;
  DWORD mask_;
  bool written_ = false;  // the last record fit whole
  bool allFit_ = true;
};

}  // namespace ekx
