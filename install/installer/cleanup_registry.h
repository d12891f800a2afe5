// The registry and TCP/IP port clean-ups of the print-server panel: settings kept per printer name
// for printers that no longer exist, and Standard TCP/IP ports that no printer uses. Each routine
// counts (kCountMode, nothing changes) or deletes (kDeleteMode) and returns how many names it
// counted or deleted.
#pragma once

#include <string>
#include <vector>

#include "platform/class_library.h"

inline constexpr int kDeleteMode = 0;
inline constexpr int kCountMode = 1;

// The printer names the clean-ups protect, and the ports the printers use. Built by the caller
// from the dialog's lists and the spooler; without a successful enumeration of the spooler's
// printers (enumerated false) every clean-up refuses to run.
struct CleanupNames {
  bool enumerated = false;
  // Installed family printers, without the "# " mark of a printer pending deletion.
  std::vector<std::u16string> familyPrinters;
  // All other printers, and every printer that exists (connections also in the ",,server,name"
  // form their keys have).
  std::vector<std::u16string> otherPrinters;
  // Every port a printer prints to; pooled ports split at ",".
  std::vector<std::u16string> usedPorts;

  // A key or value of this name is kept: an other printer's name begins with it (regardless of
  // case), it equals a family printer's name, or it holds "{" or "CSR" (system names).
  bool IsProtected(std::u16string_view name) const;
  // Protected, or a family printer's name begins with it (regardless of case): the migration
  // clean-up's rule.
  bool IsPrinterPrefix(std::u16string_view name) const;
  // Some printer prints to this port: a printer's port equals it regardless of case, or is
  // contained in it.
  bool IsPortInUse(std::u16string_view port) const;
};

// Adds what the spooler's local printers and connections name; false (enumerated stays false)
// when the enumeration fails.
bool AddExistingPrinters(CleanupNames& names);
// The names of the installed-printer list and the other-printer list, and the spooler's printers.
CleanupNames BuildCleanupNames(const CListBox& installed, const CListBox& others);

// The clean-up of the settings kept for printers that no longer exist: the sum of the routines
// below over their keys. 0, with nothing changed, when the names were not enumerated.
DWORD CleanRegistry(const CleanupNames& names, int mode);
// Below root\path (opened as key): subkeys left for printers, deepest first. A key is considered
// only when nothing was counted or deleted below it; counts of deeper levels are not added.
DWORD CleanRegistryKeys(const CleanupNames& names, HKEY root, HKEY key, const std::u16string& path,
                        int mode);
// The values of key named after printers.
DWORD CleanRegistryValues(const CleanupNames& names, HKEY key, int mode);
// Below the local machine's path (opened as key): keys left for printers. A key with three or
// more subkeys below "Printers\" and without "," in its path is a printer's own: stop is set and
// it is not entered.
DWORD CleanPrinterKeys(const CleanupNames& names, HKEY key, const std::u16string& path, bool& stop,
                       int mode);
// Below the local machine's path (opened as key): migration keys left for printers.
DWORD CleanMigrationKeys(const CleanupNames& names, HKEY key, const std::u16string& path,
                         bool& stop, int mode);
// CleanRegistryKeys below each user's key followed by suffix; the sum over the users.
DWORD CleanUserKeys(const CleanupNames& names, int mode, const std::u16string& suffix);

// Deletes a port of the local print server; TRUE when it was deleted.
using PortDeleter = BOOL (*)(LPCWSTR portName);
// The port deleter of the installer: DeletePortW for the local print server, without a window.
BOOL DeleteLocalPort(LPCWSTR portName);
// The Standard TCP/IP ports that no printer uses; 0, with nothing changed, when the names were
// not enumerated or the monitor's ports key cannot be opened.
DWORD CleanUnusedIpPorts(const CleanupNames& names, int mode, PortDeleter deletePort);
// The subkeys of key (the ports key, at path) named after an address (holding a "."), unused.
DWORD CleanTcpIpPorts(const CleanupNames& names, HKEY key, const std::u16string& path, int mode,
                      PortDeleter deletePort);
