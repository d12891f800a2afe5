// Folder listings: FindFirstFileW takes a snapshot of the matching entries, sorted by name
// regardless of case, with "." and ".." first in folders other than a drive's root.
#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "files/files_internal.h"
#include "internal/path_map.h"
#include "internal/unicode.h"

namespace {

// A snapshot of the matching entries taken by FindFirstFileW; FindNextFileW hands them out in
// order through next_, so files added or removed after the first call never appear. It lives in
// the handle table until FindClose.
class FindListing : public xj::HandleObject {
 public:
  explicit FindListing(std::vector<WIN32_FIND_DATAW> entries) : entries_(std::move(entries)) {}

  // Copies the next entry; false after the last.
  bool Next(WIN32_FIND_DATAW& out) {
    if (next_ >= entries_.size()) return false;
    out = entries_[next_++];
    return true;
  }

 private:
  std::vector<WIN32_FIND_DATAW> entries_;
  size_t next_ = 0;
};

// Matches greedily and backtracks only to the last star seen: on a mismatch that star takes one
// more character of the name. For "*.txt" against "a.txt", the star first takes nothing, '.' fails
// on 'a', the star takes "a", and the rest matches to the end. '?' takes any one character, and
// stars left after the name ends match nothing.
bool MatchesFrom(std::u16string_view pattern, std::u16string_view name) {
  size_t p = 0;
  size_t n = 0;
  size_t starP = std::u16string_view::npos;
  size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == u'?' || xj::FoldChar(pattern[p]) == xj::FoldChar(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++, starN = n;
    } else if (starP != std::u16string_view::npos) {
      p = starP + 1, n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

// Matches a name against * and ? regardless of case; a final ".*" may also match nothing, so
// that "*.*" matches every name.
bool MatchesPattern(std::u16string_view pattern, std::u16string_view name) {
  // For "*.*" against "README" the first try fails for want of a dot, and the second, with "*"
  // alone, matches.
  if (MatchesFrom(pattern, name)) return true;
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" &&
         MatchesFrom(pattern.substr(0, pattern.size() - 2), name);
}

// Control characters and any of < > : " | make the pattern invalid; * and ? are wildcards, and no
// separator can occur, since the pattern follows the last one.
bool HasInvalidPatternCharacter(std::u16string_view pattern) {
  return std::any_of(pattern.begin(), pattern.end(), [](char16_t c) {
    return c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|';
  });
}

// Nullopt when the entry can no longer be examined, as when it was removed after the folder was
// read, or when the name and its terminating zero would not fit cFileName; the zero-filled entry
// supplies that terminator.
std::optional<WIN32_FIND_DATAW> EntryFor(const std::string& hostPath, std::u16string_view name) {
  const std::optional<xj::FileInfo> info = xj::InfoOfPath(hostPath);
  if (!info || name.size() >= MAX_PATH) return std::nullopt;
  WIN32_FIND_DATAW entry{};
  entry.dwFileAttributes = info->Attributes();
  entry.ftCreationTime = info->creation;
  entry.ftLastAccessTime = info->lastAccess;
  entry.ftLastWriteTime = info->lastWrite;
  entry.nFileSizeHigh = static_cast<DWORD>(info->size >> 32);
  entry.nFileSizeLow = static_cast<DWORD>(info->size);
  std::copy(name.begin(), name.end(), entry.cFileName);
  return entry;
}

// The matching entries of a host folder in the platform's order; nullopt with errno when the
// folder cannot be read.
std::optional<std::vector<WIN32_FIND_DATAW>> Listing(const std::string& hostDir,
                                                     std::u16string_view pattern,
                                                     bool isDriveRoot) {
  DIR* dir = opendir(hostDir.c_str());
  if (dir == nullptr) return std::nullopt;
  // Sorting the pairs orders by folded name, and the host name breaks ties between names that
  // differ only in case.
  std::vector<std::pair<std::u16string, std::string>> names;  // folded platform name, host name
  while (const dirent* item = readdir(dir)) {
    const std::string hostName = item->d_name;
    if (hostName == "." || hostName == "..") continue;
    const std::u16string name = xj::Utf8ToUtf16(hostName);
    if (MatchesPattern(pattern, name)) names.emplace_back(xj::FoldCase(name), hostName);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  std::vector<WIN32_FIND_DATAW> entries;
  // The dots come before the sorted names, and only where the pattern matches them: "*" and "*.*"
  // match both, "*.txt" neither.
  for (const char16_t* dots : {u".", u".."}) {
    if (isDriveRoot || !MatchesPattern(pattern, dots)) continue;
    if (auto entry = EntryFor(hostDir + "/" + xj::Utf16ToUtf8(dots), dots))
      entries.push_back(*entry);
  }
  for (const auto& [folded, hostName] : names) {
    if (auto entry = EntryFor(hostDir + "/" + hostName, xj::Utf8ToUtf16(hostName)))
      entries.push_back(*entry);
  }
  return entries;
}

HANDLE FailFind(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
  const std::u16string_view path = xj::WideView(fileName);
  // The folder keeps its final separator; "C:*.txt" splits after the drive, and a bare pattern
  // searches the folder ".".
  const size_t separator = path.find_last_of(u"\\/");
  std::u16string folder = u".";
  std::u16string_view pattern = path;
  if (separator != std::u16string_view::npos) {
    folder = path.substr(0, separator + 1);
    pattern = path.substr(separator + 1);
  } else if (path.size() >= 2 && path[1] == u':') {
    folder = path.substr(0, 2);
    pattern = path.substr(2);
  }
  if (HasInvalidPatternCharacter(pattern)) return FailFind(ERROR_INVALID_NAME);
  // A path ending in a separator, such as "C:\dir\", leaves nothing to match.
  if (pattern.empty()) return FailFind(ERROR_FILE_NOT_FOUND);
  const std::optional<std::string> hostDir = xj::ResolvePath(folder.c_str());
  // The last error stays as ResolvePath left it.
  if (!hostDir) return INVALID_HANDLE_VALUE;
  const bool isDriveRoot = xj::FullPlatformPath(folder).size() == 3;  // "X:\"
  std::optional<std::vector<WIN32_FIND_DATAW>> entries = Listing(*hostDir, pattern, isDriveRoot);
  if (!entries) return FailFind(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
  if (entries->empty()) return FailFind(ERROR_FILE_NOT_FOUND);
  auto listing = std::make_shared<FindListing>(std::move(*entries));
  // The listing is not empty, so this copies the first entry; the handle keeps the rest for
  // FindNextFileW.
  listing->Next(*findData);
  return xj::RegisterHandle(std::move(listing));
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW findData) {
  const std::shared_ptr<FindListing> listing = xj::HandleAs<FindListing>(find);
  if (!listing) return xj::FailWith(ERROR_INVALID_HANDLE);
  // After the last entry the handle stays valid, and each further call fails until FindClose.
  return listing->Next(*findData) ? TRUE : xj::FailWith(ERROR_NO_MORE_FILES);
}

BOOL FindClose(HANDLE find) {
  // Only a find handle is closed here; a file handle or any other kind is refused as invalid.
  return xj::UnregisterHandleOf<FindListing>(find) ? TRUE : xj::FailWith(ERROR_INVALID_HANDLE);
}
