// Dialogs of the class library, made from the resource module's dialog templates: modal
// (DoModal over the stand-in's modal loop) or modeless (Create).
#pragma once

#include "platform/class_library_window.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

  // Runs the dialog's modal loop; the EndDialog value, -1 when the dialog cannot be made.
  virtual INT_PTR DoModal();
  // A modeless dialog; FALSE when it cannot be made.
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  void EndDialog(int nResult);
  // Puts the focus on the control; an edit's whole text is selected.
  void GotoDlgCtrl(CWnd* control);

  // UpdateData(FALSE), then TRUE: the focus goes to the first tab stop.
  virtual BOOL OnInitDialog();
  // UpdateData(TRUE), then EndDialog(IDOK) when the values validated.
  virtual void OnOK();
  virtual void OnCancel();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()

 protected:
  LPCWSTR m_lpszTemplateName;
  CWnd* m_pParentWnd;

 private:
  friend INT_PTR CALLBACK ClassLibraryDialogProc(HWND, UINT, WPARAM, LPARAM);
};

// The dialog procedure of the class library's dialogs: attaches the CDialog that WM_INITDIALOG
// carries and subclasses its window.
INT_PTR CALLBACK ClassLibraryDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
