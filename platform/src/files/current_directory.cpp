// The process's current directory: its start folder until SetCurrentDirectoryW moves it.
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>

#include "files/files_internal.h"
#include "internal/path_map.h"
#include "internal/unicode.h"
#include "platform/sim_processes.h"
#include "system/windows_folders.h"

namespace {

std::mutex currentMutex;
std::optional<std::u16string> currentDirectory;  // set by SetCurrentDirectoryW

// The platform's form of a folder: absolute, without a final backslash unless it is a root.
std::u16string FolderForm(std::u16string_view path) {
  std::u16string full = xj::FullPlatformPath(path);
  if (full.size() > 3 && full.back() == u'\\') full.pop_back();
  return full;
}

bool IsDriveOfTheSystem(std::u16string_view platformPath) {
  return platformPath.size() >= 2 && platformPath[1] == u':' &&
         xj::FoldChar(platformPath[0]) != u'Z';
}

// Where the process started when someone chose it: XJ_CURRENT_DIR, else the host's current folder
// when it lies in a drive of the simulated system; nullopt for neither.
std::optional<std::u16string> ChosenStartDirectory() {
  if (const char* named = std::getenv("XJ_CURRENT_DIR"); named != nullptr && *named != 0) {
    return FolderForm(xj::Utf8ToUtf16(named));
  }
  if (char* host = getcwd(nullptr, 0); host != nullptr) {
    const std::u16string platform = xj::PlatformPathFor(host);
    std::free(host);
    if (IsDriveOfTheSystem(platform)) return FolderForm(platform);
  }
  return std::nullopt;
}

std::u16string CurrentDirectory() {
  std::lock_guard<std::mutex> lock(currentMutex);
  if (currentDirectory) return *currentDirectory;
  return ChosenStartDirectory().value_or(xjsim::processes::kDefaultStartFolder);
}

}  // namespace

void xjsim::processes::ResetCurrentDirectory() {
  std::lock_guard<std::mutex> lock(currentMutex);
  currentDirectory.reset();
}

bool xjsim::processes::StartsInDefaultFolder() { return !ChosenStartDirectory(); }

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
  return xj::CopyPathOut(CurrentDirectory(), lpBuffer, nBufferLength);
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName) {
  const std::optional<xj::ExistingPath> entry = xj::FindExisting(lpPathName);
  if (!entry) return FALSE;
  if (!entry->info.directory) return xj::FailWith(ERROR_DIRECTORY);
  std::lock_guard<std::mutex> lock(currentMutex);
  currentDirectory = FolderForm(xj::WideView(lpPathName));
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
