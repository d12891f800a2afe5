// The removal of an installed printer of the family: its jobs, the printer itself through the
// system's printer interface, and its driver when no printer uses it any more.
#include "install/installer/install_commands.h"
#include "install/installer/kestrin_dlg.h"
#include "install/installer/print_server.h"

namespace {

constexpr WCHAR kParallelPort[] = u"LPT1:";

// The driver of the printer; empty when the printer cannot be read.
CString DriverOf(const CString& printer) {
  std::u16string name(static_cast<LPCWSTR>(printer));
  HANDLE handle = nullptr;
  if (!OpenPrinterW(name.data(), &handle, nullptr)) return CString();
  DWORD needed = 0;
  GetPrinterW(handle, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  CString driver;
  if (needed > 0 && GetPrinterW(handle, 2, buffer.data(), needed, &needed))
    driver = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->pDriverName;
  ClosePrinter(handle);
  return driver;
}

// Whether a printer of the print server uses the driver; a server that cannot tell keeps it.
bool DriverInUse(const CString& driver) {
  const Enumerated<PRINTER_INFO_2W> printers = EnumeratePrinters();
  if (!printers.ok) return true;
  for (const PRINTER_INFO_2W& printer : printers) {
    if (printer.pDriverName != nullptr && driver == printer.pDriverName) return true;
  }
  return false;
}

}  // namespace

bool CKestrinDlg::RunRemoval(const CString& printer) {
  CommandLine line;
  if (!BuildRemovalCommand(printer, line)) {
    MessageBox(LoadText(IDS_REMOVAL_REFUSED), nullptr, MB_ICONERROR);
    return false;
  }
  PROCESS_INFORMATION process{};
  if (!StartCommand(line, process)) return false;
  // The dialog takes no input while the removal runs.
  EnableWindow(FALSE);
  while (!DispatchAndWait(process.hProcess)) {
  }
  EnableWindow(TRUE);
  CloseProcessHandles(process);
  return true;
}

void CKestrinDlg::OnDeleteInstalled() {
  UpdateData(TRUE);
  const int selected = m_installedList.GetCurSel();
  const CString printer = selected >= 0 ? InstalledPrinterName(selected) : CString();
  if (printer.IsEmpty()) return;
  CString question;
  question.Format(LoadText(IDS_CONFIRM_REMOVAL), static_cast<LPCWSTR>(printer));
  if (!Confirm(question)) {
    EnableControls({IDC_DELETE_INSTALLED, IDC_DELETE_LABEL}, true);
    ShowControls({IDC_SIZE_TOGGLE}, true);
    return;
  }
  EnableControls({IDC_DELETE_LABEL, IDC_DELETE_INSTALLED, IDC_VERSION_TEXT, IDC_VERSION_LABEL},
                 false);
  CWaitCursor wait;
  const CString driver = DriverOf(printer);
  m_resultList.ResetContent();
  // The printer goes with its queued jobs, which would keep it pending deletion.
  if (const DWORD jobs = DeleteJobsOf(printer); jobs > 0) AddResult(IDS_CLEANUP_JOBS_DELETED, jobs);
  if (RunRemoval(printer)) {
    // Only the removed printer's own driver goes, and only when it was its last printer.
    if (!driver.IsEmpty() && !DriverInUse(driver) && DeleteDriver(driver, true))
      AddResult(IDS_CLEANUP_DRIVERS_DELETED, 1);
    // The refresh rebuilds the lists from the printers and drivers that exist now.
    ClearOption(IDC_OPTION_OLD_DRIVERS, m_oldDriverOption);
    ClearOption(IDC_OPTION_REGISTRY, m_registryOption);
    RefreshCleanupState();
    OnSelchangeModels();
    ShowControls({IDC_DELETE_LABEL, IDC_DELETE_INSTALLED, IDC_VERSION_TEXT, IDC_VERSION_LABEL},
                 false);
    m_installedList.SetCurSel(-1);
    m_installedList.RedrawWindow();
    m_portList.ResetContent();
    FillPortList();
    m_portList.SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(kParallelPort));
    m_modelList.SetFocus();
  }
  ShowControls({IDC_SIZE_TOGGLE}, true);
}
