// Version and set-up information of files, the plug-in, the installed driver and the system.
#include "settings/library/version_info.h"

#include <cstring>

#include "settings/library/driver_files.h"
#include "settings/library/trace_output.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_values.h"

namespace {

using xjset::HeapPtr;

// A driver name must fit this buffer, with its null.
constexpr size_t kDriverNameChars = 30;
// The key under HKEY_LOCAL_MACHINE whose "ProductName" and "ReleaseId" GetWindowsVersion reads,
// and only when kernel32.dll reports major version 10.
constexpr WCHAR kCurrentVersionKey[] = TEXT("software\\microsoft\\windows NT\\CurrentVersion");

// Names of the systems before version 10, for workstations and servers.
struct SystemName {
  // Compared with the major and minor parts of kernel32.dll's product version.
  WORD major;
  WORD minor;
  // Each name ends with a blank, which GetWindowsVersion copies as it stands.
  LPCWSTR workstation;
  LPCWSTR server;
};
// GetWindowsVersion looks for the entry whose major and minor both match, so a pair not listed, as
// 5.0 or 6.4, keeps "Unknown operating system!". For example, 6.1 on a server gives "Microsoft®
// Windows Server 2008 R2 ".
constexpr SystemName kSystemNames[] = {
    {5, 1, TEXT("Microsoft® Windows XP "), TEXT("Microsoft® Windows XP ")},
    {5, 2, TEXT("Microsoft® Windows Server 2003 "), TEXT("Microsoft® Windows Server 2003 ")},
    {6, 0, TEXT("Microsoft® Windows Vista "), TEXT("Microsoft® Windows Server 2008 ")},
    {6, 1, TEXT("Microsoft® Windows 7 "), TEXT("Microsoft® Windows Server 2008 R2 ")},
    {6, 2, TEXT("Microsoft® Windows 8 "), TEXT("Microsoft® Windows Server 2012 ")},
    {6, 3, TEXT("Microsoft® Windows 8.1 "), TEXT("Microsoft® Windows Server 2012 R2 ")},
};

// A text value of HKEY_LOCAL_MACHINE into text (cchText characters); empty when it cannot be read.
void ReadMachineText(LPCWSTR key, LPCWSTR valueName, LPWSTR text, DWORD cchText) {
  // SHGetValueW takes and returns the size in bytes, so 15 characters become 30 bytes.
  DWORD size = cchText * sizeof(WCHAR);
  DWORD type = REG_NONE;
  // Only REG_SZ is accepted. A REG_EXPAND_SZ or binary value of the same name counts as
  // unreadable.
  if (SHGetValueW(HKEY_LOCAL_MACHINE, key, valueName, &type, text, &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    // After a failed or mistyped read the buffer may hold partial data, so it is emptied.
    text[0] = 0;
    DebugPrintW(TEXT("UI(uiutil.cpp):  %s\\%s konnte nicht gelesen werden \r\n"), key, valueName);
  }
  // A stored string that fills the buffer exactly may come without its null, and this cuts it to
  // cchText - 1 characters. cchText must not be 0.
  text[cchText - 1] = 0;
}

// "month/day/year" as "day.month.year"; empty for any other form.
void FormatDriverDate(LPCWSTR stored, LPWSTR date) {
  // The parts are zeroed, so each ends with a null however many characters it gets; each holds at
  // most 14.
  WCHAR parts[3][kSetupTextChars] = {};
  size_t part = 0;
  size_t length = 0;
  for (LPCWSTR c = stored; *c != 0; ++c) {
    if (*c == u'/') {
      // A third slash ends the scan and leaves date as the caller left it.
      // GetSetupInformationOfDriver has already cleared it.
      if (++part == 3) return;
      length = 0;
    } else if (length + 1 < kSetupTextChars) {
      parts[part][length++] = *c;
    }
  }
  // Fewer than two slashes, as in "a/b", also leaves date untouched.
  if (part != 2) return;
  // parts[1] is the day, so "a/b/c" becomes "b.a.c", with the same length as the input. A value
  // read into kSetupTextChars characters therefore fits; a failed print clears the date.
  if (FAILED(
          StringCchPrintfW(date, kSetupTextChars, TEXT("%s.%s.%s"), parts[1], parts[0], parts[2])))
    date[0] = 0;
}

// The spooler's key of the driver named driverName (cut to fit), or without a name of the printer's
// installed driver; false when that cannot be read or its name does not fit.
bool DriverKeyOf(HANDLE hPrinter, LPCWSTR driverName, LPWSTR key, size_t cchKey) {
  // Zeroed, so the name has its null even before lstrcpynW runs.
  WCHAR name[kDriverNameChars] = {};
  if (driverName != nullptr) {
    // A given name is cut to 29 characters rather than refused.
    lstrcpynW(name, driverName, static_cast<INT>(kDriverNameChars));
  } else {
    // Level 4 driver information. The buffer belongs to info and is freed when the function
    // returns, so installed must not be used after that.
    const HeapPtr<BYTE> info = xjset::ReadDriverInfo(hPrinter, 4);
    if (info == nullptr) return false;
    LPCWSTR installed = reinterpret_cast<const DRIVER_INFO_4W*>(info.get())->pName;
    // Unlike a given name, the installed name is refused when it needs 30 characters or more.
    if (installed == nullptr || FAILED(StringCchCopyW(name, kDriverNameChars, installed))) {
      DebugPrintW(TEXT(
          "ERROR UI(uiutil.cpp):  GetSetupInformation() Treibername fehlt oder ist zu lang \r\n"));
      return false;
    }
  }
  SYSTEM_INFO system{};
  // The native architecture is asked for, so a 32-bit process on 64-bit Windows still picks the
  // x64 drivers key. Every architecture other than AMD64 gets the x86 key.
  GetNativeSystemInfo(&system);
  LPCWSTR drivers = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ? kDriversKeyX64
                                                                                  : kDriversKeyX86;
  // Builds "drivers key\name"; false when that does not fit in cchKey characters.
  return SUCCEEDED(StringCchPrintfW(key, cchKey, TEXT("%s\\%s"), drivers, name));
}

bool IsServerSystem() {
  OSVERSIONINFOEXW wanted{};
  wanted.dwOSVersionInfoSize = sizeof(wanted);
  wanted.wProductType = VER_NT_WORKSTATION;
  const ULONGLONG condition = VerSetConditionMask(0, VER_PRODUCT_TYPE, VER_EQUAL);
  // The check asks whether the product type equals VER_NT_WORKSTATION. Any other type, a domain
  // controller included, counts as a server.
  return !VerifyVersionInfoW(&wanted, VER_PRODUCT_TYPE, condition);
}

}  // namespace

BOOL GetVersionInfo(LPCWSTR path, VS_FIXEDFILEINFO* info) {
  if (path == nullptr || path[0] == 0 || info == nullptr) return FALSE;
  // A size of 0 means the file cannot be found or has no version resource.
  const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
  if (size == 0) return FALSE;
  // The whole resource is read into a zeroed heap block owned by block.
  const HeapPtr<BYTE> block = xjset::AllocZeroed<BYTE>(size);
  if (block == nullptr || !GetFileVersionInfoW(path, 0, size, block.get())) return FALSE;
  LPVOID fixed = nullptr;
  UINT length = 0;
  // The root "\\" names the VS_FIXEDFILEINFO. A result shorter than that structure is refused
  // before anything is copied.
  if (!VerQueryValueW(block.get(), TEXT("\\"), &fixed, &length) ||
      length < sizeof(VS_FIXEDFILEINFO))
    return FALSE;
  // fixed points into block, which is freed at return, so the structure is copied out.
  std::memcpy(info, fixed, sizeof(VS_FIXEDFILEINFO));
  return TRUE;
}

BOOL GetPluginVersion(HANDLE hPrinter, LPWSTR version, LPWSTR pluginPath) {
  // Cleared first, so every FALSE return leaves version empty.
  if (version != nullptr) version[0] = 0;
  WCHAR path[MAX_PATH] = {};
  // The path is the driver folder, then "\", then kPluginFileName. A result that does not fit
  // MAX_PATH returns FALSE with pluginPath untouched.
  if (!GetDriverPath(hPrinter, path, FALSE, FALSE, TRUE, FALSE) ||
      FAILED(StringCchCatW(path, MAX_PATH, TEXT("\\"))) ||
      FAILED(StringCchCatW(path, MAX_PATH, kPluginFileName))) {
    return FALSE;
  }
  // pluginPath is written before the version check, so the caller gets the path even when FALSE
  // follows for missing version information.
  if (pluginPath != nullptr) StringCchCopyW(pluginPath, MAX_PATH, path);
  VS_FIXEDFILEINFO info{};
  if (!GetVersionInfo(path, &info)) {
    DebugPrintW(
        TEXT("ERROR UI(uiutil.cpp):  GetPluginVersion() %s hat keine Versionsinformation \r\n"),
        path);
    return FALSE;
  }
  if (version != nullptr) {
    StringCchPrintfW(version, kVersionTextChars, TEXT("%u.%u.%u.%u"), HIWORD(info.dwFileVersionMS),
                     LOWORD(info.dwFileVersionMS), HIWORD(info.dwFileVersionLS),
                     LOWORD(info.dwFileVersionLS));
  }
  return TRUE;
}

void GetSetupInformation(HANDLE hPrinter, LPWSTR version, LPWSTR date) {
  // The result is dropped. Both outputs are cleared before any step can fail, so on failure they
  // are simply empty.
  GetSetupInformationOfDriver(hPrinter, nullptr, version, date);
}

BOOL GetSetupInformationOfDriver(HANDLE hPrinter, LPCWSTR driverName, LPWSTR version, LPWSTR date) {
  // Both outputs are cleared here, before any step can fail.
  if (version != nullptr) version[0] = 0;
  if (date != nullptr) date[0] = 0;
  // Room for the drivers key plus a name of up to 29 characters.
  WCHAR key[MAX_PATH + 100] = {};
  if (!DriverKeyOf(hPrinter, driverName, key, MAX_PATH + 100)) return FALSE;
  // The version is read straight into the caller's buffer and cut to 14 characters.
  if (version != nullptr) ReadMachineText(key, kDriverVersion.name, version, kSetupTextChars);
  if (date != nullptr) {
    WCHAR stored[kSetupTextChars] = {};
    // The raw month/day/year text is read into a local buffer, and only its converted form reaches
    // date.
    ReadMachineText(key, kDriverDate.name, stored, kSetupTextChars);
    FormatDriverDate(stored, date);
  }
  return TRUE;
}

void GetWindowsVersion(LPWSTR name, LPSTR narrowName, LPWSTR versionText) {
  WCHAR kernel[MAX_PATH] = {};
  GetSystemDirectoryW(kernel, MAX_PATH);
  StringCchCatW(kernel, MAX_PATH, TEXT("\\Kernel32.dll"));
  VS_FIXEDFILEINFO info{};
  // When this fails, info stays all zero and major becomes 0. No table entry then matches, and the
  // name stays "Unknown operating system!".
  GetVersionInfo(kernel, &info);
  // The product version is used here, not the file version.
  const WORD major = HIWORD(info.dwProductVersionMS);
  const WORD minor = LOWORD(info.dwProductVersionMS);
  // The build is the high word of the low half, so dwProductVersionLS 0x00110002 gives build 17.
  const DWORD build = HIWORD(info.dwProductVersionLS);

  WCHAR text[kVersionTextChars] = TEXT("Unknown operating system!");
  WCHAR release[kVersionTextChars] = {};
  if (major == 10) {
    WCHAR product[kVersionTextChars] = {};
    ReadMachineText(kCurrentVersionKey, TEXT("ProductName"), product, kVersionTextChars);
    ReadMachineText(kCurrentVersionKey, TEXT("ReleaseId"), release, kVersionTextChars);
    // An unreadable "ProductName" leaves product empty, which gives just "Microsoft® ".
    StringCchPrintfW(text, kVersionTextChars, TEXT("Microsoft® %s"), product);
  } else {
    // The loop visits every entry. The major and minor pairs are unique, so at most one copy
    // happens, and IsServerSystem is asked only on a match.
    for (const SystemName& system : kSystemNames) {
      if (system.major != major || system.minor != minor) continue;
      StringCchCopyW(text, kVersionTextChars,
                     IsServerSystem() ? system.server : system.workstation);
    }
  }
  if (name != nullptr) StringCchCopyW(name, kVersionTextChars, text);
  if (narrowName != nullptr) {
    // The length -1 converts the null as well. The output holds kVersionTextChars bytes, and a
    // failed conversion clears it.
    const INT written = WideCharToMultiByte(CP_ACP, 0, text, -1, narrowName,
                                            static_cast<INT>(kVersionTextChars), nullptr, nullptr);
    if (written == 0) narrowName[0] = 0;
  }
  if (versionText != nullptr) {
    if (major == 10) {
      // When "ReleaseId" is missing, release is empty and the text reads "Release  (Build n)".
      StringCchPrintfW(versionText, kVersionTextChars, TEXT("Release %s (Build %lu)"), release,
                       build);
    } else {
      // Major 6, minor 1 and build 7601 give "Version 6.1 (Build 7601)".
      StringCchPrintfW(versionText, kVersionTextChars, TEXT("Version %lu.%lu (Build %lu)"),
                       static_cast<DWORD>(major), static_cast<DWORD>(minor), build);
    }
  }
}
