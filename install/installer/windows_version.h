// The Windows version the installer names in its caption, and the driver version after it.
#pragma once

#include "platform/class_library.h"

// The code of a Kernel32.dll file version: 6, 7, 80, 81, 10 for workstations, 2008, 20082, 2012,
// 20122, 2016 for servers (a code above 2000 is a server); 0 for any other version.
WORD WindowsVersionCode(WORD major, WORD minor, bool server);
// The name the caption shows for a code; "" for 0 and unknown codes.
LPCWSTR WindowsVersionName(WORD code);
// The code of the running system, from Kernel32.dll's file version and its product type; 0 when
// the version cannot be read.
WORD GetWindowsVersionCode();
// True when the code names a server.
inline bool IsServerCode(WORD code) { return code > 2000; }

// The caption's version text from a DriverVer line ("11/12/2019,2.6.0.0" gives "Version 2.6.0").
CString DriverVersionText(const CString& driverVer);

// The file's fixed version record; true only when the whole record was read.
bool GetFileVersion(LPCWSTR path, VS_FIXEDFILEINFO& info);
// "%u.%u.%u " of the file version's major, minor and build numbers.
CString FileVersionText(const VS_FIXEDFILEINFO& info);
