// The three stages of the variable fields, each on the result of the one before: time, date and
// whole-text fields from the document's variable texts; system fields; the serial number.
#include "renderer/page/variable_fields.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/page/object_tables.h"
#include "renderer/page/text_buffers.h"
#include "settings/library/trace_output.h"

namespace {

using std::string_view;

constexpr size_t kTextChars = kSlotSize - 1;
// A variable text converted to ANSI, and a value of the system.
constexpr int kVariableTextBytes = 61;
constexpr size_t kSystemValueChars = 60;
constexpr size_t kComputerNameChars = 50;
// A serial number: its marker and the characters read with it, and the counter definition.
constexpr size_t kSerialTextChars = 64;
constexpr size_t kSerialStartChars = 10;
constexpr LONGLONG kLargestSerialStart = 9999999999;  // ten digits
constexpr size_t kCounterBytes = 260;
constexpr WORD kCounterStyle = 0;       // "=CN(": length and interval
constexpr WORD kStepCounterStyle = 2;   // "=CC(" with a step digit
constexpr char kClockField[] = "=CL(";  // a printer clock field

constexpr char kTime[] = "<\xA7time>";
constexpr char kDate[] =
    "<\xA7"
    "date>";
constexpr char kSerial[] = "<\xA7sn>";
constexpr char kMarkerStart[] = "<\xA7";

// The entries of the shared tag table that the stages name, checked against their tags.
constexpr size_t TagIndex(std::u16string_view tag) {
  for (size_t i = 0; i < std::size(kVariableTexts); ++i) {
    if (tag == kVariableTexts[i].tag) return i;
  }
  return std::size(kVariableTexts);
}

// The fields whose marker replaces the whole text, in the order they are tested; the two auxiliary
// texts also decide whether their object is sent without a field definition.
struct WholeTextField {
  size_t tag;
  DWORD XJ_DEVMODE::*useDirect;
};
constexpr WholeTextField kWholeTextFields[] = {
    {TagIndex(u"<§num>"), nullptr},
    {TagIndex(u"<§ext>"), nullptr},
    {TagIndex(u"<§user>"), nullptr},
    {TagIndex(u"<§link>"), nullptr},
    {TagIndex(u"<§aux1>"), &XJ_DEVMODE::bAux1UseDirect},
    {TagIndex(u"<§aux2>"), &XJ_DEVMODE::bAux2UseDirect},
};
constexpr size_t kTimeTag = TagIndex(u"<§time>");
constexpr size_t kDateTag = TagIndex(u"<§date>");
static_assert(kTimeTag < std::size(kVariableTexts) && kDateTag < std::size(kVariableTexts));
static_assert(std::all_of(std::begin(kWholeTextFields), std::end(kWholeTextFields),
                          [](const WholeTextField& f) {
                            return f.tag < std::size(kVariableTexts);
                          }));

// The 8-bit marker of a tag of the table (every unit of a tag is below 0x100).
struct Marker {
  char text[16] = {};
  explicit Marker(size_t tag) {
    const WCHAR* wide = kVariableTexts[tag].tag;
    for (size_t i = 0; wide[i] != 0 && i + 1 < sizeof(text); ++i)
      text[i] = static_cast<char>(wide[i]);
  }
};

// A variable text of the DEVMODE in the ANSI code page.
struct VariableText {
  char text[kVariableTextBytes] = {};
  explicit VariableText(const WCHAR (&wide)[61]) {
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, text, kVariableTextBytes, nullptr, nullptr) == 0)
      text[0] = 0;
    text[kVariableTextBytes - 1] = 0;
  }
};

// The text being expanded, with a mark on every byte that a replacement put there: markers are
// found only where no byte is marked, so no replacement is ever read for markers again.
class FieldText {
 public:
  explicit FieldText(LPCSTR text) {
    length_ = std::min(std::strlen(text), kTextChars);
    std::memcpy(text_, text, length_);
  }

  string_view View() const { return {text_, length_}; }
  bool Contains(string_view part) const { return View().find(part) != string_view::npos; }

  // Where the first marker lies that no replacement wrote, or npos.
  size_t Find(string_view marker) const {
    for (size_t at = View().find(marker); at != string_view::npos;
         at = View().find(marker, at + 1)) {
      if (std::none_of(inserted_ + at, inserted_ + at + marker.size(), [](bool b) { return b; }))
        return at;
    }
    return string_view::npos;
  }
  bool Has(string_view marker) const { return Find(marker) != string_view::npos; }

  // The text from..to replaced by kept text from this text and inserted text, cut to the room.
  void Rebuild(size_t keepEnd, string_view inserted, size_t resumeAt) {
    char text[kSlotSize];
    bool marks[kSlotSize];
    size_t length = 0;
    const auto put = [&](const char* from, const bool* mark, size_t count) {
      count = std::min(count, kTextChars - length);
      std::memcpy(text + length, from, count);
      for (size_t i = 0; i < count; ++i) marks[length + i] = mark == nullptr || mark[i];
      length += count;
    };
    put(text_, inserted_, keepEnd);
    put(inserted.data(), nullptr, inserted.size());
    if (resumeAt < length_) put(text_ + resumeAt, inserted_ + resumeAt, length_ - resumeAt);
    std::memcpy(text_, text, length);
    std::copy(marks, marks + length, inserted_);
    length_ = length;
  }
  void Replace(size_t at, size_t count, string_view with) { Rebuild(at, with, at + count); }
  void ReplaceFrom(size_t at, size_t count, string_view with) { Rebuild(0, with, at + count); }
  void Prepend(string_view with) { Rebuild(0, with, 0); }
  void ReplaceWhole(string_view with) { Rebuild(0, with, length_); }

  void CopyTo(LPSTR out) const {
    std::memcpy(out, text_, length_);
    out[length_] = 0;
  }

 private:
  char text_[kSlotSize] = {};
  bool inserted_[kSlotSize] = {};
  size_t length_ = 0;
};

// The part of a variable text up to and including its first ")", all of it without one.
string_view UpToBracket(string_view text) {
  const size_t close = text.find(')');
  return close == string_view::npos ? text : text.substr(0, close + 1);
}
// The part behind the first ")", all of the text without one.
string_view AfterBracket(string_view text) {
  const size_t close = text.find(')');
  return close == string_view::npos ? text : text.substr(close + 1);
}

// A time or date marker: inside a printer clock field the definition's format part takes its place;
// else the whole variable text, and the text before the marker is dropped.
void ReplaceClockMarker(FieldText& text, size_t at, size_t markerLength, string_view value) {
  if (text.Contains(kClockField)) {
    text.Replace(at, markerLength, AfterBracket(value));
  } else {
    text.ReplaceFrom(at, markerLength, value);
  }
}

// Stage 1: the time and date markers, then the first whole-text field the text held.
void ExpandDocumentFields(OEM_OP& op, const XJ_DEVMODE& dm, FieldText& text) {
  const Marker time(kTimeTag), date(kDateTag);
  const bool hadTime = text.Has(time.text), hadDate = text.Has(date.text);
  const WholeTextField* whole = nullptr;
  for (const WholeTextField& field : kWholeTextFields) {
    if (whole == nullptr && text.Has(Marker(field.tag).text)) whole = &field;
  }
  if (!hadTime && !hadDate && whole == nullptr) return;
  const VariableText timeString(dm.szTimeString), dateString(dm.szDateString);
  // Text before the first marker: the clock field's definition goes in front of it.
  const size_t firstMarker = text.Find(kMarkerStart);
  if (firstMarker != string_view::npos && firstMarker > 0 && (hadTime || hadDate))
    text.Prepend(UpToBracket(hadTime ? timeString.text : dateString.text));
  bool dateFirst = hadTime && hadDate && text.Find(date.text) < text.Find(time.text);
  for (;;) {
    const size_t timeAt = text.Find(time.text);
    const bool dateNow = text.Has(date.text);
    if (timeAt == string_view::npos && !dateNow) break;
    if (!dateNow) dateFirst = false;  // a date cut off at the end of the room
    if (timeAt != string_view::npos && !dateFirst)
      ReplaceClockMarker(text, timeAt, std::strlen(time.text), timeString.text);
    if (dateNow) {
      const size_t dateAt = text.Find(date.text);
      if (dateAt != string_view::npos)
        ReplaceClockMarker(text, dateAt, std::strlen(date.text), dateString.text);
      dateFirst = false;
    }
  }
  if (whole == nullptr) return;
  text.ReplaceWhole(VariableText(dm.*(kVariableTexts[whole->tag].text)).text);
  if (whole->useDirect != nullptr && op.pDocDaten != nullptr)
    op.pDocDaten->dwDirectWO_AM_BM = dm.*(whole->useDirect) >= 1 ? 1 : 0;
}

// A value of the system in the ANSI code page, at most kSystemValueChars characters.
struct SystemValue {
  char text[kSystemValueChars + 1] = {};
  void From(LPCWSTR wide, size_t chars) {
    WCHAR cut[kSystemValueChars + 1] = {};
    StringCchCopyNW(cut, std::size(cut), wide, std::min(chars, kSystemValueChars));
    if (WideCharToMultiByte(CP_ACP, 0, cut, -1, text, sizeof(text), nullptr, nullptr) == 0)
      text[0] = 0;
  }
};

enum class SystemField { PcName, Domain, UserName, PrinterName, SysTime, SysDate };
struct SystemMarker {
  const char* marker;
  SystemField field;
};
constexpr SystemMarker kSystemMarkers[] = {
    {"<\xA7pcname>", SystemField::PcName},
    {"<\xA7"
     "domain>",
     SystemField::Domain},
    {"<\xA7username>", SystemField::UserName},
    {"<\xA7printername>", SystemField::PrinterName},
    {"<\xA7systime>", SystemField::SysTime},
    {"<\xA7sysdate>", SystemField::SysDate},
};

SystemValue ValueOf(const OEM_OP& op, SystemField field) {
  SystemValue value;
  WCHAR name[UNLEN + 1] = {};
  DWORD size = std::size(name);
  SYSTEMTIME now{};
  switch (field) {
    case SystemField::PcName:
      if (GetComputerNameW(name, &size)) value.From(name, kComputerNameChars);
      break;
    case SystemField::Domain:
      if (GetComputerNameExW(ComputerNameDnsDomain, name, &size)) {
        value.From(name, kSystemValueChars);
      } else {
        DebugPrintW(TEXT("UNI(ddiTextOutUni.cpp):  GetComputerNameEx failed (%d)\n"),
                    static_cast<INT>(GetLastError()));
      }
      break;
    case SystemField::UserName:
      if (GetUserNameW(name, &size)) value.From(name, kSystemValueChars);
      break;
    case SystemField::PrinterName:
      if (op.pTreiberPfadDatei != nullptr)
        value.From(op.pTreiberPfadDatei->szPrinterName, kSystemValueChars);
      break;
    case SystemField::SysTime:
      GetLocalTime(&now);
      StringCchPrintfA(value.text, sizeof(value.text), "%02d:%02d:%02d", now.wHour, now.wMinute,
                       now.wSecond);
      break;
    case SystemField::SysDate:
      GetLocalTime(&now);
      StringCchPrintfA(value.text, sizeof(value.text), "%02d.%02d.%04d", now.wDay, now.wMonth,
                       now.wYear);
      break;
  }
  return value;
}

// Stage 2: each system marker, leftmost first, by its value.
void ExpandSystemFields(const OEM_OP& op, FieldText& text) {
  if (!text.Has(kMarkerStart)) return;
  for (;;) {
    const SystemMarker* leftmost = nullptr;
    size_t leftmostAt = string_view::npos;
    for (const SystemMarker& m : kSystemMarkers) {
      const size_t at = text.Find(m.marker);
      if (at < leftmostAt) {
        leftmost = &m;
        leftmostAt = at;
      }
    }
    if (leftmost == nullptr) return;
    text.Replace(leftmostAt, std::strlen(leftmost->marker), ValueOf(op, leftmost->field).text);
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t DecimalDigits(ULONGLONG value) {
  size_t digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// Stage 3: "<§sn>" and its digits (start, optionally a step, the interval) become a printer counter
// that counts through the job's copies.
void ExpandSerialNumber(OEM_OP& op, const XJ_DEVMODE& dm, FieldText& text) {
  if (!text.Has(kSerial)) return;
  const string_view whole = text.View().substr(0, kSerialTextChars);
  const size_t markerLength = std::strlen(kSerial);
  char digits[kSerialTextChars + 1] = {};
  if (whole.size() > markerLength) {
    whole.substr(markerLength).copy(digits, kSerialTextChars);
  } else {
    std::strcpy(digits, "962");
    if (CLogFile* log = JobLogOf(&op)) {
      log->Write(TEXT("\t\tWarning: <$sn> values missing. Replaced with <§sn>962 as an example."));
    }
  }
  size_t count = std::strlen(digits);
  DWORD interval = 1, step = 1;
  if (count > 1) {
    if (IsDigit(digits[count - 1])) interval = static_cast<DWORD>(digits[count - 1] - '0');
    digits[--count] = 0;
    if (dm.wSpecNumStyle == kStepCounterStyle && IsDigit(digits[count - 1])) {
      step = static_cast<DWORD>(digits[count - 1] - '0');
      digits[--count] = 0;
    }
  }
  if (interval == 0) interval = 1;
  const LONGLONG start = std::max<LONGLONG>(0, DecimalPrefix(digits, kLargestSerialStart));
  const ULONGLONG copies = op.pDruckDaten != nullptr ? op.pDruckDaten->dwCopies : 1;
  const ULONGLONG span = copies * step;
  const LONGLONG end = start + static_cast<LONGLONG>(span / interval) - (span % interval == 0);
  const size_t endDigits = DecimalDigits(static_cast<ULONGLONG>(std::max<LONGLONG>(end, 0)));
  char startText[kSerialTextChars + 1] = {};
  size_t length = count;
  if (count >= 1 && count < endDigits && endDigits <= 9) {
    // The start padded with zeros to the digits of the end value.
    for (ULONGLONG rest = static_cast<ULONGLONG>(start), i = endDigits; i > 0; rest /= 10)
      startText[--i] = static_cast<char>('0' + rest % 10);
    length = endDigits;
  } else {
    StringCchCopyNA(startText, std::size(startText), digits, kSerialStartChars);
  }
  char counter[kCounterBytes] = {};
  HRESULT hr = E_FAIL;
  if (dm.wSpecNumStyle == kCounterStyle) {
    hr = StringCchPrintfA(counter, kCounterBytes, "=CN(0;0;%u;+1;%u)%s", static_cast<DWORD>(length),
                          interval, startText);
  } else if (dm.wSpecNumStyle <= kStepCounterStyle) {
    hr = StringCchPrintfA(counter, kCounterBytes, "=CC(+%u;%u;0;0;0;999999999)%s", step, interval,
                          startText);
  }
  if (SUCCEEDED(hr)) text.ReplaceWhole(counter);
}

}  // namespace

void ExpandVariableFields(OEM_OP& op, const XJ_DEVMODE& devmode, LPSTR pszText) {
  if (pszText == nullptr) return;
  FieldText text(pszText);
  ExpandDocumentFields(op, devmode, text);
  ExpandSystemFields(op, text);
  ExpandSerialNumber(op, devmode, text);
  text.CopyTo(pszText);
}
