// The registry and TCP/IP port clean-ups: which keys, values and ports are counted and removed for
// printers that no longer exist, and what stays.
#include "install/installer/cleanup_registry.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "installer_fixture.h"

namespace {

using xjtest::InstallerTest;

// The per-user settings key; the tests create it below HKEY_CURRENT_USER, and it is also found
// below each user under HKEY_USERS.
constexpr char16_t kSettings[] = u"SOFTWARE\\Pell Quorvant GmbH\\Driver";
constexpr char16_t kServerPrinters[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
constexpr char16_t kPrintPrinters[] =
    u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers";
constexpr char16_t kMigration[] =
    u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Print\\PrinterMigrationEx";
constexpr char16_t kDevModePerUser[] = u"Printers\\DevModePerUser";
// This path is used below HKEY_USERS.
constexpr char16_t kSystemConvertCount[] = u"S-1-5-18\\Printers\\ConvertUserDevModesCount";
constexpr char16_t kTcpIpPorts[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports";

// RegCreateKeyExW creates every missing level of the path; the handle is closed at once, because
// only the key's existence matters.
bool MakeKey(HKEY root, const std::u16string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

bool KeyExists(HKEY root, const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// SHSetValueW creates the key if needed. The data is always the DWORD 1, because the clean-ups
// look only at value names.
bool SetValue(HKEY root, const std::u16string& path, const std::u16string& name) {
  const DWORD data = 1;
  return SHSetValueW(root, path.c_str(), name.c_str(), REG_DWORD, &data, sizeof(data)) ==
         ERROR_SUCCESS;
}

bool ValueExists(HKEY root, const std::u16string& path, const std::u16string& name) {
  DWORD data = 0;
  // The buffer fits a DWORD. Only DWORD values are written here, so a success result means the
  // value exists.
  DWORD size = sizeof(data);
  return SHGetValueW(root, path.c_str(), name.c_str(), nullptr, &data, &size) == ERROR_SUCCESS;
}

// Adds a printer of a driver of another maker on the port(s), which the system has.
void AddPrinter(const std::string& name, const std::string& port = "LPT1:") {
  // Every call registers the same driver again, so a second printer's registration must also
  // return success.
  xjsim::Driver driver;
  driver.name = "Other Maker Laser";
  driver.provider = "Other Maker";
  ASSERT_EQ(xjsim::RegisterDriver(driver), static_cast<DWORD>(ERROR_SUCCESS));
  xjsim::Printer printer;
  printer.name = name;
  printer.driver = driver.name;
  printer.port = port;
  ASSERT_EQ(xjsim::AddPrinter(printer), static_cast<DWORD>(ERROR_SUCCESS)) << name;
}

// Adds Standard TCP/IP ports, each with its key below the monitor's key.
void AddTcpIpPorts(std::initializer_list<const char*> ports) {
  int host = 20;
  for (const char* port : ports) {
    ASSERT_EQ(xjsim::AddTcpIpPort(port, "10.0.1." + std::to_string(host++)),
              static_cast<DWORD>(ERROR_SUCCESS))
        << port;
  }
  // The monitor must have made each port's key below kTcpIpPorts; DeletePortKey later removes
  // exactly those keys.
  for (const char* port : ports)
    ASSERT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kTcpIpPorts + (u"\\" + xjsim::ToUtf16(port))))
        << port;
}

// The names of the family list and the other-printer list, and the spooler's printers.
CleanupNames NamesOf(const std::vector<std::u16string>& installed,
                     const std::vector<std::u16string>& others) {
  // AddExistingPrinters adds the spooler's printers to the two lists. Its failure is reported, but
  // the names are still returned so the test can go on.
  CleanupNames names;
  names.familyPrinters = installed;
  names.otherPrinters = others;
  EXPECT_TRUE(AddExistingPrinters(names));
  return names;
}

struct KeyCase {
  const char16_t* name;  // a subkey of the per-user settings key
  bool removed;
};

// Per-user settings keys: names of existing printers (also of one that neither list holds, and in
// other case), of the family list, prefixes of other printers and system names stay.
constexpr KeyCase kSettingsKeys[] = {
    {u"desk t400", false},   // an other printer (list 1065: "Desk T400"), in other case
    {u"Desk", false},        // an other printer's name begins with it
    {u"XJ Label 1", false},  // a family printer
    {u"Unlisted", false},    // a printer that exists, in neither list
    {u"{0F1E2D3C-0000-4000-8000-123456789ABC}", false},
    {u"CSR Defaults", false},
    {u"Gone T400", true},  // a deleted printer
    {u"XJ Label", true},   // the family rule is exact
};

// Of the eight keys, only "Gone T400" and "XJ Label" belong to no existing or listed printer,
// which gives a count of 2 in both modes.
TEST_F(InstallerTest, UserSettingsOfExistingPrintersStayThoseOfDeletedOnesGo) {
  AddPrinter("Desk T400");
  AddPrinter("Unlisted");
  for (const KeyCase& c : kSettingsKeys)
    ASSERT_TRUE(MakeKey(HKEY_CURRENT_USER, kSettings + std::u16string(u"\\") + c.name));
  // A subkey of an existing printer's settings is none of the clean-up's business.
  const std::u16string ownSubkey = kSettings + std::u16string(u"\\Unlisted\\Barcodes");
  // A subkey of a kept printer's key; it must survive because the clean-up works only on the keys
  // directly below kSettings.
  ASSERT_TRUE(MakeKey(HKEY_CURRENT_USER, ownSubkey));
  const CleanupNames names = NamesOf({u"XJ Label 1"}, {u"Desk T400"});

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettings, 0, KEY_ALL_ACCESS, &key),
            static_cast<LSTATUS>(ERROR_SUCCESS));
  // Count mode returns the number of keys it would delete and deletes none, as the loop below
  // confirms.
  EXPECT_EQ(CleanRegistryKeys(names, HKEY_CURRENT_USER, key, kSettings, kCountMode), 2u);
  for (const KeyCase& c : kSettingsKeys)
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kSettings + std::u16string(u"\\") + c.name))
        << "count mode " << xjtest::Narrow(c.name);
  EXPECT_EQ(CleanRegistryKeys(names, HKEY_CURRENT_USER, key, kSettings, kDeleteMode), 2u);
  RegCloseKey(key);
  for (const KeyCase& c : kSettingsKeys)
    EXPECT_EQ(KeyExists(HKEY_CURRENT_USER, kSettings + std::u16string(u"\\") + c.name), !c.removed)
        << xjtest::Narrow(c.name);
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, ownSubkey));
}

// A leftover key with a subkey takes two delete passes before it is gone.
TEST_F(InstallerTest, LeftoverWithSubkeysGoesInTwoPasses) {
  const std::u16string leftover = kSettings + std::u16string(u"\\Gone T400");
  ASSERT_TRUE(MakeKey(HKEY_CURRENT_USER, leftover + u"\\Fonts"));
  const CleanupNames names = NamesOf({}, {});
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettings, 0, KEY_ALL_ACCESS, &key),
            static_cast<LSTATUS>(ERROR_SUCCESS));
  // Two levels down, the leftover is not counted; the first pass removes only its subkey.
  EXPECT_EQ(CleanRegistryKeys(names, HKEY_CURRENT_USER, key, kSettings, kCountMode), 0u);
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, leftover + u"\\Fonts"));
  // The first delete pass reports 0 but still removes the Fonts subkey; after that the leftover
  // counts as 1 and the second pass deletes it.
  EXPECT_EQ(CleanRegistryKeys(names, HKEY_CURRENT_USER, key, kSettings, kDeleteMode), 0u);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, leftover + u"\\Fonts"));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, leftover));
  EXPECT_EQ(CleanRegistryKeys(names, HKEY_CURRENT_USER, key, kSettings, kCountMode), 1u);
  EXPECT_EQ(CleanRegistryKeys(names, HKEY_CURRENT_USER, key, kSettings, kDeleteMode), 1u);
  RegCloseKey(key);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, leftover));
}

TEST_F(InstallerTest, DevModeCopiesOfDeletedPrintersGo) {
  AddPrinter("Desk T400");
  // Each of the three names is written as a value in both places; only "Gone T400" belongs to no
  // printer and no kept name.
  for (const char16_t* name : {u"Desk T400", u"Gone T400", u"CSR Copy"}) {
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, kDevModePerUser, name));
    ASSERT_TRUE(SetValue(HKEY_USERS, kSystemConvertCount, name));
  }
  const CleanupNames names = NamesOf({}, {});
  for (const auto& [root, path] : {std::pair{HKEY_CURRENT_USER, kDevModePerUser},
                                   std::pair{HKEY_USERS, kSystemConvertCount}}) {
    // Tags each failure with the path of the pass, because the loop runs the same checks twice.
    SCOPED_TRACE(xjtest::Narrow(path));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(root, path, 0, KEY_ALL_ACCESS, &key),
              static_cast<LSTATUS>(ERROR_SUCCESS));
    EXPECT_EQ(CleanRegistryValues(names, key, kCountMode), 1u);
    EXPECT_TRUE(ValueExists(root, path, u"Gone T400"));
    EXPECT_EQ(CleanRegistryValues(names, key, kDeleteMode), 1u);
    RegCloseKey(key);
    EXPECT_FALSE(ValueExists(root, path, u"Gone T400"));
    EXPECT_TRUE(ValueExists(root, path, u"Desk T400"));
    EXPECT_TRUE(ValueExists(root, path, u"CSR Copy"));
  }
}

// Runs CleanPrinterKeys over a key below the local machine; the count.
DWORD CleanPrinterKeysOf(const CleanupNames& names, const std::u16string& path, int mode) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return 0;
  bool stop = false;
  const DWORD count = CleanPrinterKeys(names, key, path, stop, mode);
  RegCloseKey(key);
  return count;
}

// A local printer, a connection to a server printer and an unlisted printer's own key must all be
// left untouched; only the leftover goes.
TEST_F(InstallerTest, PrinterKeysOfExistingPrintersAreNeverEntered) {
  AddPrinter("Desk T400");
  AddPrinter("\\\\PRINTSRV\\Hall Laser");
  const std::u16string server = kServerPrinters;
  const std::u16string connection = server + u"\\,,PRINTSRV,Hall Laser";
  // The simulated spooler writes the connection's key in the ",,server,printer" form under the
  // server's Printers key.
  ASSERT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, connection + u"\\DsSpooler"));
  // A printer's own key (three subkeys) that the spooler does not list, and a leftover.
  for (const char16_t* sub : {u"\\Ghost\\DsDriver", u"\\Ghost\\DsSpooler", u"\\Ghost\\Data",
                              u"\\Gone T400\\PrinterDriverData"})
    ASSERT_TRUE(MakeKey(HKEY_LOCAL_MACHINE, server + sub));
  const CleanupNames names = NamesOf({}, {u"Desk T400"});

  // Ghost's three subkeys are not counted, so the count is only the leftover.
  EXPECT_EQ(CleanPrinterKeysOf(names, server, kCountMode), 1u);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, server + u"\\Gone T400\\PrinterDriverData"));
  // The leftover's subkey and the leftover itself, in one pass.
  EXPECT_EQ(CleanPrinterKeysOf(names, server, kDeleteMode), 2u);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, server + u"\\Gone T400"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, server + u"\\Ghost\\Data"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, server + u"\\Desk T400\\DsSpooler"));
  // Every subkey of the connection's key remains.
  for (const char16_t* sub : {u"\\DsSpooler", u"\\DsDriver", u"\\DodadovIvizuvData"})
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, connection + sub)) << xjtest::Narrow(sub);
}

TEST_F(InstallerTest, PrintKeysAndMigrationKeysOfDeletedPrintersGo) {
  AddPrinter("Desk T400");
  const std::u16string print = kPrintPrinters;
  const std::u16string migration = kMigration;
  for (const std::u16string& path :
       {print + u"\\Gone T400", print + u"\\Desk T400\\Cache", migration + u"\\Gone T400",
        migration + u"\\Desk", migration + u"\\{6A1B2C3D-0000-4000-8000-000000000001}"})
    ASSERT_TRUE(MakeKey(HKEY_LOCAL_MACHINE, path));
  const CleanupNames names = NamesOf({}, {});

  // Under the Print key only "Gone T400" goes; the existing printer's key stays, with its Cache
  // subkey.
  EXPECT_EQ(CleanPrinterKeysOf(names, print, kCountMode), 1u);
  EXPECT_EQ(CleanPrinterKeysOf(names, print, kDeleteMode), 1u);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, print + u"\\Gone T400"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, print + u"\\Desk T400\\Cache"));

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMigration, 0, KEY_ALL_ACCESS, &key),
            static_cast<LSTATUS>(ERROR_SUCCESS));
  // stop starts true so the test can see that CleanMigrationKeys clears it.
  bool stop = true;
  EXPECT_EQ(CleanMigrationKeys(names, key, migration, stop, kCountMode), 1u);
  EXPECT_FALSE(stop);
  EXPECT_EQ(CleanMigrationKeys(names, key, migration, stop, kDeleteMode), 1u);
  RegCloseKey(key);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, migration + u"\\Gone T400"));
  // The migration key "Desk" and the GUID-named key stay, although no printer has either name.
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, migration + u"\\Desk"));
  EXPECT_TRUE(
      KeyExists(HKEY_LOCAL_MACHINE, migration + u"\\{6A1B2C3D-0000-4000-8000-000000000001}"));
}

TEST_F(InstallerTest, EveryUsersSettingsAreCleaned) {
  AddPrinter("Desk T400");
  const std::u16string suffix = u"\\Software\\Pell Quorvant GmbH\\Driver";
  for (const char* user : {xjsim::kDefaultAdminUser, xjsim::kDefaultUser}) {
    const std::u16string root = xjsim::ToUtf16(user) + suffix;
    ASSERT_TRUE(MakeKey(HKEY_USERS, root + u"\\Gone T400"));
    ASSERT_TRUE(MakeKey(HKEY_USERS, root + u"\\Desk T400"));
  }
  const CleanupNames names = NamesOf({}, {});
  // One leftover for each of the two simulated users gives 2; "Desk T400" is kept for both.
  EXPECT_EQ(CleanUserKeys(names, kCountMode, suffix), 2u);
  EXPECT_EQ(CleanUserKeys(names, kDeleteMode, suffix), 2u);
  for (const char* user : {xjsim::kDefaultAdminUser, xjsim::kDefaultUser}) {
    const std::u16string root = xjsim::ToUtf16(user) + suffix;
    EXPECT_FALSE(KeyExists(HKEY_USERS, root + u"\\Gone T400")) << user;
    EXPECT_TRUE(KeyExists(HKEY_USERS, root + u"\\Desk T400")) << user;
  }
}

// Each place a leftover of "Gone T400" lies, with the root it lies below.
struct Leftover {
  // The root the path belongs below, because the leftovers are spread over three hives.
  HKEY root;
  std::u16string path;
};

// Five keys and one DevMode value, so a full delete pass is expected to remove six entries.
std::vector<Leftover> MakeLeftovers() {
  const std::vector<Leftover> leftovers = {
      {HKEY_CURRENT_USER, kSettings + std::u16string(u"\\Gone T400")},
      {HKEY_LOCAL_MACHINE, kServerPrinters + std::u16string(u"\\Gone T400")},
      {HKEY_LOCAL_MACHINE, kMigration + std::u16string(u"\\Gone T400")},
      {HKEY_LOCAL_MACHINE, kPrintPrinters + std::u16string(u"\\Gone T400")},
      {HKEY_USERS,
       xjsim::ToUtf16(xjsim::kDefaultUser) + u"\\Software\\Pell Quorvant GmbH\\Driver\\Gone T400"}};
  for (const Leftover& leftover : leftovers) EXPECT_TRUE(MakeKey(leftover.root, leftover.path));
  EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, kDevModePerUser, u"Gone T400"));
  return leftovers;
}

TEST_F(InstallerTest, RegistryCleanupCountsFirstThenDeletesEverywhere) {
  const std::vector<Leftover> leftovers = MakeLeftovers();
  const CleanupNames names = NamesOf({}, {});
  // Count mode is only required to find at least six, and it must leave every leftover in place.
  EXPECT_GE(CleanRegistry(names, kCountMode), 6u);
  for (const Leftover& leftover : leftovers)
    EXPECT_TRUE(KeyExists(leftover.root, leftover.path)) << xjtest::Narrow(leftover.path);
  EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kDevModePerUser, u"Gone T400"));
  // The delete pass returns exactly the six entries that MakeLeftovers made.
  EXPECT_EQ(CleanRegistry(names, kDeleteMode), 6u);
  for (const Leftover& leftover : leftovers)
    EXPECT_FALSE(KeyExists(leftover.root, leftover.path)) << xjtest::Narrow(leftover.path);
  EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kDevModePerUser, u"Gone T400"));
}

// The ports the test's deleter was asked to delete; it removes the port's key as the monitor does.
std::vector<std::u16string> deletedPorts;
// The port is recorded before its key is deleted, and the function returns TRUE only if
// SHDeleteKeyW succeeded.
BOOL DeletePortKey(LPCWSTR port) {
  deletedPorts.emplace_back(port);
  return SHDeleteKeyW(HKEY_LOCAL_MACHINE, (kTcpIpPorts + std::u16string(u"\\") + port).c_str()) ==
         ERROR_SUCCESS;
}

TEST_F(InstallerTest, OnlyAddressPortsThatNoPrinterUsesAreDeleted) {
  // Ports of printers of another maker (one of them pooled) are in use; a port named without
  // an address is never looked at.
  AddTcpIpPorts({"IP_10.0.0.5", "ip_10.0.0.6", "IP_10.0.0.7", "IP_10.0.0.9", "ShopFloor"});
  AddPrinter("Desk T400", "IP_10.0.0.5");
  AddPrinter("Pool T400", "IP_10.0.0.6,IP_10.0.0.7");
  const std::u16string ports = kTcpIpPorts;
  const CleanupNames names = NamesOf({}, {});
  deletedPorts.clear();

  EXPECT_EQ(CleanUnusedIpPorts(names, kCountMode, DeletePortKey), 1u);
  // Count mode must never call the deleter.
  EXPECT_TRUE(deletedPorts.empty());
  EXPECT_EQ(CleanUnusedIpPorts(names, kDeleteMode, DeletePortKey), 1u);
  EXPECT_EQ(deletedPorts, std::vector<std::u16string>{u"IP_10.0.0.9"});
  for (const char16_t* port : {u"IP_10.0.0.5", u"ip_10.0.0.6", u"IP_10.0.0.7", u"ShopFloor"})
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, ports + u"\\" + port)) << xjtest::Narrow(port);
}

TEST_F(InstallerTest, CleanupsRefuseWithoutThePrinterEnumeration) {
  const std::vector<Leftover> leftovers = MakeLeftovers();
  AddTcpIpPorts({"IP_10.0.0.9"});
  // The lists alone, as the dialog has them when the spooler cannot be asked.
  CleanupNames names;
  names.familyPrinters = {u"XJ Label 1"};
  deletedPorts.clear();
  // Both modes must return 0 and leave every key, value and port as they were.
  for (int mode : {kCountMode, kDeleteMode}) {
    EXPECT_EQ(CleanRegistry(names, mode), 0u) << mode;
    EXPECT_EQ(CleanUnusedIpPorts(names, mode, DeletePortKey), 0u) << mode;
  }
  EXPECT_TRUE(deletedPorts.empty());
  for (const Leftover& leftover : leftovers)
    EXPECT_TRUE(KeyExists(leftover.root, leftover.path)) << xjtest::Narrow(leftover.path);
  EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kDevModePerUser, u"Gone T400"));
}

// Builds the names from the dialog's own lists, then checks which names are protected and that
// only the leftover key is deleted.
TEST_F(InstallerTest, DialogProtectsItsListsAndTheSpoolersPrinters) {
  AddPrinter("Unlisted");
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->m_installedList.AddString(u"# XJ Pending");
  dialog->m_otherPrinterList.AddString(u"Desk T400");
  const CleanupNames names = BuildCleanupNames(dialog->m_installedList, dialog->m_otherPrinterList);
  EXPECT_TRUE(names.enumerated);
  // The installed list's "# " marker is not part of the family name that is kept.
  EXPECT_EQ(names.familyPrinters, std::vector<std::u16string>{u"XJ Pending"});
  // Protection ignores case, and it covers a printer that only the spooler reports.
  for (const char16_t* kept : {u"XJ Pending", u"desk t400", u"UNLISTED"})
    EXPECT_TRUE(names.IsProtected(kept)) << xjtest::Narrow(kept);

  for (const char16_t* name : {u"XJ Pending", u"Desk T400", u"Unlisted", u"Gone T400"})
    ASSERT_TRUE(MakeKey(HKEY_CURRENT_USER, kSettings + std::u16string(u"\\") + name));
  // Of the four keys, only "Gone T400" is removed.
  EXPECT_EQ(dialog->CleanRegistry(kDeleteMode), 1u);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettings + std::u16string(u"\\Gone T400")));
  for (const char16_t* name : {u"XJ Pending", u"Desk T400", u"Unlisted"})
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kSettings + std::u16string(u"\\") + name));
}

// Through the dialog, the unused port is deleted by its monitor: the spooler no longer lists it
// and its key is gone.
TEST_F(InstallerTest, DialogDeletesOnlyPortsThatNoPrinterUses) {
  AddTcpIpPorts({"IP_10.0.0.5", "IP_10.0.0.9"});
  AddPrinter("Desk T400", "IP_10.0.0.5");
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->CleanUnusedIpPorts(kCountMode), 1u);
  EXPECT_EQ(dialog->CleanUnusedIpPorts(kDeleteMode), 1u);
  std::vector<std::string> installed;
  ASSERT_EQ(xjsim::ListPorts(installed), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_NE(std::find(installed.begin(), installed.end(), "IP_10.0.0.5"), installed.end());
  EXPECT_EQ(std::find(installed.begin(), installed.end(), "IP_10.0.0.9"), installed.end());
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kTcpIpPorts + std::u16string(u"\\IP_10.0.0.9")));
  // After the deletion nothing is left to count.
  EXPECT_EQ(dialog->CleanUnusedIpPorts(kCountMode), 0u);
}

}  // namespace
