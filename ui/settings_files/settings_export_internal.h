// What the files of the settings export share: the line writer with its value forms, the tables
// that bind items to record fields, and the gathered sources of one export.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"
#include "settings/xml/xml_item_source.h"
#include "ui/settings_files/settings_export.h"

namespace xjset {

// How an item's field is written.
enum class ExportKind {
  Long,         // a 32-bit field, as a signed number
  Word,         // a 16-bit unsigned field
  Short,        // a 16-bit signed field
  Flag,         // bit (mask) of a 32-bit word, as 0 or 1
  NegatedWord,  // a 16-bit switch written negated: 1 when the field is 0, else 0
  Text,         // a WCHAR field of chars characters
};

struct ExportItem {
  LPCWSTR item;
  ExportKind kind;
  size_t offset;
  DWORD extra;  // Flag: the bit; Text: the field's characters
};

// The kind that writes a number field of type T by its width and signedness.
template <typename T>
constexpr ExportKind NumberKindOf() {
  using Field = std::remove_cvref_t<T>;
  static_assert(sizeof(Field) == 2 || sizeof(Field) == 4, "items are 16-bit or 32-bit fields");
  if constexpr (sizeof(Field) == 4) return ExportKind::Long;
  return std::is_signed_v<Field> ? ExportKind::Short : ExportKind::Word;
}

// Characters of the lines the writer builds, with the null: a text value of 260 characters with
// its tags and tabs fits.
inline constexpr size_t kExportLineChars = 400;

// Writes the lines of an export into an open file, each ending with CR LF, one byte a character.
// The first failed write or refused text value is kept; later lines are not written.
class ExportWriter {
 public:
  explicit ExportWriter(HANDLE file) : file_(file) {}
  ExportWriter(const ExportWriter&) = delete;
  ExportWriter& operator=(const ExportWriter&) = delete;

  // tabs tab characters, then text (7-bit or already made carryable), then CR LF.
  void Line(int tabs, LPCWSTR text);
  void Empty() { Line(0, TEXT("")); }
  // "<name>" and "</name>"; a name given as its tag ("<Interface>") is used as it stands.
  void Open(int tabs, LPCWSTR name);
  void Close(int tabs, LPCWSTR name);
  // A group: its comment line (when given) and start tag.
  void OpenGroup(LPCWSTR comment, LPCWSTR name);
  // The group's end tag and, unless told otherwise, an empty line.
  void CloseGroup(LPCWSTR name, bool emptyLine = true);

  // One item line "<item>value</item>".
  void Number(int tabs, LPCWSTR item, LONG value);
  void Unsigned(int tabs, LPCWSTR item, DWORD value);
  void Flag(int tabs, LPCWSTR item, bool set) { Number(tabs, item, set ? 1 : 0); }
  // A text field of fieldChars characters (ended at its first null or its end), each character
  // as its byte. A "<" or line end, which the reader would take for the value's or the line's
  // end, is replaced by '?' and the replacement traced. A character above 255 has no byte: the
  // value is refused (traced, kept in refusal()) and nothing more is written.
  void Text(int tabs, LPCWSTR item, const WCHAR* field, size_t fieldChars);

  // The items of a table, each taken from record.
  void Items(int tabs, std::span<const ExportItem> items, const void* record);
  // A block of a group: its start tag, its items as Items writes them, its end tag.
  void Block(LPCWSTR name, std::span<const ExportItem> items, const void* record) {
    Open(2, name);
    Items(3, items, record);
    Close(2, name);
  }
  // An item of a reader's table, whose field at place is 16-bit (Word) or 32-bit (any other
  // kind), and all items of such a table taken from record.
  void ReaderItem(int tabs, LPCWSTR item, XmlField field, const void* place);
  void ReaderItems(int tabs, std::span<const XmlNumberItem> items, const void* record);

  bool ok() const { return ok_; }
  // The first refused text value; its item is empty while none was refused.
  const SettingsExportRefusal& refusal() const { return refusal_; }

 private:
  void Value(int tabs, LPCWSTR item, LPCWSTR value);
  void Write(const char* bytes, DWORD count);
  void Refuse(LPCWSTR item, const WCHAR* field, size_t length);

  HANDLE file_;
  bool ok_ = true;
  SettingsExportRefusal refusal_{};
};

// Everything an export takes its values from, read once before the file is written.
struct ExportSources {
  HANDLE hPrinter;
  LPCWSTR printerName;        // for the per-user copy
  DWORD docFeatures;          // the model's mask, with the GPD's colour planes
  const XJ_DEVMODE& devmode;  // the stored private DEVMODE, full size
  const SUPP_FEATURES& features;
  const DEVICE_OPTIONS& deviceOptions;
  const PRINTER_PARAM* printerParam;  // null: the printer sheet's groups are left out
};

// The document groups, from LayoutSize to Fonts, in file order.
void WriteDocumentGroups(ExportWriter& out, const ExportSources& sources);

}  // namespace xjset

// An item bound to a number field of a record; its kind follows the field's type.
#define XJ_EXPORT_NUMBER(Record, field, name) \
  { TEXT(name), ::xjset::NumberKindOf<decltype(Record::field)>(), offsetof(Record, field), 0 }
#define XJ_EXPORT_FLAG(Record, field, bit, name) \
  { TEXT(name), ::xjset::ExportKind::Flag, offsetof(Record, field), bit }
#define XJ_EXPORT_NEGATED(Record, field, name) \
  { TEXT(name), ::xjset::ExportKind::NegatedWord, offsetof(Record, field), 0 }
#define XJ_EXPORT_TEXT(Record, field, name)                                             \
  {                                                                                     \
    TEXT(name), ::xjset::ExportKind::Text, offsetof(Record, field),                     \
        static_cast<DWORD>(std::extent_v<std::remove_cvref_t<decltype(Record::field)>>) \
  }
