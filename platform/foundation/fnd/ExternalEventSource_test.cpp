#include "fnd/ExternalEventSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"

namespace fnd {
namespace {

using namespace std::chrono_literals;

// A pipe served by the run loop: what arrives on it is read and kept.
class PipeSource final : public ExternalEventSource {
 public:
  PipeSource() { [[maybe_unused]] int ok = ::pipe(fds_); }
  ~PipeSource() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  void write(const std::string& text) { [[maybe_unused]] auto n = ::write(fds_[1], text.data(), text.size()); }

  std::optional<Seconds> prepare(std::vector<pollfd>& fds) override {
    ++prepares;
    fds.push_back(pollfd{fds_[0], POLLIN, 0});
    return limit;
  }
  void dispatch(const pollfd* fds, std::size_t count) override {
    ++dispatches;
    const bool readable = count == 1 && (fds[0].revents & POLLIN);
    if (readable) {
      char buffer[64];
      auto n = ::read(fds_[0], buffer, sizeof buffer);
      if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
    }
    // Not yet run: the loop runs its due work after the sources'.
    const auto due = RunLoop::main().nextDueTime();
    if (!readable && !(due && *due <= Clock::current().now())) ++turnsWithNothingReady;
  }

  std::optional<Seconds> limit;
  int prepares = 0;
  int dispatches = 0;
  // Turns of the loop that found neither this pipe nor any of the loop's work ready: what a
  // busy loop repeats without end.
  int turnsWithNothingReady = 0;
  std::string received;

 private:
  int fds_[2] = {-1, -1};
};

class ExternalEventSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { RunLoop::main().addExternalSource(source); }
  void TearDown() override { RunLoop::main().removeExternalSource(source.get()); }
  std::shared_ptr<PipeSource> source = std::make_shared<PipeSource>();
};

TEST_F(ExternalEventSourceTest, ReadyDescriptorsAreDispatchedOnTheLoop) {
  source->write("ab");
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return source->received == "ab"; }, 5s));
  EXPECT_EQ(source->prepares, source->dispatches);
}

TEST_F(ExternalEventSourceTest, WorkPostedFromAnotherThreadWakesThePoll) {
  std::atomic<bool> done{false};
  globalQueue().async([&] { mainQueue().async([&] { done = true; }); });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return done.load(); }, 5s));
}

// A busy loop would turn thousands of times in this span with nothing ready; a sleeping one
// a few (one turn before its wait, one after, one to see the time is up). Work that comes
// wakes it, as two timers do here and other threads' work may in any test: such turns find
// something ready, and are not counted.
TEST_F(ExternalEventSourceTest, TheLoopSleepsWhileNothingIsReady) {
  int ran = 0;
  RunLoop::main().postAfter(Seconds(0.1), [&] { ++ran; });
  RunLoop::main().postAfter(Seconds(0.2), [&] { ++ran; });
  EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, 300ms));
  EXPECT_EQ(ran, 2);
  EXPECT_LE(source->turnsWithNothingReady, 4);
  EXPECT_EQ(source->prepares, source->dispatches);
  EXPECT_EQ(source->received, "");
}

TEST_F(ExternalEventSourceTest, ASourceTimeOutEndsTheWaitEarly) {
  source->limit = 0s;
  int turns = 0;
  // Without the source's limit the first wait would last the whole 5 s.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return ++turns == 3; }, 5s));
  EXPECT_EQ(source->dispatches, source->prepares);
}

TEST_F(ExternalEventSourceTest, ARemovedSourceIsNoLongerServed) {
  RunLoop::main().removeExternalSource(source.get());
  source->write("x");
  RunLoop::main().runUntil([] { return false; }, 20ms);
  EXPECT_EQ(source->received, "");
  RunLoop::main().addExternalSource(source);
}

}  // namespace
}  // namespace fnd
