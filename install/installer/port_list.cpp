// The port list: the local print server's ports, each once, as "name (description)".
#include "install/installer/kestrin_dlg.h"

namespace {

// Item data of a local parallel or USB port (kept for the port's kind; nothing reads it).
constexpr DWORD_PTR kLocalPortData = 1;
constexpr DWORD kRemotePortTypes = PORT_TYPE_NET_ATTACHED | PORT_TYPE_REDIRECTED;

// The entry text of a port: its name, with the description in brackets when it has one.
CString PortEntry(const PORT_INFO_2W& port) {
  CString entry;
  if (port.pDescription != nullptr && port.pDescription[0] != 0) {
    entry.Format(u"%s (%s)", port.pPortName, port.pDescription);
  } else {
    entry = port.pPortName;
  }
  return entry;
}

bool IsLocalPrinterPort(const PORT_INFO_2W& port) {
  const CString name = port.pPortName;
  const bool parallelOrUsb = name.Find(u"LPT") >= 0 || name.Find(u"USB") >= 0;
  return parallelOrUsb && (port.fPortType & kRemotePortTypes) == 0;
}

}  // namespace

bool CKestrinDlg::FillPortList() {
  DWORD needed = 0;
  DWORD count = 0;
  EnumPortsW(nullptr, 2, nullptr, 0, &needed, &count);
  if (needed == 0) return true;
  std::vector<BYTE> buffer(needed);
  if (!EnumPortsW(nullptr, 2, buffer.data(), needed, &needed, &count)) {
    m_savedError = GetLastError();
    ShowSystemError(IDS_PORTS_ERROR + m_languageOffset);
    return true;
  }
  const auto* ports = reinterpret_cast<const PORT_INFO_2W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    const CString entry = PortEntry(ports[i]);
    if (m_portList.FindStringExact(-1, entry) >= 0) continue;
    const int index = m_portList.AddString(entry);
    m_portList.SetCurSel(index);
    if (IsLocalPrinterPort(ports[i])) m_portList.SetItemData(index, kLocalPortData);
  }
  return true;
}
