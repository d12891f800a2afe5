// The application object of the class library: one per module that links the library (the
// program, or a shared module), as each module of the platform has its own module state.
#pragma once

#include "platform/class_library_message_map.h"

class CWnd;

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(LPCWSTR lpszAppName = nullptr);
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  ~CWinApp() override;

  // The program's start: TRUE keeps it running while its main window lives, FALSE ends it.
  virtual BOOL InitInstance() { return TRUE; }
  // The program's end, after InitInstance returned FALSE or the message loop ended: its exit code.
  // The library's is the WM_QUIT code that ended the loop (0 without one).
  virtual int ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

  CWnd* m_pMainWnd = nullptr;
  // The WM_QUIT that ended the library's message loop; zeros without one.
  MSG m_msgCur{};
  // The command line after the program name (set by the library's program entry).
  LPWSTR m_lpCmdLine = nullptr;
  LPCWSTR m_pszAppName;
};

// The module's application object; null before it is constructed.
CWinApp* AfxGetApp();
// The module that defines the application object (the module that links the library).
HINSTANCE AfxGetInstanceHandle();
// Where dialog templates and strings are found: the same module.
HINSTANCE AfxGetResourceHandle();
// Initialises COM for the calling thread as OLE needs it; FALSE when the script says it fails
// (platform/class_library_sim.h) or COM refuses.
BOOL AfxOleInit();

// The module state that AFX_MANAGE_STATE switches to; one module state suffices here, so
// switching has no effect.
struct AFX_MODULE_STATE {};
AFX_MODULE_STATE* AfxGetStaticModuleState();
#define AFX_MANAGE_STATE(state) static_cast<void>(state)
