// The command lines the installer starts through the system's DLL runner, and the checks on what
// goes into them.
#pragma once

#include "platform/class_library.h"

// A command line with its terminator fits this buffer.
inline constexpr size_t kCommandLineSize = 260;
using CommandLine = WCHAR[kCommandLineSize];
// The font library's file, in the folder that the font setup command names.
inline constexpr WCHAR kFontLibraryFile[] = u"XJSetup.dll";

// The name without the white space and invisible format characters at its ends (Unicode's
// White_Space and the format characters), which would make a name that looks like another one.
CString TrimmedPrinterName(const CString& name);
// A printer name holds 1 to 31 characters, none of them \ , ! @ ".
bool IsValidPrinterName(LPCWSTR name);
// The port of a port-list entry: the text before its first "(" (so "LPT1: (Printer Port)" gives
// "LPT1:"), or the whole entry.
CString PortNameOfEntry(const CString& entry);
// The folder of the font library: the package folder cut at "\WinDRV" (the whole folder without
// one).
CString PackageRootOf(const CString& packageFolder);

// Each builder refuses (false, the buffer emptied) a piece holding '"' and a line that would not
// fit kCommandLineSize; it never cuts a line.
bool BuildInstallCommand(LPCWSTR infPath, LPCWSTR model, LPCWSTR printer, LPCWSTR port, bool share,
                         CommandLine& line);
bool BuildSetDefaultCommand(LPCWSTR printer, CommandLine& line);
bool BuildFontSetupCommand(LPCWSTR folder, CommandLine& line);
bool BuildPrintServerCommand(CommandLine& line);
bool BuildRemovalCommand(LPCWSTR printer, CommandLine& line);

// Starts a command line with the system's rundll32 (by its full path) as the program, without
// inherited handles, with the default error mode, the installer's environment and folder.
BOOL StartCommand(CommandLine& line, PROCESS_INFORMATION& process);

// Dispatches the window messages that wait, so that the windows stay alive during a wait.
void DispatchWaitingMessages();
// One round of a waiting loop that keeps the windows alive; true once the process has ended.
bool DispatchAndWait(HANDLE process);
void CloseProcessHandles(PROCESS_INFORMATION& process);
