// CWnd: a window handle and the calls on it.
#include "classlib_internal.h"

CWnd::~CWnd() {
  // The table entry is removed only while it still points at this object; the window itself is not
  // destroyed.
  if (m_hWnd != nullptr) xj::classlib::RemoveAttached(m_hWnd, this);
}

// An attached object comes first. Otherwise the module's table hands out one wrapper per handle,
// which the table owns and DetachDestroyed frees once the window is gone, so callers must not
// delete it.
CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  CWnd* attached = xj::classlib::FindAttached(hWnd);
  return attached != nullptr ? attached : xj::classlib::TemporaryWrapper(hWnd);
}

BOOL CWnd::Attach(HWND hWnd) {
  // A handle already attached to another object is taken over in the table, and that object's
  // destructor then leaves the entry alone.
  if (hWnd == nullptr || m_hWnd != nullptr) return FALSE;
  m_hWnd = hWnd;
  xj::classlib::AddAttached(hWnd, this);
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd != nullptr) xj::classlib::RemoveAttached(hWnd, this);
  m_hWnd = nullptr;
  // Cleared along with the handle so a later Attach starts with no earlier window procedure.
  superProc_ = nullptr;
  return hWnd;
}

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

void CWnd::SetWindowText(LPCWSTR text) { SetWindowTextW(m_hWnd, text); }

int CWnd::GetWindowText(LPWSTR text, int maxCount) const {
  return GetWindowTextW(m_hWnd, text, maxCount);
}

void CWnd::GetWindowText(CString& text) const {
  int length = GetWindowTextLengthW(m_hWnd);
  // length + 1 leaves room for the terminator. If the old text was longer, the buffer is not
  // shrunk: "abcdef" receiving "xy" stays 6 long until ReleaseBuffer cuts it at the null, giving
  // 2.
  GetWindowTextW(m_hWnd, text.GetBuffer(length), length + 1);
  text.ReleaseBuffer();
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // Passing a null insertAfter sends a null handle.
  return ::SetWindowPos(m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : nullptr, x, y, cx,
                        cy, flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  // Edges become size: {10, 20, 110, 70} moves to 10, 20 with width 100 and height 50.
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT elapse, TIMERPROC proc) {
  return ::SetTimer(m_hWnd, nIDEvent, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::RedrawWindow(const RECT* update, HANDLE region, UINT flags) {
  return ::RedrawWindow(m_hWnd, update, region, flags);
}

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

void CWnd::Invalidate(BOOL erase) { InvalidateRect(m_hWnd, nullptr, erase); }

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  // WM_SETICON answers with the icon that was replaced, which is converted back here.
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

// Returns the window that had the focus before, wrapped by FromHandle; it may be a temporary
// wrapper or null.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
  return MessageBoxW(m_hWnd, text, caption, type);
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange exchange(this, bSaveAndValidate);
  // bSaveAndValidate chooses the direction of the exchange, and the result is FALSE once the
  // exchange reports failure.
  DoDataExchange(&exchange);
  return exchange.Failed() ? FALSE : TRUE;
}

// The base class exchanges nothing.
void CWnd::DoDataExchange(CDataExchange*) {}
