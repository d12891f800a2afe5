// Small queries of the spooler shared by the files of the settings core.
#include "settings/stored/spooler_queries.h"

namespace xjset {

namespace {

// A record of the spooler's two-call form (size asked first with a 4-byte buffer) in a
// zero-filled heap block; query(buffer, size, &needed) makes one call.
template <typename Query>
HeapPtr<BYTE> ReadSizedRecord(Query query) {
  DWORD needed = 0;
  BYTE probe[4] = {};
  if (query(probe, DWORD{sizeof(probe)}, &needed) || needed == 0) return nullptr;
  HeapPtr<BYTE> info = AllocZeroed<BYTE>(needed);
  if (info == nullptr) return nullptr;
  if (!query(info.get(), needed, &needed)) return nullptr;
  return info;
}

}  // namespace

HeapPtr<BYTE> ReadPrinterInfo(HANDLE hPrinter, DWORD level) {
  return ReadSizedRecord([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterW(hPrinter, level, buffer, size, needed);
  });
}

HeapPtr<BYTE> ReadDriverInfo(HANDLE hPrinter, DWORD level) {
  return ReadSizedRecord([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetXJInstallW(hPrinter, nullptr, level, buffer, size, needed);
  });
}

BOOL ReadPrinterDataText(HANDLE hPrinter, LPCWSTR valueName, LPWSTR text, DWORD cchText) {
  if (text == nullptr || cchText == 0) return FALSE;
  text[0] = 0;
  if (cchText < 2) return FALSE;
  // The last character stays free for the null that a stored text may lack.
  const DWORD bytes = (cchText - 1) * sizeof(WCHAR);
  DWORD type = REG_NONE;
  DWORD needed = 0;
  const DWORD error = GetPrinterDataW(hPrinter, const_cast<LPWSTR>(valueName), &type,
                                      reinterpret_cast<LPBYTE>(text), bytes, &needed);
  if (error != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || needed > bytes) {
    text[0] = 0;
    return FALSE;
  }
  text[needed / sizeof(WCHAR)] = 0;
  return TRUE;
}

BOOL ReadPrinterDataDword(HANDLE hPrinter, LPCWSTR valueName, DWORD* value) {
  if (value == nullptr) return FALSE;
  DWORD data = 0;
  DWORD type = REG_NONE;
  DWORD needed = 0;
  const DWORD error = GetPrinterDataW(hPrinter, const_cast<LPWSTR>(valueName), &type,
                                      reinterpret_cast<LPBYTE>(&data), sizeof(data), &needed);
  if (error != ERROR_SUCCESS || needed != sizeof(data)) return FALSE;
  *value = data;
  return TRUE;
}

}  // namespace xjset
