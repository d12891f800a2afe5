// Text area of the stand-in layer: string functions over 16-bit WCHAR text, the bounded
// string functions, the formatter behind every printf-style call, and the code pages.
//
// Formatting follows the platform's printf rules: in wide functions %s is a wide string and %S
// a narrow one, in narrow functions the reverse; %ld, %lu and %lx are 32-bit; numbers are
// written without the C library and so do not depend on its locale.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/base.h"

using LPCCH = const CHAR*;
using LPCWCH = const WCHAR*;

// ---------------------------------------------------------------------------
// String functions. Comparisons are ordinal (by UTF-16 unit or byte); the case-insensitive
// ones compare upper-case forms. A null string sorts before any other.

INT lstrlenW(LPCWSTR lpString);
INT lstrlenA(LPCSTR lpString);
// Copy and append return the destination, or null when a pointer is null.
LPWSTR lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2);
LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
// Copies at most iMaxLength - 1 characters and a null.
LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, INT iMaxLength);
LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, INT iMaxLength);
LPWSTR lstrcatW(LPWSTR lpString1, LPCWSTR lpString2);
LPSTR lstrcatA(LPSTR lpString1, LPCSTR lpString2);
INT lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2);
INT lstrcmpA(LPCSTR lpString1, LPCSTR lpString2);
INT lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2);
INT lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);

// Convert in place and return lpsz; when lpsz is below 0x10000 it is one character, and the
// converted character is returned the same way.
LPWSTR CharUpperW(LPWSTR lpsz);
LPWSTR CharLowerW(LPWSTR lpsz);
LPSTR CharUpperA(LPSTR lpsz);
LPSTR CharLowerA(LPSTR lpsz);
// Convert cchLength characters in place; return the count converted.
DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength);
DWORD CharLowerBuffW(LPWSTR lpsz, DWORD cchLength);
DWORD CharUpperBuffA(LPSTR lpsz, DWORD cchLength);
DWORD CharLowerBuffA(LPSTR lpsz, DWORD cchLength);
BOOL IsCharAlphaW(WCHAR ch);
BOOL IsCharAlphaNumericW(WCHAR ch);
BOOL IsCharUpperW(WCHAR ch);
BOOL IsCharLowerW(WCHAR ch);
BOOL IsCharAlphaA(CHAR ch);
BOOL IsCharAlphaNumericA(CHAR ch);
BOOL IsCharUpperA(CHAR ch);
BOOL IsCharLowerA(CHAR ch);

// ---------------------------------------------------------------------------
// The shell's string functions

// First occurrence of lpSrch in lpFirst; null when there is none or lpSrch is empty.
LPWSTR StrStrW(LPCWSTR lpFirst, LPCWSTR lpSrch);
LPSTR StrStrA(LPCSTR lpFirst, LPCSTR lpSrch);
LPWSTR StrStrIW(LPCWSTR lpFirst, LPCWSTR lpSrch);
LPSTR StrStrIA(LPCSTR lpFirst, LPCSTR lpSrch);
// First (StrChr) or last (StrRChr, before lpEnd or in the whole text when lpEnd is null)
// occurrence of a character; null when there is none.
LPWSTR StrChrW(LPCWSTR lpStart, WCHAR wMatch);
LPSTR StrChrA(LPCSTR lpStart, WORD wMatch);
LPWSTR StrRChrW(LPCWSTR lpStart, LPCWSTR lpEnd, WCHAR wMatch);
LPSTR StrRChrA(LPCSTR lpStart, LPCSTR lpEnd, WORD wMatch);
INT StrCmpW(LPCWSTR psz1, LPCWSTR psz2);
INT StrCmpIW(LPCWSTR psz1, LPCWSTR psz2);
INT StrCmpNW(LPCWSTR psz1, LPCWSTR psz2, INT nChar);
INT StrCmpNIW(LPCWSTR psz1, LPCWSTR psz2, INT nChar);
INT StrCmpNA(LPCSTR psz1, LPCSTR psz2, INT nChar);
INT StrCmpNIA(LPCSTR psz1, LPCSTR psz2, INT nChar);

inline constexpr DWORD STIF_DEFAULT = 0x00000000;
inline constexpr DWORD STIF_SUPPORT_HEX = 0x00000001;

// "(white space)(sign)(digits)"; the first other character ends the number. 0 when there
// are no digits; a value beyond 32 bits wraps.
INT StrToIntW(LPCWSTR lpSrc);
INT StrToIntA(LPCSTR lpSrc);
// As StrToInt, with "0x" hexadecimal under STIF_SUPPORT_HEX; FALSE (and 0) without digits.
BOOL StrToIntExW(LPCWSTR pszString, DWORD dwFlags, INT* piRet);
BOOL StrToIntExA(LPCSTR pszString, DWORD dwFlags, INT* piRet);

// The C runtime's decimal parsers for wide text; a value beyond 32 bits gives the nearest limit.
INT _wtoi(LPCWSTR str);
LONG _wtol(LPCWSTR str);

// ---------------------------------------------------------------------------
// Bounded string functions. Every result is null-terminated within the destination; a result
// that does not fit is cut and STRSAFE_E_INSUFFICIENT_BUFFER returned. A size of 0 or above
// STRSAFE_MAX_CCH is STRSAFE_E_INVALID_PARAMETER: the destination is left alone for 0 and
// emptied otherwise. A null source or format is STRSAFE_E_INVALID_PARAMETER too, unless an Ex
// call passes STRSAFE_IGNORE_NULLS, which reads it as "".

inline constexpr size_t STRSAFE_MAX_CCH = 2147483647;
inline constexpr HRESULT STRSAFE_E_INSUFFICIENT_BUFFER = XJ_HR(0x8007007A);
inline constexpr HRESULT STRSAFE_E_INVALID_PARAMETER = XJ_HR(0x80070057);

inline constexpr DWORD STRSAFE_IGNORE_NULLS = 0x00000100;
inline constexpr DWORD STRSAFE_FILL_BEHIND_NULL = 0x00000200;
inline constexpr DWORD STRSAFE_FILL_ON_FAILURE = 0x00000400;
inline constexpr DWORD STRSAFE_NULL_ON_FAILURE = 0x00000800;
inline constexpr DWORD STRSAFE_NO_TRUNCATION = 0x00001000;
#define STRSAFE_FILL_BYTE(x) (static_cast<DWORD>(((x)&0xFF) | STRSAFE_FILL_BEHIND_NULL))
#define STRSAFE_FAILURE_BYTE(x) (static_cast<DWORD>(((x)&0xFF) | STRSAFE_FILL_ON_FAILURE))

HRESULT StringCchCopyW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc);
HRESULT StringCchCopyA(LPSTR pszDest, size_t cchDest, LPCSTR pszSrc);
HRESULT StringCchCopyNW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, size_t cchToCopy);
HRESULT StringCchCopyNA(LPSTR pszDest, size_t cchDest, LPCSTR pszSrc, size_t cchToCopy);
// Appending needs a destination that is null-terminated within cchDest, else
// STRSAFE_E_INVALID_PARAMETER.
HRESULT StringCchCatW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc);
HRESULT StringCchCatA(LPSTR pszDest, size_t cchDest, LPCSTR pszSrc);
HRESULT StringCchCatNW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, size_t cchToAppend);
HRESULT StringCchCatNA(LPSTR pszDest, size_t cchDest, LPCSTR pszSrc, size_t cchToAppend);
// Length without the null; STRSAFE_E_INVALID_PARAMETER (and 0) when there is no null within
// cchMax characters.
HRESULT StringCchLengthW(LPCWSTR psz, size_t cchMax, size_t* pcchLength);
HRESULT StringCchLengthA(LPCSTR psz, size_t cchMax, size_t* pcchLength);
HRESULT StringCchPrintfW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszFormat, ...);
HRESULT StringCchPrintfA(LPSTR pszDest, size_t cchDest, LPCSTR pszFormat, ...);
HRESULT StringCchVPrintfW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszFormat, va_list argList);
HRESULT StringCchVPrintfA(LPSTR pszDest, size_t cchDest, LPCSTR pszFormat, va_list argList);

// Byte-sized forms: the size counts bytes, the length is returned in bytes.
HRESULT StringCbCopyW(LPWSTR pszDest, size_t cbDest, LPCWSTR pszSrc);
HRESULT StringCbCopyA(LPSTR pszDest, size_t cbDest, LPCSTR pszSrc);
HRESULT StringCbCatW(LPWSTR pszDest, size_t cbDest, LPCWSTR pszSrc);
HRESULT StringCbCatA(LPSTR pszDest, size_t cbDest, LPCSTR pszSrc);
HRESULT StringCbPrintfW(LPWSTR pszDest, size_t cbDest, LPCWSTR pszFormat, ...);
HRESULT StringCbPrintfA(LPSTR pszDest, size_t cbDest, LPCSTR pszFormat, ...);
HRESULT StringCbLengthW(LPCWSTR psz, size_t cbMax, size_t* pcbLength);
HRESULT StringCbLengthA(LPCSTR psz, size_t cbMax, size_t* pcbLength);

// Ex forms: *ppszDestEnd receives the result's null and *pcchRemaining the characters left
// including it (both on success and on truncation); dwFlags holds the STRSAFE_ flags and a fill
// byte in its low 8 bits.
HRESULT StringCchCopyExW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, LPWSTR* ppszDestEnd,
                         size_t* pcchRemaining, DWORD dwFlags);
HRESULT StringCchCopyExA(LPSTR pszDest, size_t cchDest, LPCSTR pszSrc, LPSTR* ppszDestEnd,
                         size_t* pcchRemaining, DWORD dwFlags);
HRESULT StringCchCatExW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, LPWSTR* ppszDestEnd,
                        size_t* pcchRemaining, DWORD dwFlags);
HRESULT StringCchCatExA(LPSTR pszDest, size_t cchDest, LPCSTR pszSrc, LPSTR* ppszDestEnd,
                        size_t* pcchRemaining, DWORD dwFlags);
HRESULT StringCchPrintfExW(LPWSTR pszDest, size_t cchDest, LPWSTR* ppszDestEnd,
                           size_t* pcchRemaining, DWORD dwFlags, LPCWSTR pszFormat, ...);
HRESULT StringCchPrintfExA(LPSTR pszDest, size_t cchDest, LPSTR* ppszDestEnd, size_t* pcchRemaining,
                           DWORD dwFlags, LPCSTR pszFormat, ...);
HRESULT StringCchVPrintfExW(LPWSTR pszDest, size_t cchDest, LPWSTR* ppszDestEnd,
                            size_t* pcchRemaining, DWORD dwFlags, LPCWSTR pszFormat,
                            va_list argList);
HRESULT StringCchVPrintfExA(LPSTR pszDest, size_t cchDest, LPSTR* ppszDestEnd,
                            size_t* pcchRemaining, DWORD dwFlags, LPCSTR pszFormat,
                            va_list argList);

// ---------------------------------------------------------------------------
// Unbounded formatting: at most 1024 characters including the null are written; the result is
// the count written without the null.

INT wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...);
INT wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...);
INT wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist);
INT wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist);

// ---------------------------------------------------------------------------
// Code pages. The ANSI code page is 1252 and the OEM code page 850.

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr UINT CP_SYMBOL = 42;
inline constexpr UINT CP_UTF7 = 65000;
inline constexpr UINT CP_UTF8 = 65001;

inline constexpr DWORD MB_PRECOMPOSED = 0x00000001;
inline constexpr DWORD MB_COMPOSITE = 0x00000002;
inline constexpr DWORD MB_USEGLYPHCHARS = 0x00000004;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

inline constexpr DWORD WC_DISCARDNS = 0x00000010;
inline constexpr DWORD WC_SEPCHARS = 0x00000020;
inline constexpr DWORD WC_DEFAULTCHAR = 0x00000040;
inline constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;
inline constexpr DWORD WC_COMPOSITECHECK = 0x00000200;
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

// cbMultiByte -1 converts up to and including the null. cchWideChar 0 returns the size needed;
// a destination too small fails with ERROR_INSUFFICIENT_BUFFER after filling it. Failures
// return 0: ERROR_INVALID_PARAMETER (arguments, unknown code page), ERROR_INVALID_FLAGS,
// ERROR_NO_UNICODE_TRANSLATION (MB_ERR_INVALID_CHARS and a byte sequence without a character).
INT MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, INT cbMultiByte,
                        LPWSTR lpWideCharStr, INT cchWideChar);
// The reverse; a character the code page cannot hold becomes *lpDefaultChar (else the code
// page's default, '?') and sets *lpUsedDefaultChar. CP_UTF7 and CP_UTF8 take neither
// (ERROR_INVALID_PARAMETER); CP_SYMBOL fails with ERROR_NO_UNICODE_TRANSLATION instead.
INT WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, INT cchWideChar,
                        LPSTR lpMultiByteStr, INT cbMultiByte, LPCCH lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);

inline constexpr UINT MAX_DEFAULTCHAR = 2;
inline constexpr UINT MAX_LEADBYTES = 12;

struct CPINFO {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
};
using LPCPINFO = CPINFO*;
static_assert(sizeof(CPINFO) == 20);

UINT GetACP();
UINT GetOEMCP();
// TRUE for the code pages that the conversions support by number; CP_ACP, CP_OEMCP,
// CP_THREAD_ACP and CP_SYMBOL name conversions, not installed code pages, and give FALSE.
BOOL IsValidCodePage(UINT CodePage);
// Also takes CP_ACP, CP_OEMCP and CP_THREAD_ACP; FALSE with ERROR_INVALID_PARAMETER for any
// other code page that IsValidCodePage refuses, or a null lpCPInfo.
BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo);
