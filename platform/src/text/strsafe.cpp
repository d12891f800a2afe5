// The bounded string functions: copy, append, length and formatting into a destination of a
// given size, with the platform's result codes. Every one runs through RunBounded, which
// checks the destination, terminates the result and applies the Ex flags.
#include <cstring>

#include "platform/text.h"
#include "text/text_internal.h"

namespace {

// The low byte of the flags is the fill value that FinishEx writes with memset.
constexpr DWORD kFillMask = 0x000000FF;
// Any flag bit outside this set makes RunBounded reject the call as STRSAFE_E_INVALID_PARAMETER.
constexpr DWORD kValidFlags = kFillMask | STRSAFE_IGNORE_NULLS | STRSAFE_FILL_BEHIND_NULL |
                              STRSAFE_FILL_ON_FAILURE | STRSAFE_NULL_ON_FAILURE |
                              STRSAFE_NO_TRUNCATION;

// One call's destination and its Ex arguments (zero for the plain forms).
template <typename Char>
struct Destination {
  Char* text;
  // Capacity in units, counting the terminating null.
  size_t cch;
  DWORD flags = 0;
  // end and remaining stay null for the plain forms, so FinishEx reports nothing through them.
  Char** end = nullptr;
  size_t* remaining = nullptr;
};

// Stands in for a null source under STRSAFE_IGNORE_NULLS, so produce always gets a readable text.
template <typename Char>
constexpr Char kEmpty[] = {0};

// The length of dest's text; false when no null lies within cch units.
template <typename Char>
bool TerminatedLength(const Char* dest, size_t cch, size_t& length) {
  // Reads at most cch units. When no null is found, length ends at cch and the result is false.
  for (length = 0; length < cch; ++length) {
    if (dest[length] == 0) return true;
  }
  return false;
}

// Fills behind the null on success; on failure empties, fills or restores the destination as
// the flags ask. Then reports the result's end and the units left.
template <typename Char>
HRESULT FinishEx(const Destination<Char>& dest, HRESULT hr, size_t originalLength, size_t length) {
  // memset repeats this byte in every byte of a unit, so a wide fill of 0x41 writes units of
  // 0x4141.
  const int fill = static_cast<int>(dest.flags & kFillMask);
  // Fills only when room is left after the null, so cch 10 with length 3 fills units 4 through 9.
  if (SUCCEEDED(hr) && (dest.flags & STRSAFE_FILL_BEHIND_NULL) && dest.cch - length > 1) {
    std::memset(dest.text + length + 1, fill, (dest.cch - length - 1) * sizeof(Char));
  } else if (FAILED(hr) && dest.cch != 0) {
    if (dest.flags & STRSAFE_FILL_ON_FAILURE) {
      // The whole buffer is filled and then terminated. A narrow fill of 'x' with cch 5 leaves
      // "xxxx", while a fill of 0 leaves an empty text.
      std::memset(dest.text, fill, dest.cch * sizeof(Char));
      length = fill == 0 ? 0 : dest.cch - 1;
      dest.text[length] = 0;
    }
    // Checked after the fill, so emptying wins when both flags are set.
    if (dest.flags & STRSAFE_NULL_ON_FAILURE) {
      length = 0;
      dest.text[0] = 0;
    } else if (dest.flags & STRSAFE_NO_TRUNCATION) {
      // originalLength is the text's length before the call, so a failed copy ends empty and a
      // failed append is cut back to its former length.
      length = originalLength;
      dest.text[length] = 0;
    }
  }
  if (dest.end != nullptr) *dest.end = dest.text == nullptr ? nullptr : dest.text + length;
  // Counts the null's slot, so cch 10 with length 3 reports 7.
  if (dest.remaining != nullptr) *dest.remaining = dest.cch - length;
  return hr;
}

// Runs one bounded call: produce(sink, source) writes the text behind the destination's own
// text (append) or from its start. A null source is "" under STRSAFE_IGNORE_NULLS and
// STRSAFE_E_INVALID_PARAMETER otherwise.
template <typename Char, typename Produce>
HRESULT RunBounded(const Destination<Char>& dest, bool append, const Char* source,
                   Produce produce) {
  const bool ignoreNulls = (dest.flags & STRSAFE_IGNORE_NULLS) != 0;
  const bool canWrite = dest.text != nullptr && dest.cch != 0;
  // Invalid arguments are checked first: a size above STRSAFE_MAX_CCH, an unknown flag, or a null
  // source without STRSAFE_IGNORE_NULLS.
  if (dest.cch > STRSAFE_MAX_CCH || (dest.flags & ~kValidFlags) != 0 ||
      (source == nullptr && !ignoreNulls)) {
    // A copy or format empties a writable destination here, while an append leaves it alone.
    if (canWrite && !append) dest.text[0] = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  // A size of 0 is accepted only under STRSAFE_IGNORE_NULLS, where the sink only counts. Any other
  // size needs a buffer.
  if (dest.cch == 0 ? !ignoreNulls : dest.text == nullptr) return STRSAFE_E_INVALID_PARAMETER;
  size_t start = 0;
  // An append needs the existing text terminated within cch, and start becomes its length.
  if (append && canWrite && !TerminatedLength(dest.text, dest.cch, start)) {
    return STRSAFE_E_INVALID_PARAMETER;
  }

  // One slot stays free for the null, so cch 8 holding "abc" gives a capacity of 4. start is below
  // cch here, so the subtraction cannot wrap.
  xj::BoundedOutput<Char> sink(canWrite ? dest.text + start : nullptr,
                               canWrite ? dest.cch - start - 1 : 0);
  produce(sink, source != nullptr ? source : kEmpty<Char>);
  // full means at least one offered unit did not fit, so the text is truncated.
  const HRESULT hr = sink.full() ? STRSAFE_E_INSUFFICIENT_BUFFER : S_OK;
  // dest.text can be null here only with cch 0 under STRSAFE_IGNORE_NULLS. In that case any output
  // at all fails this way, while an empty result succeeds.
  if (FAILED(hr) && dest.text == nullptr) return STRSAFE_E_INVALID_PARAMETER;  // text, no buffer
  const size_t length = start + sink.written();
  // length is at most cch - 1, so the null lands inside the buffer even after truncation.
  if (canWrite) dest.text[length] = 0;
  // start is passed as the original length, which STRSAFE_NO_TRUNCATION restores.
  return FinishEx(dest, hr, start, length);
}

// Copies (or appends) at most maxCount units of the source.
template <typename Char>
HRESULT CopyBounded(const Destination<Char>& dest, bool append, const Char* source,
                    size_t maxCount) {
  // Checked before RunBounded, with the same emptying of a copy's destination as RunBounded's
  // invalid-parameter path.
  if (maxCount > STRSAFE_MAX_CCH) {
    if (!append && dest.text != nullptr && dest.cch != 0) dest.text[0] = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  return RunBounded(dest, append, source,
                    [maxCount](xj::BoundedOutput<Char>& sink, const Char* src) {
                      // Stops at maxCount units, at the source's null, or at the first unit that
                      // does not fit. For example, cch 4 with "hello" stores "hel" and returns
                      // STRSAFE_E_INSUFFICIENT_BUFFER.
                      for (size_t i = 0; i < maxCount && src[i] != 0; ++i) {
                        if (!sink.Put(src[i])) return;
                      }
                    });
}

template <typename Char>
HRESULT PrintBounded(const Destination<Char>& dest, const Char* format, va_list args) {
  // The format goes in as the source, so a null format follows the null-source rules and, under
  // STRSAFE_IGNORE_NULLS, formats as "".
  return RunBounded(dest, false, format, [args](xj::BoundedOutput<Char>& sink, const Char* fmt) {
    xj::FormatText(sink, fmt, args);
  });
}

template <typename Char>
HRESULT LengthBounded(const Char* text, size_t cchMax, size_t* length) {
  size_t n = 0;
  // Fails for a null text, for cchMax above STRSAFE_MAX_CCH, or when no null lies within cchMax
  // units, so "abc" needs a cchMax of at least 4.
  const bool found =
      text != nullptr && cchMax <= STRSAFE_MAX_CCH && TerminatedLength(text, cchMax, n);
  // On failure the reported length is 0.
  if (length != nullptr) *length = found ? n : 0;
  return found ? S_OK : STRSAFE_E_INVALID_PARAMETER;
}

template <typename Char>
Destination<Char> PlainDestination(Char* text, size_t cch) {
  // Leaves flags at 0, with no end or remaining outputs.
  return Destination<Char>{text, cch};
}

template <typename Char>
Destination<Char> ExDestination(Char* text, size_t cch, Char** end, size_t* remaining,
                                DWORD flags) {
  return Destination<Char>{text, cch, flags, end, remaining};
}

// Used as the count for whole-text copies. It passes CopyBounded's limit check, so those copies
// stop only at the source's null or a full buffer.
constexpr size_t kWhole = STRSAFE_MAX_CCH;

}  // namespace

HRESULT StringCchCopyW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc) {
  return CopyBounded(PlainDestination(pszDest, cchDest), false, pszSrc, kWhole);
}
HRESULT StringCchCopyA(LPSTR pszDest, size_t cchDest, LPCSTR pszSrc) {
  return CopyBounded(PlainDestination(pszDest, cchDest), false, pszSrc, kWhole);
}
HRESULT StringCchCopyNW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, size_t cchToCopy) {
  return CopyBounded(PlainDestination(pszDest, cchDest), false, pszSrc, cchToCopy);
}
HRESULT StringCchCopyNA(LPSTR pszDest, size_t cchDest, LPCSTR pszSrc, size_t cchToCopy) {
  return CopyBounded(PlainDestination(pszDest, cchDest), false, pszSrc, cchToCopy);
}
HRESULT StringCchCatW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc) {
  return CopyBounded(PlainDestination(pszDest, cchDest), true, pszSrc, kWhole);
}
HRESULT StringCchCatA(LPSTR pszDest, size_t cchDest, LPCSTR pszSrc) {
  return CopyBounded(PlainDestination(pszDest, cchDest), true, pszSrc, kWhole);
}
HRESULT StringCchCatNW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, size_t cchToAppend) {
  return CopyBounded(PlainDestination(pszDest, cchDest), true, pszSrc, cchToAppend);
}
HRESULT StringCchCatNA(LPSTR pszDest, size_t cchDest, LPCSTR pszSrc, size_t cchToAppend) {
  return CopyBounded(PlainDestination(pszDest, cchDest), true, pszSrc, cchToAppend);
}
HRESULT StringCchLengthW(LPCWSTR psz, size_t cchMax, size_t* pcchLength) {
  return LengthBounded(psz, cchMax, pcchLength);
}
HRESULT StringCchLengthA(LPCSTR psz, size_t cchMax, size_t* pcchLength) {
  return LengthBounded(psz, cchMax, pcchLength);
}

HRESULT StringCchVPrintfW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszFormat, va_list argList) {
  return PrintBounded(PlainDestination(pszDest, cchDest), pszFormat, argList);
}
HRESULT StringCchVPrintfA(LPSTR pszDest, size_t cchDest, LPCSTR pszFormat, va_list argList) {
  return PrintBounded(PlainDestination(pszDest, cchDest), pszFormat, argList);
}
HRESULT StringCchPrintfW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszFormat, ...) {
  va_list args;
  // The variadic forms collect their arguments, hand them to the matching V form, and end the list
  // after it returns.
  va_start(args, pszFormat);
  const HRESULT hr = StringCchVPrintfW(pszDest, cchDest, pszFormat, args);
  va_end(args);
  return hr;
}
HRESULT StringCchPrintfA(LPSTR pszDest, size_t cchDest, LPCSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  const HRESULT hr = StringCchVPrintfA(pszDest, cchDest, pszFormat, args);
  va_end(args);
  return hr;
}

HRESULT StringCbCopyW(LPWSTR pszDest, size_t cbDest, LPCWSTR pszSrc) {
  // A byte count converts to units by dividing, which drops an odd byte, so 9 bytes give 4 units.
  return StringCchCopyW(pszDest, cbDest / sizeof(WCHAR), pszSrc);
}
HRESULT StringCbCopyA(LPSTR pszDest, size_t cbDest, LPCSTR pszSrc) {
  // Narrow units are one byte each, so the byte count is already the unit count.
  return StringCchCopyA(pszDest, cbDest, pszSrc);
}
HRESULT StringCbCatW(LPWSTR pszDest, size_t cbDest, LPCWSTR pszSrc) {
  return StringCchCatW(pszDest, cbDest / sizeof(WCHAR), pszSrc);
}
HRESULT StringCbCatA(LPSTR pszDest, size_t cbDest, LPCSTR pszSrc) {
  return StringCchCatA(pszDest, cbDest, pszSrc);
}
HRESULT StringCbPrintfW(LPWSTR pszDest, size_t cbDest, LPCWSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  const HRESULT hr = StringCchVPrintfW(pszDest, cbDest / sizeof(WCHAR), pszFormat, args);
  va_end(args);
  return hr;
}
HRESULT StringCbPrintfA(LPSTR pszDest, size_t cbDest, LPCSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  const HRESULT hr = StringCchVPrintfA(pszDest, cbDest, pszFormat, args);
  va_end(args);
  return hr;
}
HRESULT StringCbLengthW(LPCWSTR psz, size_t cbMax, size_t* pcbLength) {
  const HRESULT hr = StringCchLengthW(psz, cbMax / sizeof(WCHAR), pcbLength);
  // Converts the unit count back to bytes, so a failed call reports 0.
  if (pcbLength != nullptr) *pcbLength *= sizeof(WCHAR);
  return hr;
}
HRESULT StringCbLengthA(LPCSTR psz, size_t cbMax, size_t* pcbLength) {
  return StringCchLengthA(psz, cbMax, pcbLength);
}

HRESULT StringCchCopyExW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, LPWSTR* ppszDestEnd,
                         size_t* pcchRemaining, DWORD dwFlags) {
  // The Ex forms add flags and the end and remaining outputs; ExDestination sets them in the order
  // Destination declares them.
  const auto dest = ExDestination(pszDest, cchDest, ppszDestEnd, pcchRemaining, dwFlags);
  return CopyBounded(dest, false, pszSrc, kWhole);
}
HRESULT StringCchCopyExA(LPSTR pszDest, size_t cchDest, LPCSTR pszSrc, LPSTR* ppszDestEnd,
                         size_t* pcchRemaining, DWORD dwFlags) {
  const auto dest = ExDestination(pszDest, cchDest, ppszDestEnd, pcchRemaining, dwFlags);
  return CopyBounded(dest, false, pszSrc, kWhole);
}
HRESULT StringCchCatExW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, LPWSTR* ppszDestEnd,
                        size_t* pcchRemaining, DWORD dwFlags) {
  const auto dest = ExDestination(pszDest, cchDest, ppszDestEnd, pcchRemaining, dwFlags);
  return CopyBounded(dest, true, pszSrc, kWhole);
}
HRESULT StringCchCatExA(LPSTR pszDest, size_t cchDest, LPCSTR pszSrc, LPSTR* ppszDestEnd,
                        size_t* pcchRemaining, DWORD dwFlags) {
  const auto dest = ExDestination(pszDest, cchDest, ppszDestEnd, pcchRemaining, dwFlags);
  return CopyBounded(dest, true, pszSrc, kWhole);
}
HRESULT StringCchVPrintfExW(LPWSTR pszDest, size_t cchDest, LPWSTR* ppszDestEnd,
                            size_t* pcchRemaining, DWORD dwFlags, LPCWSTR pszFormat,
                            va_list argList) {
  const auto dest = ExDestination(pszDest, cchDest, ppszDestEnd, pcchRemaining, dwFlags);
  return PrintBounded(dest, pszFormat, argList);
}
HRESULT StringCchVPrintfExA(LPSTR pszDest, size_t cchDest, LPSTR* ppszDestEnd,
                            size_t* pcchRemaining, DWORD dwFlags, LPCSTR pszFormat,
                            va_list argList) {
  const auto dest = ExDestination(pszDest, cchDest, ppszDestEnd, pcchRemaining, dwFlags);
  return PrintBounded(dest, pszFormat, argList);
}
HRESULT StringCchPrintfExW(LPWSTR pszDest, size_t cchDest, LPWSTR* ppszDestEnd,
                           size_t* pcchRemaining, DWORD dwFlags, LPCWSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  const HRESULT hr =
      StringCchVPrintfExW(pszDest, cchDest, ppszDestEnd, pcchRemaining, dwFlags, pszFormat, args);
  va_end(args);
  return hr;
}
HRESULT StringCchPrintfExA(LPSTR pszDest, size_t cchDest, LPSTR* ppszDestEnd, size_t* pcchRemaining,
                           DWORD dwFlags, LPCSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  const HRESULT hr =
      StringCchVPrintfExA(pszDest, cchDest, ppszDestEnd, pcchRemaining, dwFlags, pszFormat, args);
  va_end(args);
  return hr;
}
