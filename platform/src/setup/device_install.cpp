// Pending device installations: the wait of an installer until the system has installed the
// devices it found, and the control that makes one pending.
#include <atomic>

#include "platform/setup_api.h"
#include "platform/sim_setup.h"
#include "platform/time_identity.h"

namespace {

std::atomic<bool> installPending{false};

}  // namespace

void xjsim::SetDeviceInstallPending(bool pending) { installPending = pending; }

DWORD CMP_WaitNoPendingInstallEvents(DWORD dwTimeout) {
  if (!installPending) return WAIT_OBJECT_0;
  Sleep(dwTimeout);
  return WAIT_TIMEOUT;
}
