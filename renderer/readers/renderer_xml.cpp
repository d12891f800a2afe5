// The rendering plug-in's settings XML reader state: opening, closing and the positioned lookup in
// the open file, which the state keeps in memory.
#include "renderer/readers/renderer_xml.h"

#include <iterator>

#include "renderer/state/job_block.h"
#include "settings/library/trace_output.h"
#include "settings/xml/reader_ownership.h"
#include "settings/xml/xml_document_cache.h"

namespace uni {

namespace {

// The module's reader state; touched only by the thread that owns the reader.
struct ReaderState {
  bool open = false;
  const XmlDocument* document = nullptr;  // the open file; null when it could not be read
  size_t scanLine = 0;                    // the line where a group's start tag was last found
  XmlDocumentCache files;                 // the files read so far
};

ReaderOwnership ownership;
ReaderState state;

// Closes the open file and gives up the hold that it kept. The caller owns the reader.
void CloseOpenFile() {
  state.open = false;
  state.document = nullptr;
  ownership.Release();
}

// The job's per-model file: the GPD's path cut at ".GPD", with ".XML"; false without a job block
// or when it does not fit.
bool PerModelPath(POEMPDEV pOemPDev, WCHAR (&path)[kXmlValueChars]) {
  if (pOemPDev == nullptr || pOemPDev->pOp == nullptr ||
      pOemPDev->pOp->pTreiberPfadDatei == nullptr)
    return false;
  const TREIBER_PFAD_DATEI& files = *pOemPDev->pOp->pTreiberPfadDatei;
  return SUCCEEDED(StringCchCopyNW(path, kXmlValueChars, files.wcGPD_OhneDateiendung,
                                   std::size(files.wcGPD_OhneDateiendung))) &&
         SUCCEEDED(StringCchCatW(path, kXmlValueChars, kXmlExtension));
}

// The block's start tag: a bare name in angle brackets, a tag as it is; false when it does not fit.
bool BlockTag(LPCWSTR block, WCHAR (&tag)[kXmlValueChars]) {
  if (block[0] == u'<') return SUCCEEDED(StringCchCopyW(tag, kXmlValueChars, block));
  return SUCCEEDED(StringCchPrintfW(tag, kXmlValueChars, TEXT("<%s>"), block));
}

// The name inside a tag ("<Protocol>" gives "Protocol"), or the bare name as it is.
void BareName(LPCWSTR name, WCHAR (&bare)[kXmlValueChars]) {
  LPCWSTR start = name[0] == u'<' ? name + 1 : name;
  size_t length = 0;
  while (start[length] != 0 && start[length] != u'>' && length + 1 < kXmlValueChars) ++length;
  static_cast<void>(StringCchCopyNW(bare, kXmlValueChars, start, length));
}

void TraceResult(INT result, POEMPDEV pOemPDev, LPCWSTR group, LPCWSTR block, LPCWSTR item,
                 LPCWSTR value) {
  WCHAR bare[kXmlValueChars];
  if (result == XML_OK) {
    DebugPrintW(item == nullptr ? TEXT("UNI(xmlUNI.cpp):  ReadXML(Item 1) %s \r\n")
                                : TEXT("UNI(xmlUNI.cpp):  ReadXML(Item 2) %s \r\n"),
                value);
  } else if (result == XML_FALSCHER_ROOT) {
    DebugPrintW(TEXT("UNI(xmlUNI.cpp):  ReadXML() falscher Root <%s>, iNewZaehler: %d \r\n"), group,
                pOemPDev != nullptr ? pOemPDev->iNewZaehler : 0);
  } else if (result == XML_FALSCHER_ITEM1) {
    BareName(block, bare);
    DebugPrintW(TEXT("UNI(xmlUNI.cpp):  ReadXML() falscher Item 1 <%s> \r\n"), bare);
  } else if (result == XML_FALSCHER_ITEM2) {
    DebugPrintW(TEXT("UNI(xmlUNI.cpp):  ReadXML() falscher Item 2 <%s> \r\n"), item);
  }
}

}  // namespace

INT OpenXML(LPCWSTR path) {
  ReaderHold hold(ownership);
  if (state.open) CloseOpenFile();
  const XmlDocumentCache::Opened opened = state.files.Open(path);
  if (!opened.exists) {
    DebugPrintW(TEXT("ERROR UNI(xmlUNI.cpp):  OpenXML() Es ist keine Datei %s vorhanden \r\n"),
                path != nullptr ? path : TEXT(""));
    return XML_KEINE_DATEI;
  }
  // The open file keeps a hold of its own until CloseXML.
  ownership.Acquire();
  state.open = true;
  state.document = opened.document;
  state.scanLine = 0;
  DebugPrintW(TEXT("UNI(xmlUNI.cpp):  OpenXML() Datei %s geöffnet \r\n"), path);
  return XML_OK;
}

INT CloseXML() {
  ReaderHold hold(ownership);
  if (!state.open) return 0;
  CloseOpenFile();
  return 1;
}

BOOL IsXmlFileOpen() {
  ReaderHold hold(ownership);
  return state.open ? TRUE : FALSE;
}

INT ReadXML(POEMPDEV pOemPDev, LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value,
            BOOL restart) {
  ReaderHold hold(ownership);
  DebugPrintW(TEXT("UNI(xmlUNI.cpp):  ReadXML() pwRoot: %s, pwItem1: %s, pwItem2: %s \r\n"),
              group != nullptr ? group : TEXT(""), block != nullptr ? block : TEXT(""),
              item != nullptr ? item : TEXT(""));
  if (!state.open) {
    WCHAR path[kXmlValueChars];
    if (!PerModelPath(pOemPDev, path) || OpenXML(path) != XML_OK) return XML_KEINE_DATEI;
  }
  WCHAR tag[kXmlValueChars];
  if (group == nullptr || block == nullptr || value == nullptr || !BlockTag(block, tag) ||
      state.document == nullptr) {
    TraceResult(XML_FALSCHER_ROOT, pOemPDev, group != nullptr ? group : TEXT(""), TEXT(""), nullptr,
                nullptr);
    return XML_FALSCHER_ROOT;
  }
  WCHAR found[kXmlValueChars] = {};
  size_t groupLine = state.scanLine;
  const INT result = FindSettingsXml(*state.document, restart ? 0 : state.scanLine, group, tag,
                                     item, found, XmlScanTraces{nullptr, nullptr}, &groupLine);
  state.scanLine = groupLine;
  if (result == XML_OK) static_cast<void>(StringCchCopyW(value, kXmlValueChars, found));
  TraceResult(result, pOemPDev, group, tag, item, found);
  return result;
}

}  // namespace uni
