// Texts of the string table in the chosen language, and the system's language.
#pragma once

#include "platform.h"

// Languages of the settings and of GetLanguage.
inline constexpr DWORD kLanguageGerman = 0;
inline constexpr DWORD kLanguageEnglish = 1;
inline constexpr DWORD kLanguageSpanish = 2;
inline constexpr DWORD kLanguageFrench = 3;
inline constexpr DWORD kLanguageItalian = 4;

// The text of a string id of the module in one module-wide buffer of MAX_PATH characters, which
// the next call overwrites; " " (traced) when the module has no such text. The caller adds the
// language offset to the German text's id.
LPWSTR GetResourceString(HMODULE hModule, UINT id);

// The string-id offset of a language: German 0, Spanish 20000, French 30000, any other 10000
// (English, which also stands for Italian and unknown languages).
DWORD LanguageOffset(DWORD language);

// The language of the system locale: its ISO 639 name containing "de" gives German, else "en"
// English, "es" Spanish, "fr" French, "it" Italian; anything else English.
DWORD GetLanguage();
