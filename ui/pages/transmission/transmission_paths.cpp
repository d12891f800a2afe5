// The paths of the data-transmission page: shortened display, the folder picker and the file
// checks.
#include "ui/pages/transmission/transmission_paths.h"

#include <algorithm>

#include "platform/file_open_dialog.h"
#include "settings/library/driver_files.h"
#include "settings/library/resource_strings.h"
#include "settings/xml/settings_xml.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"

namespace {

struct PathStatics {
  int shortened;
  int whole;
};

PathStatics StaticsOf(int kind) {
  switch (kind) {
    case kLogFolderPath:
      return {IDC_TRANSM_PATH_2, IDC_TRANSM_FULL_PATH_1};
    case kExternalFilePath:
      return {IDC_TRANSM_PATH_2, IDC_TRANSM_FULL_PATH_2};
    case kCommandFilePath:
      return {IDC_TRANSM_PATH_1, IDC_TRANSM_FULL_PATH_3};
    default:
      return {IDC_TRANSM_PATH_3, IDC_TRANSM_FULL_PATH_4};
  }
}

constexpr size_t kPathChars = MAX_PATH - 1;

std::u16string Limited(std::u16string text) {
  if (text.size() > kPathChars) text.resize(kPathChars);
  return text;
}

// The folder the user picks, or an empty text when the picker is cancelled or cannot be made.
std::u16string PickFolder() {
  std::u16string chosen;
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  IFileOpenDialog* picker = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_ALL, IID_IFileOpenDialog,
                                 reinterpret_cast<void**>(&picker)))) {
    FILEOPENDIALOGOPTIONS options = 0;
    if (SUCCEEDED(picker->GetOptions(&options)) &&
        SUCCEEDED(picker->SetOptions(options | FOS_PICKFOLDERS)) &&
        SUCCEEDED(picker->Show(nullptr))) {
      IShellItem* item = nullptr;
      if (SUCCEEDED(picker->GetResult(&item))) {
        LPWSTR path = nullptr;
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path != nullptr)
          chosen = Limited(path);
        CoTaskMemFree(path);
        item->Release();
      }
    }
    picker->Release();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return chosen;
}

// True when every character of the folder has a byte in the 8-bit settings file, so that the
// settings export carries it.
bool FitsSettingsFile(const std::u16string& folder) {
  return std::none_of(folder.begin(), folder.end(), [](char16_t c) { return c > kXmlHighestChar; });
}

void ShowFolderRefused(HWND hDlg, const std::u16string& folder, DWORD languageOffset) {
  const std::u16string message =
      GetResourceString(ghInstance, languageOffset + IDS_FOLDER_NOT_STORABLE) + (u"\n\n" + folder);
  const std::u16string caption = GetResourceString(ghInstance, languageOffset + IDS_ERROR_CAPTION);
  MessageBoxW(hDlg, message.c_str(), caption.c_str(), MB_ICONERROR | MB_OK);
}

}  // namespace

std::u16string ShortPathText(const std::u16string& path) {
  static constexpr char16_t kOwnFiles[] = u"Eigene Dateien";
  if (const size_t at = path.find(kOwnFiles); at != std::u16string::npos) {
    const size_t behind = std::min(path.size(), at + std::size(kOwnFiles));
    return Limited(u"..." + path.substr(behind));
  }
  for (const char16_t* folder : {u"My Documents", u"Documents"}) {
    if (const size_t at = path.find(folder); at != std::u16string::npos)
      return Limited(path.substr(at));
  }
  return Limited(path);
}

void LogFilePfadAnzeigen(HWND hDlg, LPCWSTR path, int kind) {
  const PathStatics statics = StaticsOf(kind);
  const std::u16string whole = Limited(path != nullptr ? path : u"");
  SetDlgItemTextW(hDlg, statics.shortened, ShortPathText(whole).c_str());
  SetDlgItemTextW(hDlg, statics.whole, whole.c_str());
}

std::u16string ShownFullPath(HWND hDlg, int kind) {
  WCHAR text[MAX_PATH] = {};
  GetDlgItemTextW(hDlg, StaticsOf(kind).whole, text, MAX_PATH);
  return text;
}

BOOL VerzeichnisSuchen(HWND hDlg, int kind, DWORD languageOffset) {
  const int shownKind = kind == kPickLogFolder ? kLogFolderPath : kBackupFolderPath;
  const std::u16string current = ShownFullPath(hDlg, shownKind);
  const std::u16string chosen = PickFolder();
  if (chosen.empty()) return FALSE;
  if (!FitsSettingsFile(chosen)) {
    ShowFolderRefused(hDlg, chosen, languageOffset);
    return FALSE;
  }
  LogFilePfadAnzeigen(hDlg, chosen.c_str(), shownKind);
  return chosen != current ? TRUE : FALSE;
}

bool HasEnding(const std::u16string& path, const char16_t* ending) {
  const std::u16string end = ending;
  if (path.size() < end.size()) return false;
  return lstrcmpiW(path.c_str() + (path.size() - end.size()), end.c_str()) == 0;
}

bool AcceptedFileName(const std::u16string& path, const char16_t* ending) {
  static constexpr size_t kShortestName = 6;
  const size_t slash = path.rfind(u'\\');
  if (slash == std::u16string::npos) return false;
  return HasEnding(path, ending) && path.size() - slash >= kShortestName;
}

std::u16string NormalisedFilePath(std::u16string path, bool isFolder,
                                  const std::u16string& driverFolder,
                                  const std::u16string& driverName, const char16_t* ending) {
  if (path.empty() || path.find(u'\\') == std::u16string::npos) return {};
  if (isFolder) path = driverFolder;
  if (!HasEnding(path, ending)) path += u"\\" + driverName + ending;
  return Limited(path);
}

bool FolderExists(LPCWSTR path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileReadable(LPCWSTR path) {
  if (path == nullptr || path[0] == 0 || FolderExists(path)) return false;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

void CutAtControlCharacter(LPWSTR path) {
  constexpr WCHAR kFirstPrintable = 0x20;
  size_t length = 0;
  while (length < MAX_PATH - 1 && path[length] >= kFirstPrintable) ++length;
  path[length] = 0;
}

void KeepStoredFolder(HANDLE hPrinter, LPWSTR folder) {
  CutAtControlCharacter(folder);
  if (folder[0] == 0 || std::u16string_view(folder).find(u'\\') == std::u16string_view::npos)
    GetMyDocDriverDirectoryEx(hPrinter, folder, FALSE, TRUE);
}

std::u16string ProfileFolder() {
  WCHAR folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, 0, folder))) return {};
  return folder;
}
