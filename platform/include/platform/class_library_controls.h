// Control wrappers of the class library: thin members over the controls' messages.
#pragma once

#include "platform/class_library_window.h"

// Check states are ints in the BST_* values that DDX_Check also exchanges through a check box.
class CButton : public CWnd {
 public:
  int GetCheck() const;
  void SetCheck(int nCheck);
};

class CEdit : public CWnd {
 public:
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
};

// Adds no members: a static control is handled through CWnd's members alone.
class CStatic : public CWnd {};

class CListBox : public CWnd {
 public:
  int AddString(LPCWSTR text);
  int InsertString(int nIndex, LPCWSTR text);
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetCount() const;
  int GetText(int nIndex, LPWSTR buffer) const;
  void GetText(int nIndex, CString& text) const;
  // The item data is a DWORD_PTR, wide enough to hold a pointer as well as a number.
  int SetItemData(int nIndex, DWORD_PTR data);
  DWORD_PTR GetItemData(int nIndex) const;
  int FindString(int nStartAfter, LPCWSTR text) const;
  int FindStringExact(int nIndexStart, LPCWSTR text) const;
  int SetCurSel(int nSelect);
  int GetCurSel() const;
  int GetSelCount() const;
  // Writes at most nMaxItems indexes into indexes; GetSelCount gives the count to size that array
  // beforehand.
  int GetSelItems(int nMaxItems, int* indexes) const;
  int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);
};

class CComboBox : public CWnd {
 public:
  int AddString(LPCWSTR text);
  void ResetContent();
  int SetCurSel(int nSelect);
  int GetCurSel() const;
  int GetCount() const;
  int GetLBText(int nIndex, LPWSTR buffer) const;
  void GetLBText(int nIndex, CString& text) const;
  int SetItemData(int nIndex, DWORD_PTR data);
};

class CProgressCtrl : public CWnd {
 public:
  // The bounds are shorts, so only -32768 to 32767 fit; SetRange32 takes int bounds for wider
  // ranges.
  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  int SetStep(int nStep);
  int StepIt();
  int SetPos(int nPos);
  int GetPos() const;
  COLORREF SetBarColor(COLORREF color);
};
