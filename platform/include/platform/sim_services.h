// Controls of the simulated system's services for the hosts and the tests. Deliverables never
// include this header. Each ControlService and StartServiceW call on a service handle is recorded
// in the event log (xjsim::ui::Events): "ControlService Spooler stop", "StartServiceW Spooler",
// with " failed <code>" behind a call that failed.
#pragma once

#include "platform/base.h"

namespace xjsim::services {

// The spooler service's default time in each pending state.
inline constexpr DWORD kDefaultPendingMs = 300;

// Puts the spooler service into a state (SERVICE_STOPPED or SERVICE_RUNNING) at once.
void SetSpoolerState(DWORD state);

// How long the spooler service stays in SERVICE_STOP_PENDING and SERVICE_START_PENDING.
void SetPendingTime(DWORD milliseconds);

// Makes the next starts fail with this error (StartServiceW returns FALSE, the service stays
// stopped and reports the error as its exit code); 0 lets them succeed again.
void SetStartFailure(DWORD error);

// Makes the service stay in this pending state (SERVICE_STOP_PENDING or SERVICE_START_PENDING)
// once it enters it; 0 lets it leave again.
void SetStuckIn(DWORD pendingState);

// true: opening the manager or a service with more than the rights to query them fails with
// ERROR_ACCESS_DENIED, as for a user without administrator rights.
void SetAccessDenied(bool denied);

// Back to the start: running, the default pending time, no scripted failure. Handles stay open.
void Reset();

}  // namespace xjsim::services
