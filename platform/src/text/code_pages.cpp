// MultiByteToWideChar, WideCharToMultiByte and the code page queries: argument and flag checks,
// size probes and last errors over the conversion engine.
//
// Composition flags (MB_COMPOSITE, WC_COMPOSITECHECK and its companions) and MB_USEGLYPHCHARS
// are accepted but do not change the result: text is converted unit by unit, precomposed.
#include <climits>
#include <cstring>

#include "internal/unicode.h"
#include "platform/text.h"
#include "text/code_page_internal.h"

namespace {

enum class Converter { kSingleByte, kSymbol, kUtf7, kUtf8 };

// table is set only for Converter::kSingleByte; the computed converters leave it null.
struct ResolvedPage {
  Converter converter = Converter::kSingleByte;
  const xj::SingleByteTable* table = nullptr;
};

// CP_ACP and CP_THREAD_ACP map to the fixed ANSI page (1252), and CP_OEMCP maps to 850; any other
// number passes through unchanged.
UINT ResolveAlias(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
      return xj::kAnsiCodePage;
    case CP_OEMCP:
      return xj::kOemCodePage;
    default:
      return codePage;
  }
}

// The converter for a code page or one of its aliases; false when it is not supported.
bool FindCodePage(UINT codePage, ResolvedPage& found) {
  codePage = ResolveAlias(codePage);
  switch (codePage) {
    case CP_SYMBOL:
      found.converter = Converter::kSymbol;
      return true;
    case CP_UTF7:
      found.converter = Converter::kUtf7;
      return true;
    case CP_UTF8:
      found.converter = Converter::kUtf8;
      return true;
    default:
      // Any other number is supported only when a single-byte table exists for it.
      found.converter = Converter::kSingleByte;
      found.table = xj::FindSingleByteTable(codePage);
      return found.table != nullptr;
  }
}

// UTF-8 accepts only MB_ERR_INVALID_CHARS, symbol and UTF-7 accept no flags, and single-byte pages
// accept four flags.
bool MultiByteFlagsValid(Converter converter, DWORD flags) {
  switch (converter) {
    case Converter::kUtf8:
      return (flags & ~MB_ERR_INVALID_CHARS) == 0;
    case Converter::kSymbol:
    case Converter::kUtf7:
      return flags == 0;
    case Converter::kSingleByte:
      if ((flags & ~(MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS)) !=
          0) {
        return false;
      }
      // MB_PRECOMPOSED and MB_COMPOSITE together are rejected, although either one alone passes.
      return (flags & (MB_PRECOMPOSED | MB_COMPOSITE)) != (MB_PRECOMPOSED | MB_COMPOSITE);
  }
  return false;
}

// WC_DISCARDNS, WC_SEPCHARS and WC_DEFAULTCHAR choose how WC_COMPOSITECHECK treats what it
// cannot compose: at most one of them, and only with it.
bool WideCharFlagsValid(Converter converter, DWORD flags) {
  constexpr DWORD kCompositeOptions = WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR;
  switch (converter) {
    case Converter::kUtf8:
      return (flags & ~WC_ERR_INVALID_CHARS) == 0;
    case Converter::kSymbol:
    case Converter::kUtf7:
      return flags == 0;
    case Converter::kSingleByte: {
      if ((flags & ~(WC_COMPOSITECHECK | kCompositeOptions | WC_NO_BEST_FIT_CHARS)) != 0)
        return false;
      const DWORD options = flags & kCompositeOptions;
      if (options == 0) return true;
      // options & (options - 1) clears the lowest set bit, so it is zero only when at most one bit
      // is set. WC_DISCARDNS alone passes with WC_COMPOSITECHECK, while WC_DISCARDNS | WC_SEPCHARS
      // leaves a bit and fails.
      return (flags & WC_COMPOSITECHECK) != 0 && (options & (options - 1)) == 0;
    }
  }
  return false;
}

// Every failure path returns 0 after setting the last error.
INT Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// The result of a conversion that produced `needed` units: that count for a size query (a
// capacity of 0) or when it fit, else ERROR_INSUFFICIENT_BUFFER.
INT Finish(size_t needed, INT capacity) {
  // A count above INT_MAX cannot be returned, so it fails even for a size query.
  if (needed > static_cast<size_t>(INT_MAX)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  if (capacity != 0 && needed > static_cast<size_t>(capacity))
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<INT>(needed);
}

}  // namespace

INT MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, INT cbMultiByte,
                        LPWSTR lpWideCharStr, INT cchWideChar) {
  // Rejects a null or empty input, lengths below -1, a negative capacity, a missing buffer when
  // the capacity is not 0, and input and output at the same address.
  if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar != 0 && lpWideCharStr == nullptr) ||
      static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  ResolvedPage page;
  if (!FindCodePage(CodePage, page)) return Fail(ERROR_INVALID_PARAMETER);
  if (!MultiByteFlagsValid(page.converter, dwFlags)) return Fail(ERROR_INVALID_FLAGS);

  // With -1 the terminator is converted and counted too: "abc" gives 4 units.
  const size_t length =
      cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  const std::string_view in(lpMultiByteStr, length);
  // Only the single-byte and UTF-8 decoders take strict; symbol and UTF-7 decode every byte.
  const bool strict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
  xj::BoundedOutput<WCHAR> out(lpWideCharStr, static_cast<size_t>(cchWideChar));
  bool converted = true;
  switch (page.converter) {
    case Converter::kSingleByte:
      converted = xj::DecodeSingleByte(*page.table, in, strict, out);
      break;
    case Converter::kSymbol:
      xj::DecodeSymbol(in, out);
      break;
    case Converter::kUtf7:
      xj::DecodeUtf7(in, out);
      break;
    case Converter::kUtf8:
      converted = xj::DecodeUtf8(in, strict, out);
      break;
  }
  // A conversion failure is reported before any size check, so an invalid sequence gives
  // ERROR_NO_UNICODE_TRANSLATION even when the buffer is also too small.
  if (!converted) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  return Finish(out.offered(), cchWideChar);
}

INT WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, INT cchWideChar,
                        LPSTR lpMultiByteStr, INT cbMultiByte, LPCCH lpDefaultChar,
                        LPBOOL lpUsedDefaultChar) {
  if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte != 0 && lpMultiByteStr == nullptr) ||
      static_cast<const void*>(lpWideCharStr) == static_cast<const void*>(lpMultiByteStr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  ResolvedPage page;
  if (!FindCodePage(CodePage, page)) return Fail(ERROR_INVALID_PARAMETER);
  if (!WideCharFlagsValid(page.converter, dwFlags)) return Fail(ERROR_INVALID_FLAGS);
  // UTF-7 and UTF-8 have no default character, so passing either default argument is a parameter
  // error.
  const bool unicode = page.converter == Converter::kUtf7 || page.converter == Converter::kUtf8;
  if (unicode && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }

  const size_t length =
      cchWideChar == -1 ? xj::WideLength(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
  const std::u16string_view in(lpWideCharStr, length);
  xj::BoundedOutput<CHAR> out(lpMultiByteStr, static_cast<size_t>(cbMultiByte));
  bool usedDefault = false;
  bool converted = true;
  switch (page.converter) {
    case Converter::kSingleByte:
      // Uses only the first byte of lpDefaultChar; when none is given, '?' is used.
      xj::EncodeSingleByte(*page.table, in, lpDefaultChar != nullptr ? *lpDefaultChar : '?',
                           usedDefault, out);
      break;
    case Converter::kSymbol:
      converted = xj::EncodeSymbol(in, out);
      break;
    case Converter::kUtf7:
      xj::EncodeUtf7(in, out);
      break;
    case Converter::kUtf8:
      converted = xj::EncodeUtf8(in, (dwFlags & WC_ERR_INVALID_CHARS) != 0, out);
      break;
  }
  if (!converted) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  const INT result = Finish(out.offered(), cbMultiByte);
  // lpUsedDefaultChar is written only on success and is left untouched on failure. Only the
  // single-byte encoder can set it to TRUE.
  if (result != 0 && lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
  return result;
}

UINT GetACP() { return xj::kAnsiCodePage; }

UINT GetOEMCP() { return xj::kOemCodePage; }

// Aliases are not resolved here, so CP_ACP is looked up as a table number; GetCPInfo resolves the
// alias first.
BOOL IsValidCodePage(UINT CodePage) {
  if (CodePage == CP_UTF7 || CodePage == CP_UTF8) return TRUE;
  return xj::FindSingleByteTable(CodePage) != nullptr ? TRUE : FALSE;
}

BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo) {
  const UINT codePage = ResolveAlias(CodePage);
  if (lpCPInfo == nullptr || !IsValidCodePage(codePage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpCPInfo = CPINFO{};
  // MaxCharSize is 4 bytes for UTF-8, 5 for UTF-7 and 1 for every single-byte page.
  lpCPInfo->MaxCharSize = codePage == CP_UTF8 ? 4 : codePage == CP_UTF7 ? 5 : 1;
  lpCPInfo->DefaultChar[0] = '?';
  return TRUE;
}
