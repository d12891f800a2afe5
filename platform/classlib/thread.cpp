// Threads, events and the wait cursor of the class library, over the platform's calls.
#include "platform/class_library_thread.h"

CWinThread::~CWinThread() {
  // Closes only this object's handle; the thread itself keeps running.
  if (m_hThread != nullptr) CloseHandle(m_hThread);
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

BOOL CWinThread::SetThreadPriority(int nPriority) {
  return ::SetThreadPriority(m_hThread, nPriority);
}

// The entry point given to CreateThread. The exit code is saved before an auto-deleting object
// frees itself, and after that the pointer AfxBeginThread returned must not be used.
DWORD WINAPI CWinThread::Run(LPVOID self) {
  auto* thread = static_cast<CWinThread*>(self);
  const UINT exitCode = thread->proc_(thread->param_);
  if (thread->m_bAutoDelete) delete thread;
  return exitCode;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority,
                           UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // Without a procedure, nothing is created.
  if (pfnThreadProc == nullptr) return nullptr;
  auto* thread = new CWinThread(pfnThreadProc, pParam);
  // Held until its fields are filled in, as the thread may delete the object when it ends.
  thread->m_hThread = CreateThread(lpSecurityAttrs, nStackSize, &CWinThread::Run, thread,
                                   dwCreateFlags | CREATE_SUSPENDED, &thread->m_nThreadID);
  if (thread->m_hThread == nullptr) {
    delete thread;  // never ran
    return nullptr;
  }
  // The thread is always created suspended, so its priority is set before it runs any code. It is
  // resumed only if the caller did not ask for it to stay suspended.
  thread->SetThreadPriority(nPriority);
  if ((dwCreateFlags & CREATE_SUSPENDED) == 0) thread->ResumeThread();
  return thread;
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCWSTR lpszName,
               LPSECURITY_ATTRIBUTES lpsaAttribute)
    : m_hObject(CreateEventW(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName)) {}

CEvent::~CEvent() {
  if (m_hObject != nullptr) CloseHandle(m_hObject);
}

BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }

BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }

// Keeps the cursor in use before the wait cursor was set; the destructor puts it back, so nested
// objects restore cursors in reverse order.
CWaitCursor::CWaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}

CWaitCursor::~CWaitCursor() { SetCursor(previous_); }
