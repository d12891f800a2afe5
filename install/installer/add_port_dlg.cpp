// Placeholder until the port dialog lands.
#include "install/installer/kestrin_dlg.h"

void CKestrinDlg::OnAddPort() {}
