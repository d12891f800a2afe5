// Code pages computed without tables: the symbol code page, UTF-8 and UTF-7.
#include "text/code_page_internal.h"

namespace xj {
namespace {

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One code point as one or two UTF-16 units, emitted together.
void EmitCodePoint(char32_t cp, BoundedOutput<WCHAR>& out) {
  if (cp < 0x10000) {
    out.Put(static_cast<WCHAR>(cp));
    return;
  }
  cp -= 0x10000;
  const WCHAR pair[2] = {static_cast<WCHAR>(0xD800 | (cp >> 10)),
                         static_cast<WCHAR>(0xDC00 | (cp & 0x3FF))};
  out.Put(pair, 2);
}

void EmitUtf8(char32_t cp, BoundedOutput<CHAR>& out) {
  CHAR bytes[4];
  size_t n = 0;
  if (cp < 0x80) {
    bytes[n++] = static_cast<CHAR>(cp);
  } else if (cp < 0x800) {
    bytes[n++] = static_cast<CHAR>(0xC0 | (cp >> 6));
    bytes[n++] = static_cast<CHAR>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    bytes[n++] = static_cast<CHAR>(0xE0 | (cp >> 12));
    bytes[n++] = static_cast<CHAR>(0x80 | ((cp >> 6) & 0x3F));
    bytes[n++] = static_cast<CHAR>(0x80 | (cp & 0x3F));
  } else {
    bytes[n++] = static_cast<CHAR>(0xF0 | (cp >> 18));
    bytes[n++] = static_cast<CHAR>(0x80 | ((cp >> 12) & 0x3F));
    bytes[n++] = static_cast<CHAR>(0x80 | ((cp >> 6) & 0x3F));
    bytes[n++] = static_cast<CHAR>(0x80 | (cp & 0x3F));
  }
  out.Put(bytes, n);
}

// The first byte of a UTF-8 sequence: how many bytes follow and the range of the second one
// (which excludes overlong forms, surrogates and values above U+10FFFF). False for a byte that
// cannot start a sequence.
bool Utf8Lead(BYTE lead, int& following, char32_t& cp, BYTE& low, BYTE& high) {
  low = 0x80;
  high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    following = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    following = 2, cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    following = 3, cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  return true;
}

// Characters UTF-7 writes as themselves; all others go into base64 runs.
bool IsUtf7Direct(WCHAR c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) return true;
  switch (c) {
    case u'\'':
    case u'(':
    case u')':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u':':
    case u'?':
    case u' ':
    case u'\t':
    case u'\r':
    case u'\n':
      return true;
    default:
      return false;
  }
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Writes in[begin, end) as one base64 run, "+" ... and "-" where the next character would
// otherwise be read as part of the run, or at the end.
void EmitUtf7Run(std::u16string_view in, size_t begin, size_t end, BoundedOutput<CHAR>& out) {
  out.Put('+');
  std::uint32_t bits = 0;
  int count = 0;
  for (size_t i = begin; i < end; ++i) {
    bits = ((bits << 16) | in[i]) & 0x3FFFFF;
    count += 16;
    while (count >= 6) {
      count -= 6;
      out.Put(kBase64[(bits >> count) & 0x3F]);
    }
  }
  if (count > 0) out.Put(kBase64[(bits << (6 - count)) & 0x3F]);
  const bool ambiguous = end == in.size() || in[end] == u'-' ||
                         (in[end] < 0x80 && Base64Value(static_cast<char>(in[end])) >= 0);
  if (ambiguous) out.Put('-');
}

}  // namespace

void DecodeSymbol(std::string_view in, BoundedOutput<WCHAR>& out) {
  for (const char c : in) {
    const auto b = static_cast<BYTE>(c);
    out.Put(static_cast<WCHAR>(b < 0x20 ? b : 0xF000 + b));
  }
}

bool EncodeSymbol(std::u16string_view in, BoundedOutput<CHAR>& out) {
  for (const WCHAR c : in) {
    if (c < 0x20) {
      out.Put(static_cast<CHAR>(c));
    } else if (c >= 0xF020 && c <= 0xF0FF) {
      out.Put(static_cast<CHAR>(c - 0xF000));
    } else {
      return false;
    }
  }
  return true;
}

// Each maximal invalid part of a sequence becomes one U+FFFD (or fails when strict).
bool DecodeUtf8(std::string_view in, bool strict, BoundedOutput<WCHAR>& out) {
  size_t i = 0;
  while (i < in.size()) {
    const auto lead = static_cast<BYTE>(in[i++]);
    if (lead < 0x80) {
      out.Put(lead);
      continue;
    }
    int following = 0;
    char32_t cp = 0;
    BYTE low = 0;
    BYTE high = 0;
    bool valid = Utf8Lead(lead, following, cp, low, high);
    for (int k = 0; valid && k < following; ++k, ++i) {
      const auto b = i < in.size() ? static_cast<BYTE>(in[i]) : BYTE{0};
      valid = b >= low && b <= high;  // the end of the input reads as 0, never in range
      if (!valid) break;
      cp = (cp << 6) | (b & 0x3F);
      low = 0x80, high = 0xBF;
    }
    if (valid) {
      EmitCodePoint(cp, out);
    } else if (!PutInvalid(strict, out)) {
      return false;
    }
  }
  return true;
}

// An unpaired surrogate becomes U+FFFD (or fails when strict).
bool EncodeUtf8(std::u16string_view in, bool strict, BoundedOutput<CHAR>& out) {
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    if (IsHighSurrogate(in[i]) && i + 1 < in.size() && IsLowSurrogate(in[i + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(in[i]) || IsLowSurrogate(in[i])) {
      if (strict) return false;
      cp = kReplacementChar;
    }
    EmitUtf8(cp, out);
  }
  return true;
}

// "+-" is '+'; a base64 run ends at the first other character, and a '-' there is dropped.
// Bytes outside a run stand for themselves.
void DecodeUtf7(std::string_view in, BoundedOutput<WCHAR>& out) {
  size_t i = 0;
  while (i < in.size()) {
    const char c = in[i++];
    if (c != '+') {
      out.Put(static_cast<BYTE>(c));
      continue;
    }
    if (i < in.size() && in[i] == '-') {
      out.Put(u'+');
      ++i;
      continue;
    }
    std::uint32_t bits = 0;
    int count = 0;
    for (; i < in.size() && Base64Value(in[i]) >= 0; ++i) {
      bits = ((bits << 6) | static_cast<std::uint32_t>(Base64Value(in[i]))) & 0x3FFFFF;
      count += 6;
      if (count >= 16) {
        count -= 16;
        out.Put(static_cast<WCHAR>(bits >> count));
      }
    }
    if (i < in.size() && in[i] == '-') ++i;
  }
}

void EncodeUtf7(std::u16string_view in, BoundedOutput<CHAR>& out) {
  size_t i = 0;
  while (i < in.size()) {
    if (in[i] == u'+') {
      out.Put("+-", 2);
      ++i;
    } else if (IsUtf7Direct(in[i])) {
      out.Put(static_cast<CHAR>(in[i++]));
    } else {
      const size_t begin = i;
      while (i < in.size() && !IsUtf7Direct(in[i]) && in[i] != u'+') ++i;
      EmitUtf7Run(in, begin, i, out);
    }
  }
}

}  // namespace xj
