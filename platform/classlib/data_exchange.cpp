// Data exchange between a dialog's controls and its members.
#include "classlib_internal.h"

namespace {

// The control, or null when the exchange has failed or the dialog lacks it.
HWND Control(CDataExchange* pDX, int nIDC) {
  return pDX->Failed() ? nullptr : pDX->PrepareCtrl(nIDC);
}

// A number exchanged through a pair of get and set messages.
void ExchangeValue(CDataExchange* pDX, int nIDC, int& value, UINT get, UINT set) {
  HWND control = Control(pDX, nIDC);
  if (control == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(SendMessageW(control, get, 0, 0));
  } else {
    SendMessageW(control, set, static_cast<WPARAM>(value), 0);
  }
}

// Shows the text in the control only when it differs from the control's text: setting an edit's
// text notifies its parent even when nothing changed, and a handler of that notification that
// reads the controls back would read the controls not yet written.
void SetTextWhenChanged(HWND control, LPCWSTR text) {
  CString current;
  CWnd::FromHandle(control)->GetWindowText(current);
  if (current != text) SetWindowTextW(control, text);
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND control = GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  if (control == nullptr) {
    failed_ = true;
    return nullptr;
  }
  lastControl_ = control;
  return control;
}

void CDataExchange::Fail() {
  failed_ = true;
  if (lastControl_ != nullptr) SetFocus(lastControl_);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control) {
  if (control.m_hWnd != nullptr) return;
  HWND hWnd = Control(pDX, nIDC);
  if (hWnd != nullptr) control.Attach(hWnd);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = Control(pDX, nIDC);
  if (control == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    CWnd::FromHandle(control)->GetWindowText(value);
  } else {
    SetTextWhenChanged(control, value);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  HWND control = Control(pDX, nIDC);
  if (control == nullptr) return;
  if (!pDX->m_bSaveAndValidate) {
    CString text;
    text.Format(u"%d", value);
    SetTextWhenChanged(control, text);
    return;
  }
  BOOL translated = FALSE;
  UINT read = GetDlgItemInt(pDX->m_pDlgWnd->m_hWnd, nIDC, &translated, TRUE);
  if (!translated) {
    pDX->Fail();
    return;
  }
  value = static_cast<int>(read);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  ExchangeValue(pDX, nIDC, value, BM_GETCHECK, BM_SETCHECK);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  ExchangeValue(pDX, nIDC, index, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  ExchangeValue(pDX, nIDC, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = Control(pDX, nIDC);
  if (control == nullptr) return;
  if (!pDX->m_bSaveAndValidate) {
    SendMessageW(control, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(value)));
    return;
  }
  auto selection = static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0));
  if (selection < 0) {
    value.Empty();
  } else {
    xj::classlib::ListBoxText(control, selection, value);
  }
}
