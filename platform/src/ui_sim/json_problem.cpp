// Messages about JSON texts: the place of a problem and the JSON library's words for it.
#include <algorithm>

#include "platform/sim_json.h"

namespace xjsim {

std::string PlaceInText(std::string_view text, size_t offset) {
  // An offset past the end is clamped to the end of the text.
  offset = std::min(offset, text.size());
  const size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const size_t line =
      1 + static_cast<size_t>(
              std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  const size_t column = lineStart == std::string_view::npos ? offset : offset - lineStart - 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string NotValidJsonText(std::string_view text, size_t offset, const std::string& what,
                             bool syntaxError) {
  // Strips the library's bracketed exception id so only its wording remains. A syntax error's
  // wording already names its line and column, so no place is added in that case.
  const size_t idEnd = what.find("] ");
  const std::string message = idEnd == std::string::npos ? what : what.substr(idEnd + 2);
  return "not valid JSON: " + (syntaxError ? "" : PlaceInText(text, offset) + ": ") + message;
}

}  // namespace xjsim
