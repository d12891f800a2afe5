// The shell's folder browser without a screen: the scripted user's Folder step picks the folder,
// which comes back as an item list holding its path (allocated as the shell allocates, so that
// CoTaskMemFree frees it).
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "internal/unicode.h"
#include "platform/common_dialogs.h"
#include "platform/files.h"
#include "shell/com_internal.h"
#include "windows/windows_internal.h"

// The item list: a mark, then the path with its null.
struct _ITEMIDLIST {
  DWORD mark;
  DWORD length;  // characters, without the null
};

namespace {

constexpr DWORD kItemListMark = 0x4C444946;  // "FIDL"

char16_t* PathOf(_ITEMIDLIST* list) { return reinterpret_cast<char16_t*>(list + 1); }
const char16_t* PathOf(const _ITEMIDLIST* list) {
  return reinterpret_cast<const char16_t*>(list + 1);
}

PIDLIST_ABSOLUTE MakeItemList(const std::u16string& path) {
  auto* list = static_cast<_ITEMIDLIST*>(
      xj::com::TaskMemAlloc(sizeof(_ITEMIDLIST) + (path.size() + 1) * sizeof(char16_t)));
  if (list == nullptr) return nullptr;
  list->mark = kItemListMark;
  list->length = static_cast<DWORD>(path.size());
  std::memcpy(PathOf(list), path.c_str(), (path.size() + 1) * sizeof(char16_t));
  return list;
}

// The folder's last name: "Fonts" of "D:\Fonts\", the path itself for a drive's root.
std::u16string LastName(std::u16string path) {
  while (path.size() > 1 && path.back() == u'\\') path.pop_back();
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

bool FolderExists(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW lpbi) {
  if (lpbi == nullptr) return nullptr;
  char flags[16];
  std::snprintf(flags, sizeof flags, "0x%X", lpbi->ulFlags);
  const std::string call = std::string("SHBrowseForFolderW flags=") + flags +
                           " title=" + xj::Quoted(xj::WideView(lpbi->lpszTitle));
  std::optional<std::u16string> chosen;
  if (!xj::ui::TakeScriptedPath(xjsim::ui::Step::Kind::Folder, call, chosen)) chosen.reset();
  if (chosen && !FolderExists(*chosen)) {
    xj::ui::AddScriptError("SHBrowseForFolderW: the folder " + xj::Quoted(*chosen) +
                           " does not exist");
    chosen.reset();
  }
  xj::ui::RecordEvent(call + " answer=" + (chosen ? xj::Quoted(*chosen) : std::string("cancel")));
  if (!chosen) return nullptr;
  if (lpbi->pszDisplayName != nullptr) {
    const std::u16string name = LastName(*chosen).substr(0, MAX_PATH - 1);
    std::memcpy(lpbi->pszDisplayName, name.c_str(), (name.size() + 1) * sizeof(char16_t));
  }
  return MakeItemList(*chosen);
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath) {
  if (pidl == nullptr || pszPath == nullptr || pidl->mark != kItemListMark ||
      pidl->length >= MAX_PATH) {
    if (pszPath != nullptr) pszPath[0] = u'\0';
    return FALSE;
  }
  std::memcpy(pszPath, PathOf(pidl), (pidl->length + 1) * sizeof(char16_t));
  return TRUE;
}
