// Placeholder until the start options land.
#include "install/installer/start_options.h"

std::optional<WORD> LanguageOffsetFromCommandLine(LPCWSTR) { return std::nullopt; }
WORD LanguageOffsetFromLocaleName(LPCWSTR) { return kEnglishOffset; }
WORD ChooseLanguageOffset(LPCWSTR) { return kEnglishOffset; }
std::optional<CString> PackageFolderFromCommandLine(LPCWSTR) { return std::nullopt; }
CString ChoosePackageFolder(LPCWSTR) { return CString(); }
