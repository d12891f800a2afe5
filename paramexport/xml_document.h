// The XML parameter document: for each parameter of the command string an option element with
// its command, the form of its value, the value, its limits and how to present it, titled and
// listed with the user-interface plug-in's texts in the user's language. The document is narrow
// text (ANSI code page), one element a line, indented with tabs.
#pragma once

#include <cstddef>

#include "paramexport/answer_text.h"
#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"

namespace ekx {

class ExportSession;

// The path of the user-interface plug-in beside the printer's driver file into path (MAX_PATH
// characters). FALSE (path untouched) when the driver cannot be read; a null path does nothing.
BOOL GetUIFileName(HANDLE hPrinter, LPWSTR path);

// The string-id offset of the interface record's language: 1 English 10000, 2 Spanish 20000,
// 3 French 30000, 4 Italian 40000, any other (German) 0.
DWORD ExportLanguageOffset(DWORD language);

// Characters of an escaped text with its null: a text of the string table may grow six times.
inline constexpr size_t kTextChars = MAX_PATH;
inline constexpr size_t kEscapedChars = 6 * kTextChars;

// Escapes the characters that XML gives a meaning (& < > " ') into out, cut to fit.
void EscapeXml(const char* text, char* out, size_t outSize);

// The texts of the plug-in's string table for the whole document: the module loaded as data for
// the document's life. Without it every text is " ".
class OptionTexts {
 public:
  OptionTexts(HANDLE hPrinter, DWORD languageOffset);
  ~OptionTexts();
  OptionTexts(const OptionTexts&) = delete;
  OptionTexts& operator=(const OptionTexts&) = delete;

  // The escaped ANSI text of a German string id in the user's language, " " when missing; valid
  // until the next call.
  const char* Text(UINT id);

 private:
  HMODULE module_ = nullptr;
  DWORD offset_;
  char text_[kEscapedChars] = {};
};

// An option's limits; all three 0 write no limits line.
struct Limits {
  LONG min = 0;
  LONG max = 0;
  LONG def = 0;
};

enum class OptionForm { Edit, Listbox, Checkbox, Readonly };

// One option element; title comes apart (a text of the table or a fixed text).
struct OptionElement {
  const char* cmd;
  const char* format;
  const char* rest;
  LONG value;
  const char* vz = "";
  const char* unit = "";
  Limits limits{};
  bool step = false;
  OptionForm form = OptionForm::Edit;
};

// Writes the element up to its list items (list and check box), or whole (edit and read-only).
// The characters written.
size_t WriteOptionElement(AnswerText& text, const char* title, const OptionElement& option);

// What the section writers write into.
class XmlWriter {
 public:
  XmlWriter(AnswerText& text, OptionTexts& texts, DWORD dwMask)
      : text_(text), texts_(texts), mask_(dwMask) {}

  bool Masked(DWORD bit) const { return (mask_ & bit) != 0; }
  AnswerText& text() { return text_; }
  OptionTexts& texts() { return texts_; }

  // An option titled by a German string id, or by a fixed text.
  void Option(UINT titleId, const OptionElement& option);
  void Option(const char* title, const OptionElement& option);
  // A list item of a string id, or of a fixed text.
  void Item(const char* value, UINT textId);
  void ItemText(const char* value, const char* itemText);
  // Closes a list or check box.
  void EndList();
  void Open(const char* section);
  void Close(const char* section);

 private:
  AnswerText& text_;
  OptionTexts& texts_;
  DWORD mask_;
};

namespace xml {

// The sections, each under the conditions of its command-string writer.
void FillPrinterXMLParam(XmlWriter& out, const PRINTER_PARAM& param, DWORD dwDocFeatures,
                         DWORD cutterMode, DWORD dwDeviceOptions, HANDLE hPrinter);
void FillCodepageLabelMaterial_Param(XmlWriter& out, const PRINTER_PARAM& param,
                                     const XJ_DEVMODE& devmode, DWORD dwDocFeatures,
                                     DWORD dwDeviceOptions);
void FillLayout_Printer_Param(XmlWriter& out, const PRINTER_PARAM& param, const XJ_DEVMODE& devmode,
                              DWORD dwDocFeatures, HANDLE hPrinter, bool tessivo,
                              LPCWSTR printerName);
void FillDevmodeOptionsParam(XmlWriter& out, const PRINTER_PARAM& param, const XJ_DEVMODE& devmode,
                             LPCWSTR printerName, HANDLE hPrinter);
void FillDevmodeRZTPrinterParam(XmlWriter& out, const PRINTER_PARAM& param,
                                const XJ_DEVMODE& devmode, LPCWSTR printerName, HANDLE hPrinter);

}  // namespace xml

}  // namespace ekx
