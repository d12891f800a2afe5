// What the installer's command line and the system's locale choose: the language of its texts and
// the package folder whose INF files it scans.
#pragma once

#include <optional>

#include "install/installer/resource_ids.h"
#include "platform/class_library.h"

// Language offsets, added to every string id.
inline constexpr WORD kGermanOffset = IDS_OFFSET_GERMAN;
inline constexpr WORD kEnglishOffset = IDS_OFFSET_ENGLISH;
inline constexpr WORD kSpanishOffset = IDS_OFFSET_SPANISH;
inline constexpr WORD kFrenchOffset = IDS_OFFSET_FRENCH;

// The offset of the first of "/de", "/en", "/fr", "/es" (tested in this order) that the command
// line holds as a whole word; none without such a switch.
std::optional<WORD> LanguageOffsetFromCommandLine(LPCWSTR commandLine);
// The offset for the system locale's ISO 639 language name ("de", "fr", "es", else English).
WORD LanguageOffsetFromLocaleName(LPCWSTR isoName);
// The switch's offset, else the system default locale's (GetLocaleInfoW).
WORD ChooseLanguageOffset(LPCWSTR commandLine);

// The folder that "/dir" names: the quoted text after it, else its trimmed text up to the end;
// none when the command line holds no "/dir" switch.
std::optional<CString> PackageFolderFromCommandLine(LPCWSTR commandLine);
// The "/dir" folder, else the current directory followed by "\WinDRV".
CString ChoosePackageFolder(LPCWSTR commandLine);
