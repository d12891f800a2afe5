// The font-installation library's application object.
#include "install/fonts/xjsetup_app.h"

BOOL CXJSetupApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  // ICC_WIN95_CLASSES covers the progress bar class that the status dialog's template needs.
  controls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  return TRUE;
}
