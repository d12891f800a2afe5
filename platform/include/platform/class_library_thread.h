// Threads, events and the wait cursor of the class library.
#pragma once

#include "platform.h"

using AFX_THREADPROC = UINT (*)(LPVOID);

// A thread that AfxBeginThread started. With m_bAutoDelete (the default) the object deletes itself
// and closes m_hThread when the thread ends, so a caller that waits for the thread keeps a
// duplicate of the handle, made while the thread is suspended; without it the caller deletes the
// object, which closes the handle.
class CWinThread {
 public:
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;
  virtual ~CWinThread();  // closes m_hThread

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;
  DWORD ResumeThread();
  BOOL SetThreadPriority(int nPriority);
  operator HANDLE() const { return m_hThread; }

 private:
  CWinThread(AFX_THREADPROC proc, LPVOID param) : proc_(proc), param_(param) {}
  static DWORD WINAPI Run(LPVOID self);

  AFX_THREADPROC proc_;
  LPVOID param_;

  friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD,
                                    LPSECURITY_ATTRIBUTES);
};

// Starts pfnThreadProc(pParam) on a new thread with the given priority; the procedure's result is
// the thread's exit code. With CREATE_SUSPENDED the thread waits for ResumeThread. Null when the
// thread cannot be made.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

// An event (CreateEventW: automatic reset unless bManualReset, set at once with bInitiallyOwn);
// its handle is closed when the object is destroyed.
class CEvent {
 public:
  explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCWSTR lpszName = nullptr,
                  LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;
  ~CEvent();
  BOOL SetEvent();
  BOOL ResetEvent();
  operator HANDLE() const { return m_hObject; }
  HANDLE m_hObject;
};

// The wait cursor (IDC_WAIT) while the object lives, then the cursor from before.
class CWaitCursor {
 public:
  CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  ~CWaitCursor();

 private:
  HCURSOR previous_;
};
