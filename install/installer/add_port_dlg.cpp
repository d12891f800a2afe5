// The port dialog, and the main dialog's button that opens it.
#include "install/installer/add_port_dlg.h"

#include <string_view>
#include <vector>

#include "install/dialog_texts/dialog_texts.h"
#include "install/installer/kestrin_dlg.h"
#include "install/installer/resource_ids.h"

namespace {

constexpr DialogText kAddPortTexts[] = {
    {0, IDS_PORTS_CAPTION},
    {IDC_MONITOR_LABEL, IDS_PORTS_AVAILABLE},
    {IDC_NEW_PORT, IDS_NEW_PORT},
    {IDCANCEL, IDS_CANCEL},
};

// Monitors whose name holds one of these (case-sensitive) are not offered: web-service, fax,
// internet-printing, document and application monitors.
constexpr std::u16string_view kHiddenMonitorFragments[] = {u"WSD", u"VFP", u"IppMon", u"eDocPort",
                                                           u"Appmon"};

// The fragment is matched anywhere in the name, so a monitor named "WSD Port" is hidden.
bool IsHiddenMonitor(std::u16string_view name) {
  for (std::u16string_view fragment : kHiddenMonitorFragments) {
    if (name.find(fragment) != std::u16string_view::npos) return true;
  }
  return false;
}

}  // namespace

CAddPortDlg::CAddPortDlg(CWnd* pParent) : CDialog(IDD_ADD_PORT, pParent) {}

BEGIN_MESSAGE_MAP(CAddPortDlg, CDialog)
ON_BN_CLICKED(IDC_NEW_PORT, &CAddPortDlg::OnAddPortClicked)
END_MESSAGE_MAP()

void CAddPortDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_MONITOR_LIST, m_monitorList);
}

// m_languageOffset has to be set before DoModal, as OnAddPort does. On an empty list SetCurSel(0)
// selects nothing, and OnAddPortClicked returns on that.
BOOL CAddPortDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogTexts(*this, kAddPortTexts, m_languageOffset);
  FillMonitorList();
  m_monitorList.SetCurSel(0);
  return TRUE;
}

void CAddPortDlg::FillMonitorList() {
  m_monitorList.ResetContent();
  DWORD needed = 0;
  DWORD returned = 0;
  // The first call, without a buffer, only reports the size needed. A size of zero means there is
  // nothing to list.
  EnumMonitorsW(nullptr, 1, nullptr, 0, &needed, &returned);
  if (needed == 0) return;
  std::vector<BYTE> buffer(needed);
  if (!EnumMonitorsW(nullptr, 1, buffer.data(), needed, &needed, &returned)) return;
  // The MONITOR_INFO_1W records come first in the buffer, and their names point into the same
  // buffer, so it has to outlive the loop.
  const auto* monitors = reinterpret_cast<const MONITOR_INFO_1W*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i) {
    if (!IsHiddenMonitor(monitors[i].pName)) m_monitorList.AddString(monitors[i].pName);
  }
}

void CAddPortDlg::OnAddPortClicked() {
  const int selected = m_monitorList.GetCurSel();
  if (selected < 0) return;
  CString monitor;
  m_monitorList.GetText(selected, monitor);
  // AddPortW takes a writable name, hence GetBuffer. It shows the monitor's own port dialog, owned
  // by this one, and its result is not checked. The port dialog stays open so more ports can be
  // added.
  AddPortW(nullptr, m_hWnd, monitor.GetBuffer());
  monitor.ReleaseBuffer();
}

void CKestrinDlg::OnAddPort() {
  CAddPortDlg dialog(this);
  dialog.m_languageOffset = m_languageOffset;
  dialog.DoModal();
  // The list is not emptied: only the new ports are added, each selected.
  FillPortList();
}
