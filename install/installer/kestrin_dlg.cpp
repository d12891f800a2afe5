// Placeholder until the main dialog lands.
#include "install/installer/kestrin_dlg.h"

CKestrinDlg::CKestrinDlg(CString& packageFolder, WORD languageOffset, CWnd* pParent)
    : CDialog(IDD_KESTRIN_DIALOG, pParent),
      m_hIcon(nullptr),
      m_packageFolder(packageFolder),
      m_languageOffset(languageOffset) {}

BEGIN_MESSAGE_MAP(CKestrinDlg, CDialog)
END_MESSAGE_MAP()

BOOL CKestrinDlg::OnInitDialog() { return CDialog::OnInitDialog(); }
void CKestrinDlg::DoDataExchange(CDataExchange*) {}
bool CKestrinDlg::ReadInfFiles() { return false; }
bool CKestrinDlg::FillPortList() { return true; }
void CKestrinDlg::UpdateInstallButton() {}
void CKestrinDlg::CheckPrinterFonts() {}
void CKestrinDlg::ShowSystemError(UINT) {}
CString CKestrinDlg::LoadText(UINT) const { return CString(); }
int CALLBACK CKestrinDlg::FontEnumProc(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) {
  return 1;
}
void CKestrinDlg::OnPaint() {}
HCURSOR CKestrinDlg::OnQueryDragIcon() { return nullptr; }
void CKestrinDlg::OnSysCommand(UINT, LPARAM) {}
void CKestrinDlg::OnSelchangeModels() {}
void CKestrinDlg::OnSetfocusModels() {}
void CKestrinDlg::OnNoAction() {}
void CKestrinDlg::OnCheckConfirmEach() {}
void CKestrinDlg::OnCheckDocumentation() {}
void CKestrinDlg::OnCheckShare() {}
void CKestrinDlg::OnToggleSize() {}
void CKestrinDlg::OnInfo() {}
void CKestrinDlg::OnSelchangeInstalled() {}
void CKestrinDlg::OnSetfocusInstalled() {}
void CKestrinDlg::OnSelcancelInstalled() {}
