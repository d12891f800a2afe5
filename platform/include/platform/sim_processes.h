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

// What the system decides when the current user starts the program of this module, by the
// execution level that the program's manifest (its RT_MANIFEST resource
// CREATEPROCESS_MANIFEST_RESOURCE_ID) requests: ERROR_ELEVATION_REQUIRED for
// "requireAdministrator" when the user's token has no enabled Administrators group (the users that
// xjsim::AddUser adds as administrators, unless their groups were set otherwise), the store's error
// when the token cannot be read, else ERROR_SUCCESS. A module without such a manifest runs as its
// user. CreateProcessW decides the same for the programs it starts; a program of the class
// library asks this for itself before it runs, as a program started from the host's shell.
DWORD CheckProgramStart(HMODULE program);

// Forgets the current directory that SetCurrentDirectoryW set, so that the process is in its
// start folder again (files.h, GetCurrentDirectoryW).
void ResetCurrentDirectory();

// The start folder of a process that XJ_CURRENT_DIR does not place and whose host folder lies
// outside the simulated drives: a folder that nobody chose for it.
inline constexpr char16_t kDefaultStartFolder[] = u"C:\\Windows\\System32";
// Whether the process starts in kDefaultStartFolder.
bool StartsInDefaultFolder();

}  // namespace xjsim::processes
