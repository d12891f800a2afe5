// The system store: one SQLite database in the simulated system's folder that holds the registry,
// the spooler's state and the system's settings, shared by every process of the simulated system.
// Each API call runs in one transaction; writes take the database's write lock at the start
// (BEGIN IMMEDIATE), so a read-modify-write of two processes never loses an update. A read's
// transaction is left open when it ends, and the process's next read takes it up as long as no
// process committed since it began: every commit counts itself in a counter file next to the
// store ("system.db-commits") that all processes map, so a read sees every commit whose call
// returned before the read began, and reads in a row cost no locks. A write, a changed count or
// a closed connection ends the lingering read; without the counter file or the store's log
// (WAL) reads do not linger. While a process that read stays idle, its snapshot keeps the log
// from starting over: the log grows by what others commit until that process calls again.
// Statements are prepared once per connection and kept until it closes.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base.h"

namespace xj {

// File name of the store inside the system folder.
inline constexpr const char* kStoreFileName = "system.db";

// Closes the process's connection, which ends its lingering read and moves the committed log
// into the store file unless the process leaves it (the next transaction opens it again). Runs
// when the process ends.
void CloseStore();

// Makes the process's close leave a committed log of fewer than 64 pages for the next process
// whose close moves it (a larger one it moves itself): a process that only adds records, such as
// a print job, then waits for no disk at its end. The log is kept, not started over, so the next
// commit into it waits for the disk no more than its own.
void LeaveStoreLogAtClose();

// Why the last transaction failed when the store itself was the cause (it cannot be opened, is
// damaged, is an empty file, or is read-only and a write was asked), for a clear message; "" when
// it was not.
std::string StoreErrorText();

// One transaction on the store. Check ok(); on failure error() holds the system error code
// (ERROR_CANTOPEN for a store that cannot be opened, ERROR_REGISTRY_CORRUPT for a file that is
// not a store, is damaged or is empty, ERROR_CANTWRITE for a write on a read-only store). A
// missing store file is created; an existing one is never set up again. The destructor rolls back
// what was not committed. A transaction begun while the thread has one open joins it, and only the
// outer one commits or rolls back.
class StoreTransaction {
 public:
  // Write commits and waits until the disk holds the commit. Progress commits without waiting
  // (the pages and bytes of a job as they come): a process that stops keeps it, a machine that
  // stops may lose it, and the next Write's commit makes it durable with everything before it.
  // Progress also leaves the log to grow until that Write, which moves it into the store file.
  enum class Mode { Read, Write, Progress };
  explicit StoreTransaction(Mode mode);
  ~StoreTransaction();
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

  bool ok() const { return db_ != nullptr; }
  DWORD error() const { return error_; }
  sqlite3* db() const { return db_; }

  // Commits; ERROR_SUCCESS or the mapped failure.
  [[nodiscard]] DWORD Commit();

 private:
  void Open(Mode mode);

  std::unique_lock<std::recursive_mutex> lock_;
  Mode mode_ = Mode::Read;
  sqlite3* db_ = nullptr;
  DWORD error_ = ERROR_SUCCESS;
  bool open_ = false;
  bool joined_ = false;  // nested in a transaction of this thread: the outer one commits
};

// Runs action once this thread's open transaction has committed, still under the store's lock;
// a transaction that ends without committing drops it. For state kept beside the store that must
// change only with what the store holds.
void AfterCommit(std::function<void()> action);

// Runs body(db) in one transaction and commits a write whose body returned ERROR_SUCCESS. Gives the
// body's result, the store's error, or ERROR_NOT_ENOUGH_MEMORY when an allocation throws.
template <typename Body>
DWORD RunInTransaction(StoreTransaction::Mode mode, Body body) {
  try {
    StoreTransaction transaction(mode);
    if (!transaction.ok()) return transaction.error();
    DWORD result = body(transaction.db());
    if (result == ERROR_SUCCESS && mode != StoreTransaction::Mode::Read)
      result = transaction.Commit();
    return result;
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

// A prepared statement with positional parameters (1-based) and columns (0-based). On the
// store's connection it is the connection's kept statement of that text, reset when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::int64_t value);
  Statement& BindBlob(int index, const void* data, size_t size);
  Statement& BindNull(int index);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  void Reset();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  std::vector<BYTE> Blob(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool* cached_ = nullptr;  // the kept statement's in-use mark; null for a statement of its own
};

// A number for what this thread reads of the store: it stays the same while reads in a row share
// one transaction (nothing was committed anywhere in between) and nothing changes in it, and
// changes with every other transaction and every change. 0 outside a transaction: nothing read
// then may be kept.
std::uint64_t ReadSnapshot();

// Results read in one snapshot (see ReadSnapshot), kept for the rest of it: what a process reads
// again and again while nothing changes is read once. It keeps and gives only inside a
// transaction of the calling thread (which holds the store's lock), and forgets all it holds when
// the snapshot changes.
template <typename Key, typename Value>
class SnapshotCache {
 public:
  // The kept value of key, or null.
  const Value* Find(const Key& key) {
    if (!Current()) return nullptr;
    const auto found = kept_.find(key);
    return found == kept_.end() ? nullptr : &found->second;
  }
  void Keep(const Key& key, const Value& value) {
    if (Current()) kept_.insert_or_assign(key, value);
  }

 private:
  // Outside a transaction the cache is left alone: another thread's transaction may use it.
  bool Current() {
    const std::uint64_t snapshot = ReadSnapshot();
    if (snapshot == 0) return false;
    if (snapshot != snapshot_) {
      kept_.clear();
      snapshot_ = snapshot;
    }
    return true;
  }

  std::uint64_t snapshot_ = 0;
  std::map<Key, Value> kept_;
};

// Runs SQL without results; true on success.
bool Execute(sqlite3* db, const char* sql);

// Maps an SQLite result code to a system error code.
DWORD ErrorFromSqlite(int result);

// System settings (user name, computer name, version, language ...) kept in the store.
std::optional<std::string> ReadSystemSetting(sqlite3* db, std::string_view name);
bool WriteSystemSetting(sqlite3* db, std::string_view name, std::string_view value);

// A convenience read of one setting in its own transaction.
std::optional<std::string> SystemSetting(std::string_view name);

}  // namespace xj
