// The colour chooser without a screen: the scripted user's Color step answers it. The call is an
// event with its owner (a dialog by its template id), the colour it starts with, its flags and the
// answer; a call whose answer the script does not hold is cancelled.
#include <cstdio>
#include <optional>
#include <string>

#include "common_dialogs/common_dialogs_internal.h"
#include "gdi/drawing_internal.h"
#include "platform/common_dialogs.h"
#include "windows/windows_internal.h"

namespace {

// "ChooseColorW owner=5117 rgb=#FF8000 flags=0x3": the call as the events name it.
std::string DescribeCall(const CHOOSECOLORW& request) {
  char flags[16];
  std::snprintf(flags, sizeof flags, "0x%X", request.Flags);
  return "ChooseColorW owner=" + xj::ui::OwnerLabel(request.hwndOwner) +
         " rgb=" + xj::gdi::DescribeColor(request.rgbResult) + " flags=" + flags;
}

// Why the record cannot start the chooser: a CDERR_* code, 0 when it can.
DWORD RequestError(const CHOOSECOLORW* request) {
  if (request == nullptr) return CDERR_INITIALIZATION;
  if (request->lStructSize != sizeof(CHOOSECOLORW)) return CDERR_STRUCTSIZE;
  // The chooser shows and keeps the 16 custom colours in the caller's array.
  if (request->lpCustColors == nullptr) return CDERR_INITIALIZATION;
  return 0;
}

}  // namespace

BOOL ChooseColorW(LPCHOOSECOLORW lpcc) {
  const DWORD error = RequestError(lpcc);
  xj::ui::SetCommonDialogError(error);
  if (error != 0) return FALSE;
  const std::string call = DescribeCall(*lpcc);
  std::optional<COLORREF> chosen;
  if (!xj::ui::TakeScriptedColor(call, chosen)) chosen.reset();
  xj::ui::RecordEvent(
      call + " answer=" + (chosen ? xj::gdi::DescribeColor(*chosen) : std::string("cancel")));
  if (!chosen) return FALSE;
  lpcc->rgbResult = *chosen;
  return TRUE;
}
