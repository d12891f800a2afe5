// Controls of the installed fonts for the hosts and the tests: fonts installed into the simulated
// system (a file in C:\Windows\Fonts registered under the Fonts key, as a setup program installs
// one) and a font list of the tests' own in place of the registered fonts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts.h"

namespace xjsim {

// The largest font file the installed fonts read; a larger one is damaged. Font files, the large
// collections of East Asian fonts among them, hold some tens of megabytes at most.
inline constexpr size_t kMaxFontFileBytes = size_t{64} << 20;

// Copies a font file of this machine into C:\Windows\Fonts under its own file name and registers it
// under HKLM "Software\Microsoft\Windows NT\CurrentVersion\Fonts" as valueName (empty: the full
// name of its first font and " (TrueType)"). ERROR_FILE_TOO_LARGE for a file larger than
// kMaxFontFileBytes, ERROR_INVALID_DATA for one that tells no font (or cannot be read),
// ERROR_FILE_NOT_FOUND for a missing one or one that is no regular file; nothing is copied or
// registered then.
DWORD InstallFont(const std::string& hostFile, const std::string& valueName = "");

// Removes the registry value valueName of the Fonts key and the file it names in C:\Windows\Fonts;
// ERROR_FILE_NOT_FOUND when there is no such value.
DWORD RemoveFont(const std::string& valueName);

}  // namespace xjsim

namespace xjsim::ui {

// One font as the enumeration reports it.
struct InstalledFont {
  std::u16string family;
  std::u16string fullName;
  std::u16string style = u"Regular";
  std::vector<BYTE> charSets{ANSI_CHARSET};
};

// Replaces the registered fonts of the simulated system for this process by this list (nullopt:
// back to the registered fonts); fonts added by AddFontResourceW are forgotten either way.
void SetInstalledFonts(std::optional<std::vector<InstalledFont>> fonts);

// The fonts the enumeration sees now, in its order.
std::vector<InstalledFont> InstalledFonts();

}  // namespace xjsim::ui
