// The restart of the print spooler, which lets a driver still held by it be deleted. Each state
// is waited for at most 30 s, with the window messages dispatched and the dialog disabled, so
// that no second flow starts meanwhile.
#include "install/installer/install_commands.h"
#include "install/installer/kestrin_dlg.h"

namespace {

constexpr WCHAR kSpoolerService[] = u"Spooler";
constexpr ULONGLONG kStateTimeoutMs = 30000;
constexpr DWORD kPollMs = 100;

// Waits until the service reports the state; false when a query fails or 30 s pass.
bool WaitForState(SC_HANDLE service, DWORD state) {
  const ULONGLONG end = GetTickCount64() + kStateTimeoutMs;
  for (;;) {
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service, &status)) return false;
    if (status.dwCurrentState == state) return true;
    if (GetTickCount64() >= end) return false;
    DispatchWaitingMessages();
    Sleep(kPollMs);
  }
}

bool Restart(SC_HANDLE service) {
  SERVICE_STATUS_PROCESS status{};
  DWORD needed = 0;
  if (QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status),
                           sizeof status, &needed) &&
      status.dwCurrentState == SERVICE_RUNNING) {
    SERVICE_STATUS stopped{};
    ControlService(service, SERVICE_CONTROL_STOP, &stopped);
  }
  if (!WaitForState(service, SERVICE_STOPPED)) return false;
  if (!StartServiceW(service, 0, nullptr)) return false;
  return WaitForState(service, SERVICE_RUNNING);
}

}  // namespace

bool CKestrinDlg::RestartSpooler() {
  const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  const SC_HANDLE service =
      manager != nullptr ? OpenServiceW(manager, kSpoolerService, SERVICE_ALL_ACCESS) : nullptr;
  bool restarted = false;
  if (service != nullptr) {
    EnableWindow(FALSE);
    restarted = Restart(service);
    EnableWindow(TRUE);
    CloseServiceHandle(service);
  }
  if (manager != nullptr) CloseServiceHandle(manager);
  if (!restarted) MessageBox(LoadText(IDS_SPOOLER_NOT_RESTARTED), nullptr, MB_ICONERROR);
  return restarted;
}
