// Shared by the senders of the command font's lines (special commands and barcode lines): how a
// record of a line is framed and sent, and how a line's header is read.
#pragma once

#include <string_view>

#include "platform.h"
#include "renderer/page/object_record.h"

// Sends the record: the job's start character, the record, the end character and, where the job
// wants comment lines, " \r\n", into the spool and the first copy file. A record that could not be
// built (memory) is not sent: E_OUTOFMEMORY.
[[nodiscard]] HRESULT SendCommandRecord(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                                        const ObjectRecord& record);

// The same for a record that holds its framing characters already.
[[nodiscard]] HRESULT SendFramedCommandRecord(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                                              const ObjectRecord& record);

// Turns a line's characters from the second one behind its first '<' up to its first '>' to upper
// case.
void UpperCaseCommandHeader(LPSTR line);

// The keys of a line's header, each found where its characters first occur, and read behind them
// with a plain decimal conversion (no digits read as 0).
class CommandHeader {
 public:
  explicit CommandHeader(std::string_view header) : header_(header) {}

  bool Has(std::string_view part) const { return header_.find(part) != std::string_view::npos; }
  // The number behind the key, or fallback without the key.
  int NumberOr(std::string_view key, int fallback) const;
  // The number behind the key brought into [low, high], or fallback (unclamped) without the key.
  int ClampedOr(std::string_view key, int fallback, int low, int high) const;
  // The character behind the key when it is one of allowed, else other; fallback without the key.
  char LetterOr(std::string_view key, char fallback, std::string_view allowed, char other) const;

 private:
  std::string_view header_;
};

// The header of a line: its text up to its first '>' (the whole line without one).
std::string_view CommandHeaderOf(LPCSTR line);
