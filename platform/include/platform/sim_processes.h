// Controls of the simulated processes for the hosts and the tests. Deliverables never include
// this header.
#pragma once

#include "platform/base.h"

namespace xjsim::processes {

// Forgets the current directory that SetCurrentDirectoryW set, so that the process is in its
// start folder again (files.h, GetCurrentDirectoryW).
void ResetCurrentDirectory();

}  // namespace xjsim::processes
