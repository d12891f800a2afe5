// Files area of the stand-in layer: file handles, folder listings, copying and moving, folders,
// free space, the shell's special folders and the C runtime's file streams.
//
// Platform paths ("C:\Users\anna\Documents\x.txt") live in the simulated system's folder: drive
// letters map to drive_c/, drive_d/, ..., UNC paths to unc/server/share/, Z: to the host's root.
// "\" and "/" both separate, and names are found regardless of case. The current directory is
// "C:\". Share modes are accepted and not enforced.
#pragma once

#include <cstdio>

#include "platform/base.h"
#include "platform/time_identity.h"

// ---------------------------------------------------------------------------
// Constants and records

inline constexpr DWORD FILE_READ_DATA = 0x0001;
inline constexpr DWORD FILE_WRITE_DATA = 0x0002;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x00000040;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
// Hints that change nothing here.
inline constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000;
inline constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000;
inline constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;

inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

// Asynchronous transfers are not supported; the record exists for the argument lists.
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};
using PWIN32_FIND_DATAW = WIN32_FIND_DATAW*;
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;
static_assert(sizeof(WIN32_FIND_DATAW) == 592);

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};
using LPWIN32_FILE_ATTRIBUTE_DATA = WIN32_FILE_ATTRIBUTE_DATA*;
static_assert(sizeof(WIN32_FILE_ATTRIBUTE_DATA) == 36);

enum GET_FILEEX_INFO_LEVELS : INT { GetFileExInfoStandard, GetFileExMaxInfoLevel };

// ---------------------------------------------------------------------------
// File handles

// Opens or creates a file. INVALID_HANDLE_VALUE on failure: ERROR_FILE_NOT_FOUND (no such file),
// ERROR_PATH_NOT_FOUND (no such folder), ERROR_FILE_EXISTS (CREATE_NEW on an existing file),
// ERROR_ACCESS_DENIED (a folder; a host pipe, device or socket, which the platform's drive paths
// never reach, at once and without waiting; writing to a read-only file), ERROR_INVALID_NAME. On
// success the last error is ERROR_ALREADY_EXISTS when CREATE_ALWAYS or OPEN_ALWAYS found the file,
// else 0.
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);

// Reads up to toRead bytes at the file pointer; TRUE with 0 bytes read at the end of the file.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);

// Writes all bytes or fails: a short write is a failure (ERROR_DISK_FULL when the disk is full),
// with *written the bytes that did reach the file.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped);

// Closes a file handle; FALSE with ERROR_INVALID_HANDLE for anything else.
BOOL CloseHandle(HANDLE object);

// Low 32 bits of the size (high bits into *sizeHigh); INVALID_FILE_SIZE with the last error set on
// failure, else last error NO_ERROR (a size whose low part is 0xFFFFFFFF is told apart by that).
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);

// Moves the file pointer; the new position's low 32 bits (high bits into *distanceHigh when
// given), else INVALID_SET_FILE_POINTER with ERROR_NEGATIVE_SEEK or ERROR_INVALID_PARAMETER.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);

// Cuts or extends the file at the file pointer.
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);

// Null pointers leave their time out. SetFileTime cannot change the creation time here.
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite);

// ---------------------------------------------------------------------------
// Folder listings. The last component of the pattern may hold * and ?, matched regardless of
// case ("*.*" matches every name). Entries come sorted by name regardless of case; a folder other
// than a drive's root lists "." and ".." first.

// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND when
// the folder does not exist.
HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW findData);
BOOL FindClose(HANDLE find);

// ---------------------------------------------------------------------------
// Names: attributes, deleting, copying, moving, folders

// FILE_ATTRIBUTE_* of a file or folder, else INVALID_FILE_ATTRIBUTES with the last error set.
// Files carry FILE_ATTRIBUTE_ARCHIVE, and FILE_ATTRIBUTE_READONLY when not writable; a pipe, device
// or socket of the host (below Z:) carries FILE_ATTRIBUTE_DEVICE instead of FILE_ATTRIBUTE_ARCHIVE.
DWORD GetFileAttributesW(LPCWSTR fileName);
BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel,
                          LPVOID fileInformation);
// Only FILE_ATTRIBUTE_READONLY has an effect here.
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes);

// ERROR_ACCESS_DENIED for a folder or a read-only file.
BOOL DeleteFileW(LPCWSTR fileName);

// Copies content, attributes and last-write time. With failIfExists an existing target fails
// with ERROR_FILE_EXISTS; a read-only target, and a source or target that is not a regular file,
// fail with ERROR_ACCESS_DENIED.
BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists);

// Renames a file or folder; an existing target fails with ERROR_ALREADY_EXISTS unless
// MOVEFILE_REPLACE_EXISTING (files only). MoveFileW allows copying to another volume.
BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName);
BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags);

// ERROR_ALREADY_EXISTS when the name exists, ERROR_PATH_NOT_FOUND when the parent does not,
// ERROR_FILENAME_EXCED_RANGE for a path of 248 characters or more.
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
// ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY (not a folder).
BOOL RemoveDirectoryW(LPCWSTR pathName);

// The free space of the volume holding the folder (null: C:\). Each out-pointer may be null.
BOOL GetDiskFreeSpaceExW(LPCWSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                         PULARGE_INTEGER totalNumberOfBytes,
                         PULARGE_INTEGER totalNumberOfFreeBytes);

// The user's temporary folder with a final backslash. Returns the length without the null, or
// when the buffer is too small the size needed including the null.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);

// The absolute form of a path: "." and ".." resolved, "/" as "\", relative to "C:\". Returns as
// GetTempPathW does; *filePart (when given) points at the last name in buffer, null after a "\".
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);

// The process's current directory, without a final backslash unless it is a drive's root. A
// process starts in the folder that XJ_CURRENT_DIR names (a platform path, "D:\XJ Driver"), else
// in the platform form of the host's current folder when that lies in a drive of the simulated
// system, else in "C:\Windows\System32". Returns as GetTempPathW does. (Relative paths of the
// other file calls still count from "C:\".)
DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
// Moves the current directory to an existing folder: ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND when nothing is there, ERROR_DIRECTORY for a file.
BOOL SetCurrentDirectoryW(LPCWSTR lpPathName);

// Simulates a full disk: every volume has freeBytes left, GetDiskFreeSpaceExW reports them and
// writes beyond them fail with ERROR_DISK_FULL.
void SetDiskFreeBytesForTesting(ULONGLONG freeBytes);
// true: no byte left (SetDiskFreeBytesForTesting(0)); false: the host's real free space again.
void SetDiskFullForTesting(bool full);

// What the file system of every folder offers to publish a copy that must not replace its
// target (CopyFileW with bFailIfExists): hard links, as the host's do; no hard links (FAT, exFAT,
// many network shares) but a rename that refuses to replace; or neither.
enum class LinkSupportForTesting { kHardLinks, kNoHardLinks, kNeitherLinksNorExclusiveRename };
void SetLinkSupportForTesting(LinkSupportForTesting support);

// ---------------------------------------------------------------------------
// Shell folders and path helpers

inline constexpr INT CSIDL_PERSONAL = 0x0005;
inline constexpr INT CSIDL_APPDATA = 0x001a;
inline constexpr INT CSIDL_LOCAL_APPDATA = 0x001c;
inline constexpr INT CSIDL_WINDOWS = 0x0024;
inline constexpr INT CSIDL_SYSTEM = 0x0025;
inline constexpr INT CSIDL_PROFILE = 0x0028;
inline constexpr INT CSIDL_FLAG_DONT_VERIFY = 0x4000;
inline constexpr INT CSIDL_FLAG_CREATE = 0x8000;
inline constexpr INT CSIDL_FLAG_MASK = 0xFF00;

inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;
inline constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// A special folder of the current user into path (MAX_PATH characters). The profile is
// "C:\Users\<user>"; the system account's is "C:\Windows\system32\config\systemprofile". The
// profile's folders exist from the user's first call on, as after a logon. E_INVALIDARG for an
// unknown folder; E_FAIL when the folder does not exist (CSIDL_FLAG_CREATE creates it).
HRESULT SHGetFolderPathW(HWND owner, INT folder, HANDLE token, DWORD flags, LPWSTR path);

// Creates a folder and all its missing parents; returns and sets as last error ERROR_SUCCESS,
// ERROR_ALREADY_EXISTS (the folder exists), ERROR_FILE_EXISTS (a file has the name),
// ERROR_BAD_PATHNAME (a relative path), ERROR_FILENAME_EXCED_RANGE, ERROR_PATH_NOT_FOUND.
INT SHCreateDirectoryExW(HWND owner, LPCWSTR path, const SECURITY_ATTRIBUTES* securityAttributes);

BOOL PathFileExistsW(LPCWSTR path);

// Appends pszMore to the path in pszPath (MAX_PATH characters) with one backslash between them;
// backslashes at the start of pszMore fall away unless it is a UNC path. A pszMore with a drive
// ("D:\x") or a UNC path replaces the path. In the result "." names are dropped and ".." removes
// the name before it, never the root ("C:\.." is "C:\"); "." and ".." at the start of a relative
// path are dropped, leaving its backslash ("..\a" and "b" give "\a\b"). FALSE, with pszPath as it
// was, for a null argument or when the result with its null would exceed MAX_PATH characters.
BOOL PathAppendW(LPWSTR pszPath, LPCWSTR pszMore);

// ---------------------------------------------------------------------------
// The C runtime's file streams. _wfopen returns a standard FILE*: fputs, fwrite, fread, fgets,
// fseek, ftell and fclose work on it. Modes "r", "w", "a", "r+", "w+", "a+", each with "t" (the
// default) or "b". Text mode writes every "\n" as "\r\n" and reads "\r\n" as "\n"; a lone "\r"
// stays. On failure null with errno set (and the platform's last error); what CreateFileW refuses,
// _wfopen refuses with the same error.
FILE* _wfopen(const WCHAR* fileName, const WCHAR* mode);

// As _wfopen; returns 0 or the errno value and sets *file (null on failure). EINVAL for a null
// file pointer.
int _wfopen_s(FILE** file, const WCHAR* fileName, const WCHAR* mode);

// The runtime's wide line functions on a text stream, for 16-bit text: characters are converted
// to and from the ANSI code page. They overload the host library's functions of the same name,
// which take 32-bit characters; a call with WCHAR text picks these. fputws returns 0, or -1
// (WEOF) on failure; fgetws reads up to count - 1 characters through a "\n" and returns buffer,
// or null at the end of the file or on failure.
int fputws(const WCHAR* text, FILE* stream);
WCHAR* fgetws(WCHAR* buffer, int count, FILE* stream);
