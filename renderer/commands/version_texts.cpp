/*
 * Builds the version texts for the plug-in file and the operating system. GetPluginVersion formats
 * the four parts of the plug-in's fixed file version. GetWindowsVersion reads the version from
 * Kernel32.dll's file version, asks VerifyVersionInfoW whether the product type is a workstation,
 * and picks a name from the tables. For version 10 it adds the ReleaseId value read from the
 * registry. Both functions convert their wide text to the ANSI code page through WideToAnsi.
 */
#include "renderer/commands/version_texts.h"

#include "renderer/state/job_file_helpers.h"
#include "settings/library/trace_output.h"

namespace {

constexpr WCHAR kCurrentVersionKey[] = TEXT("software\\microsoft\\windows NT\\CurrentVersion");
constexpr WCHAR kUnknownSystem[] = TEXT("Unknown operating system!");

// A system's version as Kernel32.dll's file version tells it.
struct SystemVersion {
  // Kept when the path cannot be built or GetVersionInfo fails, so the name falls to the 5.1 row
  // of kSystemNames.
  DWORD major = 5;
  DWORD minor = 1;
  DWORD build = 0;
};

// Names of the systems before version 10, for workstations and servers.
struct SystemName {
  DWORD major;
  DWORD minor;
  LPCWSTR workstation;
  LPCWSTR server;
};
constexpr SystemName kSystemNames[] = {
    {5, 0, TEXT("Microsoft® Windows 2000 "), TEXT("Microsoft® Windows 2000 ")},
    {5, 1, TEXT("Microsoft® Windows XP "), TEXT("Microsoft® Windows XP ")},
    {5, 2, TEXT("Microsoft® Windows Server 2003 "), TEXT("Microsoft® Windows Server 2003 ")},
    {6, 0, TEXT("Microsoft® Windows Vista "), TEXT("Microsoft® Windows Server 2008 ")},
    {6, 1, TEXT("Microsoft® Windows 7 "), TEXT("Microsoft® Windows Server 2008 R2 ")},
    {6, 2, TEXT("Microsoft® Windows 8 "), TEXT("Microsoft® Windows Server 2012 ")},
    {6, 3, TEXT("Microsoft® Windows 8.1 "), TEXT("Microsoft® Windows Server 2012 R2 ")},
};
constexpr LPCWSTR kWorkstation10 = TEXT("Microsoft® Windows 10 ");

// Servers of version 10 by build.
struct ServerBuild {
  DWORD build;
  LPCWSTR name;
};
constexpr ServerBuild kServer10Names[] = {
    {14393, TEXT("Microsoft® Windows Server 2016 ")},
    {17763, TEXT("Microsoft® Windows Server 2019 ")},
};

SystemVersion KernelVersion() {
  SystemVersion version;
  WCHAR kernel[MAX_PATH] = {};
  GetSystemDirectoryW(kernel, MAX_PATH);
  VS_FIXEDFILEINFO info{};
  if (SUCCEEDED(StringCchCatW(kernel, MAX_PATH, TEXT("\\Kernel32.dll"))) &&
      GetVersionInfo(kernel, &info)) {
    // dwFileVersionMS holds the major version in its high word and the minor in its low word, so
    // 0x000A0000 gives 10.0. The revision in the low word of dwFileVersionLS is dropped.
    version.major = HIWORD(info.dwFileVersionMS);
    version.minor = LOWORD(info.dwFileVersionMS);
    version.build = HIWORD(info.dwFileVersionLS);
  }
  return version;
}

bool IsWorkstation() {
  OSVERSIONINFOEXW wanted{};
  wanted.dwOSVersionInfoSize = sizeof(wanted);
  // Only VER_NT_WORKSTATION matches, so a domain controller is named like a server.
  wanted.wProductType = VER_NT_WORKSTATION;
  return VerifyVersionInfoW(&wanted, VER_PRODUCT_TYPE,
                            VerSetConditionMask(0, VER_PRODUCT_TYPE, VER_EQUAL)) != FALSE;
}

// The system's name; null for a server of version 10 whose build has no name.
LPCWSTR SystemNameOf(const SystemVersion& version, bool workstation) {
  // Version 10 never compares the minor version, and any workstation build gets kWorkstation10.
  if (version.major == 10) {
    if (workstation) return kWorkstation10;
    for (const ServerBuild& server : kServer10Names) {
      if (server.build == version.build) return server.name;
    }
    return nullptr;
  }
  for (const SystemName& system : kSystemNames) {
    if (system.major == version.major && system.minor == version.minor) {
      return workstation ? system.workstation : system.server;
    }
  }
  // Any other pair, such as 6.4, lands here, and GetWindowsVersion still writes a version line for
  // it.
  return kUnknownSystem;
}

// The release of a system of version 10; empty when it cannot be read.
void ReadReleaseId(WCHAR (&release)[kOsTextBytes]) {
  // SHGetValueW counts in bytes; a value longer than the buffer fails and leaves the release
  // empty.
  DWORD size = sizeof(release);
  DWORD type = REG_NONE;
  if (SHGetValueW(HKEY_LOCAL_MACHINE, kCurrentVersionKey, TEXT("ReleaseId"), &type, release,
                  &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    release[0] = 0;
  }
  // A stored REG_SZ without its terminator can fill the whole buffer, so the last character is
  // forced to null.
  release[kOsTextBytes - 1] = 0;
}

}  // namespace

BOOL GetPluginVersion(LPSTR narrowVersion, LPCWSTR folder, LPWSTR wideVersion) {
  // Both outputs are emptied first, so every failure path returns them empty.
  if (narrowVersion != nullptr) narrowVersion[0] = 0;
  if (wideVersion != nullptr) wideVersion[0] = 0;
  WCHAR path[MAX_PATH];
  VS_FIXEDFILEINFO info{};
  if (folder == nullptr || folder[0] == 0 ||
      FAILED(StringCchPrintfW(path, MAX_PATH, TEXT("%s\\%s"), folder, kPluginFileName)) ||
      !GetVersionInfo(path, &info)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "version_texts.cpp",
                              "GetPluginVersion() no version of %s in %s \r\n"),
                kPluginFileName, folder != nullptr ? folder : TEXT(""));
    return FALSE;
  }
  WCHAR version[kVersionTextChars];
  StringCchPrintfW(version, kVersionTextChars, TEXT("%u.%u.%u.%u"), HIWORD(info.dwFileVersionMS),
                   LOWORD(info.dwFileVersionMS), HIWORD(info.dwFileVersionLS),
                   LOWORD(info.dwFileVersionLS));
  if (wideVersion != nullptr) StringCchCopyW(wideVersion, kVersionTextChars, version);
  WideToAnsi(version, narrowVersion, kVersionTextChars);
  return TRUE;
}

BOOL GetWindowsVersion(CHAR (&name)[kOsTextBytes], CHAR (&versionLine)[kOsTextBytes]) {
  const SystemVersion version = KernelVersion();
  const LPCWSTR systemName = SystemNameOf(version, IsWorkstation());
  name[0] = 0;
  versionLine[0] = 0;
  // Both texts are already empty here, yet the result is still TRUE.
  if (systemName == nullptr) return TRUE;
  WCHAR line[kOsTextBytes];
  if (version.major == 10) {
    WCHAR release[kOsTextBytes];
    ReadReleaseId(release);
    // An unreadable ReleaseId gives "Release  (Build 19041)", with the release left blank.
    StringCchPrintfW(line, kOsTextBytes, TEXT("Release %s (Build %lu)"), release, version.build);
  } else {
    StringCchPrintfW(line, kOsTextBytes, TEXT("Version %lu.%lu (Build %lu)"), version.major,
                     version.minor, version.build);
  }
  WideToAnsi(systemName, name, kOsTextBytes);
  WideToAnsi(line, versionLine, kOsTextBytes);
  return TRUE;
}
