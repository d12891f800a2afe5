#include "renderer/page/special_commands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/send_path.h"
#include "renderer/page/auto_import.h"
#include "renderer/page/command_barcodes.h"
#include "renderer/page/command_lines_internal.h"
#include "renderer/page/object_tables.h"
#include "renderer/page/text_buffers.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_framing.h"
#include "settings/library/trace_output.h"

namespace {

// A line of the command list and the copy a line is completed in: at most 3999 characters.
constexpr size_t kLineSize = kCommandLineSize;
// The record of a line that begins with 'F' holds at most this many characters.
constexpr size_t kFieldRecordChars = 999;

// ---------------------------------------------------------------------------
// Specials "<!KEYWORD value>": tested in this order, each by containment.

enum class Special {
  Speed,
  Contrast,
  Length,
  Width,
  Copies,
  SingleCut,
  FormFeed,
  Rotate,
  EndCut,
  NoFbc
};

struct SpecialKeyword {
  std::string_view keyword;
  Special special;
};

constexpr SpecialKeyword kSpecials[] = {
    {"SPEED", Special::Speed},       {"CONTRAST", Special::Contrast},
    {"LENGTH", Special::Length},     {"WIDTH", Special::Width},
    {"COPIES", Special::Copies},     {"SINGLECUT", Special::SingleCut},
    {"FORMFEED", Special::FormFeed}, {"ROTATE", Special::Rotate},
    {"ENDCUT", Special::EndCut},     {"NO_FBC", Special::NoFbc},
};

// Values of a special without a number (or with 0).
constexpr DWORD kDefaultSpeed = 100;
constexpr DWORD kDefaultContrast = 100;
constexpr DWORD kDefaultLength = 5000;  // 1/100 mm
constexpr DWORD kDefaultWidth = 10000;
constexpr DWORD kDefaultCopies = 1;
// The largest length or width the record's seven digits hold.
constexpr DWORD kMaxLengthValue = 9999999;

// ---------------------------------------------------------------------------
// Colour numbers of command lines that print with the second head, by ribbon.

constexpr ColourPair kCommandColourPairs[] = {
    {2, 1, true}, {3, 2, false}, {4, 3, false}, {5, 4, false}, {6, 5, false}, {8, 6, false},
};

bool IsCommandColourPair(ULONG colour, WORD ribbon, DWORD paletteColours) {
  for (const ColourPair& pair : kCommandColourPairs) {
    if (pair.textColour == colour && pair.ribbon == ribbon &&
        (!pair.only256Colours || paletteColours == 256))
      return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Positions of the lines when the DEVMODE turns the page.

enum class Axis { X, Y, AbsX, WidthMinusX, HeightMinusY };

struct LayoutTurn {
  bool landscape;
  DWORD angle;
  int dialogTurned;  // -1 either, 0 dwDlgWinkel 0, 1 dwDlgWinkel not 0
  Axis x;
  Axis y;
  bool layoutUnturned;  // the layout's rotation becomes 0
};

// clang-format off
constexpr LayoutTurn kLayoutTurns[] = {
    {.landscape = false, .angle = 0, .dialogTurned = -1, .x = Axis::X, .y = Axis::Y, .layoutUnturned = false},
    {.landscape = false, .angle = 90, .dialogTurned = -1, .x = Axis::Y, .y = Axis::WidthMinusX, .layoutUnturned = false},
    {.landscape = false, .angle = 180, .dialogTurned = -1, .x = Axis::WidthMinusX, .y = Axis::HeightMinusY, .layoutUnturned = false},
    {.landscape = false, .angle = 270, .dialogTurned = -1, .x = Axis::HeightMinusY, .y = Axis::AbsX, .layoutUnturned = false},
    {.landscape = true, .angle = 0, .dialogTurned = 0, .x = Axis::X, .y = Axis::Y, .layoutUnturned = false},
    {.landscape = true, .angle = 0, .dialogTurned = 1, .x = Axis::HeightMinusY, .y = Axis::AbsX, .layoutUnturned = true},
    {.landscape = true, .angle = 90, .dialogTurned = -1, .x = Axis::X, .y = Axis::Y, .layoutUnturned = false},
    {.landscape = true, .angle = 180, .dialogTurned = -1, .x = Axis::Y, .y = Axis::WidthMinusX, .layoutUnturned = false},
    {.landscape = true, .angle = 270, .dialogTurned = -1, .x = Axis::WidthMinusX, .y = Axis::HeightMinusY, .layoutUnturned = false},
};
// clang-format on

LONG AxisValue(Axis axis, POINTL p, int64_t width, int64_t height) {
  int64_t value = 0;
  switch (axis) {
    case Axis::X:
      value = p.x;
      break;
    case Axis::Y:
      value = p.y;
      break;
    case Axis::AbsX:
      value = std::llabs(p.x);
      break;
    case Axis::WidthMinusX:
      value = std::llabs(width - p.x);
      break;
    case Axis::HeightMinusY:
      value = std::llabs(height - p.y);
      break;
  }
  return static_cast<LONG>(value > INT32_MAX ? INT32_MAX : value);
}

// ---------------------------------------------------------------------------

bool Contains(LPCSTR text, LPCSTR part) { return std::strstr(text, part) != nullptr; }

// What one call works on.
struct CommandJob {
  PDEVOBJ pdevobj;
  IPrintOemDriverUni* pUniDrv;
  POEMPDEV pdev;
  OEM_OP& op;
  const XJ_DEVMODE& dm;
  KVBB_BUFFER& list;
  POINTL storedPos[kPageObjectEntries];  // the entries' positions as the text path stored them
  Itf14Bars bars;
  HRESULT hr = S_OK;

  DRUCKDATEN& Print() const { return *op.pDruckDaten; }
  XjplFraming Framing() const { return FramingOfJob(&op); }
  void Keep(HRESULT send) { KeepFirstFailure(hr, send); }
};

// One line being sent: its copy, its entry's index and position, and what it sent.
struct CommandLine {
  char text[kLineSize];
  size_t index;
  POINTL at;
  DWORD layoutRotation;
  bool sent;
};

// Calls visit(entry, length, index) for each entry of the list in order, passing over the fillers
// (texts of fewer than two characters, such as the zero behind every entry), which index does not
// count; stops when visit answers false.
template <typename Visit>
void ForEachEntry(KVBB_BUFFER& list, Visit visit) {
  size_t offset = 0;
  for (size_t i = 0; i < list.nCommands && i < kPageObjectEntries && offset < list.nCmdSize;) {
    char* entry = list.szCommands + offset;
    const size_t length = strnlen(entry, list.nCmdSize - offset);
    offset += length + 1;
    if (length < 2) continue;
    if (!visit(entry, length, i++)) return;
  }
}

// ---------------------------------------------------------------------------
// Completion of a line that an application split over two text calls.

enum class MissingEnd { None, Bracket, FieldContent };

MissingEnd MissingEndOf(LPCSTR line) {
  if ((Contains(line, "<") && Contains(line, ">")) ||
      (Contains(line, "AM[]") && Contains(line, "BM[]")))
    return MissingEnd::None;
  if (Contains(line, "<")) return MissingEnd::Bracket;
  if (Contains(line, "AM[]")) return MissingEnd::FieldContent;
  return MissingEnd::None;
}

bool HoldsEnd(LPCSTR entry, MissingEnd missing) {
  return missing == MissingEnd::Bracket ? !Contains(entry, "<") && Contains(entry, ">")
                                        : !Contains(entry, "AM[]") && Contains(entry, "BM[]");
}

// Appends to the line the first entry on the line's height that holds its missing end; that end
// is struck out in the entry itself ('-'), so that the entry does not send it again.
void CompleteLine(CommandJob& j, CommandLine& line) {
  const MissingEnd missing = MissingEndOf(line.text);
  if (missing == MissingEnd::None) return;
  const LONG y = j.storedPos[line.index].y;
  ForEachEntry(j.list, [&](char* entry, size_t length, size_t index) {
    if (length >= kLineSize || !HoldsEnd(entry, missing)) return true;
    if (j.storedPos[index].y != y) {
      DebugPrintW(TEXT("UNI(SendSpecial.cpp):  SendCommands(XJPL) Y-Positionen passen nicht ")
                      TEXT("zusammen %d und %d, |%S| \r\n"),
                  static_cast<INT>(y), static_cast<INT>(j.storedPos[index].y), entry);
      return true;
    }
    static_cast<void>(StringCchCatA(line.text, kLineSize, entry));
    if (char* bracket = std::strchr(entry, '>')) *bracket = '-';
    if (char* content = std::strstr(entry, "BM[]")) *content = '-';
    return false;
  });
}

// ---------------------------------------------------------------------------

// Rewrites the entry's position where the DEVMODE turns the page, and gives the line its position
// and the layout's rotation.
void PlaceLine(CommandJob& j, CommandLine& line) {
  const DRUCKDATEN& print = j.Print();
  line.layoutRotation = print.dwRotation_CC;
  POINTL& pos = j.list.ptlCommandPos[line.index];
  const DWORD masterUnit = j.dm.FixedData.wMasterUnit;
  if ((j.dm.dwFlags & PDMFLAG_DREHEN) != 0 && masterUnit != 0) {
    const int64_t width = int64_t{print.dwLabelWidth} * 2540 / masterUnit;
    const int64_t height = int64_t{print.dwLabelLength} * 2540 / masterUnit;
    const bool landscape = print.bLandscape_CC != 0;
    const int dialog = j.dm.dwDlgWinkel != 0 ? 1 : 0;
    // An angle without a row keeps its position.
    for (const LayoutTurn& turn : kLayoutTurns) {
      if (turn.landscape != landscape || turn.angle != print.dwWinkel_CC ||
          (turn.dialogTurned >= 0 && turn.dialogTurned != dialog))
        continue;
      const POINTL old = pos;
      pos = {AxisValue(turn.x, old, width, height), AxisValue(turn.y, old, width, height)};
      if (turn.layoutUnturned) line.layoutRotation = 0;
      break;
    }
  }
  line.at = pos;
}

// Frames and sends a record that the line built; the line has sent a record from then on.
void SendLineRecord(CommandJob& j, CommandLine& line, const ObjectRecord& record) {
  j.Keep(SendCommandRecord(j.pdevobj, j.pUniDrv, record));
  line.sent = true;
}

// The rotation field of a field line (the third behind its ']' in "AM[]P;T;R", the fifth in
// "AM[n]Y;X;P;T;R") gets the layout's rotation added, as one digit of 0 to 3.
void TurnFieldRotation(LPSTR line, LPSTR close, DWORD layoutRotation) {
  const int separators = std::strstr(line, "AM[]") != nullptr ? 2 : 4;
  char* field = close + 1;
  for (int seen = 0; seen < separators && *field != 0; ++field) {
    if (*field == ';') ++seen;
  }
  if (*field < '0' || *field > '9') return;
  const uint64_t sum =
      static_cast<uint64_t>(DecimalPrefix(field, kMaxDecimalPrefix)) + layoutRotation;
  *field = static_cast<char>('0' + (sum > 3 ? sum % 4 : sum));
}

// "AM[...]" lines: the next field number, with the line's position for "AM[]", and the field
// content behind "BM[]" as a record of its own in the same frame.
bool SendFieldLine(CommandJob& j, CommandLine& line) {
  char* close = std::strchr(line.text, ']');
  if (close == nullptr) return false;
  TurnFieldRotation(line.text, close, line.layoutRotation);
  DRUCKDATEN& print = j.Print();
  print.dwFields += 1;
  const int n = static_cast<int>(print.dwFields);
  ObjectRecord record;
  if (Contains(line.text, "AM[]")) {
    record.Format<XjplRecord::AM_FieldAt>(n, static_cast<int>(line.at.y),
                                          static_cast<int>(line.at.x));
  } else {
    record.Format<XjplRecord::AM_Field>(n);
  }
  LPCSTR rest = close + 1;
  if (LPCSTR content = std::strstr(rest, "BM[]")) {
    const XjplFraming f = j.Framing();
    record.Append(rest, static_cast<size_t>(content - rest));
    record.Append(f.cEtb);
    record.Append(f.cSoh);
    record.Format<XjplRecord::BM>(print.dwFields, content + 4);
  } else {
    record.Append(rest);
  }
  SendLineRecord(j, line, record);
  return true;
}

// "AC[" and "BM[" lines renumbered to the page's current field.
bool SendRenumbered(CommandJob& j, CommandLine& line, XjplRecord id) {
  LPCSTR close = std::strchr(line.text, ']');
  if (close == nullptr) return false;
  ObjectRecord record;
  if (id == XjplRecord::AC_Field) {
    record.Format<XjplRecord::AC_Field>(static_cast<int>(j.Print().dwFields));
    record.Append(close + 1);
  } else {
    record.Format<XjplRecord::BM>(j.Print().dwFields, close + 1);
  }
  SendLineRecord(j, line, record);
  return true;
}

// A length or width in mm (a comma or point before the decimals) in 1/100 mm, truncated; 0 for
// a value without digits.
DWORD HundredthsOf(LPCSTR value) {
  while (*value == ' ') ++value;
  uint64_t hundredths = 0;
  for (; *value >= '0' && *value <= '9' && hundredths <= kMaxLengthValue; ++value)
    hundredths = hundredths * 10 + static_cast<uint64_t>(*value - '0');
  hundredths *= 100;
  if (*value == ',' || *value == '.') {
    ++value;
    for (uint64_t scale = 10; scale >= 1 && *value >= '0' && *value <= '9'; scale /= 10, ++value)
      hundredths += static_cast<uint64_t>(*value - '0') * scale;
  }
  return static_cast<DWORD>(hundredths > kMaxLengthValue ? kMaxLengthValue : hundredths);
}

// A special's number: the one that begins one character behind its keyword; 0 without digits or
// for a negative number.
DWORD NumberBehind(LPCSTR keywordEnd) {
  if (*keywordEnd == 0) return 0;
  const LONGLONG value = DecimalPrefix(keywordEnd + 1, kMaxDecimalPrefix);
  return value > 0 ? static_cast<DWORD>(value) : 0;
}

DWORD OrDefault(DWORD value, DWORD fallback) { return value != 0 ? value : fallback; }

// Sends the device command of a special, or sets its page flag. False for a line without a known
// keyword.
bool SendSpecial(CommandJob& j, CommandLine& line) {
  UpperCaseCommandHeader(line.text);
  if (!Contains(line.text, ">")) return false;
  for (const SpecialKeyword& row : kSpecials) {
    LPCSTR at = std::strstr(line.text, row.keyword.data());
    if (at == nullptr) continue;
    LPCSTR end = at + row.keyword.size();
    const XjplFraming f = j.Framing();
    ObjectRecord record;
    DOCDATEN* doc = j.op.pDocDaten;
    switch (row.special) {
      case Special::Speed:
        record.Format<XjplRecord::FCAA>(f.cSoh, OrDefault(NumberBehind(end), kDefaultSpeed),
                                        f.cEtb);
        break;
      case Special::Contrast:
        record.Format<XjplRecord::FCAB>(f.cSoh, OrDefault(NumberBehind(end), kDefaultContrast),
                                        f.cEtb);
        break;
      case Special::Length:
        record.Format<XjplRecord::FCCL>(
            f.cSoh, OrDefault(*end != 0 ? HundredthsOf(end + 1) : 0, kDefaultLength), f.cEtb);
        break;
      case Special::Width:
        record.Format<XjplRecord::FCCO>(
            f.cSoh, OrDefault(*end != 0 ? HundredthsOf(end + 1) : 0, kDefaultWidth), f.cEtb);
        break;
      case Special::Copies:
        record.Format<XjplRecord::FBBA>(f.cSoh, OrDefault(NumberBehind(end), kDefaultCopies),
                                        f.cEtb);
        break;
      case Special::SingleCut:
        record.Format<XjplRecord::FCDD_1>(f.cSoh, f.cEtb);
        break;
      case Special::FormFeed:
        record.Format<XjplRecord::FE>(f.cSoh, f.cEtb);
        break;
      case Special::Rotate:
        return true;
      case Special::EndCut:
        if (doc != nullptr) doc->dwEndCut = 1;
        return true;
      case Special::NoFbc:
        if (doc != nullptr) doc->dwNo_FBC = 1;
        return true;
    }
    j.Keep(SendFramedCommandRecord(j.pdevobj, j.pUniDrv, record));
    line.sent = true;
    return true;
  }
  return false;
}

// Any other line: one that begins with 'F' (or a blank and 'F') is a field content of the current
// field, the record cut to kFieldRecordChars characters.
void SendOtherLine(CommandJob& j, CommandLine& line) {
  if (line.text[0] != 'F' && !(line.text[0] == ' ' && line.text[1] == 'F')) return;
  ObjectRecord whole;
  whole.Format<XjplRecord::BM>(j.Print().dwFields, static_cast<LPCSTR>(line.text));
  ObjectRecord record;
  if (whole.Ok()) record.Append(whole.Data(), std::min(whole.Size(), kFieldRecordChars));
  SendLineRecord(j, line, whole.Ok() ? record : whole);
}

void LogUnknown(CommandJob& j, const CommandLine& line) {
  SendUnknownCommandLog(j.pdev, line.text, kLineSize);
}

// Sends what the line stands for; the first kind it holds decides.
void DispatchLine(CommandJob& j, CommandLine& line) {
  const DWORD fields = j.Print().dwFields;
  if (Contains(line.text, "<#")) {
    const BarcodeLineResult result =
        SendBarcodeLine(j.pdevobj, j.pUniDrv, line.text, line.at, line.layoutRotation, j.bars);
    j.Keep(result.hr);
    line.sent = result.contentSent;
    if (result.unknown) LogUnknown(j, line);
  } else if (Contains(line.text, "AM[")) {
    if (!SendFieldLine(j, line)) LogUnknown(j, line);
  } else if (Contains(line.text, "AC[") && fields != 0) {
    if (!SendRenumbered(j, line, XjplRecord::AC_Field)) LogUnknown(j, line);
  } else if (Contains(line.text, "BM[") && fields != 0) {
    if (!SendRenumbered(j, line, XjplRecord::BM)) LogUnknown(j, line);
  } else if (Contains(line.text, "<!")) {
    if (!SendSpecial(j, line)) {
      LogUnknown(j, line);
      DebugPrintW(
          TEXT("UNI(SendSpecial.cpp):  SendCommands() unbekannter Befehl Z. 2009 ... \r\n"));
    }
  } else if (Contains(line.text, "<@")) {
    // Rotation and base point were taken when the text was collected.
  } else if (Contains(line.text, "<$")) {
    SendCommands_AutoImport(j.pdevobj, j.pdev, j.pUniDrv, line.text);
  } else {
    SendOtherLine(j, line);
  }
}

// A line that sent a record in a colour of the second head is marked for that head.
void SendColourRecord(CommandJob& j, const CommandLine& line) {
  const BILDVERARBEITUNG* image = j.op.pBildverarbeitung;
  if (!line.sent || image == nullptr || image->dmColor != DMCOLOR_COLOR ||
      !IsCommandColourPair(j.list.wCommandColor[line.index], j.dm.wFarbband, j.pdev->cPalColors))
    return;
  DebugPrintW(TEXT("UNI(SendSpecial.cpp):  SendCommands(XJPL) Kennung für Kopf 2 senden \r\n"));
  ObjectRecord record;
  record.Format<XjplRecord::AC_Colour>(j.Print().dwFields);
  j.Keep(SendCommandRecord(j.pdevobj, j.pUniDrv, record));
}

void SendLine(CommandJob& j, CommandLine& line) {
  if (j.dm.wKurzbefehlKorrektur != 0) CompleteLine(j, line);
  PlaceLine(j, line);
  DispatchLine(j, line);
  SendColourRecord(j, line);
}

void EmptyCommandList(KVBB_BUFFER& list) {
  if (list.szCommands != nullptr) list.szCommands[0] = list.szCommands[1] = 0;
  list.nCmdSize = 0;
  list.nCommands = 0;
}

// Sends every entry that is not a filler, in order.
void SendEntries(CommandJob& j, CommandLine& line) {
  ForEachEntry(j.list, [&](LPCSTR entry, size_t length, size_t index) {
    std::memset(line.text, 0, sizeof(line.text));
    static_cast<void>(StringCchCopyNA(line.text, kLineSize, entry, length));
    line.index = index;
    line.sent = false;
    SendLine(j, line);
    return true;
  });
}

}  // namespace

void SendUnknownCommandLog(POEMPDEV pOemPDev, LPCSTR pszLine, DWORD cbLine) {
  CLogFile* log = JobLogOf(pOemPDev != nullptr ? pOemPDev->pOp : nullptr);
  if (log == nullptr || pszLine == nullptr) return;
  const size_t limit = cbLine < kLineSize ? cbLine : kLineSize;
  if (strnlen(pszLine, limit) >= limit) return;
  WCHAR wide[kLineSize] = {};
  MultiByteToWideChar(CP_ACP, 0, pszLine, -1, wide, static_cast<INT>(std::size(wide)));
  log->Write(TEXT("\r\n  undefined or unknown: %s "), wide);
}

HRESULT SendCommands(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  auto* pdev = pdevobj != nullptr ? static_cast<POEMPDEV>(pdevobj->pdevOEM) : nullptr;
  OEM_OP* pOp = pdev != nullptr ? pdev->pOp : nullptr;
  auto* dm = pdevobj != nullptr ? static_cast<XJ_DEVMODE*>(pdevobj->pOEMDM) : nullptr;
  if (pOp == nullptr || pOp->pKVBBBuffer == nullptr || pOp->pDruckDaten == nullptr || dm == nullptr)
    return S_OK;
  KVBB_BUFFER& list = *pOp->pKVBBBuffer;
  if (list.nCommands == 0 && list.dwKommandoSize == 0) return S_OK;
  if (list.dwKommandoSize != 0) {
    DebugPrintW(TEXT("UNI(SendSpecial.cpp):  SendCommands(Altlast) String |%S| fehlt noch \r\n"),
                list.szKommandoZeichen != nullptr ? list.szKommandoZeichen : "");
    CheckKommandoBuffer(pdev, dm);
  }
  if (list.szCommands == nullptr) return S_OK;
  // The line's copy is large: it lives on the process heap for the call.
  HeapBlock<CommandLine> line(static_cast<CommandLine*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(CommandLine))));
  HRESULT hr = E_OUTOFMEMORY;
  if (line != nullptr) {
    CommandJob j{.pdevobj = pdevobj,
                 .pUniDrv = pUniDrv,
                 .pdev = pdev,
                 .op = *pOp,
                 .dm = *dm,
                 .list = list,
                 .storedPos = {},
                 .bars = {}};
    std::memcpy(j.storedPos, list.ptlCommandPos, sizeof(j.storedPos));
    SendEntries(j, *line);
    hr = j.hr;
  } else {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "special_commands.cpp",
                              "SendCommands() Alloc ERROR, the page's commands are dropped \r\n"));
  }
  EmptyCommandList(list);
  return hr;
}
