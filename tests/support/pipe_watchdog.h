// A guard for tests of code that must not wait on a named pipe (FIFO) it is given to read: should
// the code wait all the same, in the open or in a read, the watchdog opens the pipe's writing end
// after a timeout and closes it at once, so that the reader sees the end of the file and the test
// fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace xjtest {

class PipeWatchdog {
 public:
  PipeWatchdog(std::string path, std::chrono::milliseconds timeout)
      : path_(std::move(path)), thread_([this, timeout] { Watch(timeout); }) {}
  PipeWatchdog(const PipeWatchdog&) = delete;
  PipeWatchdog& operator=(const PipeWatchdog&) = delete;
  ~PipeWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
  }

  // Whether a reader was waiting on the pipe after the timeout.
  bool Fired() const { return fired_; }

 private:
  // After the timeout, frees each reader that waits on the pipe until the watchdog goes. Opening
  // the writing end without waiting fails while nobody reads, and has no other effect then.
  void Watch(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_.wait_for(lock, timeout, [this] { return stopping_; })) return;
    do {
      const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) {
        close(writer);
        fired_ = true;
      }
    } while (!stop_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; }));
  }

  std::string path_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;  // last: starts once the members it uses are made
};

}  // namespace xjtest
