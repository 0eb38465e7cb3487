/*
 * Drives the simulator's window. A script, when given, runs line by line with a frame after each,
 * stopping at the first error (status 1) or quit (0). Then, until the window closes, it drains the
 * lines a detached thread read from standard input and waits on the driver one frame interval at a
 * time. The driver's frame hook calls frame during the app's own waits too.
 */
#include "tools/sim/WindowLoop.h"

#include <chrono>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "fnd/RunLoop.h"
#include "tools/sim/AppDriver.h"
#include "tools/sim/DisplayWindow.h"
#include "tools/sim/ScriptRunner.h"

namespace sim {

namespace {

// frame skips present while less than this has passed since the last one.
constexpr double kFrameInterval = 1.0 / 60;

// Lines of standard input, read on a thread of their own so the window never waits for
// the keyboard. The thread is left to end with the process: a blocking read cannot be
// interrupted.
class StandardInputLines {
 public:
  StandardInputLines() {
    // The thread holds its own copy of the shared state, so the queue outlives this object while
    // the read goes on.
    std::thread([state = state_] {
      std::string line;
      while (std::getline(std::cin, line)) {
        {
          std::lock_guard<std::mutex> lock(state->mutex);
          state->lines.push_back(line);
        }
        fnd::RunLoop::main().post([] {});  // wakes the loop
      }
    }).detach();
  }

  std::optional<std::string> next() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->lines.empty()) return std::nullopt;
    std::string line = std::move(state_->lines.front());
    state_->lines.pop_front();
    return line;
  }

 private:
  struct State {
    std::mutex mutex;
    std::deque<std::string> lines;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

WindowLoop::WindowLoop(DisplayWindow& window, AppDriver& driver, ScriptRunner& runner)
    : window_(window), driver_(driver), runner_(runner) {}

void WindowLoop::frame() {
  window_.handleEvents();
  double now = steadySeconds();
  // With a present at 10.000 s and now 10.010 s, 0.010 < 0.0167: events are handled, nothing is
  // shown. lastPresent_ starts at -1, so the first call presents.
  if (now - lastPresent_ < kFrameInterval) return;
  lastPresent_ = now;
  window_.present();
}

int WindowLoop::run(std::istream* script, const std::string& scriptName, bool readStandardInput) {
  driver_.setFrameHook([this] { frame(); });
  window_.present();
  if (script) {
    std::string line;
    // number counts every line read, blank ones too, so errors name the script's own line.
    for (int number = 1; !window_.isClosed() && std::getline(*script, line); ++number) {
      auto step = runner_.runLine(line);
      std::cout << step.output << std::flush;
      if (step.error) {
        std::cerr << scriptName << ':' << number << ": " << *step.error << std::endl;
        return 1;
      }
      if (step.quit) return 0;
      frame();
    }
  }
  std::optional<StandardInputLines> input;
  if (readStandardInput) input.emplace();
  while (!window_.isClosed()) {
    // Drains all queued lines before waiting; a failed line from standard input is only printed.
    while (input) {
      auto line = input->next();
      if (!line) break;
      auto step = runner_.runLine(*line);
      std::cout << step.output << std::flush;
      if (step.error) std::cerr << *step.error << std::endl;
      if (step.quit) return 0;
    }
    // The one-interval bound keeps events handled even when nothing is posted.
    driver_.wait(fnd::Seconds(kFrameInterval));
  }
  return 0;
}

}  // namespace sim
