// The TCP/IP port clean-up: Standard TCP/IP ports that no printer prints to.
#include <string_view>

#include "install/installer/cleanup_internal.h"
#include "install/installer/cleanup_registry.h"
#include "install/installer/kestrin_dlg.h"

namespace {

constexpr char16_t kTcpIpPortsPath[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports";

// The subkeys of the ports key named after an address (holding a ".").
std::vector<std::u16string> AddressPortsOf(HKEY key) {
  std::vector<std::u16string> ports;
  for (const std::u16string& port : RegistryNamesOf(key, false)) {
    // A port whose name has no dot, such as one named by a host name, is never offered.
    if (port.find(u'.') != std::u16string::npos) ports.push_back(port);
  }
  return ports;
}

}  // namespace

bool CleanupNames::IsPortInUse(std::u16string_view port) const {
  for (const std::u16string& used : usedPorts) {
    if (used.empty()) continue;
    if (port.find(used) != std::u16string_view::npos) return true;
    if (StrCmpIW(used.c_str(), std::u16string(port).c_str()) == 0) return true;
  }
  return false;
}

BOOL DeleteLocalPort(LPCWSTR portName) {
  // A writable copy, because the call takes a non-const name pointer.
  std::u16string name(portName);
  return DeletePortW(nullptr, nullptr, name.data());
}

DWORD CleanTcpIpPorts(const CleanupNames& names, HKEY key, const std::u16string& /*path*/, int mode,
                      PortDeleter deletePort) {
  if (RegistryCountOf(key, false) == 0) return 0;
  const std::vector<std::u16string> ports = AddressPortsOf(key);
  DWORD count = 0;
  for (auto port = ports.rbegin(); port != ports.rend(); ++port) {
    if (names.IsPortInUse(*port)) continue;
    // Count mode counts every unused port; delete mode counts only the ports the spooler actually
    // deleted.
    if (mode == kCountMode || deletePort(port->c_str())) ++count;
  }
  return count;
}

DWORD CleanUnusedIpPorts(const CleanupNames& names, int mode, PortDeleter deletePort) {
  // Without a printer enumeration, usedPorts holds no printer ports and every port would look
  // unused, so nothing is counted or deleted.
  if (!names.enumerated) return 0;
  const OpenKey key(HKEY_LOCAL_MACHINE, kTcpIpPortsPath);
  return key ? CleanTcpIpPorts(names, key.get(), kTcpIpPortsPath, mode, deletePort) : 0;
}

DWORD CKestrinDlg::CleanUnusedIpPorts(int mode) {
  return ::CleanUnusedIpPorts(BuildCleanupNames(m_installedList, m_otherPrinterList), mode,
                              DeleteLocalPort);
}
