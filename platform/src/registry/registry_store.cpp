/*
 * Keeps the registry as rows of reg_keys (parent, name, folded name) and reg_values (key, name,
 * folded name, type, data), and runs each lookup, write or delete as SQLite statements on the
 * caller's connection. Names are matched through FoldKey, while inserts store the original
 * spelling as UTF-8. Paths are walked one component at a time by SplitKeyPath and FindChild, and
 * CreateKey inserts each component that FindChild reports missing. FindChild, KeyExists, ReadValue
 * and AllValues keep their results, misses included, in static SnapshotCache objects, so repeated
 * reads skip the query. The typed helpers at the end build and read the byte layouts of text, list
 * and DWORD values.
 */
#include "registry/registry_store.h"

#include <cstring>
#include <optional>
#include <utility>

#include "internal/unicode.h"
#include "security/security_internal.h"

namespace xj::reg {
namespace {

// The system error code of a failed statement.
DWORD StepError(sqlite3* db, int rc) {
  // When the step's own result code maps to ERROR_SUCCESS, the connection's last error code is
  // tried instead.
  const DWORD error = ErrorFromSqlite(rc);
  return error != ERROR_SUCCESS ? error : ErrorFromSqlite(sqlite3_errcode(db));
}

DWORD PrepareError(sqlite3* db) {
  // A failed prepare whose connection code maps to success is still reported, as ERROR_CANTREAD.
  const DWORD error = ErrorFromSqlite(sqlite3_errcode(db));
  return error != ERROR_SUCCESS ? error : ERROR_CANTREAD;
}

// Runs a statement that returns no rows.
DWORD Run(sqlite3* db, Statement& statement) {
  // A statement that failed to prepare is never stepped.
  if (!statement.ok()) return PrepareError(db);
  const int rc = statement.Step();
  return rc == SQLITE_DONE ? ERROR_SUCCESS : StepError(db, rc);
}

// What a process reads of the registry while nothing changes is read once: a job reads the same
// keys and values again and again (each call with its size probe). A key or value found missing
// is kept too, as 0 or as no value.
constexpr KeyId kNoKey = 0;

// The cache is keyed by parent id and folded name. A miss is kept as kNoKey, so a name looked up
// again while missing skips the query too.
DWORD FindChild(sqlite3* db, KeyId parent, std::u16string_view name, KeyId& child) {
  static SnapshotCache<std::pair<KeyId, std::string>, KeyId> kept;
  std::pair<KeyId, std::string> key{parent, FoldKey(name)};
  if (const KeyId* found = kept.Find(key)) {
    if (*found == kNoKey) return ERROR_FILE_NOT_FOUND;
    child = *found;
    return ERROR_SUCCESS;
  }
  Statement query(db, "SELECT id FROM reg_keys WHERE parent = ?1 AND name_fold = ?2");
  if (!query.ok()) return PrepareError(db);
  query.Bind(1, parent).Bind(2, key.second);
  const int rc = query.Step();
  if (rc == SQLITE_DONE) {
    kept.Keep(key, kNoKey);
    return ERROR_FILE_NOT_FOUND;
  }
  // Step errors are returned without being kept, so the next call queries again.
  if (rc != SQLITE_ROW) return StepError(db, rc);
  child = query.Int(0);
  kept.Keep(key, child);
  return ERROR_SUCCESS;
}

// The row stores both the spelling as given and the folded form that lookups match on. The new id
// is the row's rowid.
DWORD InsertChild(sqlite3* db, KeyId parent, std::u16string_view name, KeyId& child) {
  Statement insert(db, "INSERT INTO reg_keys(parent, name, name_fold) VALUES(?1, ?2, ?3)");
  if (!insert.ok()) return PrepareError(db);
  insert.Bind(1, parent).Bind(2, Utf16ToUtf8(name)).Bind(3, FoldKey(name));
  const DWORD error = Run(db, insert);
  if (error == ERROR_SUCCESS) child = sqlite3_last_insert_rowid(db);
  return error;
}

// Column order name, type, data is what every value SELECT in this file returns.
Value ValueFromRow(const Statement& row) {
  Value value;
  value.name = Utf8ToUtf16(row.Text(0));
  value.type = static_cast<DWORD>(row.Int(1));
  value.data = row.Blob(2);
  return value;
}

}  // namespace

std::vector<std::u16string_view> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  // Using <= lets the last component be handled after the final separator. For example, a path of
  // a, two backslashes, b and a trailing backslash yields {"a", "b"}; an empty path yields no
  // parts.
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool KeyExists(sqlite3* db, KeyId key) {
  static SnapshotCache<KeyId, bool> kept;
  if (const bool* found = kept.Find(key)) return *found;
  Statement query(db, "SELECT 1 FROM reg_keys WHERE id = ?1");
  query.Bind(1, key);
  const int rc = query.Step();
  // A failed step reads as missing and is not kept, so a later call asks the store again.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return false;
  kept.Keep(key, rc == SQLITE_ROW);
  return rc == SQLITE_ROW;
}

DWORD KeyName(sqlite3* db, KeyId key, std::u16string& name) {
  Statement query(db, "SELECT name FROM reg_keys WHERE id = ?1");
  if (!query.ok()) return PrepareError(db);
  query.Bind(1, key);
  const int rc = query.Step();
  // The id is already known, so a missing row means the key was removed.
  if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
  if (rc != SQLITE_ROW) return StepError(db, rc);
  name = Utf8ToUtf16(query.Text(0));
  return ERROR_SUCCESS;
}

DWORD FindKey(sqlite3* db, KeyId parent, std::u16string_view path, KeyId& found) {
  KeyId current = parent;
  for (std::u16string_view part : SplitKeyPath(path)) {
    // current is passed both as the parent, copied by value, and as the output, so each step
    // starts from the previous child. A missing component stops the walk with ERROR_FILE_NOT_FOUND
    // and leaves found untouched.
    if (const DWORD error = FindChild(db, current, part, current); error != ERROR_SUCCESS)
      return error;
  }
  found = current;
  return ERROR_SUCCESS;
}

DWORD CreateKey(sqlite3* db, KeyId parent, std::u16string_view path, KeyId& key, bool* created) {
  KeyId current = parent;
  bool madeLast = false;
  for (std::u16string_view part : SplitKeyPath(path)) {
    DWORD error = FindChild(db, current, part, current);
    // madeLast is reset for every component, so *created describes only the last one. For example,
    // with a existing and b missing, the path a\b reports true; an empty path reports false and
    // returns parent.
    madeLast = error == ERROR_FILE_NOT_FOUND;
    if (madeLast) error = InsertChild(db, current, part, current);
    if (error != ERROR_SUCCESS) return error;
  }
  key = current;
  if (created != nullptr) *created = madeLast;
  return ERROR_SUCCESS;
}

DWORD UserKey(sqlite3* db, std::u16string_view user, bool create, KeyId& key) {
  // A backslash would split the user name into several path components. Rejecting it, and an empty
  // name, keeps the tree a single child of kUsersKey, named by the formatted SID.
  if (user.empty() || user.find(u'\\') != std::u16string_view::npos) return ERROR_INVALID_PARAMETER;
  const sec::SidBytes sid = sec::UserSid(user);
  if (sid.empty()) return ERROR_INVALID_PARAMETER;
  const std::u16string name = sec::FormatSid(sid.data());
  return create ? CreateKey(db, kUsersKey, name, key) : FindKey(db, kUsersKey, name, key);
}

DWORD ReadValue(sqlite3* db, KeyId key, std::u16string_view name, Value& value) {
  // A missing value is kept as nullopt; a found one is kept and handed out as a copy.
  static SnapshotCache<std::pair<KeyId, std::string>, std::optional<Value>> kept;
  std::pair<KeyId, std::string> id{key, FoldKey(name)};
  if (const std::optional<Value>* found = kept.Find(id)) {
    if (!*found) return ERROR_FILE_NOT_FOUND;
    value = **found;
    return ERROR_SUCCESS;
  }
  Statement query(db, "SELECT name, type, data FROM reg_values WHERE key = ?1 AND name_fold = ?2");
  if (!query.ok()) return PrepareError(db);
  query.Bind(1, key).Bind(2, id.second);
  const int rc = query.Step();
  if (rc == SQLITE_DONE) {
    kept.Keep(id, std::nullopt);
    return ERROR_FILE_NOT_FOUND;
  }
  if (rc != SQLITE_ROW) return StepError(db, rc);
  value = ValueFromRow(query);
  kept.Keep(id, value);
  return ERROR_SUCCESS;
}

DWORD WriteValue(sqlite3* db, KeyId key, std::u16string_view name, DWORD type, const BYTE* data,
                 size_t size) {
  // On a name clash only type and data are updated, so the existing row's rowid and stored name
  // stay. That rowid is what ValueAt and AllValues order by.
  Statement write(
      db,
      "INSERT INTO reg_values(key, name, name_fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(key, name_fold) DO UPDATE SET type = excluded.type, data = excluded.data");
  if (!write.ok()) return PrepareError(db);
  write.Bind(1, key).Bind(2, Utf16ToUtf8(name)).Bind(3, FoldKey(name)).Bind(4, std::int64_t{type});
  write.BindBlob(5, data, size);
  return Run(db, write);
}

DWORD DeleteValue(sqlite3* db, KeyId key, std::u16string_view name) {
  Statement remove(db, "DELETE FROM reg_values WHERE key = ?1 AND name_fold = ?2");
  if (!remove.ok()) return PrepareError(db);
  remove.Bind(1, key).Bind(2, FoldKey(name));
  if (const DWORD error = Run(db, remove); error != ERROR_SUCCESS) return error;
  // sqlite3_changes counts the rows this DELETE removed; zero means no value had that name.
  return sqlite3_changes(db) > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// Each call runs the query again with OFFSET index. The order by folded name stays stable between
// calls only while the key's children are unchanged.
DWORD SubKeyAt(sqlite3* db, KeyId key, DWORD index, std::u16string& name) {
  Statement query(
      db, "SELECT name FROM reg_keys WHERE parent = ?1 ORDER BY name_fold LIMIT 1 OFFSET ?2");
  if (!query.ok()) return PrepareError(db);
  query.Bind(1, key).Bind(2, std::int64_t{index});
  const int rc = query.Step();
  if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
  if (rc != SQLITE_ROW) return StepError(db, rc);
  name = Utf8ToUtf16(query.Text(0));
  return ERROR_SUCCESS;
}

DWORD ValueAt(sqlite3* db, KeyId key, DWORD index, Value& value) {
  Statement query(
      db,
      "SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY rowid LIMIT 1 OFFSET ?2");
  if (!query.ok()) return PrepareError(db);
  query.Bind(1, key).Bind(2, std::int64_t{index});
  const int rc = query.Step();
  if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
  if (rc != SQLITE_ROW) return StepError(db, rc);
  value = ValueFromRow(query);
  return ERROR_SUCCESS;
}

DWORD SubKeyNames(sqlite3* db, KeyId key, std::vector<std::u16string>& names) {
  Statement query(db, "SELECT name FROM reg_keys WHERE parent = ?1 ORDER BY name_fold");
  if (!query.ok()) return PrepareError(db);
  query.Bind(1, key);
  // On a step error the names read so far stay in the output.
  names.clear();
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) names.push_back(Utf8ToUtf16(query.Text(0)));
  return rc == SQLITE_DONE ? ERROR_SUCCESS : StepError(db, rc);
}

DWORD AllValues(sqlite3* db, KeyId key, std::vector<Value>& values) {
  // Only a complete read is kept; on a step error the output holds a partial list and nothing is
  // cached.
  static SnapshotCache<KeyId, std::vector<Value>> kept;
  if (const std::vector<Value>* found = kept.Find(key)) {
    values = *found;
    return ERROR_SUCCESS;
  }
  Statement query(db, "SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY rowid");
  if (!query.ok()) return PrepareError(db);
  query.Bind(1, key);
  values.clear();
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) values.push_back(ValueFromRow(query));
  if (rc != SQLITE_DONE) return StepError(db, rc);
  kept.Keep(key, values);
  return ERROR_SUCCESS;
}

DWORD DeleteKey(sqlite3* db, KeyId key) {
  // The two fixed roots can never be removed this way. A key with any child is refused with
  // ERROR_ACCESS_DENIED as well.
  if (key == kLocalMachineKey || key == kUsersKey) return ERROR_ACCESS_DENIED;
  Statement children(db, "SELECT 1 FROM reg_keys WHERE parent = ?1 LIMIT 1");
  if (!children.ok()) return PrepareError(db);
  children.Bind(1, key);
  if (children.Step() == SQLITE_ROW) return ERROR_ACCESS_DENIED;
  Statement values(db, "DELETE FROM reg_values WHERE key = ?1");
  Statement row(db, "DELETE FROM reg_keys WHERE id = ?1");
  values.Bind(1, key);
  row.Bind(1, key);
  // Values go first so that no value rows are left pointing at a deleted key.
  if (const DWORD error = Run(db, values); error != ERROR_SUCCESS) return error;
  return Run(db, row);
}

DWORD DeleteTree(sqlite3* db, KeyId key, bool keepKey) {
  // With keepKey true a root is allowed: its contents are cleared and the root row stays.
  if (!keepKey && (key == kLocalMachineKey || key == kUsersKey)) return ERROR_ACCESS_DENIED;
  // The key's whole subtree; the key itself is dropped from it when it stays.
  constexpr const char* kTree =
      "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
      "SELECT k.id FROM reg_keys k JOIN tree t ON k.parent = t.id) ";
  Statement values(
      db,
      (std::string(kTree) + "DELETE FROM reg_values WHERE key IN (SELECT id FROM tree)").c_str());
  Statement keys(db, (std::string(kTree) +
                      "DELETE FROM reg_keys WHERE id IN (SELECT id FROM tree) AND id <> ?2")
                         .c_str());
  values.Bind(1, key);
  // With keepKey false, ?2 is 0, the id this file uses for no key, so the whole subtree is
  // deleted.
  keys.Bind(1, key).Bind(2, keepKey ? key : KeyId{0});
  if (const DWORD error = Run(db, values); error != ERROR_SUCCESS) return error;
  return Run(db, keys);
}

std::vector<BYTE> TextData(std::u16string_view text) {
  // The extra zeroed char16_t is the null. For example, "ab" gives 6 bytes: a, b, then two zero
  // bytes.
  std::vector<BYTE> data((text.size() + 1) * sizeof(char16_t), 0);
  std::memcpy(data.data(), text.data(), text.size() * sizeof(char16_t));
  return data;
}

std::u16string JoinMultiText(const std::vector<std::u16string>& items) {
  std::u16string joined;
  for (const std::u16string& item : items) {
    joined += item;
    joined += u'\0';
  }
  // For example, {"a","b"} gives a\0b\0, and TextData adds the closing null, for 10 bytes. An
  // empty list gives one null plus TextData's, so 4 bytes.
  if (items.empty()) joined += u'\0';
  return joined;
}

std::vector<BYTE> MultiTextData(const std::vector<std::u16string>& items) {
  return TextData(JoinMultiText(items));
}

std::vector<BYTE> DwordData(DWORD value) {
  // memcpy keeps the host's byte order.
  std::vector<BYTE> data(sizeof value);
  std::memcpy(data.data(), &value, sizeof value);
  return data;
}

std::u16string TextOf(const Value& value) {
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ && value.type != REG_MULTI_SZ) return {};
  // An odd trailing byte is dropped by the integer division.
  std::u16string text(value.data.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), value.data.data(), text.size() * sizeof(char16_t));
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

std::vector<std::u16string> MultiTextOf(const Value& value) {
  std::vector<std::u16string> items;
  const std::u16string all = TextOf(value);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find(u'\0', start);
    if (end == std::u16string::npos) end = all.size();
    // Nulls inside the list survive TextOf. For example, a\0\0b yields only {"a"}.
    if (end == start) break;  // an empty item ends the list
    items.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

DWORD DwordOf(const Value& value, DWORD fallback) {
  // Only the size is checked, not the type, so any four-byte value is read as a DWORD.
  if (value.data.size() != sizeof(DWORD)) return fallback;
  DWORD result = 0;
  std::memcpy(&result, value.data.data(), sizeof result);
  return result;
}

std::u16string ReadText(sqlite3* db, KeyId key, std::u16string_view name) {
  Value value;
  // Any read failure, including a store error, yields "", the same as a missing or empty value.
  return ReadValue(db, key, name, value) == ERROR_SUCCESS ? TextOf(value) : std::u16string();
}

DWORD WriteText(sqlite3* db, KeyId key, std::u16string_view name, std::u16string_view text) {
  const std::vector<BYTE> data = TextData(text);
  return WriteValue(db, key, name, REG_SZ, data.data(), data.size());
}

DWORD WriteDword(sqlite3* db, KeyId key, std::u16string_view name, DWORD value) {
  const std::vector<BYTE> data = DwordData(value);
  return WriteValue(db, key, name, REG_DWORD, data.data(), data.size());
}

}  // namespace xj::reg
