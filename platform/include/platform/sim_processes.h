// Controls of the simulated processes for the hosts and the tests. Deliverables never include
// this header.
//
// A started program does its work when it starts; what it did shows in the event log
// (xjsim::ui::Events: "CreateProcessW ...", then the program's own lines such as
// "PrintUIEntry failed: ..."). Its process then runs on the clock for its run time.
#pragma once

#include "platform/base.h"

namespace xjsim::processes {

// How long the next started process runs on the clock, counted from its start (INFINITE: it
// never ends). The time applies to that one process; the ones after it run 0 ms again.
void SetNextRunTime(DWORD milliseconds);

// Forgets the current directory that SetCurrentDirectoryW set, so that the process is in its
// start folder again (files.h, GetCurrentDirectoryW).
void ResetCurrentDirectory();

}  // namespace xjsim::processes
