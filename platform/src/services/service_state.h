// The spooler service's state machine, shared by the service control calls and the controls of
// the simulated system. The state belongs to the process.
#pragma once

#include "platform/services.h"

namespace xj::svc {

// The name the service has (the one the event log shows).
inline constexpr char16_t kSpoolerName[] = u"Spooler";

// The service's status now, after the pending time that passed was taken into account.
SERVICE_STATUS_PROCESS SpoolerStatus();

// Sends the stop control: ERROR_SUCCESS when the service was running and now stops,
// ERROR_SERVICE_NOT_ACTIVE when it is stopped, ERROR_SERVICE_CANNOT_ACCEPT_CTRL when it is pending.
DWORD StopSpooler();

// Starts the service: ERROR_SUCCESS when it was stopped and now starts,
// ERROR_SERVICE_ALREADY_RUNNING unless it is stopped, or the scripted start failure.
DWORD StartSpooler();

// true while opening may grant only the rights to query (xjsim::services::SetAccessDenied).
bool AccessDenied();

}  // namespace xj::svc
