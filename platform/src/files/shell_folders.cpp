// The shell's special folders of the simulated user, folder trees, and the temporary folder.
#include <mutex>
#include <set>

#include "files/files_internal.h"
#include "internal/identity.h"
#include "internal/path_map.h"
#include "internal/system_root.h"
#include "internal/unicode.h"
#include "system/windows_folders.h"

namespace {

// Longest path SHCreateDirectoryExW takes (248 characters with the null).
constexpr size_t kMaxTreePath = 247;

constexpr char16_t kSystemProfile[] = u"C:\\Windows\\system32\\config\\systemprofile";
constexpr char16_t kSystemTemp[] = u"C:\\Windows\\Temp";

bool IsSystemAccount(const std::u16string& user) {
  return xj::EqualsNoCase(user, xj::kSystemAccount);
}

std::u16string ProfileOf(const std::u16string& user) {
  return IsSystemAccount(user) ? std::u16string(kSystemProfile) : u"C:\\Users\\" + user;
}

std::u16string TempFolderOf(const std::u16string& user) {
  return IsSystemAccount(user) ? std::u16string(kSystemTemp)
                               : ProfileOf(user) + u"\\AppData\\Local\\Temp";
}

// The folder of a CSIDL (without flags) for a user; nullopt for one not kept here.
std::optional<std::u16string> FolderOf(INT csidl, const std::u16string& user) {
  switch (csidl) {
    case CSIDL_PERSONAL:
      return ProfileOf(user) + u"\\Documents";
    case CSIDL_APPDATA:
      return ProfileOf(user) + u"\\AppData\\Roaming";
    case CSIDL_LOCAL_APPDATA:
      return ProfileOf(user) + u"\\AppData\\Local";
    case CSIDL_PROFILE:
      return ProfileOf(user);
    case CSIDL_WINDOWS:
      return std::u16string(xj::kWindowsFolder);
    case CSIDL_SYSTEM:
      return std::u16string(xj::kSystemFolder);
    default:
      return std::nullopt;
  }
}

// Length of the root of an absolute platform path: "X:\" or "\\server\share\".
size_t RootLength(const std::u16string& full) {
  if (full.size() < 2 || full[0] != u'\\' || full[1] != u'\\') return 3;
  const size_t server = full.find(u'\\', 2);
  const size_t share = server == std::u16string::npos ? server : full.find(u'\\', server + 1);
  return share == std::u16string::npos ? full.size() : share + 1;
}

// Creates each missing folder of an absolute platform path; ERROR_SUCCESS or the first failure.
DWORD CreateFolderTree(const std::u16string& full) {
  for (size_t end = RootLength(full); end <= full.size(); ++end) {
    if (end < full.size() && full[end] != u'\\') continue;
    if (end == 0 || full[end - 1] == u'\\') continue;
    if (!CreateDirectoryW(full.substr(0, end).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      return GetLastError();
    }
  }
  return ERROR_SUCCESS;
}

// The folders a logon leaves behind, created the first time a user asks in this process for
// this system folder.
void EnsureLogon(const std::u16string& user) {
  static std::mutex logonMutex;
  static std::set<std::string> loggedOn;
  {
    std::lock_guard<std::mutex> lock(logonMutex);
    if (!loggedOn.insert(xj::SystemRoot() + "|" + xj::FoldKey(user)).second) return;
  }
  for (INT csidl : {CSIDL_SYSTEM, CSIDL_PERSONAL, CSIDL_APPDATA})
    CreateFolderTree(*FolderOf(csidl, user));
  CreateFolderTree(TempFolderOf(user));
}

bool IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

HRESULT SHGetFolderPathW(HWND /*owner*/, INT folder, HANDLE /*token*/, DWORD /*flags*/,
                         LPWSTR path) {
  if (path == nullptr) return E_INVALIDARG;
  path[0] = 0;
  const std::u16string user = xj::CurrentUserName();
  const std::optional<std::u16string> name = FolderOf(folder & ~CSIDL_FLAG_MASK, user);
  if (!name) return E_INVALIDARG;
  EnsureLogon(user);
  if ((folder & CSIDL_FLAG_CREATE) != 0) {
    const DWORD error = CreateFolderTree(*name);
    if (error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(error);
  } else if ((folder & CSIDL_FLAG_DONT_VERIFY) == 0 && !IsFolder(*name)) {
    return E_FAIL;
  }
  if (name->size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  std::copy(name->begin(), name->end(), path);
  path[name->size()] = 0;
  return S_OK;
}

INT SHCreateDirectoryExW(HWND /*owner*/, LPCWSTR path,
                         const SECURITY_ATTRIBUTES* /*securityAttributes*/) {
  const std::u16string_view text = xj::WideView(path);
  const bool absolute = !text.empty() && (text[0] == u'\\' || text[0] == u'/' ||
                                          (text.size() >= 2 && text[1] == u':'));
  DWORD result = ERROR_SUCCESS;
  if (!absolute) {
    result = ERROR_BAD_PATHNAME;
  } else if (text.size() > kMaxTreePath) {
    result = ERROR_FILENAME_EXCED_RANGE;
  } else {
    const std::u16string full = xj::FullPlatformPath(text);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      result = CreateFolderTree(full);
    } else {
      result =
          (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
    }
  }
  SetLastError(result);
  return static_cast<INT>(result);
}

BOOL PathFileExistsW(LPCWSTR path) {
  return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES ? TRUE : FALSE;
}

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer) {
  const std::u16string user = xj::CurrentUserName();
  EnsureLogon(user);
  return xj::CopyPathOut(TempFolderOf(user) + u"\\", buffer, bufferLength);
}
