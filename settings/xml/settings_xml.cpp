// The settings XML reader: the module's one reader state, opening and closing, and the lookups in
// the open file, which the state keeps in memory.
#include "settings/xml/settings_xml.h"

#include "settings/library/driver_files.h"
#include "settings/library/module_library.h"
#include "settings/library/trace_output.h"
#include "settings/xml/reader_ownership.h"
#include "settings/xml/xml_document_cache.h"

namespace {

// The module's reader state; touched only by the thread that owns the reader.
struct ReaderState {
  bool open = false;
  const XmlDocument* document = nullptr;  // the open file; null when it could not be read
  bool implicit = false;                  // opened by a read, not by a caller of OpenXML
  int sessions = 0;                       // nested sessions of the owner
  WCHAR fileName[kXmlValueChars] = {};
  XmlDocumentCache files;  // the files read so far
};

ReaderOwnership ownership;
ReaderState state;

// A hold of the reader for one call.
class Hold : public ReaderHold {
 public:
  Hold() : ReaderHold(ownership) {}
};

// Closes the open file and gives up the hold that the open file kept. The caller owns the reader.
void CloseOpenFile() {
  state.open = false;
  state.document = nullptr;
  state.implicit = false;
  state.fileName[0] = 0;
  ownership.Release();
}

// The per-model file of the printer: the GPD's folder and "DriverName" (or the GPD's path)
// without ".GPD", with ".XML"; false when it cannot be built.
bool PerModelPath(HANDLE hPrinter, LPWSTR path) {
  path[0] = 0;
  if (!GetDriverPath(hPrinter, path, TRUE, FALSE, FALSE, FALSE) || path[0] == 0) return false;
  return SUCCEEDED(StringCchCatW(path, kXmlValueChars, kXmlExtension));
}

constexpr XmlScanTraces kReaderTraces{
    TEXT("UI(xmlUI.cpp):  ReadXML() Root Ende %s gefunden \r\n"),
    TEXT("UI(xmlUI.cpp):  ReadXML() Item 1 Ende %s gefunden \r\n")};

// Traces a failed lookup by its result.
void TraceMiss(INT result, LPCWSTR group, LPCWSTR block, LPCWSTR item) {
  if (result == XML_FALSCHER_ROOT) {
    DebugPrintW(TEXT("UI(xmlUI.cpp):  ReadXML() falscher Root <%s>, iNewZaehler: %ld \r\n"), group,
                iNewZaehler);
  } else if (result == XML_FALSCHER_ITEM1) {
    DebugPrintW(TEXT("UI(xmlUI.cpp):  ReadXML() falscher Item 1 %s \r\n"), block);
  } else if (result == XML_FALSCHER_ITEM2) {
    DebugPrintW(TEXT("UI(xmlUI.cpp):  ReadXML() falscher Item 2 <%s> \r\n"), item);
  }
}

}  // namespace

INT OpenXML(HANDLE hPrinter, LPCWSTR path) {
  Hold hold;
  if (state.open) {
    DebugPrintW(
        TEXT("UI(xmlUI.cpp):  OpenXML() Datei %s ist schon geöffnet, %s bleibt ungeöffnet \r\n"),
        state.fileName, path != nullptr ? path : TEXT("(Modelldatei)"));
    return XML_OK;
  }
  WCHAR name[kXmlValueChars] = {};
  if (path != nullptr) {
    if (FAILED(StringCchCopyW(name, kXmlValueChars, path))) {
      DebugPrintW(TEXT("ERROR UI(xmlUI.cpp):  OpenXML() Es ist keine Datei %s vorhanden \r\n"),
                  path);
      return XML_KEINE_DATEI;
    }
  } else if (!PerModelPath(hPrinter, name)) {
    DebugPrintW(TEXT("ERROR UI(xmlUI.cpp):  OpenXML() GetDriverPath ERROR \r\n"));
    return XML_CANCEL;
  }
  const XmlDocumentCache::Opened opened = state.files.Open(name);
  if (!opened.exists) {
    DebugPrintW(TEXT("ERROR UI(xmlUI.cpp):  OpenXML() Es ist keine Datei %s vorhanden \r\n"), name);
    return XML_KEINE_DATEI;
  }
  // The open file keeps a hold of its own until CloseXML.
  ownership.Acquire();
  state.open = true;
  state.document = opened.document;
  state.implicit = false;
  static_cast<void>(StringCchCopyW(state.fileName, kXmlValueChars, name));
  DebugPrintW(TEXT("UI(xmlUI.cpp):  OpenXML() Datei %s geöffnet \r\n"), name);
  return XML_OK;
}

INT CloseXML() {
  Hold hold;
  if (!state.open) return 0;
  CloseOpenFile();
  return 1;
}

INT ReadXML(HANDLE hPrinter, LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value,
            BOOL restart) {
  static_cast<void>(restart);
  SettingsXmlSession session;
  if (value != nullptr) value[0] = 0;
  DebugPrintW(TEXT("UI(xmlUI.cpp):  ReadXML() pwRoot: <%s>, pwItem1: %s, pwItem2: <%s> \r\n"),
              group != nullptr ? group : TEXT(""), block != nullptr ? block : TEXT(""),
              item != nullptr ? item : TEXT(""));
  if (!state.open) {
    if (OpenXML(hPrinter, nullptr) != XML_OK) return XML_KEINE_DATEI;
    state.implicit = true;
  }
  if (value == nullptr) return XML_FALSCHER_ROOT;
  const INT result =
      state.document == nullptr
          ? XML_FALSCHER_ROOT
          : FindSettingsXml(*state.document, 0, group, block, item, value, kReaderTraces, nullptr);
  TraceMiss(result, group, block, item);
  return result;
}

BOOL SettingsXmlHasGroup(LPCWSTR group) {
  Hold hold;
  if (!state.open || state.document == nullptr || group == nullptr) return FALSE;
  WCHAR rootStart[kXmlValueChars] = {};
  WCHAR groupStart[kXmlValueChars] = {};
  if (FAILED(StringCchPrintfW(rootStart, kXmlValueChars, TEXT("<%s"), kXmlRootName)) ||
      FAILED(StringCchPrintfW(groupStart, kXmlValueChars, TEXT("<%s>"), group))) {
    return FALSE;
  }
  const XmlDocument& document = *state.document;
  const size_t end = document.LineCount();
  const size_t root = document.NextLineWith(rootStart, 0, end);
  return root < end && document.NextLineWith(groupStart, root + 1, end) < end ? TRUE : FALSE;
}

INT OpenSettingsXML(HANDLE hPrinter, DWORD flag, LPCWSTR path) {
  static_cast<void>(flag);
  WCHAR name[kXmlValueChars] = {};
  const bool built = path != nullptr ? SUCCEEDED(StringCchCopyW(name, kXmlValueChars, path))
                                     : PerModelPath(hPrinter, name);
  if (built && PathFileExistsW(name) && OpenXML(hPrinter, name) != XML_KEINE_DATEI) return XML_OK;
  DebugPrintW(TEXT("ERROR UI(xmlUI.cpp):  OpenSettingsXML() XML_KEINE_DATEI %s \r\n"), name);
  return XML_KEINE_DATEI;
}

SettingsXmlSession::SettingsXmlSession() {
  ownership.Acquire();
  ++state.sessions;
}

SettingsXmlSession::~SettingsXmlSession() {
  if (--state.sessions == 0 && state.open && state.implicit) CloseOpenFile();
  ownership.Release();
}
