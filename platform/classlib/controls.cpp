// Control wrappers: each member is the control's message.
#include "classlib_internal.h"

namespace {

// Only the pointer is passed, so the text has to stay valid just for the SendMessage call that
// reads it.
LPARAM TextArgument(LPCWSTR text) { return reinterpret_cast<LPARAM>(text); }

// The text of entry index through a length and a text message (CB_ or LB_ pair).
void ItemText(HWND control, int index, CString& text, UINT lengthMessage, UINT textMessage) {
  // The length message gives the entry's length without its terminating null, or LB_ERR/CB_ERR
  // (-1) for an index that doesn't exist. For example, index 7 in a list of 3 gives -1 and leaves
  // text empty.
  auto length = static_cast<int>(SendMessageW(control, lengthMessage, index, 0));
  if (length < 0) {
    text.Empty();
    return;
  }
  // The text message writes the characters and a null into the buffer. ReleaseBuffer then sets the
  // string to the counted length instead of scanning for the null.
  SendMessageW(control, textMessage, index, reinterpret_cast<LPARAM>(text.GetBuffer(length)));
  text.ReleaseBuffer(length);
}

}  // namespace

// Shared by CListBox::GetText and by the exchange of list box strings, so both read an entry the
// same way.
void xj::classlib::ListBoxText(HWND list, int index, CString& text) {
  ItemText(list, index, text, LB_GETTEXTLEN, LB_GETTEXT);
}

// The result is BST_UNCHECKED (0), BST_CHECKED (1) or BST_INDETERMINATE (2).
int CButton::GetCheck() const { return static_cast<int>(SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)); }

void CButton::SetCheck(int nCheck) { SendMessageW(m_hWnd, BM_SETCHECK, nCheck, 0); }

// A start of 0 and an end of -1 select all the text, and a start of -1 removes the selection. The
// caret is scrolled into view only when bNoScroll is FALSE.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  SendMessageW(m_hWnd, EM_SETSEL, nStartChar, nEndChar);
  if (!bNoScroll) SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
}

// Returns the new entry's zero-based index, which a sorted list box picks by sorting. Returns
// LB_ERR or LB_ERRSPACE on failure.
int CListBox::AddString(LPCWSTR text) {
  return static_cast<int>(SendMessage(LB_ADDSTRING, 0, TextArgument(text)));
}

// An nIndex of -1 appends. The entry is placed at nIndex even in a sorted list box.
int CListBox::InsertString(int nIndex, LPCWSTR text) {
  return static_cast<int>(SendMessage(LB_INSERTSTRING, nIndex, TextArgument(text)));
}

// Returns the number of entries left, or LB_ERR for a bad index.
int CListBox::DeleteString(UINT nIndex) {
  return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex));
}

void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }

int CListBox::GetCount() const { return static_cast<int>(SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0)); }

// The buffer must hold the entry's LB_GETTEXTLEN length plus 1 for the null.
int CListBox::GetText(int nIndex, LPWSTR buffer) const {
  return static_cast<int>(
      SendMessageW(m_hWnd, LB_GETTEXT, nIndex, reinterpret_cast<LPARAM>(buffer)));
}

void CListBox::GetText(int nIndex, CString& text) const {
  xj::classlib::ListBoxText(m_hWnd, nIndex, text);
}

// Stores one pointer-sized value for each entry, which GetItemData returns; LB_ERR on failure.
int CListBox::SetItemData(int nIndex, DWORD_PTR data) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, nIndex, static_cast<LPARAM>(data)));
}

DWORD_PTR CListBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(SendMessageW(m_hWnd, LB_GETITEMDATA, nIndex, 0));
}

// Matches entries that begin with the text, ignoring case. The search starts after nStartAfter and
// wraps to the top; -1 searches the whole list.
int CListBox::FindString(int nStartAfter, LPCWSTR text) const {
  return static_cast<int>(SendMessageW(m_hWnd, LB_FINDSTRING, nStartAfter, TextArgument(text)));
}

// Like FindString, but the whole entry must equal the text, still ignoring case.
int CListBox::FindStringExact(int nIndexStart, LPCWSTR text) const {
  return static_cast<int>(
      SendMessageW(m_hWnd, LB_FINDSTRINGEXACT, nIndexStart, TextArgument(text)));
}

// For single-selection list boxes; -1 clears the selection (and also returns LB_ERR).
int CListBox::SetCurSel(int nSelect) {
  return static_cast<int>(SendMessage(LB_SETCURSEL, nSelect));
}

int CListBox::GetCurSel() const {
  return static_cast<int>(SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0));
}

// Meaningful for multiple-selection list boxes; a single-selection one returns LB_ERR.
int CListBox::GetSelCount() const {
  return static_cast<int>(SendMessageW(m_hWnd, LB_GETSELCOUNT, 0, 0));
}

// Writes at most nMaxItems selected indexes into indexes and returns how many it wrote.
int CListBox::GetSelItems(int nMaxItems, int* indexes) const {
  return static_cast<int>(
      SendMessageW(m_hWnd, LB_GETSELITEMS, nMaxItems, reinterpret_cast<LPARAM>(indexes)));
}

// MAKELPARAM packs the two indexes into 16-bit halves, so 2 to 5 gives lParam 0x00050002, and
// indexes above 65535 do not fit.
int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) {
  return static_cast<int>(SendMessage(LB_SELITEMRANGE, bSelect, MAKELPARAM(nFirstItem, nLastItem)));
}

int CComboBox::AddString(LPCWSTR text) {
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, TextArgument(text)));
}

void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }

int CComboBox::SetCurSel(int nSelect) {
  return static_cast<int>(SendMessage(CB_SETCURSEL, nSelect));
}

int CComboBox::GetCurSel() const {
  return static_cast<int>(SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0));
}

int CComboBox::GetCount() const {
  return static_cast<int>(SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0));
}

// The buffer must hold the CB_GETLBTEXTLEN length plus 1 for the null.
int CComboBox::GetLBText(int nIndex, LPWSTR buffer) const {
  return static_cast<int>(
      SendMessageW(m_hWnd, CB_GETLBTEXT, nIndex, reinterpret_cast<LPARAM>(buffer)));
}

void CComboBox::GetLBText(int nIndex, CString& text) const {
  ItemText(m_hWnd, nIndex, text, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR data) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, nIndex, static_cast<LPARAM>(data)));
}

// Both bounds are packed into 16-bit halves of lParam; SetRange32 passes full ints for wider
// ranges.
void CProgressCtrl::SetRange(short nLower, short nUpper) {
  SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper));
}

void CProgressCtrl::SetRange32(int nLower, int nUpper) {
  SendMessage(PBM_SETRANGE32, nLower, nUpper);
}

// These three return the previous step or position. StepIt adds the step, and wraps to the lower
// bound once the position passes the upper one.
int CProgressCtrl::SetStep(int nStep) { return static_cast<int>(SendMessage(PBM_SETSTEP, nStep)); }

int CProgressCtrl::StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }

int CProgressCtrl::SetPos(int nPos) { return static_cast<int>(SendMessage(PBM_SETPOS, nPos)); }

int CProgressCtrl::GetPos() const {
  return static_cast<int>(SendMessageW(m_hWnd, PBM_GETPOS, 0, 0));
}

// Returns the previous colour; CLR_DEFAULT restores the default bar colour.
COLORREF CProgressCtrl::SetBarColor(COLORREF color) {
  return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, static_cast<LPARAM>(color)));
}
