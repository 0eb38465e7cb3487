#include "fnd/RunLoop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace fnd {

RunLoop::RunLoop() : thread_(std::this_thread::get_id()) {}

RunLoop& RunLoop::main() {
  static RunLoop* loop = new RunLoop();  // never destroyed: worker threads may post late
  return *loop;
}

namespace {
// Made during static initialisation, on the process's main thread, so a worker thread that
// posts first cannot become the loop's thread.
[[maybe_unused]] const bool mainLoopMade = (RunLoop::main(), true);
}  // namespace

void RunLoop::post(std::function<void()> work) { postAfter(Seconds(0), std::move(work)); }

std::shared_ptr<Cancellable> RunLoop::postAfter(Seconds delay, std::function<void()> work) {
  auto token = std::make_shared<Cancellable>();
  {
    // The due time is read under the lock, so a clock installed meanwhile moves it too.
    std::lock_guard<std::mutex> lock(mutex_);
    double due = Clock::current().now().count() + std::max(0.0, delay.count());
    items_.push(Item{due, nextSeq_++, std::move(work), token});
  }
  wake_.notify_all();
  if (int fd = wakeFd_.load(); fd >= 0) {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(fd, &one, sizeof one);
  }
  return token;
}

void RunLoop::installClock(std::shared_ptr<Clock> clock) {
  std::lock_guard<std::mutex> lock(mutex_);
  double step = clock->now().count() - Clock::current().now().count();
  Clock::replace(std::move(clock));
  // One step for all keeps their order.
  std::vector<Item> pending;
  for (; !items_.empty(); items_.pop()) pending.push_back(std::move(const_cast<Item&>(items_.top())));
  for (auto& item : pending) {
    item.due += step;
    items_.push(std::move(item));
  }
}

bool RunLoop::runDuePass() {
  std::uint64_t passEnd;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    passEnd = nextSeq_;
  }
  bool ran = false;
  for (;;) {
    Item item;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (items_.empty()) break;
      const Item& top = items_.top();
      if (top.due > Clock::current().now().count() || top.seq >= passEnd) break;
      item = std::move(const_cast<Item&>(top));
      items_.pop();
    }
    if (item.token->isCancelled()) continue;
    item.work();
    ran = true;
  }
  return ran;
}

void RunLoop::runUntilIdle() {
  FND_ASSERT_MAIN_THREAD();
  if (!sources_.empty()) pollExternalSources(std::chrono::steady_clock::now());
  while (runDuePass()) {
  }
}

void RunLoop::postWhenIdle(std::function<void()> work) {
  FND_ASSERT_MAIN_THREAD();
  idleWork_.push_back(std::move(work));
}

bool RunLoop::runIdleWork() {
  if (idleWork_.empty()) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Posted from another thread since the last pass, or due by now: not idle.
    if (!items_.empty() && items_.top().due <= Clock::current().now().count()) return false;
  }
  auto work = std::move(idleWork_.front());
  idleWork_.pop_front();
  work();
  return true;
}

void RunLoop::waitForWork(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto until = deadline;
  if (!items_.empty()) {
    // Work due already, on any clock: another thread may have posted it after the last pass,
    // before this wait began, so no later post or wake-up is coming for it.
    double wait = items_.top().due - Clock::current().now().count();
    if (wait <= 0) return;
    // A manual clock moves only when the test advances it: waiting never makes work due.
    if (!Clock::current().isManual()) {
      auto due = std::chrono::steady_clock::now() +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(wait));
      until = std::min(until, due);
    }
  }
  if (!sources_.empty()) {
    if (stopped_) return;
    lock.unlock();
    pollExternalSources(until);
    return;
  }
  std::uint64_t seqBefore = nextSeq_;
  wake_.wait_until(lock, until, [&] { return nextSeq_ != seqBefore || stopped_; });
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, Seconds limit) {
  FND_ASSERT_MAIN_THREAD();
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
  for (;;) {
    runUntilIdle();
    if (predicate()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (runIdleWork()) continue;
    waitForWork(deadline);
  }
}

void RunLoop::run() {
  FND_ASSERT_MAIN_THREAD();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = false;
  }
  for (;;) {
    runUntilIdle();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopped_) return;
    }
    if (runIdleWork()) continue;
    waitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
  }
}

void RunLoop::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
}

void RunLoop::addExternalSource(std::shared_ptr<ExternalEventSource> source) {
  FND_ASSERT_MAIN_THREAD();
  if (wakeFd_.load() < 0) wakeFd_.store(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  sources_.push_back(std::move(source));
}

void RunLoop::removeExternalSource(const ExternalEventSource* source) {
  FND_ASSERT_MAIN_THREAD();
  std::erase_if(sources_, [&](const auto& s) { return s.get() == source; });
}

void RunLoop::pollExternalSources(std::chrono::steady_clock::time_point until) {
  // A copy: a source's dispatch may add or remove sources, or wait again (nested loops).
  auto sources = sources_;
  std::vector<pollfd> fds{pollfd{wakeFd_.load(), POLLIN, 0}};
  std::vector<std::size_t> starts;
  auto now = std::chrono::steady_clock::now();
  auto wait = std::max(until - now, std::chrono::steady_clock::duration::zero());
  for (const auto& source : sources) {
    starts.push_back(fds.size());
    if (auto limit = source->prepare(fds)) {
      wait = std::min(wait, std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::max(*limit, Seconds(0))));
    }
  }
  starts.push_back(fds.size());
  double waitMs = std::chrono::duration<double, std::milli>(wait).count();
  int timeoutMs = static_cast<int>(std::min(std::ceil(waitMs), 3600000.0));
  if (::poll(fds.data(), fds.size(), timeoutMs) < 0) {
    for (auto& fd : fds) fd.revents = 0;
  }
  if (fds[0].revents & POLLIN) {
    std::uint64_t count;
    [[maybe_unused]] auto read = ::read(fds[0].fd, &count, sizeof count);
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    sources[i]->dispatch(fds.data() + starts[i], starts[i + 1] - starts[i]);
  }
}

bool RunLoop::isCurrent() const { return std::this_thread::get_id() == thread_; }

std::size_t RunLoop::pendingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}

std::optional<Seconds> RunLoop::nextDueTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (items_.empty()) return std::nullopt;
  return Seconds(items_.top().due);
}

void RunLoop::advanceManualClock(ManualClock& clock, Seconds target) {
  for (;;) {
    runUntilIdle();
    std::optional<Seconds> next;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Cancelled items would only stop time at their due point; drop them here.
      while (!items_.empty() && items_.top().token->isCancelled()) items_.pop();
      if (!items_.empty()) next = Seconds(items_.top().due);
    }
    if (!next || *next > target) break;
    clock.setNow(*next);
  }
  clock.setNow(target);
  runUntilIdle();
}

void MainQueue::async(std::function<void()> work) { RunLoop::main().post(std::move(work)); }

std::shared_ptr<Cancellable> MainQueue::after(Seconds delay, std::function<void()> work) {
  return RunLoop::main().postAfter(delay, std::move(work));
}

MainQueue& mainQueue() {
  static MainQueue queue;
  return queue;
}

bool isMainThread() { return RunLoop::main().isCurrent(); }

}  // namespace fnd
