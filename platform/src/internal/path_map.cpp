#include "internal/path_map.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "internal/system_root.h"
#include "internal/unicode.h"

namespace xj {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Characters the platform refuses inside a file or folder name.
bool IsValidName(std::u16string_view name) {
  for (char16_t c : name) {
    if (c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' ||
        c == u'*') {
      return false;
    }
  }
  return true;
}

std::vector<std::u16string> SplitComponents(std::u16string_view path) {
  std::vector<std::u16string> parts;
  std::u16string current;
  for (char16_t c : path) {
    if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// Splits at either separator; nullopt when a component holds a character names cannot hold.
std::optional<std::vector<std::u16string>> SplitValidComponents(std::u16string_view path) {
  std::vector<std::u16string> parts = SplitComponents(path);
  for (const std::u16string& part : parts) {
    if (!IsValidName(part)) return std::nullopt;
  }
  return parts;
}

// Resolves "." and ".." lexically; ".." never climbs above the root.
std::vector<std::u16string> Normalise(const std::vector<std::u16string>& parts) {
  std::vector<std::u16string> out;
  for (const std::u16string& part : parts) {
    if (part == u".") continue;
    if (part == u"..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(part);
  }
  return out;
}

// The entry of hostDir whose name equals name regardless of case, else name itself.
std::string MatchEntry(const std::string& hostDir, const std::u16string& name) {
  const std::string exact = Utf16ToUtf8(name);
  struct stat info {};
  if (lstat((hostDir + "/" + exact).c_str(), &info) == 0) return exact;
  DIR* dir = opendir(hostDir.c_str());
  if (dir == nullptr) return exact;
  std::string found = exact;
  while (dirent* entry = readdir(dir)) {
    if (EqualsNoCase(Utf8ToUtf16(entry->d_name), name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Creates a host folder that must always exist, unless it does already.
void EnsureFolder(const std::string& hostDir) {
  struct stat info {};
  if (stat(hostDir.c_str(), &info) != 0) MakeHostDirectories(hostDir);
}

std::string Join(std::string base, const std::vector<std::u16string>& parts) {
  // A path that exists as it is written needs no search for other cases of its names.
  std::string exact = base;
  for (const std::u16string& part : parts) exact += "/" + Utf16ToUtf8(part);
  struct stat info {};
  if (!parts.empty() && lstat(exact.c_str(), &info) == 0) return exact;
  for (const std::u16string& part : parts) {
    const std::string next = MatchEntry(base.empty() ? "/" : base, part);
    base += "/" + next;
  }
  return base.empty() ? "/" : base;
}

// "\\server\share\rest": server and share name a folder below unc/ that, like a drive root,
// always exists.
std::optional<std::string> UncHostPath(const std::string& root, std::u16string_view path) {
  auto parts = SplitValidComponents(path);
  if (!parts || parts->size() < 2) return std::nullopt;  // a UNC path needs a server and a share
  for (int i = 0; i < 2; ++i) {
    if ((*parts)[i] == u"." || (*parts)[i] == u"..") return std::nullopt;
  }
  const std::string share = Join(root + "/unc", {FoldCase((*parts)[0]), FoldCase((*parts)[1])});
  EnsureFolder(share);
  return Join(share, Normalise({parts->begin() + 2, parts->end()}));
}

// prefix, then each part after a backslash; a final backslash when asked for or after a bare drive.
std::u16string JoinPlatform(std::u16string prefix, const std::vector<std::u16string>& parts,
                            bool finalSeparator) {
  for (const std::u16string& part : parts) prefix += u"\\" + part;
  if ((finalSeparator || parts.empty()) && prefix.back() != u'\\') prefix += u'\\';
  return prefix;
}

std::u16string ToPlatformTail(std::string_view hostTail) {
  std::u16string out = Utf8ToUtf16(hostTail);
  for (char16_t& c : out) {
    if (c == u'/') c = u'\\';
  }
  return out;
}

}  // namespace

std::optional<std::string> HostPathFor(std::u16string_view path) {
  if (path.empty()) return std::nullopt;
  // The long-path prefix "\\?\" changes nothing here; "\\?\UNC\server\share" is "\\server\share".
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] == u'?' &&
      IsSeparator(path[3])) {
    path.remove_prefix(4);
    if (path.size() >= 4 && EqualsNoCase(path.substr(0, 3), u"UNC") && IsSeparator(path[3])) {
      return UncHostPath(SystemRoot(), path.substr(4));
    }
  }
  const std::string root = SystemRoot();
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    return UncHostPath(root, path.substr(2));
  }
  char16_t drive = u'c';
  if (path.size() >= 2 && path[1] == u':') {
    if (!IsLetter(path[0])) return std::nullopt;
    drive = static_cast<char16_t>(path[0] | 0x20);
    path.remove_prefix(2);
  }
  const auto parts = SplitValidComponents(path);
  if (!parts) return std::nullopt;
  if (drive == u'z') return Join("", Normalise(*parts));
  // Every drive's root exists, as on a machine where all letters are in use.
  const std::string driveDir = root + "/drive_" + static_cast<char>(drive);
  EnsureFolder(driveDir);
  return Join(driveDir, Normalise(*parts));
}

std::u16string FullPlatformPath(std::u16string_view path) {
  std::u16string prefix;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // "\\server\share" stays the root of a UNC path.
    std::vector<std::u16string> parts = SplitComponents(path.substr(2));
    prefix = u"\\\\";
    for (size_t i = 0; i < parts.size() && i < 2; ++i) prefix += (i == 0 ? u"" : u"\\") + parts[i];
    parts.erase(parts.begin(), parts.begin() + std::min<size_t>(parts.size(), 2));
    return JoinPlatform(prefix, Normalise(parts), !path.empty() && IsSeparator(path.back()));
  }
  if (path.size() >= 2 && path[1] == u':') {
    prefix = path.substr(0, 2);
    path.remove_prefix(2);
  } else {
    prefix = u"C:";
  }
  return JoinPlatform(prefix, Normalise(SplitComponents(path)),
                      !path.empty() && IsSeparator(path.back()));
}

std::u16string PlatformPathFor(const std::string& hostPath) {
  const std::string root = SystemRoot();
  const std::string drivePrefix = root + "/drive_";
  if (hostPath.compare(0, drivePrefix.size(), drivePrefix) == 0 &&
      hostPath.size() > drivePrefix.size()) {
    const char letter = hostPath[drivePrefix.size()];
    const std::string_view rest = std::string_view(hostPath).substr(drivePrefix.size() + 1);
    if (rest.empty() || rest[0] == '/') {
      std::u16string out;
      out += static_cast<char16_t>(letter >= 'a' && letter <= 'z' ? letter - 0x20 : letter);
      out += u':';
      const std::u16string tail = ToPlatformTail(rest);
      return out + (tail.empty() ? u"\\" : tail);
    }
  }
  const std::string uncPrefix = root + "/unc/";
  if (hostPath.compare(0, uncPrefix.size(), uncPrefix) == 0) {
    return u"\\\\" + ToPlatformTail(std::string_view(hostPath).substr(uncPrefix.size()));
  }
  const std::u16string tail = ToPlatformTail(hostPath);
  return u"Z:" + (tail.empty() ? std::u16string(u"\\") : tail);
}

}  // namespace xj
