// Case conversion and character classes: CharUpper/CharLower and IsChar*, by the simple
// Unicode mappings; the narrow forms go through the ANSI code page.
#include <locale.h>
#include <wctype.h>

#include <type_traits>

#include "internal/unicode.h"
#include "platform/text.h"
#include "text/text_internal.h"

namespace {

// Creates the "C.UTF-8" ctype locale once, on first call, and keeps it for the life of the
// process. newlocale returns a null locale_t when that locale is not installed, so every caller
// checks for null before using it.
locale_t UnicodeLocale() {
  static const locale_t locale =
      newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

// U+D800 to U+DFFF are halves of a surrogate pair; a lone half has no case or class, so the
// callers leave it unchanged or report FALSE.
bool IsSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDFFF; }

// Tests one UTF-16 unit with a wctype class of the Unicode locale.
BOOL HasClass(WCHAR c, int (*test)(wint_t, locale_t)) {
  const locale_t locale = UnicodeLocale();
  if (IsSurrogate(c) || locale == static_cast<locale_t>(nullptr)) return FALSE;
  return test(static_cast<wint_t>(c), locale) != 0 ? TRUE : FALSE;
}

// A narrow character converted through its UTF-16 form; kept when the result has no byte.
CHAR ConvertAnsi(CHAR c, bool upper) {
  // The byte goes through its UTF-16 form in the ANSI code page, so case mapping works for
  // non-ASCII bytes as well.
  const WCHAR wide = xj::AnsiToWide(c);
  const WCHAR converted = upper ? xj::FoldChar(wide) : xj::LowerChar(wide);
  // An unchanged character returns the original byte without a round trip back through the code
  // page.
  if (converted == wide) return c;
  const CHAR result = xj::WideToAnsi(converted);
  // WideToAnsi gives '?' when the converted character has no byte in the ANSI code page; the input
  // byte is then kept.
  return result == '?' ? c : result;
}

// lpsz below 0x10000 carries one character in its low word.
bool IsSingleCharacter(const void* lpsz) { return reinterpret_cast<ULONG_PTR>(lpsz) <= 0xFFFF; }

// Zero-extends through BYTE or WORD so that a negative CHAR becomes a small pointer value: CHAR
// -60 (byte 0xC4) becomes 0xC4, not a sign-extended 0xFFFF...FFC4.
template <typename Char>
Char* CharacterAsPointer(Char c) {
  using Unit = std::conditional_t<sizeof(Char) == 1, BYTE, WORD>;
  return reinterpret_cast<Char*>(static_cast<ULONG_PTR>(static_cast<Unit>(c)));
}

WCHAR ConvertWide(WCHAR c, bool upper) { return upper ? xj::FoldChar(c) : xj::LowerChar(c); }

// Converts exactly length units in place, nulls included, and returns length; a null buffer
// returns 0.
DWORD ConvertBuffer(LPWSTR text, DWORD length, bool upper) {
  if (text == nullptr) return 0;
  for (DWORD i = 0; i < length; ++i) text[i] = ConvertWide(text[i], upper);
  return length;
}

DWORD ConvertBuffer(LPSTR text, DWORD length, bool upper) {
  if (text == nullptr) return 0;
  for (DWORD i = 0; i < length; ++i) text[i] = ConvertAnsi(text[i], upper);
  return length;
}

// CharUpper/CharLower: a single character in the pointer, or a null-terminated text in place.
template <typename Char>
Char* ConvertText(Char* lpsz, bool upper) {
  // A pointer value of 0xFFFF or less carries one character, so it is never dereferenced; the
  // converted character comes back in the same form.
  if (IsSingleCharacter(lpsz)) {
    const auto c = static_cast<Char>(reinterpret_cast<ULONG_PTR>(lpsz));
    if constexpr (sizeof(Char) == 1) {
      return CharacterAsPointer(ConvertAnsi(c, upper));
    } else {
      return CharacterAsPointer(ConvertWide(c, upper));
    }
  }
  // Counts up to the terminator, converts the text in place and returns the pointer it was given.
  DWORD length = 0;
  while (lpsz[length] != 0) ++length;
  ConvertBuffer(lpsz, length, upper);
  return lpsz;
}

}  // namespace

namespace xj {

WCHAR LowerChar(WCHAR c) {
  // ASCII is mapped directly: 'A' (0x41) becomes 'a' (0x61), and other ASCII units stay as they
  // are.
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c + 0x20) : c;
  const locale_t locale = UnicodeLocale();
  if (IsSurrogate(c) || locale == static_cast<locale_t>(nullptr)) return c;
  const wint_t lower = towlower_l(static_cast<wint_t>(c), locale);
  // A lower-case form above U+FFFF does not fit in one UTF-16 unit, so the character stays
  // unchanged.
  return lower <= 0xFFFF ? static_cast<WCHAR>(lower) : c;
}

WCHAR FoldAnsi(CHAR c) { return FoldChar(AnsiToWide(c)); }

}  // namespace xj

LPWSTR CharUpperW(LPWSTR lpsz) { return ConvertText(lpsz, true); }
LPWSTR CharLowerW(LPWSTR lpsz) { return ConvertText(lpsz, false); }
LPSTR CharUpperA(LPSTR lpsz) { return ConvertText(lpsz, true); }
LPSTR CharLowerA(LPSTR lpsz) { return ConvertText(lpsz, false); }

DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength) { return ConvertBuffer(lpsz, cchLength, true); }
DWORD CharLowerBuffW(LPWSTR lpsz, DWORD cchLength) { return ConvertBuffer(lpsz, cchLength, false); }
DWORD CharUpperBuffA(LPSTR lpsz, DWORD cchLength) { return ConvertBuffer(lpsz, cchLength, true); }
DWORD CharLowerBuffA(LPSTR lpsz, DWORD cchLength) { return ConvertBuffer(lpsz, cchLength, false); }

BOOL IsCharAlphaW(WCHAR ch) { return HasClass(ch, iswalpha_l); }
BOOL IsCharAlphaNumericW(WCHAR ch) { return HasClass(ch, iswalnum_l); }
BOOL IsCharUpperW(WCHAR ch) { return HasClass(ch, iswupper_l); }
BOOL IsCharLowerW(WCHAR ch) { return HasClass(ch, iswlower_l); }

// The narrow forms classify the byte's ANSI code page character; a byte without a character is
// classified as U+FFFD.
BOOL IsCharAlphaA(CHAR ch) { return IsCharAlphaW(xj::AnsiToWide(ch)); }
BOOL IsCharAlphaNumericA(CHAR ch) { return IsCharAlphaNumericW(xj::AnsiToWide(ch)); }
BOOL IsCharUpperA(CHAR ch) { return IsCharUpperW(xj::AnsiToWide(ch)); }
BOOL IsCharLowerA(CHAR ch) { return IsCharLowerW(xj::AnsiToWide(ch)); }
