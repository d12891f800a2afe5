// Shared by the processes area: the programs of the simulated system, how a start names one, and
// the printer user interface's entry that rundll32 runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base.h"

namespace xj::proc {

// Exit codes of the simulated programs.
inline constexpr DWORD kExitSuccess = 0;
inline constexpr DWORD kExitFailure = 1;

// A program of the simulated system: it does its work with the text after its name and returns
// its exit code.
using ProgramMain = DWORD (*)(std::u16string_view arguments);

// The execution level of a program whose manifest requests none: it runs as the user who starts
// it.
inline constexpr char kAsInvoker[] = "asInvoker";

struct ProgramStart {
  ProgramMain main = nullptr;
  std::u16string arguments;                 // the command line after its first word
  const char* requestedLevel = kAsInvoker;  // the execution level its manifest requests
};

// The program that the application name, else the command line's first word, names, with the
// command line's arguments; nullopt when the simulated system has no such program.
std::optional<ProgramStart> FindProgram(std::u16string_view applicationName,
                                        std::u16string_view commandLine);

// Whether the current user may start a program at the requested level: ERROR_SUCCESS, or
// ERROR_ELEVATION_REQUIRED for "requireAdministrator" when the user's token has no enabled
// Administrators group, or the store's error when the token cannot be read.
DWORD ExecutionLevelRefusal(std::string_view requestedLevel);

// WaitForSingleObject on a started process: WAIT_OBJECT_0 or WAIT_TIMEOUT; nullopt when the
// handle is no process.
std::optional<DWORD> WaitForProcess(HANDLE handle, DWORD milliseconds);

// The words of a command line as the platform's programs split them: blanks separate, double
// quotes group ("" inside quotes is one quote), 2n backslashes before a quote give n, 2n+1 give n
// and a literal quote.
std::vector<std::u16string> SplitArguments(std::u16string_view text);

// rundll32.exe: "<module>,<entry> <arguments>".
DWORD RunRundll32(std::u16string_view arguments);

// printui.dll's PrintUIEntry with its switches.
DWORD RunPrintUIEntry(std::u16string_view arguments);

// A printer to install from a driver package's INF file.
struct PrinterInstall {
  std::u16string inf;  // platform path of the INF file
  std::u16string model;
  std::u16string printer;
  std::u16string port;
  bool shared = false;
};

// Copies the model's files into the driver folder, registers its driver and adds the printer;
// "" on success, else why nothing was changed.
std::string InstallPrinterFromInf(const PrinterInstall& install);

// Tells the printer's configuration module (the user-interface plug-in) that the printer was
// added, as the spooler does; "" when it took it or has no plug-in, else why not.
std::string RaisePrinterInitialize(const std::u16string& printer);

}  // namespace xj::proc
