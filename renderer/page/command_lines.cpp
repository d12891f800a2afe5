// How the records of the command font's lines are framed and sent, and how a line's header is read.
#include <cctype>
#include <cstring>

#include "renderer/commands/send_path.h"
#include "renderer/page/command_lines_internal.h"
#include "renderer/page/text_buffers.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_framing.h"
#include "settings/library/trace_output.h"

HRESULT SendFramedCommandRecord(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                                const ObjectRecord& record) {
  ObjectRecord line;
  line.Append(record.Data(), record.Size());
  // The comment line end goes behind the framing characters the record already holds, so it stays
  // outside the framed object.
  if (JobWantsCommentLines(JobBlockOf(pdevobj))) line.Append(" \r\n");
  // A record that failed to build, or a copy that failed to grow, is never sent.
  if (!record.Ok() || !line.Ok()) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "special_commands.cpp",
                              "SendCommands() record not built, not sent \r\n"));
    return E_OUTOFMEMORY;
  }
  return SendData_SendSpecial(pdevobj, pUniDrv, line.Data(), static_cast<DWORD>(line.Size()));
}

HRESULT SendCommandRecord(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                          const ObjectRecord& record) {
  const XjplFraming f = FramingOfJob(JobBlockOf(pdevobj));
  ObjectRecord framed;
  if (record.Ok()) {
    framed.Append(f.cSoh);
    framed.Append(record.Data(), record.Size());
    framed.Append(f.cEtb);
  }
  return record.Ok() ? SendFramedCommandRecord(pdevobj, pUniDrv, framed) : E_OUTOFMEMORY;
}

void UpperCaseCommandHeader(LPSTR line) {
  char* open = std::strchr(line, '<');
  char* close = std::strchr(line, '>');
  // The loop starts two characters behind '<', so the marker character ('#' of "<#") is kept;
  // "<#itf14;bt:2>ab" becomes "<#ITF14;BT:2>ab" and the data stays as it is.
  if (open == nullptr || close == nullptr || open[1] == 0) return;
  for (char* c = open + 2; c < close; ++c)
    *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
}

std::string_view CommandHeaderOf(LPCSTR line) {
  LPCSTR close = std::strchr(line, '>');
  return close != nullptr ? std::string_view(line, static_cast<size_t>(close - line))
                          : std::string_view(line);
}

int CommandHeader::NumberOr(std::string_view key, int fallback) const {
  // Only the key's first occurrence counts; "BW:x" gives 0, because no digits read as 0.
  const size_t at = header_.find(key);
  if (at == std::string_view::npos) return fallback;
  // The header ends at '>' or at the line's end, neither of them a digit.
  return static_cast<int>(DecimalPrefix(header_.data() + at + key.size(), kMaxDecimalPrefix));
}

int CommandHeader::ClampedOr(std::string_view key, int fallback, int low, int high) const {
  // The key is checked first, so the fallback is never clamped; with "BT:9", low 0 and high 3, the
  // result is 3.
  if (!Has(key)) return fallback;
  const int value = NumberOr(key, fallback);
  return value < low ? low : value > high ? high : value;
}

char CommandHeader::LetterOr(std::string_view key, char fallback, std::string_view allowed,
                             char other) const {
  const size_t at = header_.find(key);
  if (at == std::string_view::npos) return fallback;
  const size_t letter = at + key.size();
  // A key at the header's end has no character behind it and gives other, not fallback.
  if (letter >= header_.size() || allowed.find(header_[letter]) == std::string_view::npos)
    return other;
  return header_[letter];
}
