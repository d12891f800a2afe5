// The shell's registry helpers: one call opens the subkey, does its work and closes it again.
#include "internal/unicode.h"
#include "registry/registry_api.h"

using xj::StoreTransaction;
using xj::reg::KeyId;
using xj::reg::KeyRef;
using xj::reg::Value;

namespace {

// The key at a subkey path below a handle's key; the handle's own rights apply when the path is
// empty (a subkey the helper opens itself has the rights it asks for).
DWORD OpenForShell(sqlite3* db, const KeyRef& ref, LPCWSTR subKey, REGSAM needed, KeyId& key) {
  // A missing component of the subkey path comes back as ERROR_FILE_NOT_FOUND.
  const std::u16string_view path = xj::WideView(subKey);
  if (path.empty() && !xj::reg::Allows(ref, needed)) return ERROR_ACCESS_DENIED;
  return xj::reg::FindKey(db, ref.key, path, key);
}

}  // namespace

LSTATUS SHGetValueW(HKEY hkey, LPCWSTR pszSubKey, LPCWSTR pszValue, DWORD* pdwType, void* pvData,
                    DWORD* pcbData) {
  // A buffer without a size pointer is refused before any transaction. A null buffer with a size
  // pointer is the size probe handled by CopyValueData.
  if (pvData != nullptr && pcbData == nullptr) return ERROR_INVALID_PARAMETER;
  return xj::reg::WithKey(hkey, StoreTransaction::Mode::Read, [&](sqlite3* db, const KeyRef& ref) {
    KeyId key = 0;
    if (const DWORD error = OpenForShell(db, ref, pszSubKey, KEY_QUERY_VALUE, key);
        error != ERROR_SUCCESS) {
      return error;
    }
    Value value;
    if (const DWORD error = xj::reg::ReadValue(db, key, xj::WideView(pszValue), value);
        error != ERROR_SUCCESS) {
      return error;
    }
    // The type is reported as REG_SZ; nothing in this function expands the text.
    if (value.type == REG_EXPAND_SZ) value.type = REG_SZ;
    if (value.type == REG_SZ && !xj::reg::EndsWithNull(value.data)) {
      // An odd size is first padded to even, then a two-byte null is added. For example, 5 bytes
      // become 8. Only this copy changes, not the stored value.
      value.data.resize(value.data.size() + value.data.size() % 2 + sizeof(WCHAR), 0);
    }
    if (pdwType != nullptr) *pdwType = value.type;
    return xj::reg::CopyValueData(value, static_cast<LPBYTE>(pvData), pcbData);
  });
}

LSTATUS SHSetValueW(HKEY hkey, LPCWSTR pszSubKey, LPCWSTR pszValue, DWORD dwType, LPCVOID pvData,
                    DWORD cbData) {
  // A size without data is refused before any transaction starts.
  if (pvData == nullptr && cbData != 0) return ERROR_NOACCESS;
  return xj::reg::WithKey(hkey, StoreTransaction::Mode::Write, [&](sqlite3* db, const KeyRef& ref) {
    const std::u16string_view path = xj::WideView(pszSubKey);
    if (path.empty() && !xj::reg::Allows(ref, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    KeyId key = 0;
    DWORD error = xj::reg::FindKey(db, ref.key, path, key);
    // Creating a missing path needs KEY_CREATE_SUB_KEY on the handle. An existing subkey path is
    // written without a rights check on the handle.
    if (error == ERROR_FILE_NOT_FOUND) {
      if (!xj::reg::Allows(ref, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
      error = xj::reg::CreateKey(db, ref.key, path, key);
    }
    if (error != ERROR_SUCCESS) return error;
    return xj::reg::WriteValue(db, key, xj::WideView(pszValue), dwType,
                               static_cast<const BYTE*>(pvData), cbData);
  });
}

LSTATUS SHDeleteKeyW(HKEY hkey, LPCWSTR pszSubKey) {
  return xj::reg::WithKey(hkey, StoreTransaction::Mode::Write, [&](sqlite3* db, const KeyRef& ref) {
    const std::u16string_view path = xj::WideView(pszSubKey);
    // An empty path clears the handle's key of all subkeys and values but keeps the key itself.
    if (path.empty()) return xj::reg::DeleteTree(db, ref.key, true);
    KeyId key = 0;
    if (const DWORD error = xj::reg::FindKey(db, ref.key, path, key); error != ERROR_SUCCESS)
      return error;
    // The named subkey goes with its whole subtree. DeleteTree refuses this for the two fixed
    // roots.
    return xj::reg::DeleteTree(db, key, false);
  });
}
