// Declarations shared by the common dialogs.
#pragma once

#include <string>

#include "platform/base.h"

namespace xj::ui {

// Sets the calling thread's answer of CommDlgExtendedError.
void SetCommonDialogError(DWORD error);

// How a dialog's owner appears in its event: a dialog by its template id, "none" without one.
std::string OwnerLabel(HWND owner);

}  // namespace xj::ui
