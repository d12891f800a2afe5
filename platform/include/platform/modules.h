// Modules and resources of the stand-in layer: loading modules (shared objects, or their resources
// alone), string tables, version information and message boxes.
//
// A module is a shared object whose resources, compiled from a resource script (.rc) by xjrc, lie
// in a section of its own; a resource-only module is a file that holds just that resource data.
// Resources keep the platform's binary forms: string tables are blocks of 16 length-prefixed
// UTF-16 strings, version information is the VS_VERSIONINFO tree.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/base.h"

// ---------------------------------------------------------------------------
// Result codes of this area not defined by the base area

// ---------------------------------------------------------------------------
// Modules

using FARPROC = INT_PTR (*)();

// Flags of LoadLibraryExW.
inline constexpr DWORD DONT_RESOLVE_DLL_REFERENCES = 0x00000001;
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;
inline constexpr DWORD LOAD_WITH_ALTERED_SEARCH_PATH = 0x00000008;
inline constexpr DWORD LOAD_LIBRARY_AS_IMAGE_RESOURCE = 0x00000020;
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE = 0x00000040;

// Flags of GetModuleHandleExW.
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_PIN = 0x00000001;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x00000002;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x00000004;

// Reasons of a module's entry point
//   extern "C" BOOL DllMain(HINSTANCE hModule, DWORD reason, LPVOID reserved),
// which a module loaded with flags 0 gets after loading and before unloading.
inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;

// Loads a module by platform path, or by bare name from the executable's folder, then from
// "C:\Windows\System32" of the simulated system. NULL with ERROR_MOD_NOT_FOUND when it is missing,
// ERROR_BAD_EXE_FORMAT when the file is not a module.
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL FreeLibrary(HMODULE hLibModule);
// A loaded module by path or by file name (case-insensitive); NULL gives the executable.
HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule);
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);

// ---------------------------------------------------------------------------
// Resources

#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEW(i)
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)

#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)
#define RT_MANIFEST MAKEINTRESOURCEW(24)

// The manifest of a program, which the system reads when it starts the program, and the one a DLL
// carries.
#define CREATEPROCESS_MANIFEST_RESOURCE_ID MAKEINTRESOURCEW(1)
#define ISOLATIONAWARE_MANIFEST_RESOURCE_ID MAKEINTRESOURCEW(2)

inline constexpr WORD VS_VERSION_INFO = 1;

// The stand-in's own string id, which the platform does not have: a program of the class library
// shows this string of its own after its usage for --help (its command line, say). Resource
// scripts name it inside #ifdef XJ_IDS_PROGRAM_USAGE, which the platform's resource compiler skips.
inline constexpr UINT XJ_IDS_PROGRAM_USAGE = 0xEFFF;

// A missing string gives 0 with ERROR_RESOURCE_NAME_NOT_FOUND (or the type or data error of the
// module). cchBufferMax 0 stores a read-only pointer to the string into lpBuffer.
int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);
HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
HRSRC FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);

// ---------------------------------------------------------------------------
// Version information

#pragma pack(push, 4)
struct VS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
#pragma pack(pop)
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);
static_assert(offsetof(VS_FIXEDFILEINFO, dwFileVersionMS) == 8);
static_assert(offsetof(VS_FIXEDFILEINFO, dwProductVersionMS) == 16);
static_assert(offsetof(VS_FIXEDFILEINFO, dwFileFlagsMask) == 24);
static_assert(offsetof(VS_FIXEDFILEINFO, dwFileOS) == 32);
static_assert(offsetof(VS_FIXEDFILEINFO, dwFileDateLS) == 48);
static_assert(std::is_trivially_copyable_v<VS_FIXEDFILEINFO>);

inline constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
inline constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
inline constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x0000003F;

inline constexpr DWORD VS_FF_DEBUG = 0x00000001;
inline constexpr DWORD VS_FF_PRERELEASE = 0x00000002;
inline constexpr DWORD VS_FF_PATCHED = 0x00000004;
inline constexpr DWORD VS_FF_PRIVATEBUILD = 0x00000008;
inline constexpr DWORD VS_FF_INFOINFERRED = 0x00000010;
inline constexpr DWORD VS_FF_SPECIALBUILD = 0x00000020;

inline constexpr DWORD VOS_UNKNOWN = 0x00000000;
inline constexpr DWORD VOS_DOS = 0x00010000;
inline constexpr DWORD VOS_NT = 0x00040000;
inline constexpr DWORD VOS__WINDOWS32 = 0x00000004;
inline constexpr DWORD VOS_DOS_WINDOWS32 = 0x00010004;
inline constexpr DWORD VOS_NT_WINDOWS32 = 0x00040004;

inline constexpr DWORD VFT_UNKNOWN = 0x00000000;
inline constexpr DWORD VFT_APP = 0x00000001;
inline constexpr DWORD VFT_DLL = 0x00000002;
inline constexpr DWORD VFT_DRV = 0x00000003;
inline constexpr DWORD VFT_FONT = 0x00000004;
inline constexpr DWORD VFT_STATIC_LIB = 0x00000007;

inline constexpr DWORD VFT2_UNKNOWN = 0x00000000;
inline constexpr DWORD VFT2_DRV_PRINTER = 0x00000001;

// Size of the file's version information; 0 with the error when the file has none. lpdwHandle,
// when given, is set to 0. The file is read, not loaded.
DWORD GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle);
// Copies the version information; a buffer smaller than it receives the first dwLen bytes.
BOOL GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
// "\" gives the VS_FIXEDFILEINFO, "\VarFileInfo\Translation" the language and code-page pairs,
// "\StringFileInfo\<lang><codepage>\<name>" a text (length in characters with its null).
BOOL VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen);

// ---------------------------------------------------------------------------
// Message boxes: answered by a script of the simulated system (xjsim::ScriptMessageBoxAnswers or
// XJ_MESSAGEBOX_ANSWERS), else by the default button; every box is recorded.

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;

inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x000000F0;

inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFBUTTON4 = 0x00000300;
inline constexpr UINT MB_DEFMASK = 0x00000F00;

inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_HELP = 0x00004000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
