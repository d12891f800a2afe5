// The library's exports: its entry point, which starts the application object, and VendorSetup,
// the entry that rundll32 runs (and that a printer's INF may name as its vendor setup).
#include "install/fonts/typhane_dialog.h"
#include "install/fonts/xjsetup_app.h"

namespace {

CXJSetupApp theApp;

// The command-line text as the wide text the dialog keeps.
CString WideText(LPCSTR text) {
  if (text == nullptr) return CString();
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 0) return CString();
  CString wide;
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.GetBuffer(length), length);
  wide.ReleaseBuffer();
  return wide;
}

}  // namespace

extern "C" XJ_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return theApp.InitInstance();
  return TRUE;
}

extern "C" XJ_EXPORT void CALLBACK VendorSetup(HWND hwnd, HINSTANCE, LPSTR lpszCmdLine, int) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CWnd parent;
  if (hwnd != nullptr) parent.Attach(hwnd);
  {
    CTyphaneDialog dialog(WideText(lpszCmdLine), &parent);
    dialog.DoModal();
  }
  parent.Detach();
}
