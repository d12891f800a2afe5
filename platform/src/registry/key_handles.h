// Key handles of the registry area: the predefined roots and the handles that opening a key hands
// out, each naming one key row and the access it was opened with.
#pragma once

#include <string>
#include <string_view>

#include "registry/registry_store.h"

namespace xj::reg {

struct KeyRef {
  KeyId key = 0;
  REGSAM access = 0;
  bool predefined = false;
};

// The key rights that a request for `desired` grants (generic rights mapped to key rights).
REGSAM KeyAccessFor(REGSAM desired);

// True when every right of `needed` was granted.
inline bool Allows(const KeyRef& ref, REGSAM needed) { return (ref.access & needed) == needed; }

// Keys that refuse every write right, as a key whose security grants the user reading only
// (xjsim::SetRegistryKeyReadOnly); for this process.
void SetKeyReadOnly(KeyId key, bool readOnly);
void ForgetReadOnlyKeys();
// ERROR_ACCESS_DENIED when `desired` asks a write right of a read-only key, else ERROR_SUCCESS.
DWORD CheckKeyAccess(KeyId key, REGSAM desired);

// A new handle for an opened key.
HKEY AddKeyHandle(const KeyRef& ref);

// Closes a handle; predefined keys need no closing. False for a handle that was never handed out.
bool RemoveKeyHandle(HKEY hkey);

// Creates the user's tree in a transaction of its own, for a call on HKEY_CURRENT_USER that
// found none; ERROR_SUCCESS when it exists afterwards.
DWORD CreateUserTree(const std::u16string& user);

// The key a handle names: ERROR_INVALID_HANDLE for a handle that was never handed out,
// ERROR_KEY_DELETED when its key is gone. HKEY_CURRENT_USER names the tree of user;
// HKEY_USERS gives ERROR_FILE_NOT_FOUND while the tree of user (the system account's, which is
// always loaded) is missing.
DWORD ResolveKey(sqlite3* db, HKEY hkey, std::u16string_view user, KeyRef& ref);

}  // namespace xj::reg
