// Time and identity area of the stand-in layer: the clock, file-time conversions, the user's and
// the computer's names, the operating-system version, the processor, the Windows folders and the
// locale. Everything comes from the simulated system: its settings in the system store and a
// clock that hosts and tests can fix (see platform/sim_time.h), so that outputs are reproducible.
#pragma once

#include "platform/base.h"

// ---------------------------------------------------------------------------
// Clock and time conversions. A FILETIME counts 100 ns since 1601-01-01 00:00 UTC. Local time is
// UTC plus the system setting "TimeZoneBiasMinutes" (0 when unset).

void GetLocalTime(LPSYSTEMTIME systemTime);
void GetSystemTime(LPSYSTEMTIME systemTime);
void GetSystemTimeAsFileTime(LPFILETIME fileTime);

// FALSE with ERROR_INVALID_PARAMETER for a time that has no calendar form (the top bit set) or a
// calendar time out of range (wDayOfWeek is ignored on input and computed on output).
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);

// -1, 0 or 1 as the first time is earlier than, equal to or later than the second.
LONG CompareFileTime(const FILETIME* fileTime1, const FILETIME* fileTime2);

// Milliseconds since the system started; the 32-bit count wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();

// Waits; while the clock is fixed it advances the clock and the tick count instead, then returns
// once the other threads of the process have taken their turn (platform/threads.h).
void Sleep(DWORD milliseconds);

// ---------------------------------------------------------------------------
// User and computer names. Sizes count characters (bytes for the narrow forms).

inline constexpr DWORD UNLEN = 256;
inline constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

// The simulated user. On success *size is the length including the null; a buffer too small fails
// with ERROR_INSUFFICIENT_BUFFER and *size the length needed including the null.
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);
BOOL GetUserNameA(LPSTR buffer, LPDWORD size);

// The NetBIOS name (the setting "ComputerName" in upper case, at most 15 characters). On success
// *size is the length without the null; a buffer too small fails with ERROR_BUFFER_OVERFLOW and
// *size the length needed including the null.
BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size);
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);

enum COMPUTER_NAME_FORMAT : INT {
  ComputerNameNetBIOS,
  ComputerNameDnsHostname,
  ComputerNameDnsDomain,
  ComputerNameDnsFullyQualified,
  ComputerNamePhysicalNetBIOS,
  ComputerNamePhysicalDnsHostname,
  ComputerNamePhysicalDnsDomain,
  ComputerNamePhysicalDnsFullyQualified,
  ComputerNameMax
};

// One form of the computer's name (host from "ComputerName", domain from "DomainName"). On success
// *size is the length without the null; a buffer too small fails with ERROR_MORE_DATA and *size
// the length needed including the null.
BOOL GetComputerNameExW(COMPUTER_NAME_FORMAT nameType, LPWSTR buffer, LPDWORD size);

// ---------------------------------------------------------------------------
// Operating-system version: the setting "OSVersion" ("10.0.19045": major, minor, build) and
// "ProductType" ("workstation", "domaincontroller" or "server").

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
using LPOSVERSIONINFOW = OSVERSIONINFOW*;
static_assert(sizeof(OSVERSIONINFOW) == 276);

struct OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
using LPOSVERSIONINFOEXW = OSVERSIONINFOEXW*;
static_assert(sizeof(OSVERSIONINFOEXW) == 284);

inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
inline constexpr BYTE VER_NT_WORKSTATION = 1;
inline constexpr BYTE VER_NT_DOMAIN_CONTROLLER = 2;
inline constexpr BYTE VER_NT_SERVER = 3;
inline constexpr WORD VER_SUITE_SINGLEUSERTS = 0x0100;

// Fields compared by VerifyVersionInfoW.
inline constexpr DWORD VER_MINORVERSION = 0x0000001;
inline constexpr DWORD VER_MAJORVERSION = 0x0000002;
inline constexpr DWORD VER_BUILDNUMBER = 0x0000004;
inline constexpr DWORD VER_PLATFORMID = 0x0000008;
inline constexpr DWORD VER_SERVICEPACKMINOR = 0x0000010;
inline constexpr DWORD VER_SERVICEPACKMAJOR = 0x0000020;
inline constexpr DWORD VER_SUITENAME = 0x0000040;
inline constexpr DWORD VER_PRODUCT_TYPE = 0x0000080;

// Conditions of VerSetConditionMask.
inline constexpr BYTE VER_EQUAL = 1;
inline constexpr BYTE VER_GREATER = 2;
inline constexpr BYTE VER_GREATER_EQUAL = 3;
inline constexpr BYTE VER_LESS = 4;
inline constexpr BYTE VER_LESS_EQUAL = 5;
inline constexpr BYTE VER_AND = 6;
inline constexpr BYTE VER_OR = 7;

// dwOSVersionInfoSize must be the size of one of the two records, else ERROR_INSUFFICIENT_BUFFER.
BOOL GetVersionExW(LPOSVERSIONINFOW versionInfo);

// Adds the condition for each field named in typeMask to the mask (three bits per field).
ULONGLONG VerSetConditionMask(ULONGLONG conditionMask, DWORD typeMask, BYTE condition);

// TRUE when the system meets every condition; FALSE with ERROR_OLD_WIN_VERSION when it does not,
// with ERROR_BAD_ARGUMENTS for an empty type or condition mask. Major version, minor version and
// the service-pack numbers are compared as one version number, highest part first.
BOOL VerifyVersionInfoW(LPOSVERSIONINFOEXW versionInfo, DWORD typeMask, DWORDLONG conditionMask);

// ---------------------------------------------------------------------------
// Processor: the simulated system is a 64-bit machine.

inline constexpr WORD PROCESSOR_ARCHITECTURE_INTEL = 0;
inline constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;
inline constexpr DWORD PROCESSOR_AMD_X8664 = 8664;

// The processor fields are reached by their own names (si.wProcessorArchitecture), as callers
// write them, through an anonymous union and struct.
struct SYSTEM_INFO {
  union {
    DWORD dwOemId;
    struct {
      WORD wProcessorArchitecture;
      WORD wReserved;
    };
  };
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD_PTR dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};
using LPSYSTEM_INFO = SYSTEM_INFO*;
static_assert(sizeof(SYSTEM_INFO) == 48);

void GetNativeSystemInfo(LPSYSTEM_INFO systemInfo);

// ---------------------------------------------------------------------------
// Windows folders: "C:\Windows" and "C:\Windows\system32". Return the length without the null, or
// when the buffer is too small the size needed including the null (nothing written).

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);
UINT GetSystemDirectoryW(LPWSTR buffer, UINT size);

// ---------------------------------------------------------------------------
// Locale and language: the setting "Language", a LANGID in hexadecimal ("0407", the default).

using LCTYPE = DWORD;

inline constexpr WORD LANG_NEUTRAL = 0x00;
inline constexpr WORD LANG_ENGLISH = 0x09;
inline constexpr WORD LANG_FRENCH = 0x0c;
inline constexpr WORD LANG_GERMAN = 0x07;
inline constexpr WORD LANG_ITALIAN = 0x10;
inline constexpr WORD LANG_SPANISH = 0x0a;
inline constexpr WORD SUBLANG_NEUTRAL = 0x00;
inline constexpr WORD SUBLANG_DEFAULT = 0x01;
inline constexpr WORD SORT_DEFAULT = 0x0;

constexpr LANGID MAKELANGID(WORD primary, WORD sub) {
  return static_cast<LANGID>((sub << 10) | primary);
}
constexpr WORD PRIMARYLANGID(LANGID lang) { return static_cast<WORD>(lang & 0x3ff); }
constexpr WORD SUBLANGID(LANGID lang) { return static_cast<WORD>(lang >> 10); }
constexpr LCID MAKELCID(LANGID lang, WORD sort) { return (static_cast<LCID>(sort) << 16) | lang; }
constexpr LANGID LANGIDFROMLCID(LCID lcid) { return static_cast<LANGID>(lcid & 0xffff); }

inline constexpr LCID LOCALE_NEUTRAL = 0x0000;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

inline constexpr LCTYPE LOCALE_NOUSEROVERRIDE = 0x80000000;
inline constexpr LCTYPE LOCALE_SENGLANGUAGE = 0x00001001;
inline constexpr LCTYPE LOCALE_SENGLISHLANGUAGENAME = 0x00001001;
inline constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x00000059;
inline constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x0000005A;

LANGID GetSystemDefaultLangID();
LANGID GetUserDefaultLangID();
LANGID GetUserDefaultUILanguage();
LCID GetSystemDefaultLCID();
LCID GetUserDefaultLCID();

// Writes the locale's text with its null and returns its length including the null; with
// cchData 0 only returns that length. 0 on failure: ERROR_INSUFFICIENT_BUFFER (buffer too small),
// ERROR_INVALID_FLAGS (a type not kept here), ERROR_INVALID_PARAMETER (an unknown locale).
INT GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, INT cchData);
