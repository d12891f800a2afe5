// Printer data: the values below a printer's key, "DodadovIvizuvData" for GetPrinterDataW and
// SetPrinterDataW. Writing needs a handle with administer access.
#include <cstring>

#include "internal/unicode.h"
#include "spooler/spooler_internal.h"

namespace xj::spl {
namespace {

// Follows the two-call size protocol: the value's byte count is always written to `needed` once
// the value is found, so a caller with a buffer too small gets ERROR_MORE_DATA plus the size to
// allocate. For example, a 12-byte value read with size 8 sets needed to 12 and copies nothing.
DWORD GetData(HANDLE printer, LPCWSTR keyName, LPCWSTR valueName, LPDWORD type, LPBYTE data,
              DWORD size, LPDWORD needed) {
  // A null or empty key name is rejected, as is a null value name or a missing `needed` pointer,
  // before any handle lookup.
  if (needed == nullptr || valueName == nullptr || WideLength(keyName) == 0)
    return ERROR_INVALID_PARAMETER;
  return WithHandle(printer, false,
                    [&](sqlite3* db, PrinterHandle& handle, const std::u16string&) -> DWORD {
                      // A server handle has no printer key to read below.
                      if (handle.server) return ERROR_INVALID_HANDLE;
                      reg::KeyId key = 0;
                      reg::Value value;
                      // FindKey only looks the key up, so reading below a key that was never
                      // written returns the lookup error instead of creating the key.
                      DWORD error = reg::FindKey(db, handle.key, WideView(keyName), key);
                      if (error == ERROR_SUCCESS)
                        error = reg::ReadValue(db, key, WideView(valueName), value);
                      if (error != ERROR_SUCCESS) return error;
                      if (type != nullptr) *type = value.type;
                      *needed = static_cast<DWORD>(value.data.size());
                      if (size < value.data.size()) return ERROR_MORE_DATA;
                      // An empty value succeeds without touching `data`, so a null buffer with
                      // size 0 is accepted for it.
                      if (value.data.empty()) return ERROR_SUCCESS;
                      if (data == nullptr) return ERROR_INVALID_USER_BUFFER;
                      std::memcpy(data, value.data.data(), value.data.size());
                      return ERROR_SUCCESS;
                    });
}

// Writes need administer access, and the key is created if missing, so the first SetPrinterDataExW
// under a new key name makes that key.
DWORD SetData(HANDLE printer, LPCWSTR keyName, LPCWSTR valueName, DWORD type, const BYTE* data,
              DWORD size) {
  // A null data pointer is allowed only with size 0, which writes an empty value.
  if (valueName == nullptr || WideLength(keyName) == 0 || (data == nullptr && size != 0)) {
    return ERROR_INVALID_PARAMETER;
  }
  return WithHandle(
      printer, true, [&](sqlite3* db, PrinterHandle& handle, const std::u16string&) -> DWORD {
        if (handle.server) return ERROR_INVALID_HANDLE;
        if ((handle.access & PRINTER_ACCESS_ADMINISTER) == 0) return ERROR_ACCESS_DENIED;
        reg::KeyId key = 0;
        if (const DWORD error = reg::CreateKey(db, handle.key, WideView(keyName), key);
            error != ERROR_SUCCESS) {
          return error;
        }
        return reg::WriteValue(db, key, WideView(valueName), type, data, size);
      });
}

}  // namespace
}  // namespace xj::spl

// The plain variants always work below the printer's standard data key; the Ex variants take the
// key name from the caller.
DWORD GetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                      LPDWORD pcbNeeded) {
  return xj::spl::GetData(hPrinter, xj::spl::kPrinterDataKey, pValueName, pType, pData, nSize,
                          pcbNeeded);
}

DWORD SetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData) {
  return xj::spl::SetData(hPrinter, xj::spl::kPrinterDataKey, pValueName, Type, pData, cbData);
}

DWORD GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType,
                        LPBYTE pData, DWORD nSize, LPDWORD pcbNeeded) {
  return xj::spl::GetData(hPrinter, pKeyName, pValueName, pType, pData, nSize, pcbNeeded);
}

DWORD SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type,
                        LPBYTE pData, DWORD cbData) {
  return xj::spl::SetData(hPrinter, pKeyName, pValueName, Type, pData, cbData);
}
