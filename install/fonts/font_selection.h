// The choices of the font dialog that depend on no window: where the package's fonts lie, which
// table rows the list offers, when every printer font counts as installed, and the language.
#pragma once

#include <vector>

#include "install/printer_fonts/printer_font_table.h"
#include "platform/class_library.h"

// The package's font folder for the library at libraryPath: the library's folder followed by
// "\TTF\". Empty when the path names no folder. Fonts are taken from there or from a folder the
// user chose, never from a folder found by walking the drives.
CString PackageFontFolder(LPCWSTR libraryPath);

// Whether the list offers the row: the folder holds its file (the name compared exactly, case
// included) and its face is not among the installed faces (exact).
bool OffersRow(const PrinterFontEntry& row, const std::vector<CString>& fileNames,
               const std::vector<CString>& installedFaces);

// The language offset for the system default locale's ISO 639 name: English unless the name holds
// "de" (German), "fr" (French) or "es" (Spanish), tested in that order, the last match winning.
WORD LanguageOffsetOfLocale(LPCWSTR isoName);
