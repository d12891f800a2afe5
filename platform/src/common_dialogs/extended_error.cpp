// CommDlgExtendedError: each thread keeps the error of its last common dialog call.
#include "common_dialogs/common_dialogs_internal.h"
#include "platform/common_dialogs.h"

namespace xj::ui {
namespace {

thread_local DWORD lastError = 0;

}  // namespace

void SetCommonDialogError(DWORD error) { lastError = error; }

}  // namespace xj::ui

DWORD CommDlgExtendedError() { return xj::ui::lastError; }
