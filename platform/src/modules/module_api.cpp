// Module calls: argument checks, finding a module by platform path or bare name, handle
// reference counts and the file name probe. The table behind them is module_table.cpp.
#include <cstring>
#include <optional>

#include "internal/path_map.h"
#include "internal/unicode.h"
#include "modules/modules_internal.h"
#include "platform/modules.h"

namespace {

constexpr DWORD kKnownLoadFlags = DONT_RESOLVE_DLL_REFERENCES | LOAD_LIBRARY_AS_DATAFILE |
                                  LOAD_WITH_ALTERED_SEARCH_PATH | LOAD_LIBRARY_AS_IMAGE_RESOURCE |
                                  LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE;
constexpr DWORD kDataFileFlags =
    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE;
constexpr char16_t kSystemFolder[] = u"C:\\Windows\\System32";

// A bare name without extension gets ".dll"; a final "." means "no extension" and is dropped.
std::u16string WithDefaultExtension(std::u16string_view name) {
  if (!name.empty() && name.back() == u'.') return std::u16string(name.substr(0, name.size() - 1));
  if (name.find(u'.') == std::u16string_view::npos) return std::u16string(name) + u".dll";
  return std::u16string(name);
}

// Host path of an existing module file named by a platform path; nullopt when there is none.
std::optional<std::string> ExistingHostPath(std::u16string_view platformPath) {
  const std::optional<std::string> hostPath = xj::HostPathFor(platformPath);
  if (!hostPath || !xj::IsHostFile(*hostPath)) return std::nullopt;
  return hostPath;
}

// A bare name is looked for beside the executable, then in the simulated system folder.
std::optional<std::string> SearchBareName(const std::u16string& fileName) {
  std::string exeDir = xj::ExecutableHostPath();
  exeDir.erase(exeDir.rfind('/') == std::string::npos ? 0 : exeDir.rfind('/'));
  for (const std::u16string& folder :
       {xj::PlatformPathFor(exeDir), std::u16string(kSystemFolder)}) {
    if (auto found = ExistingHostPath(folder + u"\\" + fileName)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> xj::FindModuleFile(std::u16string_view name) {
  return xj::IsBareName(name) ? SearchBareName(WithDefaultExtension(name)) : ExistingHostPath(name);
}

namespace {

// A loaded module named by path or bare name, or null; the caller holds the table lock.
HMODULE FindLoadedModule(std::u16string_view name) {
  if (xj::IsBareName(name)) return xj::FindModuleByName(WithDefaultExtension(name));
  const std::optional<std::string> hostPath = ExistingHostPath(name);
  return hostPath ? xj::FindModuleByPath(*hostPath) : nullptr;
}

HMODULE Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) { return LoadLibraryExW(lpLibFileName, nullptr, 0); }

HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  const std::u16string_view name = xj::WideView(lpLibFileName);
  if (name.empty() || hFile != nullptr || (dwFlags & ~kKnownLoadFlags) != 0)
    return Fail(ERROR_INVALID_PARAMETER);
  const xj::LoadMode mode = (dwFlags & kDataFileFlags) != 0 ? xj::LoadMode::Data
                            : (dwFlags & DONT_RESOLVE_DLL_REFERENCES) != 0
                                ? xj::LoadMode::CodeWithoutInit
                                : xj::LoadMode::Code;
  auto lock = xj::LockModuleTable();
  std::optional<std::string> hostPath;
  if (xj::IsBareName(name)) {
    // A module of that name that is loaded already serves, the first loaded one first.
    const std::u16string fileName = WithDefaultExtension(name);
    if (HMODULE loaded = xj::FindModuleByName(fileName)) {
      xj::ReferenceModule(loaded, false);
      return loaded;
    }
    hostPath = SearchBareName(fileName);
  } else {
    hostPath = xj::FindModuleFile(name);
  }
  if (!hostPath) return Fail(ERROR_MOD_NOT_FOUND);
  DWORD error = ERROR_SUCCESS;
  HMODULE module = xj::AcquireModule(*hostPath, mode, error);
  return module != nullptr ? module : Fail(error);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  if (lpProcName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Exports by ordinal do not exist here.
  if (IS_INTRESOURCE(lpProcName)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  DWORD error = ERROR_SUCCESS;
  void* symbol =
      xj::ModuleExport(hModule != nullptr ? hModule : xj::ExecutableModule(), lpProcName, error);
  if (symbol == nullptr) SetLastError(error);
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE hLibModule) {
  DWORD error = ERROR_SUCCESS;
  if (xj::ReleaseModule(hLibModule, error)) return TRUE;
  SetLastError(error);
  return FALSE;
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
  if (lpModuleName == nullptr) return xj::ExecutableModule();
  auto lock = xj::LockModuleTable();
  HMODULE module = FindLoadedModule(xj::WideView(lpModuleName));
  return module != nullptr ? module : Fail(ERROR_MOD_NOT_FOUND);
}

BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule) {
  constexpr DWORD kKnown = GET_MODULE_HANDLE_EX_FLAG_PIN |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                           GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
  const bool pin = (dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN) != 0;
  const bool unchanged = (dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) != 0;
  const bool fromAddress = (dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) != 0;
  if (phModule != nullptr) *phModule = nullptr;
  if (phModule == nullptr || (dwFlags & ~kKnown) != 0 || (pin && unchanged) ||
      (fromAddress && lpModuleName == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = xj::LockModuleTable();
  DWORD error = ERROR_MOD_NOT_FOUND;
  HMODULE module = fromAddress               ? xj::ModuleOfAddress(lpModuleName, error)
                   : lpModuleName == nullptr ? xj::ExecutableModule()
                                             : FindLoadedModule(xj::WideView(lpModuleName));
  if (module == nullptr) {
    SetLastError(error);
    return FALSE;
  }
  if (!unchanged) xj::ReferenceModule(module, pin);
  *phModule = module;
  return TRUE;
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::string hostPath;
  DWORD error = ERROR_SUCCESS;
  if (!xj::ModuleHostPath(hModule != nullptr ? hModule : xj::ExecutableModule(), hostPath, error)) {
    SetLastError(error);
    return 0;
  }
  if (lpFilename == nullptr && nSize != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string path = xj::PlatformPathFor(hostPath);
  if (path.size() < nSize) {
    std::memcpy(lpFilename, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
    return static_cast<DWORD>(path.size());
  }
  // Too small: cut to nSize characters with the null, report nSize.
  if (nSize != 0) {
    std::memcpy(lpFilename, path.data(), (nSize - 1) * sizeof(WCHAR));
    lpFilename[nSize - 1] = 0;
  }
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return nSize;
}
