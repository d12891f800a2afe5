// Operations on names: attributes, deleting, copying, moving, folders and full path names.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "files/files_internal.h"
#include "internal/path_map.h"
#include "internal/unicode.h"
#include "system/windows_folders.h"

namespace {

// Longest folder path CreateDirectoryW takes: room must remain for an 8.3 name below it.
constexpr size_t kMaxDirectoryPath = 247;

// The host path that names the same entry as hostPath with the spelling of the platform path's
// last name, for a rename that only changes the case.
std::string WithSpellingOf(const std::string& hostPath, std::u16string_view platformPath) {
  // Trailing separators are trimmed first, so a path such as u"C:\\dir\\Name\\" still yields
  // "Name" and not an empty last name.
  while (!platformPath.empty() && (platformPath.back() == u'\\' || platformPath.back() == u'/')) {
    platformPath.remove_suffix(1);
  }
  // The last name begins after the last backslash, slash or colon, or is the whole path when none
  // is found. For example, u"C:\\a\\Readme.TXT" gives "Readme.TXT" and u"D:x" gives "x".
  const size_t nameStart = platformPath.find_last_of(u"\\/:");
  const std::u16string_view name =
      platformPath.substr(nameStart == std::u16string_view::npos ? 0 : nameStart + 1);
  // The host path's folder is kept up to and including its last '/', and the last component is
  // replaced by the caller's spelling. A host path with no '/' gives just the name, because npos +
  // 1 wraps to 0.
  return hostPath.substr(0, hostPath.find_last_of('/') + 1) + xj::Utf16ToUtf8(name);
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR fileName) {
  const std::optional<xj::ExistingPath> entry = xj::FindExisting(fileName);
  // A malformed or missing path returns INVALID_FILE_ATTRIBUTES, with the last error that
  // FindExisting set.
  return entry ? entry->info.Attributes() : INVALID_FILE_ATTRIBUTES;
}

BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel,
                          LPVOID fileInformation) {
  // Only the standard information level is filled.
  if (infoLevel != GetFileExInfoStandard || fileInformation == nullptr)
    return xj::FailWith(ERROR_INVALID_PARAMETER);
  const std::optional<xj::ExistingPath> entry = xj::FindExisting(fileName);
  if (!entry) return FALSE;
  auto* data = static_cast<LPWIN32_FILE_ATTRIBUTE_DATA>(fileInformation);
  data->dwFileAttributes = entry->info.Attributes();
  data->ftCreationTime = entry->info.creation;
  data->ftLastAccessTime = entry->info.lastAccess;
  data->ftLastWriteTime = entry->info.lastWrite;
  // The 64-bit size is split into two halves. For example, 0x100000005 gives nFileSizeHigh 1 and
  // nFileSizeLow 5.
  data->nFileSizeHigh = static_cast<DWORD>(entry->info.size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(entry->info.size);
  return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes) {
  const std::optional<xj::ExistingPath> entry = xj::FindExisting(fileName);
  if (!entry) return FALSE;
  // Attributes on folders are accepted but change nothing on the host.
  if (entry->info.directory) return TRUE;
  const mode_t mode = entry->info.mode;
  // Setting read-only clears all three write bits. Clearing it adds back only the owner's, which
  // is the one bit FileInfo::readOnly tests. For example, 0644 becomes 0444, and 0444 becomes
  // 0644.
  const mode_t changed =
      (fileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? (mode & ~0222) : (mode | S_IWUSR);
  // The mode from statx carries the file-type bits, so only the permission bits are passed to
  // chmod.
  return chmod(entry->host.c_str(), changed & 07777) == 0
             ? TRUE
             : xj::FailWith(xj::ErrorFromErrno(errno, entry->host));
}

BOOL DeleteFileW(LPCWSTR fileName) {
  const std::optional<xj::ExistingPath> entry = xj::FindExisting(fileName);
  if (!entry) return FALSE;
  // Read-only files are refused here, because unlink on the host depends on the folder's write
  // permission and not on the file's.
  if (entry->info.directory || entry->info.readOnly) return xj::FailWith(ERROR_ACCESS_DENIED);
  return unlink(entry->host.c_str()) == 0 ? TRUE
                                          : xj::FailWith(xj::ErrorFromErrno(errno, entry->host));
}

BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists) {
  const std::optional<xj::ExistingPath> source = xj::FindExisting(existingFileName);
  if (!source) return FALSE;
  // The destination need not exist, so it is only resolved and not looked up.
  const std::optional<std::string> to = xj::ResolvePath(newFileName);
  if (!to) return FALSE;
  if (!source->info.regular) return xj::FailWith(ERROR_ACCESS_DENIED);
  // When something already exists at the destination, it must be a writable regular file that is
  // not the source itself.
  if (const std::optional<xj::FileInfo> target = xj::InfoOfPath(*to)) {
    if (failIfExists) return xj::FailWith(ERROR_FILE_EXISTS);
    if (!target->regular || target->readOnly) return xj::FailWith(ERROR_ACCESS_DENIED);
    if (target->SameFileAs(source->info)) return xj::FailWith(ERROR_SHARING_VIOLATION);
  }
  const DWORD error = xj::CopyFileWhole(source->host, *to, failIfExists != FALSE);
  return error == ERROR_SUCCESS ? TRUE : xj::FailWith(error);
}

BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags) {
  if (newFileName == nullptr) return xj::FailWith(ERROR_INVALID_PARAMETER);
  const std::optional<xj::ExistingPath> source = xj::FindExisting(existingFileName);
  if (!source) return FALSE;
  const std::optional<std::string> to = xj::ResolvePath(newFileName);
  if (!to) return FALSE;
  std::string destination = *to;
  if (const std::optional<xj::FileInfo> target = xj::InfoOfPath(*to)) {
    // The new name resolves to the source's own device and inode, as in a rename that only changes
    // the case. The destination is therefore respelled with the caller's last name instead of
    // failing as an existing target.
    if (target->SameFileAs(source->info)) {
      destination = WithSpellingOf(*to, xj::WideView(newFileName));
    } else if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
      return xj::FailWith(ERROR_ALREADY_EXISTS);
    } else if (!target->regular || source->info.directory || target->readOnly) {
      // A folder is not replaced, nor a pipe, device or socket of the host.
      return xj::FailWith(ERROR_ACCESS_DENIED);
    }
  }
  if (rename(source->host.c_str(), destination.c_str()) == 0) return TRUE;
  // EXDEV means source and destination lie on different host file systems. Only files are carried
  // across, by copying, and only when MOVEFILE_COPY_ALLOWED is given.
  if (errno != EXDEV || source->info.directory || (flags & MOVEFILE_COPY_ALLOWED) == 0) {
    return xj::FailWith(xj::ErrorFromErrno(errno, destination));
  }
  // The copy may replace the destination, because the checks above have already decided whether
  // replacing is allowed.
  const DWORD error = xj::CopyFileWhole(source->host, destination, false);
  if (error != ERROR_SUCCESS) return xj::FailWith(error);
  // The unlink result is not checked: once the copy is in place, the move reports success even if
  // the source remains.
  unlink(source->host.c_str());
  return TRUE;
}

BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName) {
  // With MOVEFILE_REPLACE_EXISTING absent, an existing destination fails with
  // ERROR_ALREADY_EXISTS, but moves across devices are still allowed.
  return MoveFileExW(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES /*securityAttributes*/) {
  // The length is checked on the platform path before resolving it. For example, a 248-character
  // path fails with ERROR_FILENAME_EXCED_RANGE.
  if (xj::WideLength(pathName) > kMaxDirectoryPath) return xj::FailWith(ERROR_FILENAME_EXCED_RANGE);
  const std::optional<std::string> host = xj::ResolvePath(pathName);
  if (!host) return FALSE;
  if (mkdir(host->c_str(), 0777) == 0) return TRUE;
  // mkdir gives ENOENT when a parent folder is missing, so this reports path-not-found rather than
  // MissingError's file-not-found.
  return xj::FailWith(errno == ENOENT ? ERROR_PATH_NOT_FOUND : xj::ErrorFromErrno(errno, *host));
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
  const std::optional<xj::ExistingPath> entry = xj::FindExisting(pathName);
  if (!entry) return FALSE;
  // A file that is not a folder gets ERROR_DIRECTORY rather than a host error.
  if (!entry->info.directory) return xj::FailWith(ERROR_DIRECTORY);
  return rmdir(entry->host.c_str()) == 0 ? TRUE
                                         : xj::FailWith(xj::ErrorFromErrno(errno, entry->host));
}

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart) {
  const std::u16string_view name = xj::WideView(fileName);
  // An empty name fails with ERROR_INVALID_NAME and a result of 0.
  if (name.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  const std::u16string full = xj::FullPlatformPath(name);
  const DWORD result = xj::CopyPathOut(full, buffer, bufferLength);
  // filePart is set only when the result equals the full path's length. It points just past the
  // last backslash in buffer, or is null when the full path ends in a backslash.
  if (result == full.size() && filePart != nullptr) {
    *filePart = full.back() == u'\\' ? nullptr : buffer + full.find_last_of(u'\\') + 1;
  }
  return result;
}
