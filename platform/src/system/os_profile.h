// The operating-system profile of the simulated system, from its settings "OSVersion" and
// "ProductType": shared by the version calls and the version information of system files.
#pragma once

#include "platform/base.h"

namespace xj {

struct OsProfile {
  DWORD major = 10;
  DWORD minor = 0;
  DWORD build = 19045;
  BYTE productType = 1;  // VER_NT_WORKSTATION
};

// The profile the settings give; each setting that is missing or malformed keeps its default.
OsProfile CurrentOsProfile();

}  // namespace xj
