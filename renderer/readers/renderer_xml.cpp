// The rendering plug-in's settings XML reader state: opening, closing and the positioned scan.
#include "renderer/readers/renderer_xml.h"

#include <cstdio>
#include <iterator>

#include "renderer/job/job_block.h"
#include "settings/library/trace_output.h"
#include "settings/xml/reader_ownership.h"

namespace uni {

namespace {

// The module's reader state; touched only by the thread that owns the reader.
struct ReaderState {
  FILE* file = nullptr;
  LONG scanPosition = 0;  // start of the line where a group's start tag was last found
};

ReaderOwnership ownership;
ReaderState state;

// Closes the open file and gives up the hold that it kept. The caller owns the reader.
void CloseOpenFile() {
  std::fclose(state.file);
  state.file = nullptr;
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

// Puts the open file where the scan starts; a file that cannot be positioned is read on from
// where it stands.
void PositionScan(BOOL restart) {
  if (std::fseek(state.file, restart ? 0 : state.scanPosition, SEEK_SET) != 0) {
    DebugPrintW(TEXT("ERROR UNI(xmlUNI.cpp):  ReadXML() fseek ERROR \r\n"));
  }
}

}  // namespace

INT OpenXML(LPCWSTR path) {
  ReaderHold hold(ownership);
  if (state.file != nullptr) CloseOpenFile();
  FILE* file = path != nullptr ? _wfopen(path, TEXT("rt")) : nullptr;
  if (file == nullptr) {
    DebugPrintW(TEXT("ERROR UNI(xmlUNI.cpp):  OpenXML() Es ist keine Datei %s vorhanden \r\n"),
                path != nullptr ? path : TEXT(""));
    return XML_KEINE_DATEI;
  }
  // The open file keeps a hold of its own until CloseXML.
  ownership.Acquire();
  state.file = file;
  state.scanPosition = 0;
  DebugPrintW(TEXT("UNI(xmlUNI.cpp):  OpenXML() Datei %s geöffnet \r\n"), path);
  return XML_OK;
}

INT CloseXML() {
  ReaderHold hold(ownership);
  if (state.file == nullptr) return 0;
  CloseOpenFile();
  return 1;
}

BOOL IsXmlFileOpen() {
  ReaderHold hold(ownership);
  return state.file != nullptr ? TRUE : FALSE;
}

INT ReadXML(POEMPDEV pOemPDev, LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value,
            BOOL restart) {
  ReaderHold hold(ownership);
  DebugPrintW(TEXT("UNI(xmlUNI.cpp):  ReadXML() pwRoot: %s, pwItem1: %s, pwItem2: %s \r\n"),
              group != nullptr ? group : TEXT(""), block != nullptr ? block : TEXT(""),
              item != nullptr ? item : TEXT(""));
  if (state.file == nullptr) {
    WCHAR path[kXmlValueChars];
    if (!PerModelPath(pOemPDev, path) || OpenXML(path) != XML_OK) return XML_KEINE_DATEI;
  }
  WCHAR tag[kXmlValueChars];
  if (group == nullptr || block == nullptr || value == nullptr || !BlockTag(block, tag)) {
    TraceResult(XML_FALSCHER_ROOT, pOemPDev, group != nullptr ? group : TEXT(""), TEXT(""), nullptr,
                nullptr);
    return XML_FALSCHER_ROOT;
  }
  PositionScan(restart);
  WCHAR found[kXmlValueChars] = {};
  LONG groupLine = -1;
  const INT result = ScanSettingsXml(state.file, group, tag, item, found,
                                     XmlScanTraces{nullptr, nullptr}, &groupLine);
  if (groupLine >= 0) state.scanPosition = groupLine;
  if (result == XML_OK) static_cast<void>(StringCchCopyW(value, kXmlValueChars, found));
  TraceResult(result, pOemPDev, group, tag, item, found);
  return result;
}

}  // namespace uni
