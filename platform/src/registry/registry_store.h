// The registry's rows in the system store: keys (a parent and a name) and values (name, type,
// data). Every function works inside the caller's transaction and returns a system error code.
// Names are matched by their folded form and keep their original spelling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "internal/store.h"
#include "platform/registry.h"

namespace xj::reg {

using KeyId = std::int64_t;

// The two fixed roots of the tree (rows created with the store).
inline constexpr KeyId kLocalMachineKey = 1;
inline constexpr KeyId kUsersKey = 2;

struct Value {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// The components of a relative key path; empty components (doubled or final separators) are
// skipped.
std::vector<std::u16string_view> SplitKeyPath(std::u16string_view path);

bool KeyExists(sqlite3* db, KeyId key);
// The name of a key as it was created; ERROR_KEY_DELETED when the key is gone.
DWORD KeyName(sqlite3* db, KeyId key, std::u16string& name);

// The key at a path below parent (an empty path is parent itself); ERROR_FILE_NOT_FOUND when a
// component is missing.
DWORD FindKey(sqlite3* db, KeyId parent, std::u16string_view path, KeyId& found);

// Like FindKey, creating the missing components; *created tells whether the last one is new.
DWORD CreateKey(sqlite3* db, KeyId parent, std::u16string_view path, KeyId& key,
                bool* created = nullptr);

// A user's own tree, named by the user's SID as the platform names a loaded profile
// (HKEY_USERS\S-1-5-21-...; the system account's is HKEY_USERS\S-1-5-18); with create it is made
// when missing.
DWORD UserKey(sqlite3* db, std::u16string_view user, bool create, KeyId& key);

// One value; ERROR_FILE_NOT_FOUND when it is missing.
DWORD ReadValue(sqlite3* db, KeyId key, std::u16string_view name, Value& value);
// Creates or replaces a value; a replaced value keeps its place in the enumeration and its name's
// spelling.
DWORD WriteValue(sqlite3* db, KeyId key, std::u16string_view name, DWORD type, const BYTE* data,
                 size_t size);
DWORD DeleteValue(sqlite3* db, KeyId key, std::u16string_view name);

// The index-th subkey by folded name, or value by creation; ERROR_NO_MORE_ITEMS past the end.
DWORD SubKeyAt(sqlite3* db, KeyId key, DWORD index, std::u16string& name);
DWORD ValueAt(sqlite3* db, KeyId key, DWORD index, Value& value);

// All subkey names (in enumeration order) or all values of a key.
DWORD SubKeyNames(sqlite3* db, KeyId key, std::vector<std::u16string>& names);
DWORD AllValues(sqlite3* db, KeyId key, std::vector<Value>& values);

// Deletes a key without subkeys (ERROR_ACCESS_DENIED while it has some) and its values.
DWORD DeleteKey(sqlite3* db, KeyId key);
// Deletes a key's subkeys and values, and with keepKey false the key itself.
DWORD DeleteTree(sqlite3* db, KeyId key, bool keepKey);

// Typed helpers for the values the system keeps: text values are stored with their null.
std::vector<BYTE> TextData(std::u16string_view text);
// The items of a list each followed by a null, an empty list as one null; the list's closing null
// is left to the text's own.
std::u16string JoinMultiText(const std::vector<std::u16string>& items);
std::vector<BYTE> MultiTextData(const std::vector<std::u16string>& items);
std::vector<BYTE> DwordData(DWORD value);
// The text of a string value without its final nulls ("" for other types).
std::u16string TextOf(const Value& value);
std::vector<std::u16string> MultiTextOf(const Value& value);
// A DWORD value, or fallback when the value is not four bytes long.
DWORD DwordOf(const Value& value, DWORD fallback);

// Reads a text value of a key; "" when it is missing.
std::u16string ReadText(sqlite3* db, KeyId key, std::u16string_view name);
// Writes a text value (REG_SZ with its null).
DWORD WriteText(sqlite3* db, KeyId key, std::u16string_view name, std::u16string_view text);
// Writes a REG_DWORD value.
DWORD WriteDword(sqlite3* db, KeyId key, std::u16string_view name, DWORD value);

}  // namespace xj::reg
