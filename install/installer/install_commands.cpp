// Placeholder until the command lines land.
#include "install/installer/install_commands.h"

bool IsValidPrinterName(LPCWSTR) { return false; }
CString PortNameOfEntry(const CString& entry) { return entry; }
CString PackageRootOf(const CString& packageFolder) { return packageFolder; }
bool BuildInstallCommand(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, bool, CommandLine& line) {
  line[0] = 0;
  return false;
}
bool BuildSetDefaultCommand(LPCWSTR, CommandLine& line) {
  line[0] = 0;
  return false;
}
bool BuildFontSetupCommand(LPCWSTR, CommandLine& line) {
  line[0] = 0;
  return false;
}
bool BuildPrintServerCommand(CommandLine& line) {
  line[0] = 0;
  return false;
}
BOOL StartCommand(CommandLine&, PROCESS_INFORMATION&) { return FALSE; }
