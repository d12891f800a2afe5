// Placeholder until the version texts land.
#include "install/installer/windows_version.h"

WORD WindowsVersionCode(WORD, WORD, bool) { return 0; }
LPCWSTR WindowsVersionName(WORD) { return TEXT(""); }
WORD GetWindowsVersionCode() { return 0; }
CString DriverVersionText(const CString&) { return CString(); }
bool GetFileVersion(LPCWSTR, VS_FIXEDFILEINFO&) { return false; }
CString FileVersionText(const VS_FIXEDFILEINFO&) { return CString(); }
