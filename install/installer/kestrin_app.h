// The installer's application: its whole life is the start checks and one modal main dialog.
#pragma once

#include "platform/class_library.h"

class CKestrinApp : public CWinApp {
 public:
  // Runs the start sequence and the main dialog; always FALSE, so that the program ends with it.
  BOOL InitInstance() override;
  // The exit code: 1 when Install did not install the printer, else the library's.
  int ExitInstance() override;

  DECLARE_MESSAGE_MAP()

 private:
  // The package folder, owned here for the main dialog's whole life.
  CString m_packageFolder;
  // The main dialog's Install did not install the printer it named.
  bool m_installFailed = false;
};
