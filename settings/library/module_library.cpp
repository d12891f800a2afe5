// GetInfo answer, the user's log folder, the foreign-documents test and the level-4 printer
// information that every driver module holds.
#include "settings/library/module_library.h"

#include <cstring>
#include <new>

#include "settings/library/trace_output.h"

LONG iNewZaehler = 0;
LONG iHAllocZaehler = 0;
LONG iMAllocZaehler = 0;

namespace {

// The DWORD whose four bytes in memory are "XJDM", and the driver's version: the same values as
// the extra header of the private DEVMODE.
constexpr DWORD kDriverSignature = static_cast<DWORD>('X') | static_cast<DWORD>('J') << 8 |
                                   static_cast<DWORD>('D') << 16 | static_cast<DWORD>('M') << 24;
constexpr DWORD kDriverVersion = 593;
constexpr DWORD kGetInfoSize = sizeof(DWORD);

// A My Documents folder below this lies in a system account's profile, as when the spooler
// renders a job.
constexpr WCHAR kSystemFolderMark[] = TEXT("Windows\\system32");
// The log folder's base when My Documents cannot be had.
constexpr WCHAR kFallbackBase[] = TEXT("C:");
// Room for My Documents (at most MAX_PATH - 1 characters) with both folder names behind it.
constexpr size_t kFolderSize = 2 * MAX_PATH;

constexpr LPCWSTR kDocumentsNames[] = {TEXT("Eigene Dateien"), TEXT("My Documents"),
                                       TEXT("Documents")};

// Creates a folder and its missing parents unless something exists at that path.
void CreateFolderIfMissing(LPCWSTR path) {
  if (!PathFileExistsW(path)) SHCreateDirectoryExW(nullptr, path, nullptr);
}

// The base of the user's log folder: My Documents with the company folder, "C:" when My Documents
// cannot be had, empty for a system account.
void GetLogFolderBase(WCHAR (&base)[kFolderSize]) {
  WCHAR documents[MAX_PATH] = {};
  const bool found =
      SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents));
  if (found && StrStrIW(documents, kSystemFolderMark) != nullptr) {
    base[0] = 0;
  } else if (found && PathFileExistsW(documents)) {
    StringCchCopyW(base, kFolderSize, documents);
    StringCchCatW(base, kFolderSize, kCompanyDriverFolder);
  } else {
    StringCchCopyW(base, kFolderSize, kFallbackBase);
  }
}

}  // namespace

HRESULT hrGetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  const bool known = dwMode == OEMGI_GETSIGNATURE || dwMode == OEMGI_GETVERSION ||
                     dwMode == OEMGI_GETPUBLISHERINFO;
  if (pcbNeeded == nullptr || !known) {
    if (pcbNeeded != nullptr) *pcbNeeded = 0;
    SetLastError(ERROR_INVALID_PARAMETER);
    DebugPrintW(XJ_TRACE_LINE("ERROR LIB", "getinfo.cpp",
                              "hrGetInfo() ERROR_INVALID_PARAMETER dwMode: %lu \r\r\n"),
                dwMode);
    return E_FAIL;
  }
  *pcbNeeded = kGetInfoSize;
  if (pBuffer == nullptr || cbSize < kGetInfoSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    DebugPrintW(XJ_TRACE_LINE("ERROR LIB", "getinfo.cpp",
                              "hrGetInfo() ERROR_INSUFFICIENT_BUFFER cbSize: %lu \r\r\n"),
                cbSize);
    return E_FAIL;
  }
  if (dwMode == OEMGI_GETPUBLISHERINFO) {
    *pcbNeeded = 0;
    SetLastError(ERROR_NOT_SUPPORTED);
    DebugPrintW(XJ_TRACE_LINE("LIB", "getinfo.cpp",
                              "hrGetInfo() OEMGI_GETPUBLISHERINFO ERROR_NOT_SUPPORTED \r\r\n"));
    return E_FAIL;
  }
  const DWORD value = dwMode == OEMGI_GETSIGNATURE ? kDriverSignature : kDriverVersion;
  std::memcpy(pBuffer, &value, sizeof value);
  DebugPrintW(XJ_TRACE_LINE("LIB", "getinfo.cpp", "hrGetInfo() dwMode: %lu, Wert: %#x \r\r\n"),
              dwMode, value);
  return S_OK;
}

void GetMyDocDriverDirectory(LPWSTR buffer) {
  if (buffer == nullptr) return;
  WCHAR folder[kFolderSize] = {};
  GetLogFolderBase(folder);
  if (folder[0] != 0) {
    CreateFolderIfMissing(folder);
    StringCchCatW(folder, kFolderSize, kLogFilesFolder);
    CreateFolderIfMissing(folder);
  }
  if (lstrlenW(folder) <= 2) folder[0] = 0;
  // A longer folder is cut to the caller's MAX_PATH characters.
  static_cast<void>(StringCchCopyW(buffer, MAX_PATH, folder));
}

BOOL IsFremdeEigeneDateien(LPCWSTR path) {
  if (path == nullptr) return FALSE;
  bool inDocuments = false;
  for (LPCWSTR name : kDocumentsNames) inDocuments = inDocuments || StrStrIW(path, name) != nullptr;
  if (!inDocuments) return FALSE;
  WCHAR own[MAX_PATH];
  GetMyDocDriverDirectory(own);
  return StrStrIW(own, path) != nullptr ? FALSE : TRUE;
}

PRINTER_INFO_4W* GetPrinterInfo_new(HANDLE hPrinter) {
  constexpr DWORD kLevel = 4;
  BYTE probe[4] = {};
  DWORD cbNeeded = sizeof probe;
  if (GetPrinterW(hPrinter, kLevel, probe, sizeof probe, &cbNeeded) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER || cbNeeded < sizeof(PRINTER_INFO_4W)) {
    return nullptr;
  }
  BYTE* block = new (std::nothrow) BYTE[cbNeeded];
  if (block == nullptr) return nullptr;
  InterlockedIncrement(&iNewZaehler);
  if (!GetPrinterW(hPrinter, kLevel, block, cbNeeded, &cbNeeded)) {
    InterlockedDecrement(&iNewZaehler);
    delete[] block;
    return nullptr;
  }
  return reinterpret_cast<PRINTER_INFO_4W*>(block);
}
