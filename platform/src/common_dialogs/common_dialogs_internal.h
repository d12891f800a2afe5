// Declarations shared by the common dialogs.
#pragma once

#include "platform/base.h"

namespace xj::ui {

// Sets the calling thread's answer of CommDlgExtendedError.
void SetCommonDialogError(DWORD error);

}  // namespace xj::ui
