// Controls of the simulated system: setting it up, its users, and registry values by path.
#include <sys/stat.h>

#include <utility>

#include "internal/identity.h"
#include "internal/path_map.h"
#include "internal/system_root.h"
#include "internal/unicode.h"
#include "platform/sim_modules.h"
#include "registry/key_handles.h"
#include "spooler/sim_internal.h"
#include "spooler/spooler_internal.h"

namespace xjsim {
namespace {

using xj::StoreTransaction;
namespace reg = xj::reg;

// kWrite goes to each function here that changes rows of the store; kRead goes to lookups and to
// SetRegistryKeyReadOnly, which changes no rows.
constexpr auto kRead = StoreTransaction::Mode::Read;
constexpr auto kWrite = StoreTransaction::Mode::Write;

struct SettingDefault {
  const char* name;
  const char* value;
};
// SetUpStore writes each pair as a system setting, in this order, and stops at the first write
// that fails.
constexpr SettingDefault kSettings[] = {
    {kSettingUserName, kDefaultAdminUser},
    {kSettingComputerName, "XJPC01"},
    {kSettingDomainName, "XJDOMAIN"},
    {kSettingOsVersion, "10.0.19045"},
    {kSettingLanguage, "0407"},
};
// CreateSystem maps each Windows path to a host folder and creates it before the store exists; a
// path that HostPathFor cannot map fails the setup with ERROR_CANTWRITE.
constexpr const char16_t* kFolders[] = {
    xj::spl::kDriverDirectory,    xj::spl::kSpoolDirectory, u"C:\\Users\\anna\\Documents",
    u"C:\\Users\\ben\\Documents", u"C:\\Windows\\Fonts",
};
// SetUpStore adds these ports with AddPort's default monitor argument, after both users are
// written.
constexpr const char16_t* kDefaultPorts[] = {u"LPT1:", u"FILE:"};
constexpr char16_t kFontsKey[] = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// The system's name and release, matching the setting "OSVersion" above.
constexpr std::pair<const char*, const char*> kOperatingSystemValues[] = {
    {"ProductName", "Windows 10 Pro"}, {"ReleaseId", "2009"}, {"CurrentBuild", "19045"}};
constexpr char16_t kKernelModule[] = u"C:\\Windows\\System32\\kernel32.dll";
// Resource text that WriteOperatingSystem hands to WriteResourceOnlyModule for the host file of
// kKernelModule.
constexpr char kKernelVersionScript[] = R"rc(
1 VERSIONINFO
FILEVERSION 10,0,19041,2364
PRODUCTVERSION 10,0,19045,2364
FILEOS 0x40004
FILETYPE 0x2
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904b0"
    BEGIN
      VALUE "FileDescription", "Windows NT BASE API Client DLL"
      VALUE "FileVersion", "10.0.19041.2364"
      VALUE "OriginalFilename", "kernel32"
      VALUE "ProductVersion", "10.0.19045.2364"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
)rc";

// The roots a key path may start with: 0 the machine, 1 the current user, 2 all users.
struct RootName {
  const char* shortName;
  const char* longName;
  int root;
};
// ParseKeyPath compares the first part of a path with both names, ignoring case, so "hkcu" and
// "HKEY_CURRENT_USER" both give 1.
constexpr RootName kRoots[] = {
    {"HKLM", "HKEY_LOCAL_MACHINE", 0},
    {"HKCU", "HKEY_CURRENT_USER", 1},
    {"HKU", "HKEY_USERS", 2},
};

// A key path split into its root and the path below it.
struct KeyPath {
  // -1 marks a first part that matched no entry of kRoots; OpenPath turns it into
  // ERROR_BAD_PATHNAME.
  int root = -1;
  std::u16string rest;
};

// Splits at the first backslash only. "HKLM\\SOFTWARE\\A\\B" gives root 0 and rest
// "SOFTWARE\\A\\B"; "HKCU" alone gives root 1 and an empty rest.
KeyPath ParseKeyPath(const std::string& keyPath) {
  const size_t slash = keyPath.find('\\');
  const std::u16string rootName = ToUtf16(keyPath.substr(0, slash));
  KeyPath path;
  for (const RootName& root : kRoots) {
    if (xj::EqualsNoCase(rootName, ToUtf16(root.shortName)) ||
        xj::EqualsNoCase(rootName, ToUtf16(root.longName))) {
      path.root = root.root;
    }
  }
  if (slash != std::string::npos) path.rest = ToUtf16(keyPath.substr(slash + 1));
  return path;
}

// The key a path names; with create, missing keys (and the user's tree) are made.
DWORD OpenPath(sqlite3* db, const KeyPath& path, const std::u16string& user, bool create,
               reg::KeyId& key) {
  if (path.root < 0) return ERROR_BAD_PATHNAME;
  // Roots 0 and 2 start from fixed keys. Root 1 replaces the users key with the given user's key
  // from UserKey, which may make that user's tree only when create is set.
  reg::KeyId root = path.root == 0 ? reg::kLocalMachineKey : reg::kUsersKey;
  if (path.root == 1) {
    if (const DWORD error = reg::UserKey(db, user, create, root); error != ERROR_SUCCESS)
      return error;
  }
  // Reads pass create as false, so FindKey is used and they never add keys.
  return create ? reg::CreateKey(db, root, path.rest, key) : reg::FindKey(db, root, path.rest, key);
}

// The current user when a path needs one (read before any transaction starts).
std::u16string UserFor(const KeyPath& path) {
  // Only HKCU paths depend on a user; the other roots get an empty name, which OpenPath never
  // uses.
  return path.root == 1 ? xj::CurrentUserName() : std::u16string();
}

// INSERT OR REPLACE replaces any row that a uniqueness constraint would clash with, instead of
// failing. UserKey with create then gives the user a registry tree; its id is not needed here.
DWORD WriteUser(sqlite3* db, std::u16string_view name, bool admin) {
  reg::KeyId tree = 0;
  xj::Statement write(db,
                      "INSERT OR REPLACE INTO users(name_fold, name, admin) VALUES(?1, ?2, ?3)");
  // RemoveUser folds names the same way, so it can find this row through name_fold.
  write.Bind(1, xj::FoldKey(name))
      .Bind(2, xj::Utf16ToUtf8(name))
      .Bind(3, std::int64_t{admin ? 1 : 0});
  if (write.Step() != SQLITE_DONE) return xj::ErrorFromSqlite(sqlite3_errcode(db));
  return reg::UserKey(db, name, true, tree);
}

// The operating system's own description: its name and release in the registry and the version
// resource of kernel32.dll, which programs read to tell the system's version.
DWORD WriteOperatingSystem() {
  // Each value goes through WriteRegistryValue, which opens its own write transaction, so this
  // runs only after SetUpStore's transaction has returned.
  const std::string key = "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  for (const auto& [name, text] : kOperatingSystemValues) {
    RegistryValue value{name, REG_SZ, {}};
    const std::u16string wide = ToUtf16(text);
    const auto* bytes = reinterpret_cast<const BYTE*>(wide.c_str());
    // The REG_SZ data includes the terminating null: "2009" is 4 UTF-16 units plus 1, so 10 bytes.
    value.data.assign(bytes, bytes + (wide.size() + 1) * sizeof(char16_t));
    if (const DWORD error = WriteRegistryValue(key, value); error != ERROR_SUCCESS) return error;
  }
  const std::optional<std::string> kernel = xj::HostPathFor(kKernelModule);
  // A path that cannot be mapped and a non-empty result from WriteResourceOnlyModule both give
  // ERROR_CANTWRITE.
  if (!kernel || !WriteResourceOnlyModule(*kernel, kKernelVersionScript).empty())
    return ERROR_CANTWRITE;
  return ERROR_SUCCESS;
}

DWORD SetUpStore(sqlite3* db) {
  // This runs before the settings are written, and those include the user name setting.
  xj::ForgetStoredUser();
  for (const SettingDefault& setting : kSettings) {
    if (!xj::WriteSystemSetting(db, setting.name, setting.value))
      return xj::ErrorFromSqlite(sqlite3_errcode(db));
  }
  // Each later step runs only while error is still ERROR_SUCCESS, so the first failure is the one
  // returned and no step after it runs.
  DWORD error = WriteUser(db, ToUtf16(kDefaultAdminUser), true);
  if (error == ERROR_SUCCESS) error = WriteUser(db, ToUtf16(kDefaultUser), false);
  for (const char16_t* port : kDefaultPorts) {
    if (error == ERROR_SUCCESS) error = xj::spl::AddPort(db, port);
  }
  // The key that registers the system's fonts, empty: the system's own fonts are not simulated.
  reg::KeyId fonts = 0;
  if (error == ERROR_SUCCESS) error = reg::CreateKey(db, reg::kLocalMachineKey, kFontsKey, fonts);
  return error;
}

}  // namespace

RegistryValue ToSimValue(const xj::reg::Value& value) {
  return RegistryValue{ToUtf8(value.name), value.type, value.data};
}

std::string ToUtf8(std::u16string_view text) { return xj::Utf16ToUtf8(text); }

std::u16string ToUtf16(std::string_view text) { return xj::Utf8ToUtf16(text); }

// Only the store file counts; a system root folder without that file is not a system.
bool SystemExists() {
  struct stat info {};
  return stat((xj::SystemRoot() + "/" + xj::kStoreFileName).c_str(), &info) == 0;
}

DWORD CreateSystem() {
  // The steps run in order: folders, then the store's contents, then the operating system's
  // description, so each step finds what the one before it made.
  if (SystemExists()) return ERROR_ALREADY_EXISTS;
  // Clears the read-only marks held by reg, which SetRegistryKeyReadOnly sets without writing to
  // the store.
  reg::ForgetReadOnlyKeys();
  if (!xj::MakeHostDirectories(xj::SystemRoot())) return ERROR_CANTWRITE;
  for (const char16_t* folder : kFolders) {
    const std::optional<std::string> host = xj::HostPathFor(folder);
    if (!host || !xj::MakeHostDirectories(*host)) return ERROR_CANTWRITE;
  }
  const DWORD error = xj::RunInTransaction(kWrite, SetUpStore);
  // When WriteOperatingSystem fails, the store that was already set up stays in place and its
  // error is returned.
  return error == ERROR_SUCCESS ? WriteOperatingSystem() : error;
}

DWORD AddUser(const std::string& name, bool admin) {
  // Empty names and names that hold a backslash are refused before any transaction starts.
  if (name.empty() || name.find('\\') != std::string::npos) return ERROR_INVALID_NAME;
  return xj::RunInTransaction(kWrite,
                              [&](sqlite3* db) { return WriteUser(db, ToUtf16(name), admin); });
}

DWORD RemoveUser(const std::string& name) {
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) -> DWORD {
    // The name is folded as in WriteUser; sqlite3_changes then tells whether any row matched.
    const std::string fold = xj::FoldKey(ToUtf16(name));
    xj::Statement remove(db, "DELETE FROM users WHERE name_fold = ?1");
    remove.Bind(1, fold);
    if (remove.Step() != SQLITE_DONE) return xj::ErrorFromSqlite(sqlite3_errcode(db));
    if (sqlite3_changes(db) == 0) return ERROR_FILE_NOT_FOUND;
    // The user's grants on printers go in the same transaction, then the registry tree. A user who
    // has no tree still counts as removed.
    xj::Statement grants(db, "DELETE FROM printer_access WHERE user_fold = ?1");
    grants.Bind(1, fold);
    if (grants.Step() != SQLITE_DONE) return xj::ErrorFromSqlite(sqlite3_errcode(db));
    reg::KeyId tree = 0;
    const DWORD error = reg::UserKey(db, ToUtf16(name), false, tree);
    if (error == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    return error != ERROR_SUCCESS ? error : reg::DeleteTree(db, tree, false);
  });
}

DWORD ListUsers(std::vector<User>& users) {
  users.clear();
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    // Rows come ordered by folded name; rows read before a failing step stay in users along with
    // the error.
    xj::Statement query(db, "SELECT name, admin FROM users ORDER BY name_fold");
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW)
      users.push_back(User{query.Text(0), query.Int(1) != 0});
    return rc == SQLITE_DONE ? ERROR_SUCCESS : xj::ErrorFromSqlite(rc);
  });
}

DWORD ReadRegistryKey(const std::string& keyPath, std::vector<RegistryValue>& values,
                      std::vector<std::string>* subKeys) {
  // Both outputs are cleared first. The values and subkey names read before a later step fails are
  // still handed back together with that error.
  values.clear();
  if (subKeys != nullptr) subKeys->clear();
  const KeyPath path = ParseKeyPath(keyPath);
  const std::u16string user = UserFor(path);
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    reg::KeyId key = 0;
    std::vector<reg::Value> stored;
    std::vector<std::u16string> names;
    DWORD error = OpenPath(db, path, user, false, key);
    if (error == ERROR_SUCCESS) error = reg::AllValues(db, key, stored);
    if (error == ERROR_SUCCESS) error = reg::SubKeyNames(db, key, names);
    for (const reg::Value& value : stored) values.push_back(ToSimValue(value));
    for (const std::u16string& name : names) {
      if (subKeys != nullptr) subKeys->push_back(ToUtf8(name));
    }
    return error;
  });
}

DWORD ReadRegistryValue(const std::string& keyPath, const std::string& valueName,
                        RegistryValue& value) {
  const KeyPath path = ParseKeyPath(keyPath);
  const std::u16string user = UserFor(path);
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    reg::KeyId key = 0;
    reg::Value stored;
    DWORD error = OpenPath(db, path, user, false, key);
    if (error == ERROR_SUCCESS) error = reg::ReadValue(db, key, ToUtf16(valueName), stored);
    if (error == ERROR_SUCCESS) value = ToSimValue(stored);
    return error;
  });
}

DWORD SetRegistryKeyReadOnly(const std::string& keyPath, bool readOnly) {
  const KeyPath path = ParseKeyPath(keyPath);
  const std::u16string user = UserFor(path);
  // reg::SetKeyReadOnly takes no database, so the transaction only serves to find the key; a
  // missing key is reported and is not created.
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    reg::KeyId key = 0;
    const DWORD error = OpenPath(db, path, user, false, key);
    if (error == ERROR_SUCCESS) reg::SetKeyReadOnly(key, readOnly);
    return error;
  });
}

DWORD WriteRegistryValue(const std::string& keyPath, const RegistryValue& value) {
  const KeyPath path = ParseKeyPath(keyPath);
  const std::u16string user = UserFor(path);
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) {
    reg::KeyId key = 0;
    // With create set to true, any missing keys along the path, and for HKCU the user's tree, are
    // made before the value is written.
    DWORD error = OpenPath(db, path, user, true, key);
    if (error == ERROR_SUCCESS) {
      error = reg::WriteValue(db, key, ToUtf16(value.name), value.type, value.data.data(),
                              value.data.size());
    }
    return error;
  });
}

}  // namespace xjsim
