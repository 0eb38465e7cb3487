#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fnd {

// A queue of work run by worker threads: a thread pool (the global queue) or, with one
// worker, a serial queue that runs its work one at a time in order.
//
// The process's shared queues are never destroyed, and their work uses what libraries free as
// the process exits (OpenSSL's digests, harfbuzz's language tags). So the main thread, as it
// ends the process (main returns, or it calls exit), first waits until no queue has work
// queued or running, before any static object is destroyed or any exit handler runs. Work
// that another thread hands a queue after that can still meet the exit.
//
// That wait is bounded: work may never end, such as a write to a file system that stopped
// answering, or work that waits for the main thread, which is exiting. The bound runs from
// the moment the process began to end (beginExit) for exitWaitLimit(). Past it one log line
// names each queue that still has work, stdout and stderr are flushed (unless a thread holds
// one), and the process ends with status 1, as std::_Exit does: no exit handler and no static
// destructor runs, since the unfinished work could still be using what they free. That line
// and the flushes are given at most kExitLineLimit more, on a thread of their own: a worker
// blocked writing a log line (standard error a pipe nobody reads) holds the log, and a stream
// nobody reads blocks its flush, so they may never end either.
class DispatchQueue {
 public:
  static constexpr std::chrono::milliseconds kExitWaitLimit{5000};
  static constexpr std::chrono::milliseconds kExitLineLimit{1000};
  // The exit's bound (kExitWaitLimit unless set); tests shorten it. Any thread.
  static std::chrono::milliseconds exitWaitLimit();
  static void setExitWaitLimit(std::chrono::milliseconds limit);
  // Marks, the first time it is called, that the process has begun to end, and answers when
  // the exit's wait for the queues' work ends at the latest: exitWaitLimit() after that first
  // call. The exit calls it itself; a program whose end first waits for work of its own (the
  // simulator's session) calls it before those waits and bounds them by the same moment, so
  // the whole end has one bound. Any thread.
  static std::chrono::steady_clock::time_point beginExit();

  DispatchQueue(std::string label, unsigned workers);
  ~DispatchQueue();
  DispatchQueue(const DispatchQueue&) = delete;
  DispatchQueue& operator=(const DispatchQueue&) = delete;

  // Takes work in place of the workers.
  using Executor = std::function<void(std::function<void()> work)>;

  void async(std::function<void()> work);
  // Runs `work` on the queue and waits for it; never call from the queue's own thread.
  void sync(const std::function<void()>& work);
  // Waits until nothing is queued or running, at most `limit`; false when that ran out.
  bool waitUntilIdle(std::chrono::milliseconds limit);
  // The work queued or running now.
  std::size_t unfinishedWork() const;
  const std::string& label() const { return label_; }
  // Hands every later async() to `executor` until it is reset with null: tests run the
  // queue's work step by step, in an order they choose, against the main queue's.
  void setExecutor(Executor executor);

 private:
  void workerLoop();

  std::string label_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  unsigned running_ = 0;
  std::deque<std::function<void()>> work_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
  Executor executor_;
};

// The process-wide concurrent queue for background work (parsing, layout, decoding).
DispatchQueue& globalQueue();

class SerialQueue : public DispatchQueue {
 public:
  explicit SerialQueue(std::string label) : DispatchQueue(std::move(label), 1) {}
};

}  // namespace fnd
