// PathAppendW: joins two platform paths in place and tidies "." and ".." names out of the result.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace {

// Two leading backslashes are all that mark a UNC path here; "\\a" counts even without a share
// name.
bool IsUnc(std::u16string_view path) { return path.substr(0, 2) == u"\\\\"; }

bool HasDrive(std::u16string_view path) {
  return path.size() >= 2 && path[1] == u':' &&
         ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
}

// The part of a path that ".." never removes: "C:\", "C:", "\\server\share\", "\" or nothing.
size_t RootLength(std::u16string_view path) {
  // With a drive letter the root is "C:\" when a backslash follows the colon and "C:" otherwise,
  // so "C:a\.." keeps its drive-relative form.
  if (HasDrive(path)) return path.size() > 2 && path[2] == u'\\' ? 3 : 2;
  if (IsUnc(path)) {
    // A UNC root runs through the backslash after the share name: "\\srv\share\a" gives 12, while
    // "\\srv\share" or "\\srv" is all root.
    size_t end = path.find(u'\\', 2);
    if (end != std::u16string_view::npos) end = path.find(u'\\', end + 1);
    return end == std::u16string_view::npos ? path.size() : end + 1;
  }
  return !path.empty() && path[0] == u'\\' ? 1 : 0;
}

// The path with its "." names dropped and each ".." removing the name before it.
std::u16string Canonical(std::u16string_view path) {
  const size_t rootLength = RootLength(path);
  std::u16string result(path.substr(0, rootLength));
  std::vector<std::u16string_view> names;
  bool droppedAtStart = false;
  std::u16string_view rest = path.substr(rootLength);
  while (true) {
    const size_t end = rest.find(u'\\');
    const std::u16string_view name = rest.substr(0, end);
    const bool last = end == std::u16string_view::npos;
    if (name == u"..") {
      if (!names.empty()) {
        names.pop_back();
      } else {
        droppedAtStart = true;
      }
    } else if (name == u".") {
      droppedAtStart = droppedAtStart || names.empty();
    } else if (!name.empty() || !last) {
      names.push_back(name);
    } else if (!names.empty()) {
      names.push_back(name);  // a final backslash stays
    }
    if (last) break;
    rest = rest.substr(end + 1);
  }
  // A relative path that began with "." or ".." comes out rooted: "..\a" and ".\a" both give "\a".
  if (rootLength == 0 && droppedAtStart) result = u"\\";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) result += u'\\';
    result += names[i];
  }
  // When every name cancels out, as in "a\..", the result is "\" rather than empty.
  return result.empty() ? std::u16string(u"\\") : result;
}

}  // namespace

BOOL PathAppendW(LPWSTR pszPath, LPCWSTR pszMore) {
  if (!pszPath || !pszMore) return FALSE;
  std::u16string_view more(pszMore);
  // Leading backslashes of the second path are dropped so that it is joined rather than taken as
  // rooted; a UNC path keeps its two.
  if (!IsUnc(more)) {
    while (!more.empty() && more.front() == u'\\') more.remove_prefix(1);
  }
  std::u16string joined;
  // A second path with its own drive or UNC root replaces the first: "C:\x" and "D:\y" give
  // "D:\y".
  if (HasDrive(more) || IsUnc(more)) {
    joined = more;
  } else {
    joined = pszPath;
    if (!more.empty()) {
      if (!joined.empty() && joined.back() != u'\\') joined += u'\\';
      joined += more;
    }
  }
  const std::u16string result = Canonical(joined);
  // A result of MAX_PATH characters or more fails and leaves pszPath as it was; otherwise the
  // caller's buffer must hold MAX_PATH characters.
  if (result.size() >= MAX_PATH) return FALSE;
  std::copy(result.begin(), result.end(), pszPath);
  pszPath[result.size()] = u'\0';
  return TRUE;
}
