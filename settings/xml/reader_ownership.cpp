// Ownership of a module-wide reader state by one thread at a time.
#include "settings/xml/reader_ownership.h"

void ReaderOwnership::Acquire() {
  std::unique_lock<std::mutex> lock(mutex_);
  const std::thread::id self = std::this_thread::get_id();
  released_.wait(lock, [&] { return holds_ == 0 || owner_ == self; });
  owner_ = self;
  ++holds_;
}

void ReaderOwnership::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (holds_ > 0 && --holds_ == 0) {
    owner_ = std::thread::id();
    released_.notify_all();
  }
}
