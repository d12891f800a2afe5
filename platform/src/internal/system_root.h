// The simulated system's folder on the host: XJ_SYSTEM_DIR, else a default folder under the
// user's data directory. Only setting up a system creates it.
#pragma once

#include <string>

namespace xj {

// Host path of the simulated system's folder, without a final slash (it may not exist).
std::string SystemRoot();

// Replaces the folder for the rest of the process (tests, xjsystem --dir); closes the store.
void SetSystemRoot(const std::string& hostDir);

// Creates a host folder and its missing parents; true when it exists afterwards.
bool MakeHostDirectories(const std::string& hostDir);

}  // namespace xj
