// Version and set-up information: of a file, of the user-interface plug-in, of the installed
// driver and of the operating system.
#pragma once

#include "platform.h"

// The user-interface plug-in's file in the driver's folder.
inline constexpr WCHAR kPluginFileName[] = TEXT("XJDRVUI-260.DLL");

// Characters of the outputs of GetPluginVersion and GetWindowsVersion, and of GetSetupInformation.
inline constexpr DWORD kVersionTextChars = 200;
inline constexpr DWORD kSetupTextChars = 15;

// Copies the file's fixed version information; FALSE for a null or empty path or a file without
// version information.
BOOL GetVersionInfo(LPCWSTR path, VS_FIXEDFILEINFO* info);

// Writes "major.minor.build.revision" of the file version of XJDRVUI-260.DLL in the driver's
// folder into version (kVersionTextChars characters) and that file's path into pluginPath
// (optional, MAX_PATH characters). FALSE (version empty) when the file has no version information.
BOOL GetPluginVersion(HANDLE hPrinter, LPWSTR version, LPWSTR pluginPath);

// The installed driver's "DriverVersion" and its "DriverDate" (stored month/day/year) as
// "day.month.year", each into kSetupTextChars characters, cleared first; a value that cannot be
// read, or a driver name of 30 characters or more, leaves its output empty.
void GetSetupInformation(HANDLE hPrinter, LPWSTR version, LPWSTR date);

// GetSetupInformation of the driver named driverName (cut to 29 characters), or without a name of
// the printer's driver. FALSE (outputs empty) when the printer's driver information cannot be read
// or its name does not fit.
BOOL GetSetupInformationOfDriver(HANDLE hPrinter, LPCWSTR driverName, LPWSTR version, LPWSTR date);

// The operating system's name in wide and narrow (ANSI) text and its version text, each cut to
// kVersionTextChars - 1 characters; from kernel32.dll's product version, whether the system is a
// server and, for version 10, "ProductName" and "ReleaseId" of the registry.
void GetWindowsVersion(LPWSTR name, LPSTR narrowName, LPWSTR versionText);
