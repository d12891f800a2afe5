/*
 * Converts text between UTF-16 and the ANSI code page (CP_ACP) in two passes: a first conversion
 * call with no buffer asks for the length, and a second fills a string of that length. Empty input
 * or a failed length query gives an empty string.
 */
#include "system/ansi_text.h"

#include "platform/text.h"

namespace xj {

std::string AnsiFromWide(std::u16string_view text) {
  if (text.empty()) return {};
  const INT size = static_cast<INT>(text.size());
  const INT needed =
      WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
  if (needed > 0)
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, out.data(), needed, nullptr, nullptr);
  return out;
}

std::u16string WideFromAnsi(std::string_view text) {
  if (text.empty()) return {};
  const INT size = static_cast<INT>(text.size());
  const INT needed = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::u16string out(static_cast<size_t>(needed > 0 ? needed : 0), u'\0');
  if (needed > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, out.data(), needed);
  return out;
}

}  // namespace xj
