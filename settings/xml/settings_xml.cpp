// The settings XML reader: the module's one reader state, opening and closing, and the line scan.
#include "settings/xml/settings_xml.h"

#include <limits>

#include "settings/library/driver_files.h"
#include "settings/library/module_library.h"
#include "settings/library/trace_output.h"
#include "settings/xml/reader_ownership.h"

namespace {

// The module's reader state; touched only by the thread that owns the reader.
struct ReaderState {
  FILE* file = nullptr;
  bool implicit = false;  // opened by a read, not by a caller of OpenXML
  int sessions = 0;       // nested sessions of the owner
  WCHAR fileName[kXmlValueChars] = {};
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
  std::fclose(state.file);
  state.file = nullptr;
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

// A line of the file, read whole: bytes are characters of the same code, the final "\n" is
// dropped, a "\r" before it stays.
class LineReader {
 public:
  explicit LineReader(FILE* file) : file_(file) {}
  ~LineReader() {
    if (text_ != nullptr) HeapFree(GetProcessHeap(), 0, text_);
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next line; false at the end of the file or when memory runs out (outOfMemory()).
  bool Next() {
    size_t length = 0;
    int c = std::getc(file_);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::getc(file_)) {
      if (length + 1 >= capacity_ && !Grow()) {
        outOfMemory_ = true;
        return false;
      }
      text_[length++] = static_cast<WCHAR>(static_cast<unsigned char>(c));
    }
    if (capacity_ == 0 && !Grow()) {
      outOfMemory_ = true;
      return false;
    }
    text_[length] = 0;
    return true;
  }

  LPCWSTR text() const { return text_; }
  bool outOfMemory() const { return outOfMemory_; }

 private:
  bool Grow() {
    constexpr size_t kFirstCapacity = 512;
    const size_t capacity = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
    if (capacity > std::numeric_limits<size_t>::max() / (2 * sizeof(WCHAR))) return false;
    void* grown = text_ == nullptr
                      ? HeapAlloc(GetProcessHeap(), 0, capacity * sizeof(WCHAR))
                      : HeapReAlloc(GetProcessHeap(), 0, text_, capacity * sizeof(WCHAR));
    if (grown == nullptr) return false;
    text_ = static_cast<WCHAR*>(grown);
    capacity_ = capacity;
    return true;
  }

  FILE* file_;
  WCHAR* text_ = nullptr;
  size_t capacity_ = 0;
  bool outOfMemory_ = false;
};

// The tags of one lookup.
struct Patterns {
  WCHAR groupStart[kXmlValueChars];
  WCHAR groupEnd[kXmlValueChars];
  WCHAR blockEnd[kXmlValueChars];
  WCHAR itemStart[kXmlValueChars];
};

// Builds the tags; the block's end tag is "</" and the block text behind its first "<", with ">"
// appended when that has none. False when a name does not fit.
bool BuildPatterns(LPCWSTR group, LPCWSTR block, LPCWSTR item, Patterns& patterns) {
  LPCWSTR open = StrChrW(block, u'<');
  LPCWSTR blockName = open != nullptr ? open + 1 : block;
  LPCWSTR blockClose = StrChrW(blockName, u'>') != nullptr ? TEXT("") : TEXT(">");
  patterns.itemStart[0] = 0;
  return SUCCEEDED(StringCchPrintfW(patterns.groupStart, kXmlValueChars, TEXT("<%s>"), group)) &&
         SUCCEEDED(StringCchPrintfW(patterns.groupEnd, kXmlValueChars, TEXT("</%s>"), group)) &&
         SUCCEEDED(StringCchPrintfW(patterns.blockEnd, kXmlValueChars, TEXT("</%s%s"), blockName,
                                    blockClose)) &&
         (item == nullptr ||
          SUCCEEDED(StringCchPrintfW(patterns.itemStart, kXmlValueChars, TEXT("<%s>"), item)));
}

// The text from start up to the next "<" or the end of the line, cut to fit value.
void CopyValue(LPCWSTR start, LPWSTR value) {
  size_t length = 0;
  while (start[length] != 0 && start[length] != u'<' && length + 1 < kXmlValueChars) ++length;
  static_cast<void>(StringCchCopyNW(value, kXmlValueChars, start, length));
}

void TraceTag(LPCWSTR format, LPCWSTR tag) {
  if (format != nullptr) DebugPrintW(format, tag);
}

// Where the scan stands.
enum class Phase { Group, Block, Item };

// Result of a scan that reached the end of the file in a phase.
INT EndOfFileResult(Phase phase) {
  switch (phase) {
    case Phase::Group:
      return XML_FALSCHER_ROOT;
    case Phase::Block:
      return XML_FALSCHER_ITEM1;
    case Phase::Item:
      return XML_FALSCHER_ITEM2;
  }
  return XML_FALSCHER_ROOT;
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

INT ScanSettingsXml(FILE* file, LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value,
                    const XmlScanTraces& traces, LONG* groupLine) {
  Patterns patterns;
  if (file == nullptr || group == nullptr || block == nullptr || value == nullptr ||
      !BuildPatterns(group, block, item, patterns)) {
    return XML_FALSCHER_ROOT;
  }
  LineReader reader(file);
  Phase phase = Phase::Group;
  for (LONG lineStart = static_cast<LONG>(std::ftell(file)); reader.Next();
       lineStart = static_cast<LONG>(std::ftell(file))) {
    LPCWSTR line = reader.text();
    if (phase == Phase::Group) {
      if (StrStrW(line, patterns.groupStart) != nullptr) {
        if (groupLine != nullptr) *groupLine = lineStart;
        phase = Phase::Block;
      } else if (StrStrW(line, patterns.groupEnd) != nullptr) {
        TraceTag(traces.groupEndFound, patterns.groupEnd);
        return XML_FALSCHER_ROOT;
      }
    } else if (phase == Phase::Block) {
      if (StrStrW(line, block) != nullptr) {
        if (item != nullptr) {
          phase = Phase::Item;
          continue;
        }
        LPCWSTR close = StrChrW(line, u'>');
        CopyValue(close != nullptr ? close + 1 : line + lstrlenW(line), value);
        return XML_OK;
      }
      if (StrStrW(line, patterns.groupEnd) != nullptr) return XML_FALSCHER_ITEM1;
      if (StrStrW(line, patterns.blockEnd) != nullptr) {
        TraceTag(traces.blockEndFound, patterns.blockEnd);
        phase = Phase::Group;
      }
    } else {
      LPCWSTR tag = StrStrW(line, patterns.itemStart);
      if (tag != nullptr) {
        CopyValue(tag + lstrlenW(patterns.itemStart), value);
        return XML_OK;
      }
      if (StrStrW(line, patterns.groupEnd) != nullptr ||
          StrStrW(line, patterns.blockEnd) != nullptr) {
        return XML_FALSCHER_ITEM2;
      }
    }
  }
  return reader.outOfMemory() ? XML_FALSCHER_ROOT : EndOfFileResult(phase);
}

INT OpenXML(HANDLE hPrinter, LPCWSTR path) {
  Hold hold;
  if (state.file != nullptr) {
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
  FILE* file = _wfopen(name, TEXT("rt"));
  if (file == nullptr) {
    DebugPrintW(TEXT("ERROR UI(xmlUI.cpp):  OpenXML() Es ist keine Datei %s vorhanden \r\n"), name);
    return XML_KEINE_DATEI;
  }
  // The open file keeps a hold of its own until CloseXML.
  ownership.Acquire();
  state.file = file;
  state.implicit = false;
  static_cast<void>(StringCchCopyW(state.fileName, kXmlValueChars, name));
  DebugPrintW(TEXT("UI(xmlUI.cpp):  OpenXML() Datei %s geöffnet \r\n"), name);
  return XML_OK;
}

INT CloseXML() {
  Hold hold;
  if (state.file == nullptr) return 0;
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
  if (state.file == nullptr) {
    if (OpenXML(hPrinter, nullptr) != XML_OK) return XML_KEINE_DATEI;
    state.implicit = true;
  }
  if (value == nullptr) return XML_FALSCHER_ROOT;
  std::rewind(state.file);
  const INT result = ScanSettingsXml(state.file, group, block, item, value, kReaderTraces, nullptr);
  TraceMiss(result, group, block, item);
  return result;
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
  if (--state.sessions == 0 && state.file != nullptr && state.implicit) CloseOpenFile();
  ownership.Release();
}
