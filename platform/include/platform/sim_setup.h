// Controls of the simulated system's device installation for the hosts and the tests.
// Deliverables never include this header.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base.h"

namespace xjsim {

// The largest INF file the setup API reads; a larger one is damaged. The INF files of driver
// packages are text of a few megabytes at most.
inline constexpr size_t kMaxInfFileBytes = size_t{8} << 20;

// Makes a device installation pending (true) or lets it finish (false) for this process, so that
// CMP_WaitNoPendingInstallEvents waits out its time-out; none is pending at first.
void SetDeviceInstallPending(bool pending);

// Installs an INF file of the host (a host path) as the system installs a driver package: copies
// it into C:\Windows\INF as the first free "oem<N>.inf" (N from 0), writes its "oem<N>.pnf" and
// registers it as installed in the system store. Returns the name ("oem3.inf"), or "" with the
// last error set when the file cannot be read (the errors of SetupOpenInfFileW's reading) or the
// copy fails.
std::u16string InstallOemInf(const std::string& hostFile);

// Marks an installed OEM INF file as used by a device (or no longer), so that uninstalling it
// without SUOI_FORCEDELETE fails. ERROR_NOT_AN_INSTALLED_OEM_INF for a name not installed.
DWORD SetOemInfInUse(const std::u16string& infName, bool inUse);

}  // namespace xjsim
