// A module-wide reader state (the open settings XML file of a plug-in) belongs to one thread at a
// time: every hold (an open file, a reader session, one call) is counted, and other threads wait
// until the count is back at 0.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class ReaderOwnership {
 public:
  // Waits while another thread holds the reader, then adds a hold of the calling thread.
  void Acquire();
  // Gives up one hold of the owner; the last one lets a waiting thread in.
  void Release();

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::thread::id owner_;
  int holds_ = 0;
};

// A hold for one scope.
class ReaderHold {
 public:
  explicit ReaderHold(ReaderOwnership& ownership) : ownership_(ownership) { ownership_.Acquire(); }
  ~ReaderHold() { ownership_.Release(); }
  ReaderHold(const ReaderHold&) = delete;
  ReaderHold& operator=(const ReaderHold&) = delete;

 private:
  ReaderOwnership& ownership_;
};
