// The string functions: lstr* and the shell's Str* search and comparison, for wide and narrow
// text alike. Comparisons are ordinal; the case-insensitive ones compare upper-case forms.
#include "internal/unicode.h"
#include "platform/text.h"
#include "text/text_internal.h"

namespace {

// Counts units before the terminating null. text must not be null; LengthOf and Append check this
// before calling.
template <typename Char>
size_t Length(const Char* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// The value a unit sorts by: itself (narrow units unsigned), or its upper-case form.
unsigned SortValue(WCHAR c, bool ignoreCase) { return ignoreCase ? xj::FoldChar(c) : c; }
// Byte 0xE9, for example, sorts as 233, after 'z' at 122, rather than as a negative value ahead of
// every ASCII unit.
unsigned SortValue(CHAR c, bool ignoreCase) {
  return ignoreCase ? xj::FoldAnsi(c) : static_cast<BYTE>(c);
}

// Compares at most limit units; -1, 0 or 1. A null text sorts before any other.
template <typename Char>
INT Compare(const Char* a, const Char* b, size_t limit, bool ignoreCase) {
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
  for (size_t i = 0; i < limit; ++i) {
    const unsigned x = SortValue(a[i], ignoreCase);
    const unsigned y = SortValue(b[i], ignoreCase);
    // The first differing sort value decides the order, so "abc" against "abd" gives -1 at index
    // 2, whatever follows.
    if (x != y) return x < y ? -1 : 1;
    // This is reached only when both sort values match, so a null here ends the texts being
    // compared. Without it, a limit of kWhole would read past the terminator.
    if (a[i] == 0) break;
  }
  // Both texts ended together or limit units matched. A limit of 0 with two non-null texts
  // compares nothing and gives 0.
  return 0;
}

// The largest size_t, so a loop bounded by it stops only at a null.
constexpr size_t kWhole = static_cast<size_t>(-1);

// Zero and negative counts both become 0, so lstrcpyn writes nothing and StrCmpN compares nothing.
// A count of 5 stays 5.
size_t Limit(INT nChar) { return nChar <= 0 ? 0 : static_cast<size_t>(nChar); }

// First place where pattern starts in text; null for none and for an empty pattern.
template <typename Char>
Char* Find(const Char* text, const Char* pattern, bool ignoreCase) {
  if (text == nullptr || pattern == nullptr || *pattern == 0) return nullptr;
  // Tries every start position in turn, and the first full match wins, so "abcab" searched for
  // "ab" returns its first unit.
  for (const Char* p = text; *p != 0; ++p) {
    size_t i = 0;
    while (pattern[i] != 0 && SortValue(p[i], ignoreCase) == SortValue(pattern[i], ignoreCase)) {
      ++i;
    }
    if (pattern[i] == 0) return const_cast<Char*>(p);
  }
  return nullptr;
}

template <typename Char>
Char* FindChar(const Char* text, unsigned match) {
  if (text == nullptr) return nullptr;
  // The loop ends before the terminator, so a match of 0 yields null rather than the text's end.
  for (const Char* p = text; *p != 0; ++p) {
    // Case is never ignored here. Narrow units compare as unsigned bytes, so a WORD match above
    // 0xFF never matches a narrow unit.
    if (SortValue(*p, false) == match) return const_cast<Char*>(p);
  }
  return nullptr;
}

// Last occurrence before end (or in the whole text when end is null).
template <typename Char>
Char* FindLastChar(const Char* text, const Char* end, unsigned match) {
  if (text == nullptr) return nullptr;
  const Char* found = nullptr;
  // The unit at end is excluded, so an end equal to text returns null. A null inside the range
  // still stops the scan.
  for (const Char* p = text; (end == nullptr || p < end) && *p != 0; ++p) {
    if (SortValue(*p, false) == match) found = p;
  }
  return const_cast<Char*>(found);
}

template <typename Char>
Char* Copy(Char* dest, const Char* src, size_t max) {
  if (dest == nullptr || src == nullptr) return nullptr;
  size_t i = 0;
  // Stores at most max - 1 units and keeps the last slot for the null, so max 4 with "hello"
  // leaves "hel".
  for (; i + 1 < max && src[i] != 0; ++i) dest[i] = src[i];
  // A max of 0 writes nothing, not even the null, and dest is still returned.
  if (max != 0) dest[i] = 0;
  return dest;
}

template <typename Char>
Char* Append(Char* dest, const Char* src) {
  if (dest == nullptr || src == nullptr) return nullptr;
  // Writes over dest's terminator without a bound, so dest must have room for both texts and their
  // null.
  Copy(dest + Length(dest), src, kWhole);
  return dest;
}

template <typename Char>
INT LengthOf(const Char* text) {
  return text == nullptr ? 0 : static_cast<INT>(Length(text));
}

}  // namespace

INT lstrlenW(LPCWSTR lpString) { return LengthOf(lpString); }
INT lstrlenA(LPCSTR lpString) { return LengthOf(lpString); }
LPWSTR lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2) { return Copy(lpString1, lpString2, kWhole); }
LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2) { return Copy(lpString1, lpString2, kWhole); }
LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, INT iMaxLength) {
  return Copy(lpString1, lpString2, Limit(iMaxLength));
}
LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, INT iMaxLength) {
  return Copy(lpString1, lpString2, Limit(iMaxLength));
}
LPWSTR lstrcatW(LPWSTR lpString1, LPCWSTR lpString2) { return Append(lpString1, lpString2); }
LPSTR lstrcatA(LPSTR lpString1, LPCSTR lpString2) { return Append(lpString1, lpString2); }

INT lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2) {
  return Compare(lpString1, lpString2, kWhole, false);
}
INT lstrcmpA(LPCSTR lpString1, LPCSTR lpString2) {
  return Compare(lpString1, lpString2, kWhole, false);
}
INT lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2) {
  return Compare(lpString1, lpString2, kWhole, true);
}
INT lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) {
  return Compare(lpString1, lpString2, kWhole, true);
}

LPWSTR StrStrW(LPCWSTR lpFirst, LPCWSTR lpSrch) { return Find(lpFirst, lpSrch, false); }
LPSTR StrStrA(LPCSTR lpFirst, LPCSTR lpSrch) { return Find(lpFirst, lpSrch, false); }
LPWSTR StrStrIW(LPCWSTR lpFirst, LPCWSTR lpSrch) { return Find(lpFirst, lpSrch, true); }
LPSTR StrStrIA(LPCSTR lpFirst, LPCSTR lpSrch) { return Find(lpFirst, lpSrch, true); }
LPWSTR StrChrW(LPCWSTR lpStart, WCHAR wMatch) { return FindChar(lpStart, wMatch); }
LPSTR StrChrA(LPCSTR lpStart, WORD wMatch) { return FindChar(lpStart, wMatch); }
LPWSTR StrRChrW(LPCWSTR lpStart, LPCWSTR lpEnd, WCHAR wMatch) {
  return FindLastChar(lpStart, lpEnd, wMatch);
}
LPSTR StrRChrA(LPCSTR lpStart, LPCSTR lpEnd, WORD wMatch) {
  return FindLastChar(lpStart, lpEnd, wMatch);
}

INT StrCmpW(LPCWSTR psz1, LPCWSTR psz2) { return Compare(psz1, psz2, kWhole, false); }
INT StrCmpIW(LPCWSTR psz1, LPCWSTR psz2) { return Compare(psz1, psz2, kWhole, true); }
INT StrCmpNW(LPCWSTR psz1, LPCWSTR psz2, INT nChar) {
  return Compare(psz1, psz2, Limit(nChar), false);
}
INT StrCmpNIW(LPCWSTR psz1, LPCWSTR psz2, INT nChar) {
  return Compare(psz1, psz2, Limit(nChar), true);
}
INT StrCmpNA(LPCSTR psz1, LPCSTR psz2, INT nChar) {
  return Compare(psz1, psz2, Limit(nChar), false);
}
INT StrCmpNIA(LPCSTR psz1, LPCSTR psz2, INT nChar) {
  return Compare(psz1, psz2, Limit(nChar), true);
}
