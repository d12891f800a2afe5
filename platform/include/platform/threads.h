// Threads and events of the process. A thread runs its routine on a thread of the host; its handle,
// an event's handle and their duplicates are kernel objects that CloseHandle closes (closing a
// thread's handle does not stop the thread). WaitForSingleObject waits for a thread to end, an
// event to be set or a started process to end.
//
// On the pinned clock (platform/sim_time.h) the threads take turns deterministically: Sleep moves
// the clock on, then lets every other thread of the process reach a wait of its own (a message loop
// with nothing to do, a sent message, Sleep, a wait) before it returns, and a message loop lets the
// scripted user act only while no other thread runs.
#pragma once

#include "platform/base.h"
#include "platform/dialogs.h"  // WINAPI

inline constexpr DWORD STILL_ACTIVE = 259;

// CreateThread's flags.
inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;

inline constexpr int THREAD_PRIORITY_NORMAL = 0;

// DuplicateHandle's options.
inline constexpr DWORD DUPLICATE_CLOSE_SOURCE = 0x1;
inline constexpr DWORD DUPLICATE_SAME_ACCESS = 0x2;

using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID);

// Starts lpStartAddress(lpParameter) on a new thread (held until ResumeThread with
// CREATE_SUSPENDED); the routine's result is the thread's exit code. The thread's id goes to
// *lpThreadId when given. The stack size and the security attributes are ignored.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId);

// Takes one off the thread's suspend count (it runs when the count reaches 0) and returns the
// count before; (DWORD)-1 with ERROR_INVALID_HANDLE for a handle that is no thread.
DWORD ResumeThread(HANDLE hThread);

// Accepted and ignored: the host schedules the threads (FALSE with ERROR_INVALID_HANDLE for a
// handle that is no thread).
BOOL SetThreadPriority(HANDLE hThread, int nPriority);

// The routine's result once the thread has ended, STILL_ACTIVE before.
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);

// Pseudo handles of the calling process ((HANDLE)-1) and thread, valid only in the calling thread.
HANDLE GetCurrentProcess();
HANDLE GetCurrentThread();

// A second handle on the object behind hSourceHandle; both processes must be the current one. The
// object lives until its last handle is closed (a thread also until it has ended).
// DUPLICATE_CLOSE_SOURCE closes the source handle, also when the call fails.
BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle,
                     DWORD dwOptions);

// An event: a successful wait clears one with automatic reset; a manual one stays set until
// ResetEvent. Names are not supported (null only).
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                    LPCWSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);

// Waits until the thread has ended, the event is set or the started process has ended, at most
// dwMilliseconds (0 tests without waiting, INFINITE has no limit): WAIT_OBJECT_0 when it is
// signalled, else WAIT_TIMEOUT. On the pinned clock a timed wait passes its time as Sleep does.
// A handle of another kind: WAIT_FAILED with ERROR_INVALID_HANDLE.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
