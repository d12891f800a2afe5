// The installer's start: the checks that may refuse it, the language and the package folder, then
// the main dialog, whose end ends the program.
#include "install/installer/kestrin_app.h"

#include "install/installer/kestrin_dlg.h"
#include "install/installer/start_options.h"

namespace {

// How long the start waits for another device installation to finish.
constexpr DWORD kPendingInstallWaitMs = 1000;
constexpr WCHAR kOleInitFailed[] = u"OLE-INIT failed";
constexpr WCHAR kInstallationPending[] = u"Another installation is in process ...";

// True on Windows Vista (6.0, service pack 0) and later.
bool IsVistaOrLater() {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  version.dwMajorVersion = 6;
  version.dwMinorVersion = 0;
  version.wServicePackMajor = 0;
  constexpr DWORD kFields = VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR;
  const DWORDLONG condition = VerSetConditionMask(0, kFields, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&version, kFields, condition) != FALSE;
}

// True when another device installation is still pending after the wait; a failed wait goes on.
bool OtherInstallationPending() {
  return CMP_WaitNoPendingInstallEvents(kPendingInstallWaitMs) == WAIT_TIMEOUT;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKestrinApp, CWinApp)
END_MESSAGE_MAP()

BOOL CKestrinApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  if (!AfxOleInit()) {
    MessageBoxW(nullptr, kOleInitFailed, nullptr, MB_OK);
    return FALSE;
  }
  if (OtherInstallationPending()) {
    MessageBoxW(nullptr, kInstallationPending, nullptr, MB_OK);
    return FALSE;
  }
  const WORD languageOffset = ChooseLanguageOffset(m_lpCmdLine);
  if (!IsVistaOrLater()) {
    CString text;
    text.LoadString(IDS_WINDOWS_TOO_OLD + languageOffset);
    MessageBoxW(nullptr, text, nullptr, MB_ICONERROR);
    return FALSE;
  }
  m_packageFolder = ChoosePackageFolder(m_lpCmdLine);
  CKestrinDlg dialog(m_packageFolder, languageOffset);
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_installFailed = dialog.m_installFailed;
  m_pMainWnd = nullptr;
  return FALSE;
}

int CKestrinApp::ExitInstance() {
  constexpr int kInstallFailed = 1;
  return m_installFailed ? kInstallFailed : CWinApp::ExitInstance();
}
