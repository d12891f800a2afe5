// The clean-up's driver pass: the family's printers and the other printers of the print server,
// the family's drivers that no printer uses, and the jobs of a printer being removed.
#include "install/installer/family_names.h"
#include "install/installer/kestrin_dlg.h"
#include "install/installer/print_server.h"

namespace {

// A family driver whose name contains this word is not treated as family, so its printers stay
// among the other printers and are never listed as installed.
constexpr WCHAR kLabelDriverWord[] = u"Label";
// Marks a printer that is waiting for deletion in the installed list. BuildCleanupNames strips
// these two characters again to get the printer's name.
constexpr WCHAR kPendingPrefix[] = u"# ";

// The comparison is case-sensitive, and a null on either side never matches, so a printer with no
// driver name matches no driver.
bool Same(LPCWSTR a, LPCWSTR b) { return a != nullptr && b != nullptr && CString(a) == b; }

// The open of the printer by its name ends with ERROR_PRINTER_DELETED: it waits for its jobs.
bool IsPendingDeletion(LPWSTR printer) {
  HANDLE handle = nullptr;
  if (OpenPrinterW(printer, &handle, nullptr)) {
    ClosePrinter(handle);
    return false;
  }
  return GetLastError() == ERROR_PRINTER_DELETED;
}

}  // namespace

void CKestrinDlg::ListInstalledPrinter(const CString& entry, const CString& printer,
                                       const CString& driver) {
  // The count taken before the add is the index the name gets in m_installedNames. The item data
  // therefore pairs each entry with its name even if the list box sorts, and the driver list's
  // entry gets the same index.
  const int data = m_installedList.GetCount();
  m_installedList.SetItemData(m_installedList.AddString(entry), static_cast<DWORD_PTR>(data));
  m_driverNameList.SetItemData(m_driverNameList.AddString(driver), static_cast<DWORD_PTR>(data));
  m_installedNames.push_back(printer);
}

CString CKestrinDlg::InstalledPrinterName(int index) const {
  const DWORD_PTR data = m_installedList.GetItemData(index);
  // Item data pointing outside m_installedNames yields an empty name, which GetDriverDirectory
  // skips.
  return data < m_installedNames.size() ? m_installedNames[data] : CString();
}

bool CKestrinDlg::DeleteDriver(const CString& driver, bool retryAfterRestart) {
  // A writable copy, because the call takes a non-const name pointer.
  std::u16string name(static_cast<LPCWSTR>(driver));
  if (DeleteXJInstallExW(nullptr, nullptr, name.data(), DPD_DELETE_UNUSED_FILES, 0)) return true;
  // A second attempt is made only when it is allowed and the spooler restart succeeds; otherwise
  // the first failure stands.
  if (!retryAfterRestart || !RestartSpooler()) return false;
  return DeleteXJInstallExW(nullptr, nullptr, name.data(), DPD_DELETE_UNUSED_FILES, 0) != FALSE;
}

DWORD CKestrinDlg::DeleteJobsOf(const CString& printer) {
  std::u16string name(static_cast<LPCWSTR>(printer));
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE handle = nullptr;
  if (!OpenPrinterW(name.data(), &handle, &defaults)) return 0;
  // With the box checked, each job is asked about and a declined job stays. Only jobs the spooler
  // deletes are counted, and a printer that cannot be opened gives 0.
  const bool confirmEach = IsDlgButtonChecked(m_hWnd, IDC_CONFIRM_EACH) == BST_CHECKED;
  DWORD deleted = 0;
  for (const JOB_INFO_3& job : EnumerateJobs(handle)) {
    CString question;
    question.Format(LoadText(IDS_CLEANUP_CONFIRM_JOB), static_cast<int>(job.JobId));
    if (confirmEach && !Confirm(question)) continue;
    if (SetJobA(handle, job.JobId, 0, nullptr, JOB_CONTROL_DELETE)) ++deleted;
  }
  ClosePrinter(handle);
  return deleted;
}

DWORD CKestrinDlg::CleanOldDrivers(int mode) {
  CWaitCursor wait;
  // Count mode only fills the lists and enables the option box. Deleting needs delete mode and the
  // box both checked and enabled.
  const bool deleting = mode == kDeleteMode;
  const bool option = deleting && IsOptionChecked(IDC_OPTION_OLD_DRIVERS);
  const bool confirmEach = IsDlgButtonChecked(m_hWnd, IDC_CONFIRM_EACH) == BST_CHECKED;
  const Enumerated<DRIVER_INFO_6W> drivers = EnumerateDrivers();
  const Enumerated<PRINTER_INFO_2W> printers = EnumeratePrinters();
  // Every printer starts in the other-printer list, with no duplicates; the family printers found
  // below are moved out of it into the installed list.
  for (const PRINTER_INFO_2W& printer : printers) {
    if (m_otherPrinterList.FindString(-1, printer.pPrinterName) == LB_ERR)
      m_otherPrinterList.AddString(printer.pPrinterName);
  }
  DWORD deleted = 0;
  // Without a printer enumeration every driver would look unused, so a failed enumeration offers
  // and deletes nothing.
  if (drivers.ok && drivers.count > 0 && printers.ok) {
    for (const DRIVER_INFO_6W& driver : drivers) {
      bool used = false;
      for (const PRINTER_INFO_2W& printer : printers) {
        if (!Same(printer.pDriverName, driver.pName)) continue;
        used = true;
        const bool family = FamilyNames::Holds(driver.pszProvider, FamilyNames::ProvidersInUse) &&
                            CString(printer.pDriverName).Find(kLabelDriverWord) < 0;
        if (!family) continue;
        if (IsPendingDeletion(printer.pPrinterName)) {
          // Its driver goes when the old drivers are cleaned; until then it is listed marked.
          if (m_oldDriverCombo.SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(driver.pName)) == CB_ERR)
            m_oldDriverCombo.AddString(driver.pName);
          if (!deleting) EnableControls({IDC_OPTION_OLD_DRIVERS}, true);
          // With the option on, a pending printer's driver is deleted without confirmation or a
          // spooler restart; when that succeeds, the printer is not listed at all.
          if (option && DeleteDriver(driver.pName, false)) {
            ++deleted;
            continue;
          }
          ListInstalledPrinter(CString(kPendingPrefix) + printer.pPrinterName, printer.pPrinterName,
                               printer.pDriverName);
          continue;
        }
        const int other = m_otherPrinterList.FindString(-1, printer.pPrinterName);
        if (other != LB_ERR) m_otherPrinterList.DeleteString(other);
        ListInstalledPrinter(printer.pPrinterName, printer.pPrinterName, printer.pDriverName);
      }
      // Only a driver that no printer uses and whose provider is in ProvidersUnused is offered. A
      // driver of a pending printer was already handled above and counts as used here.
      if (used || !FamilyNames::Holds(driver.pszProvider, FamilyNames::ProvidersUnused)) continue;
      m_oldDriverCombo.AddString(driver.pName);
      if (!deleting) {
        EnableControls({IDC_OPTION_OLD_DRIVERS}, true);
        continue;
      }
      if (!option) continue;
      CString question;
      question.Format(LoadText(IDS_CLEANUP_CONFIRM_DRIVER), driver.pName);
      if (confirmEach && !Confirm(question)) continue;
      if (DeleteDriver(driver.pName, true)) ++deleted;
    }
  }
  // The result line appears only after a delete pass with the option on, even when the count is 0.
  if (deleting && option) AddResult(IDS_CLEANUP_DRIVERS_DELETED, deleted);
  m_oldDriverCombo.SetCurSel(0);
  return deleted;
}
