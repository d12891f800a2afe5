// Texts of the string table and the system's language.
#include "settings/library/resource_strings.h"

#include "settings/library/trace_output.h"

namespace {

// The text of the last GetResourceString call.
WCHAR resourceText[MAX_PATH] = {};

struct LanguageName {
  LPCWSTR iso639;
  DWORD language;
};
constexpr LanguageName kLanguageNames[] = {
    {TEXT("de"), kLanguageGerman}, {TEXT("en"), kLanguageEnglish}, {TEXT("es"), kLanguageSpanish},
    {TEXT("fr"), kLanguageFrench}, {TEXT("it"), kLanguageItalian},
};

}  // namespace

LPWSTR GetResourceString(HMODULE hModule, UINT id) {
  if (LoadStringW(hModule, id, resourceText, MAX_PATH) == 0) {
    StringCchCopyW(resourceText, MAX_PATH, TEXT(" "));
    DebugPrintW(
        TEXT("ERROR UI(uiutil.cpp):  GetResourceString() ID %u nicht gefunden, Fehler %lu \r\n"),
        id, GetLastError());
  }
  return resourceText;
}

DWORD LanguageOffset(DWORD language) {
  switch (language) {
    case kLanguageGerman:
      return 0;
    case kLanguageSpanish:
      return 20000;
    case kLanguageFrench:
      return 30000;
    default:
      return 10000;
  }
}

DWORD GetLanguage() {
  WCHAR name[16] = {};
  if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO639LANGNAME, name, 16) == 0) {
    DebugPrintW(TEXT("ERROR UI(uiutil.cpp):  GetLanguage() GetLocaleInfo ERROR %lu \r\n"),
                GetLastError());
    return kLanguageEnglish;
  }
  for (const LanguageName& entry : kLanguageNames) {
    if (StrStrW(name, entry.iso639) != nullptr) return entry.language;
  }
  return kLanguageEnglish;
}
