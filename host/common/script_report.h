// What the hosts that run a user's script say about it once its window has closed: each script
// error, and the user's steps that no loop took, numbered as the script numbers them (from 1).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/sim_ui.h"

namespace xjhost {

// "step 4 was left unrun", "steps 4 to 6 were left unrun"; "" when there are none. The steps left
// are always the script's last ones.
inline std::string UnrunStepsText(const std::vector<size_t>& numbers) {
  if (numbers.empty()) return "";
  if (numbers.size() == 1) return "step " + std::to_string(numbers.front()) + " was left unrun";
  return "steps " + std::to_string(numbers.front()) + " to " + std::to_string(numbers.back()) +
         " were left unrun";
}

// Writes "<tool>: <error>" to stderr for each script error and for the steps left unrun when
// `window` ("the dialog", "the sheet") closed; true when the whole script ran without an error.
inline bool ReportScript(const std::string& tool, const std::string& window) {
  const std::vector<std::string> errors = xjsim::ui::ScriptErrors();
  for (const std::string& error : errors)
    std::fprintf(stderr, "%s: %s\n", tool.c_str(), error.c_str());
  const std::string unrun = UnrunStepsText(xjsim::ui::UnrunStepNumbers());
  if (!unrun.empty())
    std::fprintf(stderr, "%s: %s when %s closed\n", tool.c_str(), unrun.c_str(), window.c_str());
  return errors.empty() && unrun.empty();
}

}  // namespace xjhost
