/*
 * Hands out and resolves registry key handles through one process-wide HandleTable of KeyRef, and
 * keeps a mutex-guarded set of keys that refuse write rights. Opening a key maps the requested
 * rights with KeyAccessFor, refuses writes to read-only keys with CheckKeyAccess, then stores the
 * key and its rights with AddKeyHandle. Later calls go through ResolveKey, which maps
 * HKEY_LOCAL_MACHINE, HKEY_USERS and HKEY_CURRENT_USER to fixed store keys without the table, and
 * checks that a table handle's key row still exists.
 */
#include "registry/key_handles.h"

#include <mutex>
#include <set>

#include "internal/handle_table.h"
#include "internal/identity.h"

namespace xj::reg {
namespace {

// Table numbers are used directly as HKEY values by AddKeyHandle, and are read back by Number.
HandleTable<KeyRef>& Handles() {
  static HandleTable<KeyRef> table(0x00100000);
  return table;
}

std::uintptr_t Number(HKEY hkey) { return reinterpret_cast<std::uintptr_t>(hkey); }

}  // namespace

REGSAM KeyAccessFor(REGSAM desired) {
  // Only key rights and the WOW64 view flags pass through unchanged; each generic right widens to
  // its key set, so GENERIC_READ yields KEY_READ and MAXIMUM_ALLOWED yields KEY_ALL_ACCESS.
  REGSAM access = desired & (KEY_ALL_ACCESS | KEY_WOW64_64KEY | KEY_WOW64_32KEY);
  if ((desired & (GENERIC_ALL | MAXIMUM_ALLOWED)) != 0) access |= KEY_ALL_ACCESS;
  if ((desired & GENERIC_READ) != 0) access |= KEY_READ;
  if ((desired & GENERIC_WRITE) != 0) access |= KEY_WRITE;
  if ((desired & GENERIC_EXECUTE) != 0) access |= KEY_EXECUTE;
  return access;
}

namespace {

struct ReadOnlyKeys {
  std::mutex lock;
  std::set<KeyId> keys;
};

ReadOnlyKeys& TheReadOnlyKeys() {
  static ReadOnlyKeys keys;
  return keys;
}

// Any of these rights counts as a write on a read-only key, including DELETE and the
// security-changing rights as well as value and subkey changes.
constexpr REGSAM kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;

}  // namespace

void SetKeyReadOnly(KeyId key, bool readOnly) {
  ReadOnlyKeys& readOnlyKeys = TheReadOnlyKeys();
  std::lock_guard<std::mutex> guard(readOnlyKeys.lock);
  if (readOnly) {
    readOnlyKeys.keys.insert(key);
  } else {
    readOnlyKeys.keys.erase(key);
  }
}

void ForgetReadOnlyKeys() {
  ReadOnlyKeys& readOnlyKeys = TheReadOnlyKeys();
  std::lock_guard<std::mutex> guard(readOnlyKeys.lock);
  readOnlyKeys.keys.clear();
}

DWORD CheckKeyAccess(KeyId key, REGSAM desired) {
  // A request with no write right passes without taking the lock: GENERIC_READ maps to KEY_READ,
  // which shares no bit with kWriteRights, while GENERIC_WRITE brings KEY_SET_VALUE and is refused
  // on a read-only key.
  if ((KeyAccessFor(desired) & kWriteRights) == 0) return ERROR_SUCCESS;
  ReadOnlyKeys& readOnlyKeys = TheReadOnlyKeys();
  std::lock_guard<std::mutex> guard(readOnlyKeys.lock);
  return readOnlyKeys.keys.count(key) != 0 ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

HKEY AddKeyHandle(const KeyRef& ref) { return reinterpret_cast<HKEY>(Handles().Add(ref)); }

bool RemoveKeyHandle(HKEY hkey) {
  // The predefined roots are never in the table, so closing one reports success and leaves the
  // table untouched.
  if (hkey == HKEY_LOCAL_MACHINE || hkey == HKEY_CURRENT_USER || hkey == HKEY_USERS) return true;
  return Handles().Remove(Number(hkey)).has_value();
}

DWORD CreateUserTree(const std::u16string& user) {
  // UserKey is asked to create the tree, and Commit runs only when it succeeded; otherwise its
  // error is returned without a commit.
  StoreTransaction writing(StoreTransaction::Mode::Write);
  if (!writing.ok()) return writing.error();
  KeyId key = 0;
  if (const DWORD error = UserKey(writing.db(), user, true, key); error != ERROR_SUCCESS)
    return error;
  return writing.Commit();
}

DWORD ResolveKey(sqlite3* db, HKEY hkey, std::u16string_view user, KeyRef& ref) {
  if (hkey == HKEY_LOCAL_MACHINE || hkey == HKEY_USERS || hkey == HKEY_CURRENT_USER) {
    // The roots carry full access and predefined=true; HKEY_LOCAL_MACHINE names kLocalMachineKey,
    // while HKEY_USERS and HKEY_CURRENT_USER start from kUsersKey.
    ref = KeyRef{hkey == HKEY_LOCAL_MACHINE ? kLocalMachineKey : kUsersKey, KEY_ALL_ACCESS, true};
    // For HKEY_CURRENT_USER, ref.key is replaced by the user's tree, which is looked up but not
    // created here.
    if (hkey == HKEY_CURRENT_USER) return UserKey(db, user, false, ref.key);
    KeyId profile = 0;
    // For HKEY_USERS, the user's tree is only checked for existence; ref keeps kUsersKey.
    return hkey == HKEY_USERS ? UserKey(db, user, false, profile) : ERROR_SUCCESS;
  }
  const std::optional<KeyRef> found = Handles().Find(Number(hkey));
  if (!found) return ERROR_INVALID_HANDLE;
  // A handle stays in the table after its key is deleted, so each resolve checks the row again.
  if (!KeyExists(db, found->key)) return ERROR_KEY_DELETED;
  ref = *found;
  return ERROR_SUCCESS;
}

}  // namespace xj::reg
