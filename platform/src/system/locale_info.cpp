// Locale and language of the simulated system: one language for system and user, the setting
// "Language" (a LANGID in hexadecimal), and the few locale texts the driver asks for.
#include <algorithm>
#include <charconv>
#include <string>

#include "platform/time_identity.h"
#include "system/system_settings.h"

namespace {

constexpr LANGID kDefaultLanguage = 0x0407;  // German (Germany)

struct LocaleRow {
  LANGID language;
  const char16_t* iso639;   // LOCALE_SISO639LANGNAME
  const char16_t* iso3166;  // LOCALE_SISO3166CTRYNAME
  const char16_t* english;  // LOCALE_SENGLANGUAGE
};

// Looked up by exact LANGID, so a language without a row here makes GetLocaleInfoW fail even when
// it is the system language; 0x040A and 0x0C0A give the same texts.
constexpr LocaleRow kLocales[] = {
    {0x0405, u"cs", u"CZ", u"Czech"},   {0x0407, u"de", u"DE", u"German"},
    {0x0807, u"de", u"CH", u"German"},  {0x0C07, u"de", u"AT", u"German"},
    {0x0409, u"en", u"US", u"English"}, {0x0809, u"en", u"GB", u"English"},
    {0x040A, u"es", u"ES", u"Spanish"}, {0x0C0A, u"es", u"ES", u"Spanish"},
    {0x040C, u"fr", u"FR", u"French"},  {0x080C, u"fr", u"BE", u"French"},
    {0x0410, u"it", u"IT", u"Italian"}, {0x0411, u"ja", u"JP", u"Japanese"},
    {0x0413, u"nl", u"NL", u"Dutch"},   {0x0415, u"pl", u"PL", u"Polish"},
};

// Flags that change nothing here.
constexpr LCTYPE kIgnoredTypeFlags = LOCALE_NOUSEROVERRIDE | 0x40000000;  // and LOCALE_USE_CP_ACP

// Read as bare hexadecimal on every call: "0409" gives 0x0409, while "0x0409" stops at the 'x' and
// falls back to kDefaultLanguage, as do 0 and values above 0xFFFF.
LANGID SystemLanguage() {
  const std::string text = xj::SettingOr("Language", "0407");
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 0xFFFF) {
    return kDefaultLanguage;
  }
  return static_cast<LANGID>(value);
}

const LocaleRow* FindLocale(LCID locale) {
  if (locale == LOCALE_NEUTRAL || locale == LOCALE_USER_DEFAULT ||
      locale == LOCALE_SYSTEM_DEFAULT) {
    // The three pseudo-locales all resolve to the one configured language.
    locale = SystemLanguage();
  }
  // The bits above the LANGID must equal SORT_DEFAULT; the LCIDs built by GetSystemDefaultLCID and
  // GetUserDefaultLCID pass.
  if ((locale >> 16) != SORT_DEFAULT) return nullptr;
  for (const LocaleRow& row : kLocales) {
    if (row.language == locale) return &row;
  }
  return nullptr;
}

}  // namespace

LANGID GetSystemDefaultLangID() { return SystemLanguage(); }
LANGID GetUserDefaultLangID() { return SystemLanguage(); }
LANGID GetUserDefaultUILanguage() { return SystemLanguage(); }
LCID GetSystemDefaultLCID() { return MAKELCID(SystemLanguage(), SORT_DEFAULT); }
LCID GetUserDefaultLCID() { return MAKELCID(SystemLanguage(), SORT_DEFAULT); }

INT GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, INT cchData) {
  if (cchData < 0 || (data == nullptr && cchData != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const LocaleRow* row = FindLocale(locale);
  if (row == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char16_t* text = nullptr;
  // Ignored flags are cleared first, so LOCALE_NOUSEROVERRIDE | LOCALE_SENGLANGUAGE still matches
  // its case.
  switch (type & ~kIgnoredTypeFlags) {
    case LOCALE_SISO639LANGNAME:
      text = row->iso639;
      break;
    case LOCALE_SISO3166CTRYNAME:
      text = row->iso3166;
      break;
    case LOCALE_SENGLANGUAGE:
      text = row->english;
      break;
    default:
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
  }
  const std::u16string_view value(text);
  const auto needed = static_cast<INT>(value.size() + 1);
  // cchData 0 is a size probe: it returns the length with its null and writes nothing; "de" gives
  // 3.
  if (cchData == 0) return needed;
  // A buffer that is too small is left untouched; success returns the same count, including the
  // null.
  if (cchData < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(value.begin(), value.end(), data);
  data[value.size()] = 0;
  return needed;
}
