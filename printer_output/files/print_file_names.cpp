#include "printer_output/files/print_file_names.h"

#include "settings/library/module_library.h"
#include "settings/library/trace_output.h"

namespace {

// More than this many bytes must be free on the folder's volume.
constexpr ULONGLONG kLeastFreeBytes = 1024000000;

// "-DDMMYYYY-hhmmss-mmm": its form, '#' standing for a digit.
constexpr WCHAR kStampForm[] = TEXT("-########-######-###");
constexpr size_t kStampChars = sizeof(kStampForm) / sizeof(WCHAR) - 1;
constexpr size_t kStampBufferChars = 35;

// The endings the driver gives its files behind the base name.
constexpr LPCWSTR kOwnEndings[] = {
    TEXT(".prn"),        TEXT("_bw.prn"),        TEXT("_col.prn"),           TEXT(".log"),
    TEXT("-cc-dbg.txt"), TEXT("-dlg-dbg.txt"),   TEXT("-OriginalImage.bmp"), TEXT("-Resize.bmp"),
    TEXT("-Resize.jpg"), TEXT("-Black1Bit.bmp"), TEXT("-Colour1Bit.bmp"),
};

// Folders whose files are never deleted, compared regardless of case (besides the profile).
constexpr LPCWSTR kDriveRoots[] = {TEXT("c:\\"), TEXT("d:\\"), TEXT("e:\\")};

// Room for a folder of MAX_PATH characters, a backslash and a name of MAX_PATH characters.
constexpr size_t kJoinedChars = 2 * MAX_PATH + 1;

bool StampAt(LPCWSTR text) {
  for (size_t i = 0; i < kStampChars; ++i) {
    const bool digit = text[i] >= u'0' && text[i] <= u'9';
    if (kStampForm[i] == u'#' ? !digit : text[i] != kStampForm[i]) return false;
  }
  return true;
}

// A name the driver writes: anything, the time stamp and one of the driver's endings.
bool IsOwnFileName(LPCWSTR name) {
  const size_t length = static_cast<size_t>(lstrlenW(name));
  for (LPCWSTR ending : kOwnEndings) {
    const size_t endingLength = static_cast<size_t>(lstrlenW(ending));
    if (length < kStampChars + endingLength) continue;
    const size_t stamp = length - endingLength - kStampChars;
    if (lstrcmpiW(name + length - endingLength, ending) == 0 && StampAt(name + stamp)) return true;
  }
  return false;
}

// folder + "\" + name (no second backslash when the folder ends in one); false when it does not
// fit.
bool JoinPath(LPCWSTR folder, LPCWSTR name, WCHAR (&path)[kJoinedChars]) {
  const size_t length = static_cast<size_t>(lstrlenW(folder));
  const bool hasSeparator = length > 0 && folder[length - 1] == u'\\';
  return SUCCEEDED(StringCchCopyW(path, kJoinedChars, folder)) &&
         (hasSeparator || SUCCEEDED(StringCchCatW(path, kJoinedChars, TEXT("\\")))) &&
         SUCCEEDED(StringCchCatW(path, kJoinedChars, name));
}

// Calls visit for every own file of the folder. False when the folder cannot be listed; a folder
// without entries lists nothing.
template <typename Visit>
bool ForEachOwnFile(LPCWSTR folder, Visit&& visit) {
  WCHAR pattern[kJoinedChars];
  if (!JoinPath(folder, TEXT("*.*"), pattern)) return false;
  WIN32_FIND_DATAW entry{};
  const HANDLE find = FindFirstFileW(pattern, &entry);
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsOwnFileName(entry.cFileName))
      visit(entry);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return true;
}

// The oldest own file other than the one named skip into oldest; false when there is none.
bool FindOldestOwnFile(LPCWSTR folder, LPCWSTR skip, bool& listed, WCHAR (&oldest)[MAX_PATH]) {
  bool found = false;
  FILETIME oldestTime{};
  listed = ForEachOwnFile(folder, [&](const WIN32_FIND_DATAW& entry) {
    if (lstrcmpiW(entry.cFileName, skip) == 0) return;
    if (found && CompareFileTime(&entry.ftLastWriteTime, &oldestTime) >= 0) return;
    found = true;
    oldestTime = entry.ftLastWriteTime;
    StringCchCopyW(oldest, MAX_PATH, entry.cFileName);
  });
  return listed && found;
}

// The folder of the files: the record's log folder or the user's own; empty when there is none.
void ChooseFolder(PRN_INTERFACE* pInterface, WCHAR (&folder)[MAX_PATH]) {
  folder[0] = 0;
  if (pInterface != nullptr) {
    WCHAR configured[MAX_PATH];
    StringCchCopyNW(configured, MAX_PATH, pInterface->szLogFilePath, MAX_PATH - 1);
    if (configured[0] != 0 && StrChrW(configured, u'\\') != nullptr) {
      if (PathFileExistsW(configured)) {
        StringCchCopyW(folder, MAX_PATH, configured);
      } else {
        // The caller's record names the folder used from now on.
        GetMyDocDriverDirectory(pInterface->szLogFilePath);
        StringCchCopyNW(folder, MAX_PATH, pInterface->szLogFilePath, MAX_PATH - 1);
      }
    }
  }
  if (folder[0] == 0 || IsFremdeEigeneDateien(folder)) GetMyDocDriverDirectory(folder);
}

// Deletes old files unless the folder is a drive root or the profile; false when the limit could
// not be kept.
bool KeepFolderLimit(LPCWSTR folder, DWORD limit) {
  WCHAR profile[MAX_PATH] = {};
  const bool isProfile =
      SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile)) &&
      lstrcmpiW(folder, profile) == 0;
  bool isRoot = false;
  for (LPCWSTR root : kDriveRoots) isRoot = isRoot || lstrcmpiW(folder, root) == 0;
  if (isProfile || isRoot) return true;
  DWORD remaining = 0;
  if (!GetFileCountInDirectory(folder, limit, &remaining) || remaining > limit) {
    DebugPrintW(XJ_TRACE_LINE("ERROR LIB", "print_file_names.cpp",
                              "GetPrnFileName() %s keeps %u files, limit %u \r\n"),
                folder, remaining, limit);
    return false;
  }
  return true;
}

// False when 1,024,000,000 bytes or fewer are free; a failed query counts as enough.
bool EnoughFreeSpace(LPCWSTR folder) {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(folder, &available, nullptr, nullptr)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR LIB", "print_file_names.cpp",
                              "GetPrnFileName() GetDiskFreeSpaceEx %s Error = %u \r\n"),
                folder, GetLastError());
    return true;
  }
  if (available.QuadPart > kLeastFreeBytes) return true;
  DebugPrintW(XJ_TRACE_LINE("ERROR LIB", "print_file_names.cpp",
                            "GetPrnFileName() %s: only %I64u bytes free \r\n"),
              folder, available.QuadPart);
  return false;
}

// The printer's name behind its last backslash, "/" and ":" made "_"; from the spooler when no
// name is given, kDummyPrinterName when that fails.
void ShortPrinterName(HANDLE hPrinter, LPCWSTR printerName, WCHAR (&shortName)[MAX_PATH]) {
  StringCchCopyW(shortName, MAX_PATH, kDummyPrinterName);
  const bool given = printerName != nullptr && printerName[0] != 0;
  PRINTER_INFO_4W* info = given ? nullptr : GetPrinterInfo_new(hPrinter);
  LPCWSTR name = given ? printerName : info != nullptr ? info->pPrinterName : nullptr;
  if (name != nullptr) {
    LPCWSTR backslash = StrRChrW(name, nullptr, u'\\');
    StringCchCopyW(shortName, MAX_PATH, backslash != nullptr ? backslash + 1 : name);
  }
  if (info != nullptr) {
    delete[] reinterpret_cast<BYTE*>(info);
    InterlockedDecrement(&iNewZaehler);
  }
  for (WCHAR& c : shortName) {
    if (c == u'/' || c == u':') c = u'_';
  }
}

// The name behind the folder; false when it does not fit MAX_PATH characters.
bool AppendFileName(HANDLE hPrinter, LPCWSTR printerName, bool timeStamp, LPCWSTR extension,
                    WCHAR (&name)[MAX_PATH]) {
  const size_t length = static_cast<size_t>(lstrlenW(name));
  if ((length == 0 || name[length - 1] != u'\\') &&
      FAILED(StringCchCatW(name, MAX_PATH, TEXT("\\"))))
    return false;
  WCHAR shortName[MAX_PATH];
  ShortPrinterName(hPrinter, printerName, shortName);
  if (FAILED(StringCchCatW(name, MAX_PATH, shortName))) return false;
  if (timeStamp) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    WCHAR stamp[kStampBufferChars];
    StringCchPrintfW(stamp, kStampBufferChars, TEXT("-%02u%02u%02u-%02u%02u%02u-%03u"), now.wDay,
                     now.wMonth, now.wYear, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    if (FAILED(StringCchCatW(name, MAX_PATH, stamp))) return false;
  }
  if (extension == nullptr || extension[0] == 0 || StrStrW(name, extension) != nullptr) return true;
  return SUCCEEDED(StringCchCatW(name, MAX_PATH, extension));
}

LPCWSTR Answer(LPCWSTR name, BOOL success, BOOL* pbSuccess, WCHAR (&answer)[MAX_PATH]) {
  StringCchCopyW(answer, MAX_PATH, name);
  if (pbSuccess != nullptr) *pbSuccess = success;
  return answer;
}

}  // namespace

LPCWSTR GetPrnFileName(HANDLE hPrinter, LPCWSTR extension, LPCWSTR printerName, BOOL bLimit,
                       PRN_INTERFACE* pInterface, BOOL* pbSuccess, WCHAR (&answer)[MAX_PATH]) {
  answer[0] = 0;
  const bool timeStamp = pInterface == nullptr || pInterface->dwLogFileTimeStamp == 1;
  const DWORD limit = pInterface != nullptr ? pInterface->dwLogFilesCount : kDefaultLogFilesCount;
  WCHAR name[MAX_PATH];
  ChooseFolder(pInterface, name);
  if (name[0] == 0) {
    DebugPrintW(XJ_TRACE_LINE("ERROR LIB", "print_file_names.cpp",
                              "GetPrnFileName() no folder for the files \r\n"));
    return Answer(kNoFolderFileName, FALSE, pbSuccess, answer);
  }
  // A limit below the smallest count is off, so it cannot fail either.
  const bool limitKept =
      bLimit != 1 || !timeStamp || limit < kSmallestLogFilesCount || KeepFolderLimit(name, limit);
  if (!EnoughFreeSpace(name)) return Answer(kNoSpaceFileName, FALSE, pbSuccess, answer);
  if (!AppendFileName(hPrinter, printerName, timeStamp, extension, name)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR LIB", "print_file_names.cpp",
                              "GetPrnFileName() name longer than %u characters \r\n"),
                static_cast<DWORD>(MAX_PATH - 1));
    return Answer(kNoSpaceFileName, FALSE, pbSuccess, answer);
  }
  return Answer(name, limitKept ? TRUE : FALSE, pbSuccess, answer);
}

BOOL GetFileCountInDirectory(LPCWSTR folder, DWORD limit, DWORD* pdwCount) {
  if (folder == nullptr || pdwCount == nullptr) return FALSE;
  DWORD count = 0;
  if (!ForEachOwnFile(folder, [&count](const WIN32_FIND_DATAW&) { ++count; })) {
    DebugPrintW(XJ_TRACE_LINE("ERROR LIB", "print_file_names.cpp",
                              "GetFileCountInDirectory() %s Error = %u \r\n"),
                folder, GetLastError());
    return FALSE;
  }
  BOOL result = TRUE;
  if (count >= limit && limit >= kSmallestLogFilesCount) {
    WCHAR failed[MAX_PATH] = {};
    for (DWORD round = count - limit + 1; round > 0; --round) {
      WCHAR oldest[MAX_PATH];
      WCHAR path[kJoinedChars];
      bool listed = false;
      if (!FindOldestOwnFile(folder, failed, listed, oldest)) {
        if (!listed) result = FALSE;
        break;
      }
      if (JoinPath(folder, oldest, path) && DeleteFileW(path)) {
        --count;
        continue;
      }
      const DWORD error = GetLastError();
      DebugPrintW(XJ_TRACE_LINE("ERROR LIB", "print_file_names.cpp",
                                "GetFileCountInDirectory() DeleteFile %s Error = %u \r\n"),
                  oldest, error);
      StringCchCopyW(failed, MAX_PATH, oldest);
      if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
        result = FALSE;
        break;
      }
    }
  }
  *pdwCount = count;
  return result;
}
