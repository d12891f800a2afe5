// CDialog: dialogs from templates of the resource module, with the default OK and Cancel.
#include <string>

#include "classlib_internal.h"

namespace {

HWND HandleOf(const CWnd* wnd) { return wnd != nullptr ? wnd->m_hWnd : nullptr; }

// A class name longer than the 15-character buffer is cut short, so it cannot compare equal to
// Edit.
bool IsEdit(HWND hWnd) {
  WCHAR className[16] = {};
  GetClassNameW(hWnd, className, 16);
  return lstrcmpiW(className, u"Edit") == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_BN_CLICKED(IDOK, &CDialog::OnOK)
ON_BN_CLICKED(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

// This is passed as the creation parameter so ClassLibraryDialogProc can attach the object at
// WM_INITDIALOG. The result is the value given to EndDialog, or -1 when the dialog cannot be made.
INT_PTR CDialog::DoModal() {
  return DialogBoxParamW(AfxGetResourceHandle(), m_lpszTemplateName, HandleOf(m_pParentWnd),
                         &ClassLibraryDialogProc, reinterpret_cast<LPARAM>(this));
}

// Modeless: returns as soon as the dialog exists, with WM_INITDIALOG already handled.
BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_lpszTemplateName = MAKEINTRESOURCEW(nIDTemplate);
  m_pParentWnd = pParentWnd;
  HWND dialog = CreateDialogParamW(AfxGetResourceHandle(), m_lpszTemplateName, HandleOf(pParentWnd),
                                   &ClassLibraryDialogProc, reinterpret_cast<LPARAM>(this));
  return dialog != nullptr ? TRUE : FALSE;
}

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

void CDialog::GotoDlgCtrl(CWnd* control) {
  HWND hWnd = HandleOf(control);
  if (hWnd == nullptr) return;
  ::SetFocus(hWnd);
  // Selects all of an edit's text, as moving to it with the keyboard does.
  if (IsEdit(hWnd)) SendMessageW(hWnd, EM_SETSEL, 0, -1);
}

// Fills the controls from the members. TRUE lets the system put the focus on the first control.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A failed validation keeps the dialog open, with the focus on the control that failed.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_INITDIALOG bypasses the message map; its result decides whether the system sets the focus.
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}

INT_PTR CALLBACK ClassLibraryDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only WM_INITDIALOG comes here through the dialog's own procedure: after it the window is
  // subclassed, and what the map leaves goes on to the default handling (FALSE).
  if (message != WM_INITDIALOG) return FALSE;
  // lParam is the object that DoModal or Create passed in.
  auto* dialog = reinterpret_cast<CDialog*>(lParam);
  if (dialog == nullptr || !dialog->Attach(hDlg)) return FALSE;
  // From here on, messages go through ClassLibraryWindowProc; this first one is handed to it
  // directly.
  dialog->SubclassAttached();
  return ClassLibraryWindowProc(hDlg, message, wParam, lParam);
}
