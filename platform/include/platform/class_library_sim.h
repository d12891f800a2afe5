// Scripted answers of the class library for tests and hosts. Deliverables never include this
// header.
#pragma once

#include "platform/base.h"

namespace xjsim::classlib {

// What AfxOleInit of the calling module answers from now on: TRUE (the default) initialises COM,
// FALSE fails as a refused OLE initialisation does.
void SetOleInitResult(BOOL result);

}  // namespace xjsim::classlib
