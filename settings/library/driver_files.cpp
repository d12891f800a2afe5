// The driver's data file and the names made from it, the help file and the plug-in's folder.
#include "settings/library/driver_files.h"

#include "settings/library/text_helpers.h"
#include "settings/library/trace_output.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_values.h"

namespace {

using xjset::HeapPtr;

constexpr WCHAR kHelpFileName[] = TEXT("XJDRV-260.CHM");
constexpr WCHAR kDocumentsSubfolder[] = TEXT("\\Pell Quorvant GmbH\\Driver");
constexpr WCHAR kLogfilesSubfolder[] = TEXT("\\logfiles");
// My Documents of the system account lies in its profile below this folder.
constexpr WCHAR kSystemFolder[] = TEXT("Windows\\system32");

// The data file's path split into its folder (without the final backslash) and its name.
struct DataFile {
  WCHAR path[MAX_PATH] = {};
  WCHAR folder[MAX_PATH] = {};
  WCHAR name[MAX_PATH] = {};
};

bool ReadDataFile(HANDLE hPrinter, DataFile& file) {
  const HeapPtr<BYTE> info = xjset::ReadDriverInfo(hPrinter, 2);
  if (info == nullptr) return false;
  const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(info.get());
  StringCchCopyW(file.path, MAX_PATH, driver->pDataFile != nullptr ? driver->pDataFile : TEXT(""));
  LPCWSTR slash = StrRChrW(file.path, nullptr, u'\\');
  if (slash == nullptr) {
    StringCchCopyW(file.name, MAX_PATH, file.path);
  } else {
    StringCchCopyNW(file.folder, MAX_PATH, file.path, static_cast<size_t>(slash - file.path));
    StringCchCopyW(file.name, MAX_PATH, slash + 1);
  }
  return true;
}

// The printer data value "DriverName" when its first three characters match those of "Model".
bool ReadMatchingDriverName(HANDLE hPrinter, LPWSTR driverName) {
  WCHAR model[MAX_PATH] = {};
  if (!xjset::ReadPrinterDataText(hPrinter, kDriverName.name, driverName, MAX_PATH) ||
      driverName[0] == 0) {
    return false;
  }
  const bool matches = xjset::ReadPrinterDataText(hPrinter, kModel.name, model, MAX_PATH) &&
                       StrCmpNIW(driverName, model, 3) == 0;
  if (!matches) {
    DebugPrintW(TEXT("UI(uiutil.cpp):  GetDriverPath() DriverName %s passt nicht zu Model %s \r\n"),
                driverName, model);
  }
  return matches;
}

// Removes a first ".GPD" and everything behind it.
void CutGpdExtension(LPWSTR text) {
  LPWSTR extension = StrStrIW(text, TEXT(".GPD"));
  if (extension != nullptr) *extension = 0;
}

// The folder under My Documents, created with its parents; empty for the system account or
// without My Documents.
void MakeDocumentsFolder(LPWSTR folder, BOOL bWithLogfiles) {
  folder[0] = 0;
  WCHAR documents[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)))
    return;
  if (StrStrIW(documents, kSystemFolder) != nullptr) return;
  if (FAILED(StringCchPrintfW(folder, MAX_PATH, TEXT("%s%s"), documents, kDocumentsSubfolder))) {
    folder[0] = 0;
    return;
  }
  SHCreateDirectoryExW(nullptr, folder, nullptr);
  if (!bWithLogfiles) return;
  if (FAILED(StringCchCatW(folder, MAX_PATH, kLogfilesSubfolder))) {
    folder[0] = 0;
    return;
  }
  SHCreateDirectoryExW(nullptr, folder, nullptr);
}

// Folders with the driver name, kept per driver name and logfiles flag; a module serves a few
// printer models, and when more come the oldest entry makes room.
struct KeptFolder {
  WCHAR driverName[MAX_PATH];
  BOOL withLogfiles;
  WCHAR path[MAX_PATH];
};
constexpr size_t kKeptFolders = 8;
KeptFolder keptFolders[kKeptFolders] = {};
size_t keptCount = 0;

const KeptFolder* FindKeptFolder(LPCWSTR driverName, BOOL bWithLogfiles) {
  for (size_t i = 0; i < keptCount && i < kKeptFolders; ++i) {
    const KeptFolder& kept = keptFolders[i];
    if (lstrcmpiW(kept.driverName, driverName) == 0 && kept.withLogfiles == bWithLogfiles)
      return &kept;
  }
  return nullptr;
}

void KeepFolder(LPCWSTR driverName, BOOL bWithLogfiles, LPCWSTR path) {
  KeptFolder& kept = keptFolders[keptCount % kKeptFolders];
  ++keptCount;
  StringCchCopyW(kept.driverName, MAX_PATH, driverName);
  kept.withLogfiles = bWithLogfiles;
  StringCchCopyW(kept.path, MAX_PATH, path);
}

}  // namespace

BOOL GetDriverPath(HANDLE hPrinter, LPWSTR path, BOOL bWithDriverName, BOOL bNameOnly,
                   BOOL bFolderOnly, BOOL bGpdName) {
  if (path == nullptr) return TRUE;
  DataFile file;
  if (!ReadDataFile(hPrinter, file)) {
    DebugPrintW(TEXT("ERROR UI(uiutil.cpp):  GetDriverPath() GetPrinterDriver ERROR %lu \r\n"),
                GetLastError());
    return FALSE;
  }
  WCHAR result[MAX_PATH] = {};
  WCHAR driverName[MAX_PATH] = {};
  if (bNameOnly) {
    const bool useDriverName = !bGpdName && ReadMatchingDriverName(hPrinter, driverName);
    StringCchCopyW(result, MAX_PATH, useDriverName ? driverName : file.name);
    CutGpdExtension(result);
  } else if (bWithDriverName) {
    if (ReadMatchingDriverName(hPrinter, driverName)) {
      StringCchPrintfW(result, MAX_PATH, TEXT("%s\\%s"), file.folder, driverName);
    } else {
      StringCchCopyW(result, MAX_PATH, file.path);
    }
    CutGpdExtension(result);
  } else {
    StringCchCopyW(result, MAX_PATH, bFolderOnly ? file.folder : file.path);
  }
  StringCchCopyW(path, MAX_PATH, result);
  return TRUE;
}

LPWSTR GetHelpFileName_new(HANDLE hPrinter, DWORD languageOffset) {
  HeapPtr<WCHAR> helpFile = xjset::AllocZeroed<WCHAR>(MAX_PATH * sizeof(WCHAR));
  if (helpFile == nullptr) return nullptr;
  const HeapPtr<BYTE> info = xjset::ReadDriverInfo(hPrinter, 3);
  const auto* driver = reinterpret_cast<const DRIVER_INFO_3W*>(info.get());
  LPCWSTR driverHelp =
      driver != nullptr && driver->pHelpFile != nullptr ? driver->pHelpFile : TEXT("");
  LPCWSTR slash = StrRChrW(driverHelp, nullptr, u'\\');
  if (slash == nullptr) return helpFile.release();

  LPCWSTR languagePart = languageOffset == 0       ? TEXT("-DE-")
                         : languageOffset == 20000 ? TEXT("-ES-")
                         : languageOffset == 30000 ? TEXT("-FR-")
                                                   : TEXT("-EN-");
  WCHAR name[kReplacedTextChars] = {};
  ReplaceStringWithString_New(kHelpFileName, TEXT("-"), languagePart, name);
  WCHAR* text = helpFile.get();
  if (FAILED(StringCchCopyNW(text, MAX_PATH, driverHelp,
                             static_cast<size_t>(slash - driverHelp) + 1)) ||
      FAILED(StringCchCatW(text, MAX_PATH, name))) {
    text[0] = 0;
  }
  return helpFile.release();
}

void GetMyDocDriverDirectoryEx(HANDLE hPrinter, LPWSTR path, BOOL bWithDriverName,
                               BOOL bWithLogfiles) {
  if (path == nullptr) return;
  path[0] = 0;
  WCHAR driverName[MAX_PATH] = {};
  if (bWithDriverName) {
    xjset::ReadPrinterDataText(hPrinter, kDriverName.name, driverName, MAX_PATH);
    if (lstrlenW(driverName) < 2) GetDriverPath(hPrinter, driverName, FALSE, TRUE, FALSE, FALSE);
    if (const KeptFolder* kept = FindKeptFolder(driverName, bWithLogfiles)) {
      StringCchCopyW(path, MAX_PATH, kept->path);
      return;
    }
  }
  WCHAR folder[MAX_PATH] = {};
  MakeDocumentsFolder(folder, bWithLogfiles);
  if (folder[0] == 0 || !bWithDriverName || driverName[0] == 0) {
    StringCchCopyW(path, MAX_PATH, folder);
    return;
  }
  if (FAILED(StringCchPrintfW(path, MAX_PATH, TEXT("%s\\%s"), folder, driverName))) {
    path[0] = 0;
    return;
  }
  KeepFolder(driverName, bWithLogfiles, path);
}

void ForgetKeptDriverDirectoriesForTesting() { keptCount = 0; }
