// Windows of the class library: CWnd wraps a window handle and takes its messages through the
// message map; device contexts; data exchange between dialog controls and members.
#pragma once

#include "platform/class_library_message_map.h"
#include "platform/class_library_string.h"

class CDataExchange;

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  // Forgets the handle; the window itself stays.
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  // The object attached to the window, else a wrapper kept by the module; null for no handle.
  static CWnd* FromHandle(HWND hWnd);
  BOOL Attach(HWND hWnd);
  HWND Detach();

  CWnd* GetDlgItem(int nID) const;
  CWnd* GetParent() const;
  void SetWindowText(LPCWSTR text);
  int GetWindowText(LPWSTR text, int maxCount) const;
  void GetWindowText(CString& text) const;
  BOOL ShowWindow(int nCmdShow);
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT elapse, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL RedrawWindow(const RECT* update = nullptr, HANDLE region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  void UpdateWindow();
  void Invalidate(BOOL erase = TRUE);
  // WM_SETICON: the big or the small icon; returns the one it replaced.
  HICON SetIcon(HICON icon, BOOL big);
  // The window that had the focus.
  CWnd* SetFocus();
  int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);

  // FALSE: controls to members (DoDataExchange); TRUE: members from controls. FALSE when a
  // value did not validate.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  // The default handling of the message being dispatched (the window's own procedure).
  LRESULT Default();

  // Default handling for handlers that a map names.
  void OnPaint();
  void OnTimer(UINT_PTR nIDEvent);
  void OnSysCommand(UINT nID, LPARAM lParam);
  HCURSOR OnQueryDragIcon();

  // Takes a message: through the map, else the default.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  // Subclasses the window: its messages come to WindowProc, unhandled ones go to its procedure.
  void SubclassAttached();
  // Runs the map's handler, if any; TRUE with result set when one took the message.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  friend LRESULT CALLBACK ClassLibraryWindowProc(HWND, UINT, WPARAM, LPARAM);
  WNDPROC superProc_ = nullptr;
  const MSG* current_ = nullptr;  // the message being dispatched
};

// The procedure of subclassed windows.
LRESULT CALLBACK ClassLibraryWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------
// Device contexts

class CDC {
 public:
  CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC() = default;

  HDC m_hDC = nullptr;
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
};

// The client area of a window (GetDC ... ReleaseDC).
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 private:
  HWND hWnd_;
};

// Painting in WM_PAINT (BeginPaint ... EndPaint).
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 private:
  HWND hWnd_;
};

// ---------------------------------------------------------------------------
// Data exchange

class CDataExchange {
 public:
  CDataExchange(CWnd* dlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(dlgWnd) {}

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  // The control nIDC of the dialog (null when it has none, which fails the exchange).
  HWND PrepareCtrl(int nIDC);
  // Marks the exchange failed and puts the focus on the last control prepared.
  void Fail();
  bool Failed() const { return failed_; }

 private:
  HWND lastControl_ = nullptr;
  bool failed_ = false;
};

// Attaches the control to the object (no subclassing: its notifications reach the dialog's map).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);
// The control's text; the int form fails on text that is no whole number.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// A check box's state (BST_*).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// A list box's selection index (-1 for none).
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// A list box's selected text ("" for none); written back, it selects the first entry that
// starts with the text.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
// A combo box's selection index (-1 for none).
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
