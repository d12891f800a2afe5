// Controls of the simulated system for the hosts and the tests: which folder holds it, who the
// current user is, a fixed clock, scripted answers of message boxes. Deliverables never include
// this header.
#pragma once

#include <string>

#include "platform/sim_fonts.h"
#include "platform/sim_gdi.h"
#include "platform/sim_modules.h"
#include "platform/sim_security.h"
#include "platform/sim_spooler.h"
#include "platform/sim_time.h"

namespace xjsim {

// The simulated system's host folder (XJ_SYSTEM_DIR, else a default under the user's data
// directory); SetSystemDir switches to another folder for the rest of the process.
std::string SystemDir();
void SetSystemDir(const std::string& hostDir);

// Why the last call into the system store failed when the store itself was the cause: it cannot
// be opened, is damaged, is an empty file or is read-only ("" otherwise).
std::string StoreErrorText();

// Leaves what the process commits in the store's log when it ends, for the next process that
// ends without this call to move into the store file: a print job then waits for the disk only
// for its end's commit.
void LeaveStoreLogAtExit();

// Runs everything as this user (null or empty: back to XJ_USER or the system's default user).
void PinUser(const char16_t* userName);

}  // namespace xjsim
