// Setup API of the stand-in layer: reading the INF files of a driver package.
//
// An INF file is text (UTF-8, or UTF-16LE with its byte-order mark) in sections: "[Name]" opens a
// section (names regardless of case; a section named twice continues), ';' starts a comment,
// "key = a, b" holds a key and fields, "a, b" fields only. Text in double quotes is kept as it is
// ("" stands for one quote); outside quotes blanks around fields fall away and %name% is
// replaced by the value of name in [Strings] (%% is one '%'; an unknown name stays as written).
// A '\' at the end of a line joins the next line to it. A file is of style INF_STYLE_WIN4 when
// its [Version] Signature is "$Windows NT$", "$Chicago$" or "$Windows 95$", else of style
// INF_STYLE_OLDNT. Paths are platform paths (see files.h).
#pragma once

#include "platform/base.h"

using HINF = PVOID;

// A position in an open INF file: its section and line.
struct INFCONTEXT {
  PVOID Inf;
  PVOID CurrentInf;
  UINT Section;
  UINT Line;
};
using PINFCONTEXT = INFCONTEXT*;

inline constexpr DWORD INF_STYLE_NONE = 0x00000000;
inline constexpr DWORD INF_STYLE_OLDNT = 0x00000001;
inline constexpr DWORD INF_STYLE_WIN4 = 0x00000002;

inline constexpr DWORD ERROR_EXPECTED_SECTION_NAME = 0xE0000000;
inline constexpr DWORD ERROR_BAD_SECTION_NAME_LINE = 0xE0000001;
inline constexpr DWORD ERROR_GENERAL_SYNTAX = 0xE0000003;
inline constexpr DWORD ERROR_WRONG_INF_STYLE = 0xE0000100;
inline constexpr DWORD ERROR_SECTION_NOT_FOUND = 0xE0000101;
inline constexpr DWORD ERROR_LINE_NOT_FOUND = 0xE0000102;
inline constexpr DWORD ERROR_CLASS_MISMATCH = 0xE0000201;
inline constexpr DWORD ERROR_NOT_AN_INSTALLED_OEM_INF = 0xE000022F;
inline constexpr DWORD ERROR_INF_IN_USE_BY_DEVICES = 0xE000023D;

// The names of the *.inf files in a folder whose style is one of InfStyle's bits, ordered by
// name regardless of case: each name with its null, then one more null (an empty folder gives
// the single null). RequiredSize (when given) receives the size in characters. Without a buffer
// the call only measures; a buffer that is too small fails with ERROR_INSUFFICIENT_BUFFER. A
// folder that does not exist fails with ERROR_PATH_NOT_FOUND, a null one with
// ERROR_INVALID_PARAMETER. Files that cannot be read are left out.
BOOL SetupGetInfFileListW(PCWSTR DirectoryPath, DWORD InfStyle, PWSTR ReturnBuffer,
                          DWORD ReturnBufferSize, PDWORD RequiredSize);

// Opens an INF file. A name without a folder ("oem3.inf") is looked for in the system's INF folder
// C:\Windows\INF, then in C:\Windows\system32 (ERROR_FILE_NOT_FOUND when in neither). InfClass,
// when given, must equal the [Version] Class (regardless of case), else ERROR_CLASS_MISMATCH; the
// file's style must be one of InfStyle's bits, else ERROR_WRONG_INF_STYLE. A line that cannot be
// read (a line before the first section, a section name without its ']', a quote left open) fails
// with ERROR_EXPECTED_SECTION_NAME, ERROR_BAD_SECTION_NAME_LINE or ERROR_GENERAL_SYNTAX and its
// 1-based number in *ErrorLine (0 for other failures). A missing file gives the files area's
// errors. A file that exists but is no INF of the class and style asked for (an empty file has no
// [Version]: ERROR_WRONG_INF_STYLE for INF_STYLE_WIN4) thus fails with another error than
// ERROR_FILE_NOT_FOUND, and so do a pipe, device or folder (ERROR_ACCESS_DENIED) and a damaged
// file: ERROR_FILE_TOO_LARGE when it holds more than an INF file may, ERROR_READ_FAULT when it
// cannot be read. INVALID_HANDLE_VALUE on failure.
HINF SetupOpenInfFileW(PCWSTR FileName, PCWSTR InfClass, DWORD InfStyle, UINT* ErrorLine);

// Closes an INF file; nothing happens for a handle that is not open.
void SetupCloseInfFile(HINF InfHandle);

// The first line of a section, or with Key the first line of that key (regardless of case).
// FALSE with ERROR_LINE_NOT_FOUND when the section or line is missing, ERROR_INVALID_HANDLE for a
// handle that is not open.
BOOL SetupFindFirstLineW(HINF InfHandle, PCWSTR Section, PCWSTR Key, PINFCONTEXT Context);

// The line after ContextIn's in its section; FALSE with ERROR_LINE_NOT_FOUND after the last.
// ContextOut may be ContextIn.
BOOL SetupFindNextLine(const INFCONTEXT* ContextIn, PINFCONTEXT ContextOut);

// The number of lines of a section; -1 with ERROR_SECTION_NOT_FOUND when it is missing.
LONG SetupGetLineCountW(HINF InfHandle, PCWSTR Section);

// Field FieldIndex of a line: 0 is the key (empty when the line has none), 1 and on the values.
// Size probe and ERROR_INSUFFICIENT_BUFFER as for SetupGetInfFileListW, the size counting the
// null; a field beyond the line's last fails with ERROR_INVALID_PARAMETER.
BOOL SetupGetStringFieldW(const INFCONTEXT* Context, DWORD FieldIndex, PWSTR ReturnBuffer,
                          DWORD ReturnBufferSize, PDWORD RequiredSize);

// The values of a line joined by ",", without its key: the line of Context when given, else the
// first line of Key in Section of InfHandle (ERROR_LINE_NOT_FOUND when missing). Size probe as
// for SetupGetStringFieldW.
BOOL SetupGetLineTextW(const INFCONTEXT* Context, HINF InfHandle, PCWSTR Section, PCWSTR Key,
                       PWSTR ReturnBuffer, DWORD ReturnBufferSize, PDWORD RequiredSize);

// ---------------------------------------------------------------------------
// Installed OEM INF files: a driver package's INF copied into C:\Windows\INF as "oem<N>.inf",
// with its precompiled form "oem<N>.pnf" beside it (xjsim::InstallOemInf installs one).

inline constexpr DWORD SUOI_FORCEDELETE = 0x00000001;

// Removes an installed OEM INF file of the INF folder (InfFileName without a folder) and its .pnf.
// ERROR_INVALID_PARAMETER for a null name, a name with a folder or a Reserved that is not null;
// ERROR_INVALID_FLAGS for flags other than SUOI_FORCEDELETE; ERROR_FILE_NOT_FOUND when the file is
// not there; ERROR_NOT_AN_INSTALLED_OEM_INF for a file the system did not install;
// ERROR_INF_IN_USE_BY_DEVICES when a device uses a driver of it, unless SUOI_FORCEDELETE;
// ERROR_ACCESS_DENIED when the .inf or the .pnf is read-only (nothing is removed then).
BOOL SetupUninstallOEMInfW(PCWSTR InfFileName, DWORD Flags, PVOID Reserved);

// ---------------------------------------------------------------------------
// Device installation

// Waits until no device installation is pending: WAIT_OBJECT_0 at once when none is, else
// WAIT_TIMEOUT once dwTimeout milliseconds have passed (on a fixed clock the clock moves on, as
// Sleep moves it). Whether an installation is pending is up to the simulated system
// (xjsim::SetDeviceInstallPending).
DWORD CMP_WaitNoPendingInstallEvents(DWORD dwTimeout);
