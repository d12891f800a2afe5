// The clean-up panel of the main dialog: its count-mode refresh, the option check boxes and the
// clean-up button.
#include "install/installer/kestrin_dlg.h"

namespace {

constexpr WCHAR kFontLibraryCopy[] = u"XJSetup.dll";

// The copy of the font-installation library that setups leave in the system folder.
void DeleteFontLibraryCopy() {
  WCHAR path[MAX_PATH] = {};
  // Gives up silently when the system folder is unknown or the path would grow too long; a failed
  // delete is ignored as well.
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_SYSTEM, nullptr, 0, path))) return;
  if (!PathAppendW(path, kFontLibraryCopy)) return;
  DeleteFileW(path);
}

}  // namespace

// RefreshCleanupState and OnCleanup rely on this to ignore boxes that were disabled for lack of
// candidates.
bool CKestrinDlg::IsOptionChecked(int id) const {
  return ::IsWindowEnabled(::GetDlgItem(m_hWnd, id)) &&
         IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED;
}

// Clears the stored flag and the box together so the two agree.
void CKestrinDlg::ClearOption(int id, int& flag) {
  flag = 0;
  CheckDlgButton(m_hWnd, id, BST_UNCHECKED);
}

bool CKestrinDlg::Confirm(const CString& text) {
  // True only for OK; Cancel or closing the box declines.
  return MessageBox(text, nullptr, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void CKestrinDlg::AddResult(UINT stringId, DWORD count) {
  CString line;
  line.Format(LoadText(stringId), static_cast<int>(count));
  m_resultList.AddString(line);
}

void CKestrinDlg::UpdateCleanupButton() {
  const bool any = IsOptionChecked(IDC_OPTION_OLD_INF) || IsOptionChecked(IDC_OPTION_OLD_DRIVERS) ||
                   IsOptionChecked(IDC_OPTION_IP_PORTS) || IsOptionChecked(IDC_OPTION_REGISTRY);
  // The clean-up button, the confirm-each box and the icon follow whether any of the four options
  // is effectively checked.
  EnableControls({IDC_CLEANUP, IDC_CONFIRM_EACH}, any);
  ShowControls({IDC_ICON_CLEANUP}, any);
}

bool CKestrinDlg::RefreshCleanupState() {
  // All the boxes start disabled. The two count passes below re-enable the INF and driver boxes
  // when they find candidates; the ports and registry boxes are set further down.
  EnableControls({IDC_OPTION_OLD_INF, IDC_OPTION_OLD_DRIVERS, IDC_OPTION_IP_PORTS, IDC_CLEANUP,
                  IDC_CONFIRM_EACH},
                 false);
  ShowControls({IDC_ICON_CLEANUP}, false);
  m_oldInfCombo.ResetContent();
  m_oldDriverCombo.ResetContent();
  // The count passes append to these lists. m_installedNames must be cleared together with
  // m_installedList, because the list's item data are indices into it.
  m_installedList.ResetContent();
  m_driverNameList.ResetContent();
  m_installedNames.clear();

  // Drivers go first because they fill the installed and other-printer lists, which the port and
  // registry counts below use to build their protected names.
  CleanOldDrivers(kCountMode);
  CleanOldInfFiles(kCountMode);

  const bool infOffered = ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_OPTION_OLD_INF)) != FALSE;
  const bool driversOffered =
      ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_OPTION_OLD_DRIVERS)) != FALSE;
  // An option counts only while its box is enabled.
  if (IsOptionChecked(IDC_OPTION_OLD_INF) || IsOptionChecked(IDC_OPTION_OLD_DRIVERS)) {
    EnableControls({IDC_CLEANUP, IDC_CONFIRM_EACH}, true);
    ShowControls({IDC_ICON_CLEANUP}, true);
  } else {
    EnableControls({IDC_RESULT_LIST}, false);
  }
  bool warning = false;
  // Warns when an INF or driver option is offered and any of these holds: no family printer is
  // installed, more than one old INF exists, or any old driver exists. For example, two INFs with
  // the INF box enabled give the warning.
  if ((m_installedList.GetCount() == 0 || m_oldInfCombo.GetCount() > 1 ||
       m_oldDriverCombo.GetCount() >= 1) &&
      (infOffered || driversOffered)) {
    m_warningText = LoadText(IDS_CLEANUP_WARNING);
    m_warningStatic.SetWindowText(m_warningText);
    warning = true;
  }
  if (m_oldInfCombo.GetCount() == 0) {
    EnableControls({IDC_OPTION_OLD_INF, IDC_OLD_INF_COMBO, IDC_OLD_INF_LABEL}, false);
    ClearOption(IDC_OPTION_OLD_INF, m_oldInfOption);
  }
  if (m_oldDriverCombo.GetCount() == 0) {
    EnableControls({IDC_OPTION_OLD_DRIVERS, IDC_OLD_DRIVER_COMBO, IDC_OLD_DRIVER_LABEL}, false);
    ClearOption(IDC_OPTION_OLD_DRIVERS, m_oldDriverOption);
  }
  const bool portsOffered = CleanUnusedIpPorts(kCountMode) >= 1;
  EnableControls({IDC_OPTION_IP_PORTS}, portsOffered);
  if (!portsOffered) ClearOption(IDC_OPTION_IP_PORTS, m_ipPortOption);
  EnableControls({IDC_OPTION_REGISTRY}, CleanRegistry(kCountMode) >= 1);
  ShowControls({IDC_PATH_COMBO, IDC_PATH_LABEL, IDC_SPARE_LIST}, false);
  // The registry box is enabled when a leftover key or value is found, yet it is always unchecked
  // here, so it has to be ticked again after each refresh.
  ClearOption(IDC_OPTION_REGISTRY, m_registryOption);
  return warning;
}

void CKestrinDlg::FollowOption(int id, int& flag) {
  flag = IsOptionChecked(id) ? 1 : 0;
  UpdateCleanupButton();
}

void CKestrinDlg::OnCheckOldInf() { FollowOption(IDC_OPTION_OLD_INF, m_oldInfOption); }
void CKestrinDlg::OnCheckOldDrivers() { FollowOption(IDC_OPTION_OLD_DRIVERS, m_oldDriverOption); }
void CKestrinDlg::OnCheckIpPorts() { FollowOption(IDC_OPTION_IP_PORTS, m_ipPortOption); }
void CKestrinDlg::OnCheckRegistry() { FollowOption(IDC_OPTION_REGISTRY, m_registryOption); }

void CKestrinDlg::OnCleanup() {
  // The options are read once before any pass, because the passes and the final refresh change the
  // boxes.
  const bool oldInf = IsOptionChecked(IDC_OPTION_OLD_INF);
  const bool oldDrivers = IsOptionChecked(IDC_OPTION_OLD_DRIVERS);
  const bool registry = IsOptionChecked(IDC_OPTION_REGISTRY);
  const bool ipPorts = IsOptionChecked(IDC_OPTION_IP_PORTS);
  if (!oldInf && !oldDrivers && !registry && !ipPorts) {
    MessageBox(LoadText(IDS_CLEANUP_NOTHING_TO_DO), nullptr, MB_ICONINFORMATION);
    return;
  }
  if (!Confirm(LoadText(IDS_CLEANUP_CONFIRM))) return;
  m_resultList.ResetContent();
  bool driverDirectoryFound = false;
  if (oldInf) {
    CleanOldInfFiles(kDeleteMode);
    // DeleteTempFiles returns true when it found a driver directory. The driver pass then skips
    // it, so the temporary files are removed only once.
    driverDirectoryFound = DeleteTempFiles();
  }
  if (oldDrivers) {
    CleanOldDrivers(kDeleteMode);
    if (!driverDirectoryFound) DeleteTempFiles();
  }
  // Runs on every confirmed clean-up, whatever options are checked.
  DeleteFontLibraryCopy();
  if (registry) {
    if (const DWORD removed = CleanRegistry(kDeleteMode); removed > 0)
      AddResult(IDS_CLEANUP_REGISTRY_DELETED, removed);
    ClearOption(IDC_OPTION_REGISTRY, m_registryOption);
  }
  if (ipPorts) {
    if (const DWORD removed = CleanUnusedIpPorts(kDeleteMode); removed > 0)
      AddResult(IDS_CLEANUP_PORTS_DELETED, removed);
  }
  // Rebuilds all the lists and boxes so they show what is left after the deletions.
  RefreshCleanupState();
}
