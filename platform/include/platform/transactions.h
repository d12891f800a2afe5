// Transactions of the kernel transaction manager, over the simulated system's store.
//
// The system's calls take no transaction handle of their own here: a transaction is the current
// one of the thread that created it, and every registry and spooler call of that thread (printer
// data, per-user values, forms, jobs) joins it until it is committed or rolled back. Other
// threads' and processes' calls see none of its changes before the commit and all of them after;
// other threads of the process wait for their calls while it is open, other processes' writes
// wait for its end, and their reads see the store as it was before it. The transaction is
// committed, rolled back and closed by the thread that created it; closing one that was not
// committed rolls it back. A thread has one transaction at a time.
#pragma once

#include "platform/base.h"

// Options and the other arguments are not used (the real call's are accepted). Returns the
// transaction's handle, or INVALID_HANDLE_VALUE with the last error: ERROR_INVALID_STATE when the
// thread has a transaction open already, or the store's error when it cannot be used.
HANDLE CreateTransaction(LPSECURITY_ATTRIBUTES transactionAttributes, LPGUID unitOfWork,
                         DWORD createOptions, DWORD isolationLevel, DWORD isolationFlags,
                         DWORD timeout, LPWSTR description);

// Makes the transaction's changes the store's; FALSE with the last error when the commit failed
// (then nothing of it is kept) or the handle is not an open transaction of this thread.
BOOL CommitTransaction(HANDLE transaction);

// Drops the transaction's changes.
BOOL RollbackTransaction(HANDLE transaction);
