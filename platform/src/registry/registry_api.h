// What the registry calls share: one transaction on the key of a handle, and the copy of a value's
// data into a caller's buffer by the platform's size-probe rules.
#pragma once

#include "registry/key_handles.h"

namespace xj::reg {

// Runs body(db, ref) in one transaction on the key that hkey names and commits a write that
// succeeded. Store failures and allocation failures become their error codes.
template <typename Body>
LSTATUS WithKey(HKEY hkey, StoreTransaction::Mode mode, Body body) {
  try {
    std::u16string user;
    if (const DWORD error = PrepareKey(hkey, user); error != ERROR_SUCCESS) return static_cast<LSTATUS>(error);
    StoreTransaction transaction(mode);
    if (!transaction.ok()) return static_cast<LSTATUS>(transaction.error());
    KeyRef ref;
    if (const DWORD error = ResolveKey(transaction.db(), hkey, user, ref); error != ERROR_SUCCESS) {
      return static_cast<LSTATUS>(error);
    }
    DWORD result = body(transaction.db(), ref);
    if (result == ERROR_SUCCESS && mode == StoreTransaction::Mode::Write) result = transaction.Commit();
    return static_cast<LSTATUS>(result);
  } catch (...) {
    return static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY);
  }
}

bool IsStringType(DWORD type);

// True when string data ends with a null character.
bool EndsWithNull(const std::vector<BYTE>& data);

// Copies a value's data: without a buffer only the size is reported; a buffer that is too small
// gets ERROR_MORE_DATA with the needed size and stays untouched; a string stored without its null
// gets one behind the data when the buffer has room.
DWORD CopyValueData(const Value& value, LPBYTE data, LPDWORD size);

}  // namespace xj::reg
