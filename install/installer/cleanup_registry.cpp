// The registry clean-up: per-user settings, DEVMODE copies, printer and migration keys left behind
// by printers that no longer exist.
#include "install/installer/cleanup_registry.h"

#include <string_view>

#include "install/installer/cleanup_internal.h"
#include "install/installer/kestrin_dlg.h"
#include "install/installer/print_server.h"

namespace {

// Registry names are at most this long (characters without the null).
constexpr DWORD kMaxNameLength = 259;

constexpr char16_t kDriverSettingsPath[] = u"SOFTWARE\\Pell Quorvant GmbH\\Driver";
constexpr char16_t kDevModes2Path[] = u"Printers\\DevModes2";
constexpr char16_t kDevModePerUserPath[] = u"Printers\\DevModePerUser";
constexpr char16_t kConvertCountPath[] = u"Printers\\ConvertUserDevModesCount";
constexpr char16_t kPrintServerPrintersPath[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
constexpr char16_t kMigrationPath[] =
    u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Print\\PrinterMigrationEx";
constexpr char16_t kPrintPrintersPath[] =
    u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Printers";
constexpr char16_t kUserSettingsSuffix[] = u"\\Software\\Pell Quorvant GmbH\\Driver";
constexpr char16_t kSystemUserConvertCountPath[] = u"S-1-5-18\\Printers\\ConvertUserDevModesCount";

// A printer's own key has at least this many subkeys (its data, published and driver keys).
constexpr DWORD kPrinterKeySubkeys = 3;

bool Contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

// An entry of a list box found by prefix: it begins with the name, regardless of case.
bool BeginsWithNoCase(const std::u16string& entry, std::u16string_view name) {
  // Only the first name.size() characters are compared, so a key "Office" matches the printer
  // "Office Color" but a key "Office Color 2" does not.
  const std::u16string prefix(name);
  return entry.size() >= name.size() &&
         StrCmpNIW(entry.c_str(), prefix.c_str(), static_cast<INT>(name.size())) == 0;
}

// Counts the key (count mode), or deletes it and counts it when that succeeds.
DWORD CountOrDeleteKey(HKEY parent, const std::u16string& name, int mode) {
  // Deletion succeeds only for a key without subkeys, because RegDeleteKeyW removes no subtree; a
  // failure counts 0.
  if (mode == kCountMode) return 1;
  return RegDeleteKeyW(parent, name.c_str()) == ERROR_SUCCESS ? 1 : 0;
}

// The names of the spooler's printers, with the key-name form of each connection.
void AddPrinterName(CleanupNames& names, const std::u16string& printer) {
  names.otherPrinters.push_back(printer);
  // A connection "\\server\printer" is also added as ",,server,printer", with commas in place of
  // backslashes, the form used in key names.
  if (printer.rfind(u"\\\\", 0) == 0) {
    std::u16string keyName = printer;
    for (char16_t& c : keyName) {
      if (c == u'\\') c = u',';
    }
    names.otherPrinters.push_back(keyName);
  }
}

// Adds each port of a printer's port text ("IP_10.0.0.5,IP_10.0.0.6" for pooled ports).
void AddPorts(CleanupNames& names, std::u16string_view ports) {
  while (!ports.empty()) {
    const size_t comma = ports.find(u',');
    std::u16string_view port = ports.substr(0, comma);
    while (!port.empty() && port.front() == u' ') port.remove_prefix(1);
    while (!port.empty() && port.back() == u' ') port.remove_suffix(1);
    if (!port.empty()) names.usedPorts.emplace_back(port);
    if (comma == std::u16string_view::npos) break;
    ports.remove_prefix(comma + 1);
  }
}

}  // namespace

bool CleanupNames::IsProtected(std::u16string_view name) const {
  // Names containing "{" or "CSR" are always protected. Family printers are protected only by
  // exact name, and other printers when the key name begins theirs, ignoring case.
  if (Contains(name, u"{") || Contains(name, u"CSR")) return true;
  for (const std::u16string& printer : familyPrinters) {
    if (printer == name) return true;
  }
  for (const std::u16string& printer : otherPrinters) {
    if (BeginsWithNoCase(printer, name)) return true;
  }
  return false;
}

bool CleanupNames::IsPrinterPrefix(std::u16string_view name) const {
  if (IsProtected(name)) return true;
  // Migration keys also spare names that begin a family printer's name, not only exact matches.
  for (const std::u16string& printer : familyPrinters) {
    if (BeginsWithNoCase(printer, name)) return true;
  }
  return false;
}

bool AddExistingPrinters(CleanupNames& names) {
  const Enumerated<PRINTER_INFO_2W> printers = EnumeratePrinters();
  if (!printers.ok) return false;
  for (const PRINTER_INFO_2W& printer : printers) {
    if (printer.pPrinterName != nullptr) AddPrinterName(names, printer.pPrinterName);
    if (printer.pPortName != nullptr) AddPorts(names, printer.pPortName);
  }
  // This stays false when the enumeration fails, which makes the port and registry clean-ups do
  // nothing.
  names.enumerated = true;
  return true;
}

CleanupNames BuildCleanupNames(const CListBox& installed, const CListBox& others) {
  CleanupNames names;
  CString text;
  for (int i = 0; i < installed.GetCount(); ++i) {
    installed.GetText(i, text);
    const std::u16string entry(static_cast<LPCWSTR>(text));
    // Strips the pending-deletion marker so a printer waiting for deletion is still protected by
    // its name.
    names.familyPrinters.push_back(entry.rfind(u"# ", 0) == 0 ? entry.substr(2) : entry);
  }
  for (int i = 0; i < others.GetCount(); ++i) {
    others.GetText(i, text);
    names.otherPrinters.emplace_back(static_cast<LPCWSTR>(text));
  }
  // Its failure is not reported here; it shows only through names.enumerated.
  AddExistingPrinters(names);
  return names;
}

DWORD RegistryCountOf(HKEY key, bool values) {
  DWORD subkeys = 0;
  DWORD valueCount = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &valueCount,
                       nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return 0;
  return values ? valueCount : subkeys;
}

std::vector<std::u16string> RegistryNamesOf(HKEY key, bool values) {
  std::vector<std::u16string> names;
  for (DWORD index = 0;; ++index) {
    WCHAR name[kMaxNameLength + 1] = {};
    DWORD length = kMaxNameLength + 1;
    const LSTATUS status =
        values ? RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr)
               : RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    // A name too long for the buffer is skipped and the walk moves to the next index. Any other
    // status besides success ends the walk, normally ERROR_NO_MORE_ITEMS.
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) break;
    // The length comes back without the terminating null.
    names.emplace_back(name, length);
  }
  return names;
}

DWORD CleanRegistryKeys(const CleanupNames& names, HKEY root, HKEY key, const std::u16string& path,
                        int mode) {
  // A leaf key returns 0 here, which lets its parent count or delete it.
  if (RegistryCountOf(key, false) == 0) return 0;
  const std::vector<std::u16string> subkeys = RegistryNamesOf(key, false);
  DWORD count = 0;
  for (auto name = subkeys.rbegin(); name != subkeys.rend(); ++name) {
    // An existing printer's key is neither entered nor removed.
    if (names.IsProtected(*name)) continue;
    const std::u16string subPath = path + u"\\" + *name;
    OpenKey subkey(root, subPath);
    if (!subkey) continue;
    // A subkey is counted or deleted only when nothing below it was. For example, with Old holding
    // one leftover child Sub, the pass handles Sub, returns 1, and leaves Old in place.
    if (CleanRegistryKeys(names, root, subkey.get(), subPath, mode) == 0)
      count += CountOrDeleteKey(key, *name, mode);
  }
  return count;
}

DWORD CleanRegistryValues(const CleanupNames& names, HKEY key, int mode) {
  if (RegistryCountOf(key, true) == 0) return 0;
  const std::vector<std::u16string> values = RegistryNamesOf(key, true);
  DWORD count = 0;
  for (auto name = values.rbegin(); name != values.rend(); ++name) {
    if (names.IsProtected(*name)) continue;
    // Count mode counts each unprotected value; delete mode counts only the values actually
    // removed.
    if (mode == kCountMode || RegDeleteValueW(key, name->c_str()) == ERROR_SUCCESS) ++count;
  }
  return count;
}

DWORD CleanPrinterKeys(const CleanupNames& names, HKEY key, const std::u16string& path, bool& stop,
                       int mode) {
  stop = false;
  const DWORD subkeyCount = RegistryCountOf(key, false);
  if (subkeyCount == 0) return 0;
  // The root path lacks the trailing backslash, so only keys below it contain "Printers\". Such a
  // key without a comma and with three or more subkeys is taken as a printer's own key: stop is
  // set and it returns 0. Connection keys, which have commas, are still walked.
  if (subkeyCount >= kPrinterKeySubkeys && Contains(path, u"Printers\\") && !Contains(path, u",")) {
    stop = true;
    return 0;
  }
  const std::vector<std::u16string> subkeys = RegistryNamesOf(key, false);
  DWORD candidates = 0;
  DWORD deleted = 0;
  for (auto name = subkeys.rbegin(); name != subkeys.rend(); ++name) {
    // An existing printer's key is neither entered nor removed.
    if (names.IsProtected(*name)) continue;
    const std::u16string subPath = path + u"\\" + *name;
    OpenKey subkey(HKEY_LOCAL_MACHINE, subPath);
    if (!subkey) continue;
    const DWORD below = CleanPrinterKeys(names, subkey.get(), subPath, stop, mode);
    // A subkey that set stop is neither counted nor deleted, and its result is not added.
    if (stop) continue;
    deleted += below;
    if (!Contains(subPath, u"Printers\\")) continue;
    // Count mode returns this level's candidates, delete mode all levels' deletions.
    (mode == kCountMode ? candidates : deleted) += CountOrDeleteKey(key, *name, mode);
  }
  return mode == kCountMode ? candidates : deleted;
}

DWORD CleanMigrationKeys(const CleanupNames& names, HKEY key, const std::u16string& path,
                         bool& stop, int mode) {
  stop = false;
  if (RegistryCountOf(key, false) == 0) return 0;
  std::vector<std::u16string> subkeys;
  for (const std::u16string& name : RegistryNamesOf(key, false)) {
    // Protected names, and names that begin any family printer's name, are filtered out first, so
    // their subtrees are never entered.
    if (!names.IsPrinterPrefix(name)) subkeys.push_back(name);
  }
  DWORD candidates = 0;
  DWORD deleted = 0;
  for (auto name = subkeys.rbegin(); name != subkeys.rend(); ++name) {
    const std::u16string subPath = path + u"\\" + *name;
    OpenKey subkey(HKEY_LOCAL_MACHINE, subPath);
    if (!subkey) continue;
    // Every subkey's result from below is added here; no level is spared because of its subkey
    // count.
    deleted += CleanMigrationKeys(names, subkey.get(), subPath, stop, mode);
    if (!Contains(subPath, u"PrinterMigrationEx\\")) continue;
    // Count mode returns this level's candidates, delete mode all levels' deletions.
    (mode == kCountMode ? candidates : deleted) += CountOrDeleteKey(key, *name, mode);
  }
  return mode == kCountMode ? candidates : deleted;
}

DWORD CleanUserKeys(const CleanupNames& names, int mode, const std::u16string& suffix) {
  // One subkey of the users root per loaded profile.
  const std::vector<std::u16string> userNames = RegistryNamesOf(HKEY_USERS, false);
  DWORD count = 0;
  for (auto user = userNames.rbegin(); user != userNames.rend(); ++user) {
    // Each user's SID subkey plus the suffix names that user's copy of the driver settings; users
    // without that key are skipped.
    const std::u16string path = *user + suffix;
    OpenKey settings(HKEY_USERS, path);
    if (settings) count += CleanRegistryKeys(names, HKEY_USERS, settings.get(), path, mode);
  }
  return count;
}

DWORD CleanRegistry(const CleanupNames& names, int mode) {
  // Without a printer enumeration no existing printer would be protected, so nothing is counted or
  // deleted.
  if (!names.enumerated) return 0;
  DWORD count = 0;
  // The current user's keys come first: its driver settings, then its DEVMODE value lists, whose
  // value names are checked as printer names.
  if (OpenKey key(HKEY_CURRENT_USER, kDriverSettingsPath); key)
    count += CleanRegistryKeys(names, HKEY_CURRENT_USER, key.get(), kDriverSettingsPath, mode);
  for (const char16_t* path : {kDevModes2Path, kDevModePerUserPath, kConvertCountPath}) {
    if (OpenKey key(HKEY_CURRENT_USER, path); key)
      count += CleanRegistryValues(names, key.get(), mode);
  }
  // stop is only an out-parameter of the walks, and each walk resets it when it starts.
  bool stop = false;
  // The printers roots and the migration key are given as HKEY_LOCAL_MACHINE paths, because the
  // walks open their subkeys from that root.
  if (OpenKey key(HKEY_LOCAL_MACHINE, kPrintServerPrintersPath); key)
    count += CleanPrinterKeys(names, key.get(), kPrintServerPrintersPath, stop, mode);
  if (OpenKey key(HKEY_LOCAL_MACHINE, kMigrationPath); key)
    count += CleanMigrationKeys(names, key.get(), kMigrationPath, stop, mode);
  if (OpenKey key(HKEY_LOCAL_MACHINE, kPrintPrintersPath); key)
    count += CleanPrinterKeys(names, key.get(), kPrintPrintersPath, stop, mode);
  count += CleanUserKeys(names, mode, kUserSettingsSuffix);
  // S-1-5-18 is the well-known LocalSystem account; its conversion-count values are cleaned the
  // same way as the current user's.
  if (OpenKey key(HKEY_USERS, kSystemUserConvertCountPath); key)
    count += CleanRegistryValues(names, key.get(), mode);
  return count;
}

DWORD CKestrinDlg::CleanRegistry(int mode) {
  // The names are rebuilt from the two list boxes and a fresh printer enumeration on every call.
  return ::CleanRegistry(BuildCleanupNames(m_installedList, m_otherPrinterList), mode);
}
