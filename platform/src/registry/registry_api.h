// What the registry calls share: one transaction on the key of a handle, and the copy of a value's
// data into a caller's buffer by the platform's size-probe rules.
#pragma once

#include "internal/identity.h"
#include "registry/key_handles.h"

namespace xj::reg {

// Runs body(db, ref) in one transaction on the key that hkey names and commits a write that
// succeeded. A call on HKEY_CURRENT_USER whose user has no tree yet creates it and runs again, so
// that the common call costs one transaction; so does a call on HKEY_USERS while the system
// account's tree (S-1-5-18, always loaded on the platform) is missing. Store failures and
// allocation failures become their error codes.
template <typename Body>
LSTATUS WithKey(HKEY hkey, StoreTransaction::Mode mode, Body body) {
  try {
    const std::u16string user = hkey == HKEY_CURRENT_USER ? CurrentUserName()
                                : hkey == HKEY_USERS      ? std::u16string(kSystemAccount)
                                                          : std::u16string();
    bool noUserTree = false;
    const auto run = [&] {
      return RunInTransaction(mode, [&](sqlite3* db) {
        KeyRef ref;
        const DWORD error = ResolveKey(db, hkey, user, ref);
        noUserTree = !user.empty() && error == ERROR_FILE_NOT_FOUND;
        return error != ERROR_SUCCESS ? error : body(db, ref);
      });
    };
    DWORD result = run();
    if (noUserTree) {
      result = CreateUserTree(user);
      if (result == ERROR_SUCCESS) result = run();
    }
    return static_cast<LSTATUS>(result);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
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
