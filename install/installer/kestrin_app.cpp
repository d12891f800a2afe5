// Placeholder until the start sequence lands.
#include "install/installer/kestrin_app.h"

BEGIN_MESSAGE_MAP(CKestrinApp, CWinApp)
END_MESSAGE_MAP()

BOOL CKestrinApp::InitInstance() { return FALSE; }
