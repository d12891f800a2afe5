// Placeholder until the install flow lands.
#include "install/installer/kestrin_dlg.h"

void CKestrinDlg::OnOK() { CDialog::OnOK(); }
void CKestrinDlg::OnDblclkModels() {}
void CKestrinDlg::RunTyphane() {}
void CKestrinDlg::OnTyphane() {}
void CKestrinDlg::OnPrintServerProperties() {}
void CKestrinDlg::OnTimer(UINT_PTR) {}
