// The line writer of the settings export: tabs, tags, values and the text that the 8-bit file can
// carry.
#include <cstring>

#include "settings/library/trace_output.h"
#include "ui/settings_files/settings_export_internal.h"

namespace xjset {
namespace {

// Stands for a character that the file cannot carry as it stands.
constexpr WCHAR kReplacement = u'?';

// A character of a text value that the file cannot carry as it stands: the "<" that ends a value
// for the reader, and the line ends that would split the line.
bool NeedsReplacement(WCHAR c) { return c == u'<' || c == u'\r' || c == u'\n'; }

}  // namespace

// Once ok_ is false, whether from a failed write here or from Refuse, every later line is dropped,
// so the file ends at the first failure. A short write counts as a failure, the same as a failed
// call.
void ExportWriter::Write(const char* bytes, DWORD count) {
  if (!ok_) return;
  DWORD written = 0;
  if (!WriteFile(file_, bytes, count, &written, nullptr) || written != count) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UI", "xmlUI.cpp", "SaveSettingsXML() WriteFile ERROR: %lu \r\n"),
        GetLastError());
    ok_ = false;
  }
}

// Tabs and characters together fill at most kExportLineChars bytes, and the two extra bytes always
// leave room for CR LF. Text past the limit is dropped without notice.
void ExportWriter::Line(int tabs, LPCWSTR text) {
  char bytes[kExportLineChars + 2];
  size_t used = 0;
  for (int i = 0; i < tabs && used < kExportLineChars; ++i) bytes[used++] = '\t';
  for (; *text != 0 && used < kExportLineChars; ++text) {
    // Callers pass only characters of the file's code; a wider one would be a fault of ours.
    bytes[used++] = static_cast<char>(*text <= kXmlHighestChar ? *text : kReplacement);
  }
  bytes[used++] = '\r';
  bytes[used++] = '\n';
  Write(bytes, static_cast<DWORD>(used));
}

// A name that begins with '<' is written unchanged, and any other name is wrapped, so "Printer"
// and "<Printer>" both give the line "<Printer>".
void ExportWriter::Open(int tabs, LPCWSTR name) {
  WCHAR line[kExportLineChars];
  static_cast<void>(
      StringCchPrintfW(line, kExportLineChars, name[0] == u'<' ? TEXT("%s") : TEXT("<%s>"), name));
  Line(tabs, line);
}

// For "<Printer>" the '<' is skipped and no '>' is added, so "</%s" over "Printer>" gives
// "</Printer>". For "Printer" the format adds both brackets.
void ExportWriter::Close(int tabs, LPCWSTR name) {
  WCHAR line[kExportLineChars];
  static_cast<void>(StringCchPrintfW(line, kExportLineChars,
                                     name[0] == u'<' ? TEXT("</%s") : TEXT("</%s>"),
                                     name[0] == u'<' ? name + 1 : name));
  Line(tabs, line);
}

void ExportWriter::OpenGroup(LPCWSTR comment, LPCWSTR name) {
  if (comment != nullptr) Line(1, comment);
  Open(1, name);
}

void ExportWriter::CloseGroup(LPCWSTR name, bool emptyLine) {
  Close(1, name);
  if (emptyLine) Empty();
}

// Item and value are not escaped here. StringCchPrintfW cuts the line at kExportLineChars - 1
// characters, and the cut line is still written.
void ExportWriter::Value(int tabs, LPCWSTR item, LPCWSTR value) {
  WCHAR line[kExportLineChars];
  static_cast<void>(
      StringCchPrintfW(line, kExportLineChars, TEXT("<%s>%s</%s>"), item, value, item));
  Line(tabs, line);
}

void ExportWriter::Number(int tabs, LPCWSTR item, LONG value) {
  WCHAR text[16];
  // 16 characters hold the longest LONG, "-2147483648", with its null.
  static_cast<void>(StringCchPrintfW(text, 16, TEXT("%ld"), value));
  Value(tabs, item, text);
}

void ExportWriter::Unsigned(int tabs, LPCWSTR item, DWORD value) {
  WCHAR text[16];
  static_cast<void>(StringCchPrintfW(text, 16, TEXT("%lu"), value));
  Value(tabs, item, text);
}

// Only the first refusal is recorded: after it, or after a failed write, ok_ is already false. The
// recorded value is the field's own characters up to the length Text counted, not the replaced
// copy.
void ExportWriter::Refuse(LPCWSTR item, const WCHAR* field, size_t length) {
  if (!ok_) return;
  ok_ = false;
  static_cast<void>(StringCchCopyW(refusal_.item, kSettingsExportItemChars, item));
  static_cast<void>(StringCchCopyNW(refusal_.value, kXmlValueChars, field, length));
  DebugPrintW(XJ_TRACE_LINE("ERROR UI", "xmlUI.cpp",
                            "SaveSettingsXML() <%s> Zeichen ueber 255, nicht exportiert: %s \r\n"),
              refusal_.item, refusal_.value);
}

void ExportWriter::Text(int tabs, LPCWSTR item, const WCHAR* field, size_t fieldChars) {
  WCHAR text[kXmlValueChars] = {};
  size_t length = 0;
  bool replaced = false;
  bool beyondCode = false;
  // Stops at fieldChars, at a null, or at kXmlValueChars - 1, so the zeroed buffer keeps its
  // terminator. For example "A<B" becomes "A?B" with a trace.
  for (; length < fieldChars && length + 1 < kXmlValueChars && field[length] != 0; ++length) {
    const WCHAR c = field[length];
    beyondCode = beyondCode || c > kXmlHighestChar;
    replaced = replaced || NeedsReplacement(c);
    text[length] = NeedsReplacement(c) ? kReplacement : c;
  }
  // A '?' in place of a character without a byte would be read back as the value: none is written.
  if (beyondCode) {
    Refuse(item, field, length);
    return;
  }
  if (replaced) {
    DebugPrintW(XJ_TRACE_LINE("UI", "xmlUI.cpp", "SaveSettingsXML() <%s> Zeichen ersetzt: %s \r\n"),
                item, text);
  }
  Value(tabs, item, text);
}

// Each item gives a field's byte offset in record, and memcpy reads it whatever its alignment. A
// WORD of 0xFFFF is written as 65535 under Word and as -1 under Short. Flag tests the DWORD
// against the mask in extra, and for Text, extra is the field's size in characters.
void ExportWriter::Items(int tabs, std::span<const ExportItem> items, const void* record) {
  const BYTE* base = static_cast<const BYTE*>(record);
  for (const ExportItem& item : items) {
    const BYTE* field = base + item.offset;
    DWORD wide = 0;
    WORD narrow = 0;
    switch (item.kind) {
      case ExportKind::Long:
        std::memcpy(&wide, field, sizeof wide);
        Number(tabs, item.item, static_cast<LONG>(wide));
        break;
      case ExportKind::Word:
        std::memcpy(&narrow, field, sizeof narrow);
        Unsigned(tabs, item.item, narrow);
        break;
      case ExportKind::Short:
        std::memcpy(&narrow, field, sizeof narrow);
        Number(tabs, item.item, static_cast<SHORT>(narrow));
        break;
      case ExportKind::Flag:
        std::memcpy(&wide, field, sizeof wide);
        Flag(tabs, item.item, (wide & item.extra) != 0);
        break;
      case ExportKind::NegatedWord:
        std::memcpy(&narrow, field, sizeof narrow);
        Flag(tabs, item.item, narrow == 0);
        break;
      case ExportKind::Text:
        Text(tabs, item.item, reinterpret_cast<const WCHAR*>(field), item.extra);
        break;
    }
  }
}

// XmlField::Word reads two bytes, written unsigned. Every other kind reads four bytes, written
// signed, so 0xFFFFFFFF gives -1.
void ExportWriter::ReaderItem(int tabs, LPCWSTR item, XmlField field, const void* place) {
  if (field == XmlField::Word) {
    WORD narrow = 0;
    std::memcpy(&narrow, place, sizeof narrow);
    Unsigned(tabs, item, narrow);
    return;
  }
  DWORD wide = 0;
  std::memcpy(&wide, place, sizeof wide);
  Number(tabs, item, static_cast<LONG>(wide));
}

void ExportWriter::ReaderItems(int tabs, std::span<const XmlNumberItem> items, const void* record) {
  for (const XmlNumberItem& item : items) {
    ReaderItem(tabs, item.item, item.field, static_cast<const BYTE*>(record) + item.offset);
  }
}

}  // namespace xjset
