// The font dialog's choices that depend on no window.
#include "install/fonts/font_selection.h"

#include <algorithm>

#include "install/fonts/resource_ids.h"

namespace {

// Appended after the backslash that PackageFontFolder keeps, so a library at "C:\Drv\x.dll" gives
// the folder "C:\Drv\TTF\".
constexpr WCHAR kFontSubfolder[] = u"TTF\\";

// Compares whole names with CString equality, so "Arial.ttf" does not match "arial.ttf".
bool Holds(const std::vector<CString>& names, LPCWSTR name) {
  return std::any_of(names.begin(), names.end(),
                     [name](const CString& entry) { return entry == name; });
}

struct LocaleLanguage {
  LPCWSTR part;
  WORD offset;
};
// The order matters because LanguageOffsetOfLocale keeps the last entry found in the name.
constexpr LocaleLanguage kLocaleLanguages[] = {
    {u"de", IDS_OFFSET_GERMAN},
    {u"fr", IDS_OFFSET_FRENCH},
    {u"es", IDS_OFFSET_SPANISH},
};

}  // namespace

CString PackageFontFolder(LPCWSTR libraryPath) {
  const CString path(libraryPath);
  const int lastBackslash = path.ReverseFind(u'\\');
  if (lastBackslash < 0) return CString();
  // Left(lastBackslash + 1) keeps the library's folder with its backslash and drops the file name.
  return path.Left(lastBackslash + 1) + kFontSubfolder;
}

bool OffersRow(const PrinterFontEntry& row, const std::vector<CString>& fileNames,
               const std::vector<CString>& installedFaces) {
  return Holds(fileNames, row.file) && !Holds(installedFaces, row.face);
}

WORD LanguageOffsetOfLocale(LPCWSTR isoName) {
  const CString name(isoName);
  WORD offset = IDS_OFFSET_ENGLISH;
  for (const LocaleLanguage& language : kLocaleLanguages) {
    if (name.Find(language.part) >= 0) offset = language.offset;
  }
  return offset;
}
