// Transactions: a store transaction of the creating thread, kept open behind a handle so that the
// thread's calls join it until it is committed, rolled back or closed.
#include "platform/transactions.h"

#include <memory>
#include <thread>

#include "files/files_internal.h"
#include "internal/store.h"

namespace {

// Whether this thread has a transaction open.
thread_local bool threadHasTransaction = false;

class Transaction : public xj::KernelObject {
 public:
  Transaction() : owner_(std::this_thread::get_id()) {}
  // Closed while open (by its own thread): the store's transaction rolls back.
  ~Transaction() override {
    if (store_ != nullptr) threadHasTransaction = false;
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Opens the store's transaction; ERROR_SUCCESS or the store's error.
  DWORD Begin() {
    store_ = std::make_unique<xj::StoreTransaction>(xj::StoreTransaction::Mode::Write);
    if (store_->ok()) return ERROR_SUCCESS;
    const DWORD error = store_->error();
    store_.reset();
    return error;
  }

  bool OwnedHere() const { return owner_ == std::this_thread::get_id(); }
  bool open() const { return store_ != nullptr; }

  DWORD Commit() {
    const DWORD error = store_->Commit();
    store_.reset();
    return error;
  }
  // The store's transaction rolls back what it did not commit when it ends.
  void Rollback() { store_.reset(); }

 private:
  std::thread::id owner_;
  std::unique_ptr<xj::StoreTransaction> store_;
};

// The open transaction of this thread behind the handle; null (last error set) otherwise.
std::shared_ptr<Transaction> OpenTransactionOf(HANDLE handle) {
  std::shared_ptr<Transaction> transaction = xj::HandleAs<Transaction>(handle);
  if (transaction == nullptr || !transaction->OwnedHere() || !transaction->open()) {
    xj::FailWith(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return transaction;
}

}  // namespace

HANDLE CreateTransaction(LPSECURITY_ATTRIBUTES transactionAttributes, LPGUID unitOfWork,
                         DWORD createOptions, DWORD isolationLevel, DWORD isolationFlags,
                         DWORD timeout, LPWSTR description) {
  static_cast<void>(transactionAttributes);
  static_cast<void>(unitOfWork);
  static_cast<void>(createOptions);
  static_cast<void>(isolationLevel);
  static_cast<void>(isolationFlags);
  static_cast<void>(timeout);
  static_cast<void>(description);
  if (threadHasTransaction) {
    xj::FailWith(ERROR_INVALID_STATE);
    return INVALID_HANDLE_VALUE;
  }
  auto transaction = std::make_shared<Transaction>();
  const DWORD error = transaction->Begin();
  if (error != ERROR_SUCCESS) {
    xj::FailWith(error);
    return INVALID_HANDLE_VALUE;
  }
  threadHasTransaction = true;
  return xj::RegisterHandle(transaction);
}

BOOL CommitTransaction(HANDLE handle) {
  const std::shared_ptr<Transaction> transaction = OpenTransactionOf(handle);
  if (transaction == nullptr) return FALSE;
  threadHasTransaction = false;
  const DWORD error = transaction->Commit();
  return error == ERROR_SUCCESS ? TRUE : xj::FailWith(error);
}

BOOL RollbackTransaction(HANDLE handle) {
  const std::shared_ptr<Transaction> transaction = OpenTransactionOf(handle);
  if (transaction == nullptr) return FALSE;
  threadHasTransaction = false;
  transaction->Rollback();
  return TRUE;
}
