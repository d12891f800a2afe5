/*
 * Converts text between UTF-16 and UTF-8 by decoding each side into code points and encoding them
 * into the other, with U+FFFD for anything that is not a valid code point. Folds case to upper,
 * one UTF-16 unit at a time: ASCII by its own rule and everything else through towupper_l in a
 * C.UTF-8 locale. Also classifies characters and quotes text for output.
 */
#include "internal/unicode.h"

#include <locale.h>
#include <wctype.h>

namespace xj {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks the byte count from the range; for example, U+00E9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Splits values above U+FFFF into a surrogate pair; for example, U+1F600 becomes 0xD83D 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (cp >> 10));
    out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
  }
}

// One code point from UTF-8 at text[i]; advances i. Overlong forms, surrogates and values above
// U+10FFFF count as invalid.
char32_t NextUtf8(std::string_view text, size_t& i) {
  // A bad lead byte consumes only itself.
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  // The minimum rejects overlong forms; for example, C0 80 decodes to 0, which is below 0x80.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    // A missing continuation byte is left unread, so the next call decodes it on its own.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
      return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

// Created once for the process. It is null when the host lacks C.UTF-8, and FoldChar then leaves
// all non-ASCII text unchanged.
locale_t UnicodeLocale() {
  static const locale_t locale =
      newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

size_t WideLength(LPCWSTR text) {
  size_t n = 0;
  if (text != nullptr) {
    while (text[n] != 0) ++n;
  }
  return n;
}

std::u16string_view WideView(LPCWSTR text) {
  return {text == nullptr ? u"" : text, WideLength(text)};
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // Only a lower bound, because one unit can need up to three bytes.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate followed by a low one forms one code point; for example, D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // This is enough, since each UTF-8 byte yields at most one UTF-16 unit.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) AppendUtf16(out, NextUtf8(text, i));
  return out;
}

WCHAR FoldChar(WCHAR c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - 0x20) : c;
  // Surrogate halves are left as they are, since they have no case.
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const locale_t locale = UnicodeLocale();
  if (locale == static_cast<locale_t>(nullptr)) return c;
  const wint_t upper = towupper_l(static_cast<wint_t>(c), locale);
  // An upper form beyond the BMP cannot fit in one unit, so the unit stays unchanged.
  return upper <= 0xFFFF ? static_cast<WCHAR>(upper) : c;
}

std::u16string FoldCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = FoldChar(c);
  return out;
}

std::string FoldKey(std::u16string_view text) { return Utf16ToUtf8(FoldCase(text)); }

// Because folding maps one unit to one unit, this gives the same result as comparing FoldCase
// outputs, without allocating.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  }
  return true;
}

bool IsWhiteSpace(WCHAR c) {
  switch (c) {
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return (c >= 0x0009 && c <= 0x000D) || (c >= 0x2000 && c <= 0x200A);
  }
}

bool IsControlCharacter(WCHAR c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsLineSeparator(WCHAR c) { return c == 0x2028 || c == 0x2029; }

std::string Quoted(std::u16string_view text) {
  std::string out = "\"";
  // Goes byte by byte through the UTF-8, so non-ASCII bytes and the other control characters pass
  // through unescaped. For example, a"b becomes "a\"b".
  for (const char c : Utf16ToUtf8(text)) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

}  // namespace xj
