// The registry calls: argument checks, access rights and size probes over the rows of
// registry_store.
#include "registry/registry_api.h"

#include <algorithm>
#include <cstring>

#include "internal/unicode.h"

namespace xj::reg {

// Data of these types gets a wide null appended by CopyValueData when it is stored without one.
bool IsStringType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Only an even byte count that ends in two zero bytes counts: {'a',0,0,0} qualifies, while a
// three-byte buffer never does.
bool EndsWithNull(const std::vector<BYTE>& data) {
  const size_t size = data.size();
  return size >= 2 && size % 2 == 0 && data[size - 1] == 0 && data[size - 2] == 0;
}

// Size probing works in three steps. A null size returns success without copying, and callers
// reject data without size beforehand. A null buffer only reports the needed byte count. A buffer
// that is too small gets ERROR_MORE_DATA with the needed size and is left unwritten.
DWORD CopyValueData(const Value& value, LPBYTE data, LPDWORD size) {
  const auto needed = static_cast<DWORD>(value.data.size());
  if (size == nullptr) return ERROR_SUCCESS;
  if (data == nullptr) {
    *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (needed > 0) std::memcpy(data, value.data.data(), needed);
  // The null is added only when at least two spare bytes remain, and *size still reports the
  // stored length. For example, 6 stored bytes of "abc" in an 8-byte buffer get bytes 6 and 7
  // zeroed, and *size becomes 6.
  if (IsStringType(value.type) && !EndsWithNull(value.data) && *size - needed >= sizeof(WCHAR)) {
    data[needed] = 0;
    data[needed + 1] = 0;
  }
  *size = needed;
  return ERROR_SUCCESS;
}

}  // namespace xj::reg

using xj::StoreTransaction;
using xj::reg::KeyId;
using xj::reg::KeyRef;
using xj::reg::Value;

namespace {

constexpr auto kRead = StoreTransaction::Mode::Read;
constexpr auto kWrite = StoreTransaction::Mode::Write;

// A subkey path may not start with a separator.
bool IsBadPath(LPCWSTR path) { return path != nullptr && path[0] == u'\\'; }

// Copies a name with its null into a buffer of *count characters; ERROR_MORE_DATA when it does
// not fit. On success *count is the length without the null.
DWORD CopyName(std::u16string_view name, LPWSTR buffer, LPDWORD count) {
  // The count must cover the null: "Run" needs *count of at least 4, and on failure *count stays
  // as the caller passed it.
  if (name.size() + 1 > *count) return ERROR_MORE_DATA;
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  *count = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  // *phkResult is cleared first, so every failure after this point leaves it null.
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  if (IsBadPath(lpSubKey)) return ERROR_BAD_PATHNAME;
  return xj::reg::WithKey(hKey, kRead, [&](sqlite3* db, const KeyRef& ref) {
    KeyId found = 0;
    DWORD error = xj::reg::FindKey(db, ref.key, xj::WideView(lpSubKey), found);
    // The read-only check runs on the found key before any handle exists. The handle's rights come
    // from samDesired alone, not from the rights of the handle it was opened through.
    if (error == ERROR_SUCCESS) error = xj::reg::CheckKeyAccess(found, samDesired);
    if (error == ERROR_SUCCESS)
      *phkResult = xj::reg::AddKeyHandle({found, xj::reg::KeyAccessFor(samDesired)});
    return error;
  });
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                        const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  // Unlike RegOpenKeyExW, a null subkey is rejected here.
  if (phkResult == nullptr || lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  if (IsBadPath(lpSubKey)) return ERROR_BAD_PATHNAME;
  KeyId key = 0;
  bool created = false;
  // The key id and the created flag leave the lambda by reference, and a handle is added only
  // after WithKey returned success.
  const LSTATUS result = xj::reg::WithKey(hKey, kWrite, [&](sqlite3* db, const KeyRef& ref) {
    const std::u16string_view path = xj::WideView(lpSubKey);
    DWORD error = xj::reg::FindKey(db, ref.key, path, key);
    // An existing key needs no right on the parent, only the read-only check; created stays false,
    // so the disposition reads REG_OPENED_EXISTING_KEY.
    if (error == ERROR_SUCCESS) return xj::reg::CheckKeyAccess(key, samDesired);
    if (error != ERROR_FILE_NOT_FOUND) return error;
    // Creating needs KEY_CREATE_SUB_KEY on the parent handle; the predefined roots always have it
    // through KEY_ALL_ACCESS.
    if (!xj::reg::Allows(ref, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    error = xj::reg::CreateKey(db, ref.key, path, key);
    created = error == ERROR_SUCCESS;
    return error;
  });
  if (result != ERROR_SUCCESS) return result;
  *phkResult = xj::reg::AddKeyHandle({key, xj::reg::KeyAccessFor(samDesired)});
  if (lpdwDisposition != nullptr)
    *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

// A handle that was already closed or never handed out gives ERROR_INVALID_HANDLE.
LSTATUS RegCloseKey(HKEY hKey) {
  return xj::reg::RemoveKeyHandle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData) {
  // A buffer without its size is refused, but a size without a buffer is a size probe.
  if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr))
    return ERROR_INVALID_PARAMETER;
  return xj::reg::WithKey(hKey, kRead, [&](sqlite3* db, const KeyRef& ref) {
    if (!xj::reg::Allows(ref, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    Value value;
    if (const DWORD error = xj::reg::ReadValue(db, ref.key, xj::WideView(lpValueName), value);
        error != ERROR_SUCCESS) {
      return error;
    }
    // The type is written even when the copy then returns ERROR_MORE_DATA.
    if (lpType != nullptr) *lpType = value.type;
    return xj::reg::CopyValueData(value, lpData, lpcbData);
  });
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
  // A null buffer with a size of 0 writes an empty value.
  if (lpData == nullptr && cbData != 0) return ERROR_NOACCESS;
  return xj::reg::WithKey(hKey, kWrite, [&](sqlite3* db, const KeyRef& ref) {
    if (!xj::reg::Allows(ref, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    return xj::reg::WriteValue(db, ref.key, xj::WideView(lpValueName), dwType, lpData, cbData);
  });
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  return xj::reg::WithKey(hKey, kWrite, [&](sqlite3* db, const KeyRef& ref) {
    if (!xj::reg::Allows(ref, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    return xj::reg::DeleteValue(db, ref.key, xj::WideView(lpValueName));
  });
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  if (lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  if (IsBadPath(lpSubKey)) return ERROR_BAD_PATHNAME;
  return xj::reg::WithKey(hKey, kWrite, [&](sqlite3* db, const KeyRef& ref) {
    const std::u16string_view path = xj::WideView(lpSubKey);
    // An empty path on a root handle would name the root itself.
    if (path.empty() && ref.predefined) return ERROR_ACCESS_DENIED;
    KeyId key = 0;
    if (const DWORD error = xj::reg::FindKey(db, ref.key, path, key); error != ERROR_SUCCESS)
      return error;
    // A user's profile below HKEY_USERS is a loaded hive's root, which stays.
    if (ref.key == xj::reg::kUsersKey && xj::reg::SplitKeyPath(path).size() == 1)
      return ERROR_ACCESS_DENIED;
    return xj::reg::DeleteKey(db, key);
  });
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                      LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                      PFILETIME lpftLastWriteTime) {
  if (lpName == nullptr || lpcchName == nullptr || lpReserved != nullptr)
    return ERROR_INVALID_PARAMETER;
  return xj::reg::WithKey(hKey, kRead, [&](sqlite3* db, const KeyRef& ref) {
    if (!xj::reg::Allows(ref, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    std::u16string name;
    if (const DWORD error = xj::reg::SubKeyAt(db, ref.key, dwIndex, name); error != ERROR_SUCCESS)
      return error;
    // When the name does not fit, the call returns ERROR_MORE_DATA before the class or time
    // outputs are touched.
    if (const DWORD error = CopyName(name, lpName, lpcchName); error != ERROR_SUCCESS) return error;
    // No classes or write times are stored, so the class comes back empty and the time as zero.
    if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0) lpClass[0] = 0;
    if (lpcchClass != nullptr) *lpcchClass = 0;
    if (lpftLastWriteTime != nullptr) *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                      LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpValueName == nullptr || lpcchValueName == nullptr || lpReserved != nullptr ||
      (lpData != nullptr && lpcbData == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  return xj::reg::WithKey(hKey, kRead, [&](sqlite3* db, const KeyRef& ref) {
    // Enumerating values needs the same KEY_QUERY_VALUE right as querying one.
    if (!xj::reg::Allows(ref, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    Value value;
    if (const DWORD error = xj::reg::ValueAt(db, ref.key, dwIndex, value); error != ERROR_SUCCESS)
      return error;
    // When the name does not fit, neither the type nor the data is written.
    if (const DWORD error = CopyName(value.name, lpValueName, lpcchValueName);
        error != ERROR_SUCCESS)
      return error;
    if (lpType != nullptr) *lpType = value.type;
    return xj::reg::CopyValueData(value, lpData, lpcbData);
  });
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                         LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                         LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                         LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
  if (lpReserved != nullptr) return ERROR_INVALID_PARAMETER;
  return xj::reg::WithKey(hKey, kRead, [&](sqlite3* db, const KeyRef& ref) {
    if (!xj::reg::Allows(ref, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::vector<std::u16string> names;
    std::vector<Value> values;
    if (const DWORD error = xj::reg::SubKeyNames(db, ref.key, names); error != ERROR_SUCCESS)
      return error;
    if (const DWORD error = xj::reg::AllValues(db, ref.key, values); error != ERROR_SUCCESS)
      return error;
    // Name lengths are counted in characters without the null, and data in bytes: subkeys "A" and
    // "Printers" give 8.
    size_t longestKey = 0, longestName = 0, largestData = 0;
    for (const std::u16string& name : names) longestKey = std::max(longestKey, name.size());
    for (const Value& value : values) {
      longestName = std::max(longestName, value.name.size());
      largestData = std::max(largestData, value.data.size());
    }
    if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0) lpClass[0] = 0;
    if (lpcchClass != nullptr) *lpcchClass = 0;
    if (lpcSubKeys != nullptr) *lpcSubKeys = static_cast<DWORD>(names.size());
    if (lpcbMaxSubKeyLen != nullptr) *lpcbMaxSubKeyLen = static_cast<DWORD>(longestKey);
    // The class and security descriptor sizes are reported as 0 because neither is stored.
    if (lpcbMaxClassLen != nullptr) *lpcbMaxClassLen = 0;
    if (lpcValues != nullptr) *lpcValues = static_cast<DWORD>(values.size());
    if (lpcbMaxValueNameLen != nullptr) *lpcbMaxValueNameLen = static_cast<DWORD>(longestName);
    if (lpcbMaxValueLen != nullptr) *lpcbMaxValueLen = static_cast<DWORD>(largestData);
    if (lpcbSecurityDescriptor != nullptr) *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime != nullptr) *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
  });
}
