// CommDlgExtendedError: each thread keeps the error of its last common dialog call. The owner of a
// dialog as its event names it.
#include "common_dialogs/common_dialogs_internal.h"
#include "platform/common_dialogs.h"
#include "ui_sim/ui_sim_internal.h"

namespace xj::ui {
namespace {

thread_local DWORD lastError = 0;

}  // namespace

void SetCommonDialogError(DWORD error) { lastError = error; }

std::string OwnerLabel(HWND owner) { return owner != nullptr ? WindowLabel(owner) : "none"; }

}  // namespace xj::ui

DWORD CommDlgExtendedError() { return xj::ui::lastError; }
