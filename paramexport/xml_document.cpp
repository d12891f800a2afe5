// The XML parameter document: its frame, the option element, the texts, and the call of
// GetDeviceXMLParamString.
#include "paramexport/xml_document.h"

#include <cstdarg>
#include <cstring>

#include "paramexport/command_writer.h"
#include "paramexport/equipment_bits.h"
#include "paramexport/export_call.h"
#include "settings/library/version_info.h"
#include "settings/xml/settings_xml.h"

namespace ekx {

namespace {

// The buffer for the driver's information when its size query answers 0.
constexpr DWORD kDriverInfoFallbackBytes = 9999;
// The interface record's dwSendParam value for which ExportXmlDocument answers with *dwSize 0 and
// result 0. Only dwSendParam 0 adds the printer section in WriteSections.
constexpr DWORD kSendNoParameters = 2;

// Characters of a narrow text converted from a wide text of the string table or the settings.
constexpr size_t kNarrowChars = 2 * kTextChars;

// A wide text in the ANSI code page, escaped for the document.
void EscapedAnsi(LPCWSTR text, char* out, size_t outSize) {
  // The buffer is twice a string-table text, so a wide text of up to kTextChars characters still
  // fits when every character becomes two bytes in the ANSI code page.
  char narrow[kNarrowChars] = {};
  // A failed conversion, including a text too long for the buffer, leaves an empty text rather
  // than a partly written one.
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, static_cast<INT>(kNarrowChars), nullptr,
                          nullptr) == 0) {
    narrow[0] = 0;
  }
  // Nulls the last byte whatever the conversion did, so EscapeXml always meets a terminated text.
  narrow[kNarrowChars - 1] = 0;
  EscapeXml(narrow, out, outSize);
}

// The document's head: declaration, root, the printer's name and, with the label-software record,
// its facts.
void WriteHead(ExportSession& session, bool withRecord) {
  // Leaves <Root> and <Printer> open: WritePrinterEnd closes the printer element and
  // ExportXmlDocument appends </Root>.
  AnswerText& text = session.answer();
  char name[kEscapedChars];
  EscapedAnsi(session.printerName(), name, kEscapedChars);
  text.Append("<?xml version=\"1.0\"  ?>\n<Root>\n\t<Printer>\n\t\t<Name>%s</Name>\n", name);
  if (!withRecord) return;
  // The record is only read when withRecord is set, which ExportXmlDocument passes only after
  // ReadLabelSoftwareRecord succeeded.
  const ETIKORA_PARAM& record = session.labelSoftware();
  char id[kEscapedChars];
  char version[kEscapedChars];
  // The printer's id is already narrow and is only escaped; the driver version is wide and goes
  // through EscapedAnsi first.
  EscapeXml(session.printerId(), id, kEscapedChars);
  EscapedAnsi(record.szDriverVersion, version, kEscapedChars);
  text.Append("\t\t<Id>%s</Id>\n\t\t<DriverVersion>%s</DriverVersion>\n\t\t<EkParam>\n", id,
              version);
  text.Append("\t\t\t<PrintHeadBytes>%d</PrintHeadBytes>\n", record.dwPrintHeadBytes);
  text.Append("\t\t\t<PrintHeadWidth>%d</PrintHeadWidth>\n", record.dwPrintHeadWidth);
  text.Append("\t\t\t<DPI>%d</DPI>\n", record.dwDPI);
  text.Append("\t\t\t<Codepage>%d</Codepage>\n", record.wCodepage);
  text.Append("\t\t\t<Compression>%d</Compression>\n", record.dwCompression);
  text.Append("\t\t\t<Options>%d</Options>\n", record.dwOptions);
  text.Append("\t\t\t<ScannerMode>%d</ScannerMode>\n", record.dwScannerMode);
  text.Append("\t\t\t<Ausrichtung>%d</Ausrichtung>\n", record.dwAusrichtung);
  text.Append("\t\t</EkParam>\n");
}

// The framing characters as configured, own ones among them.
void WriteFraming(AnswerText& text, const PRN_INTERFACE& iface) {
  // Each byte is written as two upper-case hex digits, e.g. a character 1 as 0x01; the cast to
  // unsigned char keeps a byte above 0x7F from being sign-extended into more digits.
  const XjplFraming framing = ExportFraming(iface);
  text.Append("\t\t<SOH>0x%02X</SOH>\n\t\t<ETB>0x%02X</ETB>\n",
              static_cast<unsigned char>(framing.cSoh), static_cast<unsigned char>(framing.cEtb));
}

// The end of the printer section; false when the DEVMODE is an older one, which ends the document.
bool WritePrinterEnd(ExportSession& session, bool read) {
  AnswerText& text = session.answer();
  // A DEVMODE that could not be read gets an error element with the session's result, and the
  // printer element is closed without framing. The result true still lets WriteSections run.
  if (!read) {
    text.Append("\t\t<Error>ReadDevmodeSettings ERROR %d</Error>\n\t</Printer>\n",
                session.devmodeResult());
    return true;
  }
  WriteFraming(text, session.param().Interface);
  // A DEVMODE without the password mark counts as older: the error is written and false keeps
  // WriteSections from running, so the document holds only its head and </Root>.
  const bool older = !HasDevmodePassword(&session.devmode());
  if (older) text.Append("\t\t<Error>Alte Version</Error>\n");
  text.Append("\t</Printer>\n");
  return !older;
}

void WriteSections(ExportSession& session, DWORD dwMask) {
  const DWORD docFeatures = session.docFeatures();
  // With no document features no section is written, but the caller still closes the root.
  if (docFeatures == 0) return;
  const PRINTER_PARAM& param = session.param();
  const XJ_DEVMODE& devmode = session.devmode();
  const DWORD options = session.deviceOptions();
  // The plug-in stays loaded for every section and is freed when texts leaves scope at the end of
  // this function; e.g. language 3 in the interface record gives offset 30000.
  OptionTexts texts(session.printer(), ExportLanguageOffset(param.Interface.dwSprache));
  XmlWriter out(session.answer(), texts, dwMask);
  // The printer section is written only when the interface record's dwSendParam is 0.
  if (param.Interface.dwSendParam == 0) {
    xml::FillPrinterXMLParam(out, param, docFeatures, devmode.cutter_dwMode, options,
                             session.printer());
  }
  xml::FillCodepageLabelMaterial_Param(out, param, devmode, docFeatures, options);
  xml::FillLayout_Printer_Param(out, param, devmode, docFeatures, session.printer(),
                                (options & DEVOPTFLAG_TESSIVO) != 0, session.printerName());
  // The mounted-options and the print-module sections each depend on their own bits of the device
  // options.
  if ((options & kDeviceOptionsWithSettings) != 0)
    xml::FillDevmodeOptionsParam(out, param, devmode, session.printerName(), session.printer());
  if ((options & kPrintModuleOptions) != 0) {
    xml::FillDevmodeRZTPrinterParam(out, param, devmode, session.printerName(), session.printer());
  }
  CloseXML();
}

}  // namespace

BOOL GetUIFileName(HANDLE hPrinter, LPWSTR path) {
  if (path == nullptr) return TRUE;
  DWORD needed = 0;
  // Asks with a null buffer for the size of the level-2 driver information, then reads it into a
  // zeroed block; a size answer of 0 falls back to 9999 bytes.
  GetXJInstallW(hPrinter, nullptr, 2, nullptr, 0, &needed);
  if (needed == 0) needed = kDriverInfoFallbackBytes;
  const HeapBlock<BYTE> info = AllocateZeroed<BYTE>(needed);
  if (info == nullptr || !GetXJInstallW(hPrinter, nullptr, 2, info.get(), needed, &needed))
    return FALSE;
  LPCWSTR driverPath = reinterpret_cast<const DRIVER_INFO_2W*>(info.get())->pDriverPath;
  WCHAR folder[MAX_PATH] = {};
  if (driverPath != nullptr) lstrcpynW(folder, driverPath, MAX_PATH);
  // Cuts the driver path after its last backslash, e.g. C:\dir\drv.dll gives C:\dir\, and the
  // plug-in's file name is appended. A path with no backslash, or no path, leaves only the file
  // name.
  if (LPWSTR slash = StrRChrW(folder, nullptr, u'\\'); slash != nullptr) {
    slash[1] = 0;
  } else {
    folder[0] = 0;
  }
  StringCchPrintfW(path, MAX_PATH, TEXT("%s%s"), folder, kPluginFileName);
  return TRUE;
}

DWORD ExportLanguageOffset(DWORD language) {
  return language >= 1 && language <= 4 ? language * 10000 : 0;
}

void EscapeXml(const char* text, char* out, size_t outSize) {
  size_t used = 0;
  for (const char* c = text; *c != 0; ++c) {
    const char* entity = nullptr;
    switch (*c) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      case '\'':
        entity = "&apos;";
        break;
      default:
        break;
    }
    const size_t length = entity != nullptr ? std::strlen(entity) : 1;
    // Stops at the first character that no longer fits with its null, so an entity is never cut in
    // half. With outSize 6, a&b gives a, because &amp; would need 1 + 5 + 1 = 7 bytes.
    if (used + length + 1 > outSize) break;
    std::memcpy(out + used, entity != nullptr ? entity : c, length);
    used += length;
  }
  // With outSize 0 nothing is written at all, not even the null.
  if (outSize > 0) out[used] = 0;
}

OptionTexts::OptionTexts(HANDLE hPrinter, DWORD languageOffset) : offset_(languageOffset) {
  WCHAR path[MAX_PATH] = {};
  if (GetUIFileName(hPrinter, path))
    module_ = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  // When GetUIFileName fails, path stays zeroed and the trace shows an empty name.
  if (module_ == nullptr) DebugPrintW(EKX_ERROR("OptionTexts() %s not loaded \r\n"), path);
}

OptionTexts::~OptionTexts() {
  if (module_ != nullptr) FreeLibrary(module_);
}

const char* OptionTexts::Text(UINT id) {
  WCHAR wide[kTextChars] = {};
  // German ids are the base, and the offset moves them into the language's block, e.g. id 120 in
  // English reads 10120. A missing module or string gives a single space.
  if (module_ == nullptr || LoadStringW(module_, id + offset_, wide, kTextChars) == 0) {
    StringCchCopyW(wide, kTextChars, TEXT(" "));
  }
  // The result lives in text_, so each call overwrites the previous text; callers use a text
  // before they ask for the next.
  EscapedAnsi(wide, text_, kEscapedChars);
  return text_;
}

size_t WriteOptionElement(AnswerText& text, const char* title, const OptionElement& option) {
  // The count returned is the answer's growth, measured from its length before the first line.
  const size_t start = text.Length();
  text.Append("\t\t<Option id=\"%s\">\n", title);
  text.Append("\t\t\t<Parameter cmd=\"%s\" format=\"%s\" rest=\"%s\" />\n", option.cmd,
              option.format, option.rest);
  // The sign and unit are written with the value only when a unit is set; a sign without a unit is
  // dropped.
  if (option.unit[0] != 0) {
    text.Append("\t\t\t<Parameter value=\"%d\" vz=\"%s\" unit=\"%s\" />\n", option.value, option.vz,
                option.unit);
  } else {
    text.Append("\t\t\t<Parameter value=\"%d\" />\n", option.value);
  }
  // A read-only element is closed here and gets no limits line.
  if (option.form == OptionForm::Readonly) {
    text.Append("\t\t\t<Parameter type=\"Readonly\" />\n\t\t</Option>\n");
    return text.Length() - start;
  }
  const Limits& limits = option.limits;
  // All three limits 0 counts as no limits, so an option whose real limits are all 0 shows none.
  if (limits.min != 0 || limits.max != 0 || limits.def != 0) {
    text.Append("\t\t\t<Parameter min=\"%d\" max=\"%d\" def=\"%d\" />\n", limits.min, limits.max,
                limits.def);
  }
  // A list or check box leaves its Parameter and Option open for the items; the caller must close
  // them with XmlWriter::EndList.
  switch (option.form) {
    case OptionForm::Edit:
      // The step attribute is always 10 when set.
      text.Append(option.step ? "\t\t\t<Parameter type=\"Edit\" step=\"10\" />\n\t\t</Option>\n"
                              : "\t\t\t<Parameter type=\"Edit\" />\n\t\t</Option>\n");
      break;
    case OptionForm::Checkbox:
      text.Append("\t\t\t<Parameter type=\"Checkbox\">\n");
      break;
    case OptionForm::Listbox:
      text.Append("\t\t\t<Parameter type=\"Listbox\">\n");
      break;
    case OptionForm::Readonly:
      break;
  }
  return text.Length() - start;
}

void XmlWriter::Option(UINT titleId, const OptionElement& option) {
  WriteOptionElement(text_, texts_.Text(titleId), option);
}

void XmlWriter::Option(const char* title, const OptionElement& option) {
  WriteOptionElement(text_, title, option);
}

void XmlWriter::Item(const char* value, UINT textId) { ItemText(value, texts_.Text(textId)); }

void XmlWriter::ItemText(const char* value, const char* itemText) {
  text_.Append("\t\t\t\t<Listbox text=\"%s\" value=\"%s\" />\n", itemText, value);
}

void XmlWriter::EndList() { text_.Append("\t\t\t</Parameter>\n\t\t</Option>\n"); }

void XmlWriter::Open(const char* section) { text_.Append("\t<%s>\n", section); }

void XmlWriter::Close(const char* section) { text_.Append("\t</%s>\n", section); }

INT ExportXmlDocument(LPCWSTR pPrinterName, LPSTR pOutString, DWORD* dwSize, DWORD dwMask) {
  const Delivery delivery{pOutString, dwSize, false};
  INT result = 0;
  // Unusable arguments return at once with the result that ArgumentsUsable stored.
  if (!ArgumentsUsable(pPrinterName, delivery, &result)) return result;
  ExportSession session(ExportKind::XmlDocument, pPrinterName, delivery);
  session.OpenPrinterForReading();
  // A printer of an older driver gets a comment as its answer and the result 0.
  if (session.HasOlderDriver()) {
    DeliverMessage(delivery, "<!-- old driver version --> ");
    return 0;
  }
  // Without the process heap the result is 1 and nothing is delivered.
  if (!session.HasProcessHeap()) return 1;
  if (!session.ReadPrinterParam()) return 0;
  session.ReadModelMasks();
  session.OpenTrace(TEXT("\\Export-XML-Debug.txt"));
  if (session.param().Interface.dwSendParam == kSendNoParameters) {
    *dwSize = 0;
    return 0;
  }
  // The answer is allocated only after these checks, with room for kXmlDocumentSize.
  if (!session.AllocateAnswer(kXmlDocumentSize)) return 0;
  session.KeepDebugCopy(TEXT("\\ParamXMLExport.xml"));
  // The && skips reading the record unless DriverIsNewerThan241 holds; without the record the head
  // carries only the name.
  const bool withRecord = session.DriverIsNewerThan241() && session.ReadLabelSoftwareRecord();
  WriteHead(session, withRecord);
  // The DEVMODE is read after the head so that a read error can be written inside the printer
  // element.
  const ExportSession::DevmodeRead read = session.ReadDevmode();
  // Running out of memory replaces the whole document with the session's message, yet the result
  // is 1.
  if (read == ExportSession::DevmodeRead::NoMemory) {
    DeliverMessage(delivery, session.message());
    return 1;
  }
  if (WritePrinterEnd(session, read == ExportSession::DevmodeRead::Read))
    WriteSections(session, dwMask);
  session.answer().Append("</Root>\n");
  // Deliver follows the size protocol of both exports, and the result is 1 whether the document
  // fit or only its size was reported.
  Deliver(delivery, session.answer().Data(), session.answer().Length());
  return 1;
}

}  // namespace ekx
