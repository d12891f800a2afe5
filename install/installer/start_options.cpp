// What the installer's command line and the system's locale choose: the language of the texts and
// the package folder.
#include "install/installer/start_options.h"

namespace {

struct LanguageName {
  LPCWSTR name;
  WORD offset;
};

// The language switches in the order they are tested: the first one found wins.
constexpr LanguageName kSwitches[] = {
    {u"/de", kGermanOffset},
    {u"/en", kEnglishOffset},
    {u"/fr", kFrenchOffset},
    {u"/es", kSpanishOffset},
};
// The locale's ISO 639 names that choose a language other than English, in the order tested.
constexpr LanguageName kLocaleNames[] = {
    {u"de", kGermanOffset},
    {u"fr", kFrenchOffset},
    {u"es", kSpanishOffset},
};

constexpr WCHAR kFolderSwitch[] = u"/dir";
constexpr WCHAR kQuote = u'"';
constexpr WCHAR kDriverFolder[] = u"\\WinDRV";
constexpr int kLocaleNameSize = 30;

bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t'; }

// The index just after the first whole-word occurrence of the switch: blank or the line's start
// before it, a blank, a quote or the line's end after it; -1 for none.
int FindSwitch(const CString& line, LPCWSTR name) {
  const int length = CString(name).GetLength();
  for (int at = line.Find(name); at >= 0; at = line.Find(name, at + 1)) {
    const int end = at + length;
    const bool startsWord = at == 0 || IsBlank(line[at - 1]);
    const bool endsWord = end == line.GetLength() || IsBlank(line[end]) || line[end] == kQuote;
    if (startsWord && endsWord) return end;
  }
  return -1;
}

CString Trimmed(const CString& text) {
  int first = 0;
  int end = text.GetLength();
  while (first < end && IsBlank(text[first])) ++first;
  while (end > first && IsBlank(text[end - 1])) --end;
  return text.Mid(first, end - first);
}

}  // namespace

std::optional<WORD> LanguageOffsetFromCommandLine(LPCWSTR commandLine) {
  const CString line(commandLine);
  for (const LanguageName& entry : kSwitches) {
    if (FindSwitch(line, entry.name) >= 0) return entry.offset;
  }
  return std::nullopt;
}

WORD LanguageOffsetFromLocaleName(LPCWSTR isoName) {
  const CString name(isoName);
  for (const LanguageName& entry : kLocaleNames) {
    if (name.Find(entry.name) >= 0) return entry.offset;
  }
  return kEnglishOffset;
}

WORD ChooseLanguageOffset(LPCWSTR commandLine) {
  if (const std::optional<WORD> offset = LanguageOffsetFromCommandLine(commandLine)) return *offset;
  WCHAR isoName[kLocaleNameSize] = {};
  if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO639LANGNAME, isoName, kLocaleNameSize) == 0)
    isoName[0] = 0;
  return LanguageOffsetFromLocaleName(isoName);
}

std::optional<CString> PackageFolderFromCommandLine(LPCWSTR commandLine) {
  const CString line(commandLine);
  const int afterSwitch = FindSwitch(line, kFolderSwitch);
  if (afterSwitch < 0) return std::nullopt;
  const int open = line.Find(kQuote, afterSwitch);
  if (open < 0) return Trimmed(line.Mid(afterSwitch));
  const int close = line.Find(kQuote, open + 1);
  if (close < 0) return line.Mid(open + 1);
  return line.Mid(open + 1, close - open - 1);
}

CString ChoosePackageFolder(LPCWSTR commandLine) {
  if (std::optional<CString> folder = PackageFolderFromCommandLine(commandLine)) return *folder;
  WCHAR current[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
  if (length == 0 || length >= MAX_PATH) current[0] = 0;
  return CString(current) + kDriverFolder;
}
