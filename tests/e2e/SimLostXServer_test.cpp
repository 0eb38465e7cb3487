// quillor-sim without a display runs its pages on a private X server; when that server is lost
// while the simulator waits for input, a script must learn of it: the run ends at once, with
// one line saying why and a status that is no success, and leaves no server behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuillorBuildPaths.h"
#include "tests/e2e/EndToEndApp.h"
#include "tests/support/ProcFile.h"

extern char** environ;

namespace {

#ifdef QUILLOR_SIM_EXECUTABLE

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string simLostXServerRead(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Checks `condition` every 20 ms until it holds: false when it has not within `limit`.
template <class Condition>
bool simLostXServerWaitFor(Condition condition, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The Xvfb that `parent` started, from the process table.
std::optional<pid_t> xServerStartedBy(pid_t parent) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = qltest::readProcFile(entry.path() / "stat");
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || stat.substr(open + 1, close - open - 1) != "Xvfb") {
      continue;
    }
    // After ") " come the state and the parent's id.
    if (std::stol(stat.substr(close + 4)) == parent) return std::stoi(name);
  }
  return std::nullopt;
}

bool xServerGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// A signed-in home and its demo server, which a quillor-sim of the test's own runs against.
class SimLostXServerTest : public qltest::EndToEndApp {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startSession()); }

  void TearDown() override {
    // What a failing case left running.
    if (xServer_ > 0 && !xServerGone(xServer_)) {
      ::kill(xServer_, SIGKILL);
      ::kill(xServer_, SIGCONT);
    }
    if (sim_ > 0) {
      ::kill(sim_, SIGKILL);
      ::waitpid(sim_, nullptr, 0);
    }
    if (input_ >= 0) ::close(input_);
    EndToEndApp::TearDown();
  }

  // Starts quillor-sim on the home with no DISPLAY, reading commands from a pipe that stays
  // open, and gives it `lines`.
  void startSim(const std::string& lines) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> arguments = {QUILLOR_SIM_EXECUTABLE, "--home", home().string(), "--server",
                                          session_->serverURL()};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) {
      if (!std::string(*entry).starts_with("DISPLAY=")) environment.push_back(*entry);
    }
    environment.push_back(nullptr);
    const int spawned = ::posix_spawn(&sim_, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[0]);
    input_ = pipe[1];
    ASSERT_EQ(spawned, 0);
    ASSERT_EQ(::write(input_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  }

  // The simulator's exit status, or nullopt while it still runs after `limit`.
  std::optional<int> exitStatusWithin(std::chrono::seconds limit) {
    int status = 0;
    if (!simLostXServerWaitFor([&] { return ::waitpid(sim_, &status, WNOHANG) == sim_; }, limit)) {
      return std::nullopt;
    }
    sim_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string errors() const { return simLostXServerRead(errors_); }

  pid_t sim_ = -1;
  pid_t xServer_ = -1;
  int input_ = -1;

 private:
  qltest::TemporaryFolder streams_;
  const fs::path errors_ = streams_ / "stderr";
};

TEST_F(SimLostXServerTest, AServerLostWhileWaitingForInputEndsTheRunWithOneLineAndAFailingStatus) {
  struct Case {
    int signal;
    const char* what;
  };
  const Case cases[] = {
      {SIGKILL, "was killed by SIGKILL"},
      // A stopped server answers nothing; it is given 10 s.
      {SIGSTOP, "has been stopped for 10 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The page needs the web engine, which starts the server. The last line is none the
    // simulator knows: its error says that every line before has run, and that it waits for
    // the next.
    ASSERT_NO_FATAL_FAILURE(startSim(
        "wait 30s for \"学习乐园\"\ntap \"学习乐园\"\nwait 30s for \"口算能力提升计划\"\ntap \"口算能力提升计划\"\n"
        "advance 1s\nwait 30s for \"课程介绍\"\nwaiting\n"));
    ASSERT_TRUE(simLostXServerWaitFor(
        [&] { return errors().find("line 7: unknown command \"waiting\"") != std::string::npos; }, 120s))
        << errors();
    const std::optional<pid_t> server = xServerStartedBy(sim_);
    ASSERT_TRUE(server) << errors();
    xServer_ = *server;

    ASSERT_EQ(::kill(xServer_, c.signal), 0);
    const std::optional<int> status = exitStatusWithin(60s);
    ASSERT_TRUE(status) << "still running: " << errors();
    EXPECT_EQ(*status, 1);
    const std::string text = errors();
    const std::string line = "webview: the private X server ";
    const std::size_t said = text.find(line);
    ASSERT_NE(said, std::string::npos) << text;
    EXPECT_EQ(text.find(line, said + 1), std::string::npos) << text;
    const std::string rest = text.substr(said + line.size());
    EXPECT_TRUE(rest.starts_with(":")) << rest;
    EXPECT_NE(rest.find(std::string(" ") + c.what + "; the web engine cannot go on without it, ending\n"),
              std::string::npos)
        << rest;
    // Ended and reaped by the simulator, not left stopped or for another to reap.
    EXPECT_TRUE(xServerGone(xServer_));
    ::close(input_);
    input_ = -1;
  }
}

#endif  // QUILLOR_SIM_EXECUTABLE

}  // namespace
