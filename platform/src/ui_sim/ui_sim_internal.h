// Declarations shared by the parts of the scripted user, the event log and the dumps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base.h"
#include "platform/sim_ui.h"

namespace xj::ui {

struct CodeName {
  UINT code;
  const char* name;
};

// How a window appears in events: a dialog's template id, a control's id, else its class.
std::string WindowLabel(HWND window);

// The code of a notification name ("LBN_SELCANCEL"); nullopt for a name it does not know.
std::optional<WORD> NotificationCode(std::string_view name);

// Writes the picture as a 24-bit RGB PNG file; "" or libpng's reason.
std::string WritePngFile(const std::string& hostPath, const xjsim::ui::Picture& picture);

// The id of an answer name ("IDYES"); 0 for a name it does not know.
int AnswerCode(std::string_view name);

}  // namespace xj::ui
