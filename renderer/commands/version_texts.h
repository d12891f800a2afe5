// The version texts of the print-data copy's header and of the stored settings' version stamp:
// the user-interface plug-in's file version in a given folder, and the operating system. The
// settings library's forms of the same names (settings/library/version_info.h) find the folder
// through the printer and give wide texts; GetVersionInfo is that library's.
#pragma once

#include "platform.h"
#include "settings/library/version_info.h"

// Bytes of each text of the renderer's GetWindowsVersion, with the null.
inline constexpr size_t kOsTextBytes = 128;

// "major.minor.build.revision" of the file version of kPluginFileName in folder (no closing
// backslash) into narrowVersion and wideVersion, each optional and of kVersionTextChars
// characters. FALSE, with both emptied, for a null or empty folder or a file without version
// information.
BOOL GetPluginVersion(LPSTR narrowVersion, LPCWSTR folder, LPWSTR wideVersion);
// The same for a folder in a writable buffer, which would otherwise match the settings library's
// form as well.
inline BOOL GetPluginVersion(LPSTR narrowVersion, LPWSTR folder, LPWSTR wideVersion) {
  return GetPluginVersion(narrowVersion, static_cast<LPCWSTR>(folder), wideVersion);
}

// The operating system's name ("Microsoft® Windows 10 ") and its release line ("Release 2009
// (Build 19041)", from "ReleaseId") or version line ("Version 6.1 (Build 7601)") in the ANSI code
// page, each cut to fit. Version, minor version and build come from the file version of
// Kernel32.dll (5.1, build 0 when it has none); a server of version 10 is named by its build, and
// one of another build leaves both texts empty. Always TRUE.
BOOL GetWindowsVersion(CHAR (&name)[kOsTextBytes], CHAR (&versionLine)[kOsTextBytes]);
