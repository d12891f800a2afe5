#include "internal/path_map.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "internal/system_root.h"
#include "internal/unicode.h"

namespace xj {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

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
  struct stat info{};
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

std::string Join(std::string base, const std::vector<std::u16string>& parts) {
  for (const std::u16string& part : parts) {
    const std::string next = MatchEntry(base.empty() ? "/" : base, part);
    base += "/" + next;
  }
  return base.empty() ? "/" : base;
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
  // The long-path prefix "\\?\" changes nothing here.
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] == u'?' &&
      IsSeparator(path[3])) {
    path.remove_prefix(4);
  }
  const std::string root = SystemRoot();
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    std::vector<std::u16string> parts = SplitComponents(path.substr(2));
    if (parts.size() < 2) return std::nullopt;  // a UNC path needs a server and a share
    std::vector<std::u16string> tail = Normalise({parts.begin() + 2, parts.end()});
    tail.insert(tail.begin(), {FoldCase(parts[0]), FoldCase(parts[1])});
    return Join(root + "/unc", tail);
  }
  char16_t drive = u'c';
  if (path.size() >= 2 && path[1] == u':') {
    if (!IsLetter(path[0])) return std::nullopt;
    drive = static_cast<char16_t>(path[0] | 0x20);
    path.remove_prefix(2);
  }
  const std::vector<std::u16string> parts = Normalise(SplitComponents(path));
  if (drive == u'z') return Join("", parts);
  const std::string driveDir = root + "/drive_" + static_cast<char>(drive);
  return Join(driveDir, parts);
}

std::u16string PlatformPathFor(const std::string& hostPath) {
  const std::string root = SystemRoot();
  const std::string drivePrefix = root + "/drive_";
  if (hostPath.compare(0, drivePrefix.size(), drivePrefix) == 0 && hostPath.size() > drivePrefix.size()) {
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
