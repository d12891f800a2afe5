// Controls of the simulated system's device installation for the hosts and the tests.
// Deliverables never include this header.
#pragma once

namespace xjsim {

// Makes a device installation pending (true) or lets it finish (false) for this process, so that
// CMP_WaitNoPendingInstallEvents waits out its time-out; none is pending at first.
void SetDeviceInstallPending(bool pending);

}  // namespace xjsim
