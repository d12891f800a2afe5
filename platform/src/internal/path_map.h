// Platform paths and host paths. A platform path ("C:\Users\anna\Documents\x.txt") maps into the
// simulated system's folder: drive letters to drive_c/, drive_d/, ..., UNC paths
// ("\\server\share\...") to unc/server/share/, and Z: to the host's own root, so host files
// stay reachable. Both separators are accepted, "." and ".." are resolved, and each component is
// matched against existing entries regardless of case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xj {

// The host path of a platform path; nullopt for an empty or malformed path (a bad drive, an
// incomplete UNC name, a name holding one of < > : " | ? * or a control character). Relative
// paths count from the current directory "C:\". The host folders of drive roots and UNC shares
// are created on first use, since they always exist on the platform.
std::optional<std::string> HostPathFor(std::u16string_view platformPath);

// The absolute platform form of a path, as GetFullPathNameW gives it: relative paths count from
// "C:\", "X:name" from that drive's root; "/" becomes "\", "." and ".." are resolved, a final
// separator is kept. No name is checked.
std::u16string FullPlatformPath(std::u16string_view path);

// The platform path of a host path: inside the system folder its drive or UNC form, elsewhere Z:.
std::u16string PlatformPathFor(const std::string& hostPath);

// A name without a folder or drive ("a.inf", not "dir\a.inf", "dir/a.inf" or "C:a.inf"), which
// the platform's calls look up in their own folders.
inline bool IsBareName(std::u16string_view name) {
  return name.find_first_of(u"\\/:") == std::u16string_view::npos;
}

}  // namespace xj
