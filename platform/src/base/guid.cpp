// Text form of GUIDs: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include "platform/base.h"

namespace {
// 38 characters: 2 braces, 32 hex digits and 4 dashes.
constexpr INT kGuidChars = 38;  // without the null

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// Writes the most significant nibble first and advances out. For example, 0xAB with 2 digits
// writes 'A' then 'B'.
void PutHex(LPWSTR& out, std::uint64_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i) *out++ = kHexDigits[(value >> (i * 4)) & 0xF];
}

int HexValue(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads exactly `digits` hex characters in either case. On failure, in and value are left partly
// advanced, and the caller abandons the parse.
bool TakeHex(LPCWSTR& in, int digits, std::uint64_t& value) {
  value = 0;
  for (int i = 0; i < digits; ++i) {
    const int v = HexValue(*in);
    if (v < 0) return false;
    value = (value << 4) | static_cast<unsigned>(v);
    ++in;
  }
  return true;
}

bool TakeChar(LPCWSTR& in, WCHAR expected) {
  if (*in != expected) return false;
  ++in;
  return true;
}
}  // namespace

// Needs at least 39 characters and returns 39, counting the null; a smaller buffer gets 0 and
// nothing is written.
INT StringFromGUID2(REFGUID guid, LPWSTR buffer, INT cchMax) {
  if (buffer == nullptr || cchMax < kGuidChars + 1) return 0;
  LPWSTR out = buffer;
  *out++ = u'{';
  PutHex(out, guid.Data1, 8);
  *out++ = u'-';
  PutHex(out, guid.Data2, 4);
  *out++ = u'-';
  PutHex(out, guid.Data3, 4);
  *out++ = u'-';
  PutHex(out, guid.Data4[0], 2);
  PutHex(out, guid.Data4[1], 2);
  *out++ = u'-';
  // Bytes 2 to 7 of Data4 form the final 12-digit group.
  for (int i = 2; i < 8; ++i) PutHex(out, guid.Data4[i], 2);
  *out++ = u'}';
  *out = 0;
  return kGuidChars + 1;
}

HRESULT CLSIDFromString(LPCWSTR text, CLSID* clsid) {
  if (text == nullptr || clsid == nullptr) return E_INVALIDARG;
  CLSID parsed{};
  std::uint64_t v = 0;
  LPCWSTR in = text;
  // Only the full braced form is accepted. *clsid is written only after the whole string has
  // parsed.
  if (!TakeChar(in, u'{') || !TakeHex(in, 8, v)) return E_INVALIDARG;
  parsed.Data1 = static_cast<DWORD>(v);
  if (!TakeChar(in, u'-') || !TakeHex(in, 4, v)) return E_INVALIDARG;
  parsed.Data2 = static_cast<WORD>(v);
  if (!TakeChar(in, u'-') || !TakeHex(in, 4, v)) return E_INVALIDARG;
  parsed.Data3 = static_cast<WORD>(v);
  if (!TakeChar(in, u'-')) return E_INVALIDARG;
  for (int i = 0; i < 8; ++i) {
    // The dash falls between Data4[1] and Data4[2].
    if (i == 2 && !TakeChar(in, u'-')) return E_INVALIDARG;
    if (!TakeHex(in, 2, v)) return E_INVALIDARG;
    parsed.Data4[i] = static_cast<BYTE>(v);
  }
  // Anything after the closing brace is rejected.
  if (!TakeChar(in, u'}') || *in != 0) return E_INVALIDARG;
  *clsid = parsed;
  return S_OK;
}
