// Wide text to the ANSI code page and back, for the narrow forms of the calls and the runtime's
// text streams.
#pragma once

#include <string>
#include <string_view>

namespace xj {

// To be replaced by WideCharToMultiByte(CP_ACP) once the code pages are in: for now a character
// below 0x100 becomes the byte of the same value (Latin-1), any other character '?'.
std::string AnsiFromWide(std::u16string_view text);

// To be replaced by MultiByteToWideChar(CP_ACP): for now every byte becomes the character of the
// same value (Latin-1).
std::u16string WideFromAnsi(std::string_view text);

}  // namespace xj
