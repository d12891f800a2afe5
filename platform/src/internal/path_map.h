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
// incomplete UNC name). Relative paths count from the current directory "C:\".
std::optional<std::string> HostPathFor(std::u16string_view platformPath);

// The platform path of a host path: inside the system folder its drive or UNC form, elsewhere Z:.
std::u16string PlatformPathFor(const std::string& hostPath);

}  // namespace xj
