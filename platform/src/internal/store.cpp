#include "internal/store.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "internal/system_root.h"

namespace xj {
namespace {

// "XJSY": marks the database as a system store, so that a foreign SQLite file is refused.
constexpr int kApplicationId = 0x584A5359;
constexpr int kBusyTimeoutMs = 20000;

// Tables of every area. New tables are added here; existing ones are never changed in place.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS settings(
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS users(
  name_fold TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  admin INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS reg_keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER NOT NULL,
  name TEXT NOT NULL,
  name_fold TEXT NOT NULL,
  UNIQUE(parent, name_fold));
INSERT OR IGNORE INTO reg_keys(id, parent, name, name_fold) VALUES
  (1, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE'),
  (2, 0, 'HKEY_USERS', 'HKEY_USERS');
CREATE TABLE IF NOT EXISTS reg_values(
  key INTEGER NOT NULL,
  name TEXT NOT NULL,
  name_fold TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE(key, name_fold));
CREATE TABLE IF NOT EXISTS printer_access(
  printer_fold TEXT NOT NULL,
  user_fold TEXT NOT NULL,
  access INTEGER NOT NULL,
  PRIMARY KEY(printer_fold, user_fold));
CREATE TABLE IF NOT EXISTS print_jobs(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  printer TEXT NOT NULL,
  printer_fold TEXT NOT NULL,
  document TEXT NOT NULL,
  output_file TEXT NOT NULL,
  datatype TEXT NOT NULL,
  user TEXT NOT NULL,
  status INTEGER NOT NULL,
  pages INTEGER NOT NULL DEFAULT 0,
  size INTEGER NOT NULL DEFAULT 0,
  submitted INTEGER NOT NULL,
  devmode BLOB NOT NULL);
-- The bytes of jobs spooled before spool files were kept.
CREATE TABLE IF NOT EXISTS print_job_data(
  job INTEGER NOT NULL,
  data BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS print_job_data_job ON print_job_data(job);
CREATE TABLE IF NOT EXISTS print_job_owners(
  job INTEGER PRIMARY KEY,
  pid INTEGER NOT NULL,
  started INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS user_groups(
  user_fold TEXT PRIMARY KEY,
  groups TEXT NOT NULL);
)sql";
// The schema's version (user_version); a store of this version is opened without a write.
constexpr int kSchemaVersion = 2;

// synchronous levels: a commit waits for the disk (FULL) or leaves that to a later one (NORMAL).
constexpr const char* kSynchronousNormal = "PRAGMA synchronous=1";
constexpr const char* kSynchronousFull = "PRAGMA synchronous=2";
// A commit that leaves more pages than this in the log moves the log into the store file (a
// checkpoint, which waits for the disk twice); 0: never. SQLite's own default for writes; none
// for progress, whose log waits for the next write.
constexpr int kCheckpointPages = 1000;
constexpr int kNoCheckpoint = 0;
// A process that leaves the log at its close still moves it into the store file once it holds
// this many pages: the first process to open the store after a close reads the whole log left to
// it (about 0.35 ms a megabyte), and that log is never started over until it is moved.
constexpr int kMostLeftLogPages = 64;

// A statement prepared on the connection, kept until it closes.
struct CachedStatement {
  sqlite3_stmt* stmt = nullptr;
  bool inUse = false;
};

std::recursive_mutex storeMutex;
sqlite3* connection = nullptr;
pid_t connectionPid = 0;
bool connectionReadOnly = false;
bool connectionLogged = false;  // the store keeps its commits in a log (WAL), as it is set up
const char* connectionSynchronous = nullptr;  // the level last set on the connection
int connectionCheckpoint = -1;  // the log size at which a commit checkpoints; 0: never
bool leaveLogAtClose = false;   // the close moves no small log into the store file
int logPages = 0;               // the pages in the log after this process's last commit
std::unordered_map<std::string, CachedStatement> statementCache;  // by SQL text

// Commits of the whole system, counted in a file next to the store that every process maps; null
// when it could not be mapped, and then reads do not linger.
std::uint64_t* commitCounter = nullptr;
// A read transaction that a Read left open for the next one; readCommits is the count loaded
// before it began, so it holds at least every commit counted up to that value.
bool readLingers = false;
std::uint64_t readCommits = 0;

// The process id, asked of the system once and again in the child of a fork: every transaction
// checks it, and a system call each time was a good part of a page's cost.
pid_t processId = 0;
void RememberProcessId() { processId = getpid(); }
pid_t ProcessId() {
  static const bool remembered =
      (RememberProcessId(), pthread_atfork(nullptr, nullptr, RememberProcessId) == 0);
  (void)remembered;
  return processId;
}
std::string lastErrorText;
int openDepth = 0;  // transactions open on the thread that holds storeMutex
// What this process reads, counted: a new snapshot for every transaction that does not take up
// the lingering read, and for every change the connection made (its changed rows, as SQLite
// counts them, were snapshotChanges when the snapshot began).
std::uint64_t snapshotCount = 0;
sqlite3_int64 snapshotChanges = 0;
std::vector<std::function<void()>> afterCommit;  // of the open transaction, in order

DWORD Fail(DWORD error, std::string text) {
  lastErrorText = std::move(text);
  return error;
}

std::string StorePath() { return SystemRoot() + "/" + kStoreFileName; }

// Keeps the reason of a failed step when the store turns out to be damaged; gives rc.
int NoteDamage(sqlite3* db, int rc) {
  if ((rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    lastErrorText = "the system store " + StorePath() + " is damaged: " + sqlite3_errmsg(db);
  }
  return rc;
}

// Why the store file cannot be written, for a connection that SQLite opened read-only.
std::string ReadOnlyReason(const std::string& path) {
  if (access(path.c_str(), W_OK) != 0) return std::strerror(errno);
  return "the file or its folder cannot be written";
}

// File name suffix of the commit counter next to the store.
constexpr const char* kCommitCounterSuffix = "-commits";

// Maps the system's commit counter, creating its file with the store's permissions (and always
// writable for its owner, should the store be read-only now); null when the file cannot be made
// or mapped (a read-only system folder).
std::uint64_t* MapCommitCounter(const std::string& storePath) {
  struct stat store {};
  const mode_t mode =
      (stat(storePath.c_str(), &store) == 0 ? store.st_mode & 0777 : 0644) | S_IRUSR | S_IWUSR;
  const std::string path = storePath + kCommitCounterSuffix;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
  if (fd < 0) return nullptr;
  struct stat counter {};
  void* mapped = MAP_FAILED;
  // Growing a file of fewer bytes adds zeros; one of the full size is left as it is.
  if (fstat(fd, &counter) == 0 && (counter.st_size >= static_cast<off_t>(sizeof(std::uint64_t)) ||
                                   ftruncate(fd, sizeof(std::uint64_t)) == 0)) {
    mapped = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  close(fd);
  return mapped == MAP_FAILED ? nullptr : static_cast<std::uint64_t*>(mapped);
}

void UnmapCommitCounter() {
  if (commitCounter != nullptr) munmap(commitCounter, sizeof(std::uint64_t));
  commitCounter = nullptr;
}

// The counter is shared between processes, which only a lock-free atomic is.
static_assert(std::atomic_ref<std::uint64_t>::is_always_lock_free);

std::uint64_t CommitsSoFar() {
  return commitCounter == nullptr ? 0 : std::atomic_ref<std::uint64_t>(*commitCounter).load();
}

// Counts a commit (or one that may have happened) for every process's lingering reads. A counter
// that could not be mapped when the store opened (no file handle left) is tried again, since
// other processes may hold it.
void CountCommit() {
  if (commitCounter == nullptr) commitCounter = MapCommitCounter(StorePath());
  if (commitCounter != nullptr) std::atomic_ref<std::uint64_t>(*commitCounter).fetch_add(1);
}

// Reads the store's marks; ERROR_SUCCESS, or the reason the file is not a usable store.
DWORD CheckStoreFile(sqlite3* db, const std::string& path, bool created) {
  int applicationId = -1;
  int pageCount = -1;
  {
    Statement id(db, "PRAGMA application_id");
    Statement pages(db, "PRAGMA page_count");
    if (!id.ok() || !pages.ok() || id.Step() != SQLITE_ROW || pages.Step() != SQLITE_ROW) {
      const DWORD error = ErrorFromSqlite(sqlite3_errcode(db));
      return Fail(error == ERROR_REGISTRY_CORRUPT ? error : ERROR_CANTOPEN,
                  "the system store " + path +
                      (error == ERROR_REGISTRY_CORRUPT ? " is damaged or not a store: "
                                                       : " cannot be read: ") +
                      sqlite3_errmsg(db));
    }
    applicationId = static_cast<int>(id.Int(0));
    pageCount = static_cast<int>(pages.Int(0));
  }
  // An empty file where a store was is reported, never set up again as an empty system.
  if (pageCount == 0 && !created)
    return Fail(ERROR_REGISTRY_CORRUPT, "the system store " + path + " is an empty file");
  if (pageCount > 0 && applicationId != kApplicationId)
    return Fail(ERROR_REGISTRY_CORRUPT, "the file " + path + " is not a system store");
  return ERROR_SUCCESS;
}

// True when the store's journal is a log, in which readers never hold up a writer.
bool KeepsLog(sqlite3* db) {
  Statement mode(db, "PRAGMA journal_mode");
  return mode.Step() == SQLITE_ROW && mode.Text(0) == "wal";
}

int SchemaVersion(sqlite3* db) {
  Statement version(db, "PRAGMA user_version");
  return version.Step() == SQLITE_ROW ? static_cast<int>(version.Int(0)) : -1;
}

// Creates the tables that are missing, unless the store has them all; a read-only store is used
// as it is.
DWORD SetUpTables(sqlite3* db, const std::string& path) {
  if (connectionReadOnly || SchemaVersion(db) == kSchemaVersion) return ERROR_SUCCESS;
  const bool setUp =
      Execute(db, "PRAGMA journal_mode=WAL") && Execute(db, "BEGIN IMMEDIATE") &&
      Execute(db, kSchema) &&
      Execute(db, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str()) &&
      Execute(db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str()) &&
      Execute(db, "COMMIT");
  CountCommit();
  if (!setUp) {
    const DWORD error = ErrorFromSqlite(sqlite3_errcode(db));
    return Fail(error,
                "the system store " + path +
                    (error == ERROR_REGISTRY_CORRUPT ? " is damaged: " : " cannot be set up: ") +
                    sqlite3_errmsg(db));
  }
  return ERROR_SUCCESS;
}

// Sets the log size at which a commit checkpoints.
void UseCheckpoint(int pages) { connectionCheckpoint = pages; }

// Runs after each commit into the log: counts its pages and checkpoints at the size set (as
// SQLite's own automatic checkpoint does, which this hook replaces).
int AfterLogCommit(void*, sqlite3* db, const char* name, int pages) {
  logPages = pages;
  if (connectionCheckpoint > 0 && pages >= connectionCheckpoint) {
    int logged = 0, moved = 0;
    if (sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, &logged, &moved) ==
            SQLITE_OK &&
        logged == moved) {
      logPages = 0;  // all moved: the next commit starts the log over
    }
  }
  return SQLITE_OK;
}

// Opens the store, creating it only where no file is; ERROR_SUCCESS or the reason it cannot be
// used. The connection closes when the process ends (see DropConnection).
DWORD OpenConnection() {
  const std::string path = StorePath();
  struct stat info {};
  const bool created = stat(path.c_str(), &info) != 0 && errno == ENOENT;
  sqlite3* db = nullptr;
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (created ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    const std::string why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return Fail(ERROR_CANTOPEN, "cannot open the system store " + path + ": " + why);
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 0);
  connectionReadOnly = sqlite3_db_readonly(db, "main") == 1;
  DWORD error = CheckStoreFile(db, path, created);
  if (error == ERROR_SUCCESS) {
    commitCounter = MapCommitCounter(path);
    error = SetUpTables(db, path);
  }
  if (error != ERROR_SUCCESS) {
    UnmapCommitCounter();
    sqlite3_close(db);
    return error;
  }
  static const bool closesAtExit = std::atexit(CloseStore) == 0;
  (void)closesAtExit;
  connectionLogged = KeepsLog(db);
  connection = db;
  connectionPid = ProcessId();
  connectionSynchronous = nullptr;
  connectionCheckpoint = kNoCheckpoint;
  logPages = 0;
  sqlite3_wal_hook(db, AfterLogCommit, nullptr);
  return ERROR_SUCCESS;
}

// Sets how the next commit waits for the disk; false when the connection refuses.
bool UseSynchronous(const char* level) {
  if (connectionSynchronous == level) return true;
  // A kept statement of the connection: a job's commits change the level back and forth.
  Statement set(connection, level);
  if (set.Step() != SQLITE_DONE) return false;
  connectionSynchronous = level;
  return true;
}

// Forgets the connection with its statements and lingering read; closes it (which ends that
// read, and moves the log into the store file unless the process leaves a small one) only in the
// process that opened it (after a fork it belongs to the parent).
void DropConnection() {
  if (connection != nullptr && connectionPid == ProcessId()) {
    for (auto& [sql, cached] : statementCache) sqlite3_finalize(cached.stmt);
    if (leaveLogAtClose && logPages < kMostLeftLogPages)
      sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(connection);
  }
  statementCache.clear();
  connection = nullptr;
  readLingers = false;
  UnmapCommitCounter();
}

}  // namespace

void CloseStore() {
  std::lock_guard<std::recursive_mutex> lock(storeMutex);
  DropConnection();
}

void LeaveStoreLogAtClose() {
  std::lock_guard<std::recursive_mutex> lock(storeMutex);
  leaveLogAtClose = true;
}

std::string StoreErrorText() {
  std::lock_guard<std::recursive_mutex> lock(storeMutex);
  return lastErrorText;
}

DWORD ErrorFromSqlite(int result) {
  switch (result & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    case SQLITE_NOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_FULL:
      return ERROR_DISK_FULL;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return ERROR_REGISTRY_CORRUPT;
    case SQLITE_CANTOPEN:
      return ERROR_CANTOPEN;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return ERROR_CANTWRITE;
    default:
      return ERROR_CANTREAD;
  }
}

bool Execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

namespace {

// Runs BEGIN, COMMIT or ROLLBACK as a prepared statement of the connection; SQLITE_OK when done.
int RunControl(sqlite3* db, const char* sql) {
  Statement control(db, sql);
  const int rc = control.Step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Takes up the lingering read transaction when nothing was committed anywhere since it began.
bool ReuseLingeringRead() {
  if (!readLingers || CommitsSoFar() != readCommits) return false;
  readLingers = false;
  return true;
}

void EndLingeringRead() {
  if (!readLingers) return;
  readLingers = false;
  RunControl(connection, "ROLLBACK");
}

// True when a Read's transaction may stay open for the next Read: commits are counted, the store
// keeps a log (without one a reader holds up every writer), SQLite has not ended the transaction,
// it wrote nothing, and its last step did not fail.
bool MayLinger(sqlite3* db) {
  const int last = sqlite3_errcode(db);
  return commitCounter != nullptr && connectionLogged && sqlite3_get_autocommit(db) == 0 &&
         sqlite3_txn_state(db, nullptr) != SQLITE_TXN_WRITE &&
         (last == SQLITE_OK || last == SQLITE_ROW || last == SQLITE_DONE);
}

}  // namespace

StoreTransaction::StoreTransaction(Mode mode) : lock_(storeMutex) {
  // A transaction begun while this thread has one open joins it: the outer one commits.
  if (openDepth > 0) {
    joined_ = true;
    ++openDepth;
    db_ = connection;
    return;
  }
  lastErrorText.clear();
  if (connection != nullptr && connectionPid != ProcessId()) DropConnection();
  if (connection == nullptr) {
    error_ = OpenConnection();
    if (error_ != ERROR_SUCCESS) return;
  }
  const bool write = mode != Mode::Read;
  if (!write && ReuseLingeringRead()) {
    Open(Mode::Read);
    return;
  }
  EndLingeringRead();
  ++snapshotCount;
  if (write && connectionReadOnly) {
    const std::string path = StorePath();
    error_ = Fail(ERROR_CANTWRITE,
                  "the system store " + path + " is read-only: " + ReadOnlyReason(path));
    return;
  }
  if (write && !UseSynchronous(mode == Mode::Write ? kSynchronousFull : kSynchronousNormal)) {
    error_ = ErrorFromSqlite(sqlite3_errcode(connection));
    return;
  }
  // A checkpoint waits for the disk, which progress never does.
  if (write) UseCheckpoint(mode == Mode::Write ? kCheckpointPages : kNoCheckpoint);
  // A read's snapshot is taken at its first step, after this load: it holds every commit counted.
  if (!write) readCommits = CommitsSoFar();
  const int rc = RunControl(connection, write ? "BEGIN IMMEDIATE" : "BEGIN");
  if (rc != SQLITE_OK) {
    error_ = ErrorFromSqlite(rc);
    return;
  }
  Open(mode);
}

void StoreTransaction::Open(Mode mode) {
  mode_ = mode;
  open_ = true;
  ++openDepth;
  db_ = connection;
}

StoreTransaction::~StoreTransaction() {
  if (joined_ || db_ != nullptr) --openDepth;
  if (!joined_) afterCommit.clear();
  if (!open_) return;
  if (mode_ == Mode::Read && MayLinger(db_)) {
    readLingers = true;
    return;
  }
  RunControl(db_, "ROLLBACK");
}

DWORD StoreTransaction::Commit() {
  if (joined_) return ERROR_SUCCESS;
  if (!open_) return error_ != ERROR_SUCCESS ? error_ : ERROR_INVALID_HANDLE;
  const int rc = RunControl(db_, "COMMIT");
  // Counted even when it failed: other processes' lingering reads then look again.
  CountCommit();
  if (rc != SQLITE_OK) return ErrorFromSqlite(rc);
  open_ = false;
  std::vector<std::function<void()>> actions;
  actions.swap(afterCommit);
  for (const auto& action : actions) action();
  return ERROR_SUCCESS;
}

std::uint64_t ReadSnapshot() {
  std::lock_guard<std::recursive_mutex> lock(storeMutex);
  if (openDepth == 0 || connection == nullptr) return 0;
  const sqlite3_int64 changes = sqlite3_total_changes64(connection);
  if (changes != snapshotChanges) {
    snapshotChanges = changes;
    ++snapshotCount;
  }
  return snapshotCount;
}

void AfterCommit(std::function<void()> action) {
  std::lock_guard<std::recursive_mutex> lock(storeMutex);
  afterCommit.push_back(std::move(action));
}

Statement::Statement(sqlite3* db, const char* sql) {
  std::lock_guard<std::recursive_mutex> lock(storeMutex);
  // The connection's statements are prepared once; one in use (a statement stepping while
  // another of the same text runs) gets a copy of its own.
  if (db == connection && connectionPid == ProcessId()) {
    const auto [found, added] = statementCache.try_emplace(sql);
    CachedStatement& cached = found->second;
    if (added && sqlite3_prepare_v2(db, sql, -1, &cached.stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(cached.stmt);
      statementCache.erase(found);
      return;
    }
    if (!cached.inUse) {
      cached.inUse = true;
      stmt_ = cached.stmt;
      cached_ = &cached.inUse;
      return;
    }
  }
  if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() {
  if (cached_ == nullptr) {
    sqlite3_finalize(stmt_);
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(storeMutex);
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  *cached_ = false;
}

Statement& Statement::Bind(int index, std::string_view text) {
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

namespace {

// A zero-length blob is stored as an empty blob, not as NULL.
void BindBytes(sqlite3_stmt* stmt, int index, const void* data, size_t size,
               sqlite3_destructor_type keep) {
  static const BYTE kEmpty = 0;
  sqlite3_bind_blob(stmt, index, size == 0 ? &kEmpty : data, static_cast<int>(size), keep);
}

}  // namespace

Statement& Statement::BindBlob(int index, const void* data, size_t size) {
  BindBytes(stmt_, index, data, size, SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

int Statement::Step() {
  return stmt_ == nullptr ? SQLITE_ERROR
                          : NoteDamage(sqlite3_db_handle(stmt_), sqlite3_step(stmt_));
}

void Statement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  return text == nullptr ? std::string()
                         : std::string(reinterpret_cast<const char*>(text),
                                       static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::vector<BYTE> Statement::Blob(int column) const {
  const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  return data == nullptr ? std::vector<BYTE>() : std::vector<BYTE>(data, data + size);
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::optional<std::string> ReadSystemSetting(sqlite3* db, std::string_view name) {
  Statement query(db, "SELECT value FROM settings WHERE name = ?1");
  query.Bind(1, name);
  if (query.Step() != SQLITE_ROW) return std::nullopt;
  return query.Text(0);
}

bool WriteSystemSetting(sqlite3* db, std::string_view name, std::string_view value) {
  Statement write(db, "INSERT OR REPLACE INTO settings(name, value) VALUES(?1, ?2)");
  write.Bind(1, name).Bind(2, value);
  return write.Step() == SQLITE_DONE;
}

std::optional<std::string> SystemSetting(std::string_view name) {
  StoreTransaction transaction(StoreTransaction::Mode::Read);
  if (!transaction.ok()) return std::nullopt;
  return ReadSystemSetting(transaction.db(), name);
}

}  // namespace xj
