// Wide text to the ANSI code page and back, for the narrow forms of the calls and the runtime's
// text streams.
#pragma once

#include <string>
#include <string_view>

namespace xj {

// Wide text in the ANSI code page (1252); what it cannot hold becomes '?'.
std::string AnsiFromWide(std::u16string_view text);

// ANSI text (code page 1252) as wide text.
std::u16string WideFromAnsi(std::string_view text);

}  // namespace xj
