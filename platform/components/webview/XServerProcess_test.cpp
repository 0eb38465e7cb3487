#include "webview/XServerProcess.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fnd-testing/TemporaryFolder.h"

namespace webview {
namespace {

using namespace std::chrono_literals;

// Stand-ins for Xvfb: shell scripts that write a display number to the -displayfd that
// start() adds (their $2) and then stay, as a server does. Given a minute to do so.
std::optional<XServerProcess> startStandIn(const std::string& script) {
  return XServerProcess::start({"sh", "-c", script, "sh"}, 60s);
}

bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Ends `server` on a thread of its own and waits for that to return, up to a minute: false
// when end() is still waiting then (the server is killed, so that it returns).
bool endReturns(XServerProcess& server, std::chrono::milliseconds bound) {
  const pid_t pid = server.pid();
  std::promise<void> ended;
  std::thread ending([&] {
    server.end(bound);
    ended.set_value();
  });
  const bool returned = ended.get_future().wait_for(60s) == std::future_status::ready;
  if (!returned) ::kill(pid, SIGKILL);
  ending.join();
  return returned;
}

TEST(XServerProcessTest, StartsWithNoSignalBlockedOrIgnoredWhateverTheCallerHas) {
  qltest::TemporaryFolder folder;
  const std::string report = (folder / "signals").string();
  // A caller whose thread blocks the request to end, in a process that ignores a hang-up.
  sigset_t blocked, before;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGUSR1);
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
  struct sigaction ignore = {}, hangUpBefore = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGHUP, &ignore, &hangUpBefore), 0);

  // A command that bash runs starts with the signals bash was given (bash ignores one for
  // itself, and dash unblocks every signal as it starts).
  auto server = XServerProcess::start(
      {"bash", "-c", "grep -E '^Sig(Blk|Ign)' /proc/self/status >\"$0\"; echo 3 >/dev/fd/$2; exec sleep 600", report}, 60s);
  ::sigaction(SIGHUP, &hangUpBefore, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ASSERT_TRUE(server);
  EXPECT_EQ(server->display(), ":3");
  std::ifstream in(report);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
  // It hears the request to end: an hour's bound is not waited out.
  const pid_t pid = server->pid();
  EXPECT_TRUE(endReturns(*server, std::chrono::hours(1)));
  EXPECT_TRUE(processGone(pid));
  EXPECT_EQ(server->pid(), -1);
}

TEST(XServerProcessTest, AServerThatIgnoresTheRequestToEndIsKilledAfterTheBound) {
  auto server = startStandIn("trap '' TERM; echo 5 >/dev/fd/$2; exec sleep 600");
  ASSERT_TRUE(server);
  EXPECT_EQ(server->display(), ":5");
  const pid_t pid = server->pid();
  EXPECT_TRUE(endReturns(*server, 100ms));
  EXPECT_TRUE(processGone(pid));
}

// What a watch of a server reports, in order; `first` holds the first report.
struct LossRecord {
  void operator()(const std::string& what) {
    std::lock_guard lock(mutex);
    reports.push_back(what);
    if (reports.size() == 1) first.set_value(what);
  }
  std::vector<std::string> all() {
    std::lock_guard lock(mutex);
    return reports;
  }
  std::mutex mutex;
  std::vector<std::string> reports;
  std::promise<std::string> first;
};

TEST(XServerProcessTest, AWatchedServerThatEndsOrStaysStoppedIsReportedOnce) {
  struct Case {
    const char* script;
    std::chrono::milliseconds bound;
    const char* report;
  };
  const Case cases[] = {
      {"echo 5 >/dev/fd/$2; exit 3", 1h, "exited with status 3"},
      {"echo 5 >/dev/fd/$2; kill -KILL $$", 1h, "was killed by SIGKILL"},
      // A stopped server answers nothing: its clients would wait for ever.
      {"echo 5 >/dev/fd/$2; kill -STOP $$; exec sleep 600", 100ms, "has been stopped for 100 ms"},
      {"echo 5 >/dev/fd/$2; kill -STOP $$; exec sleep 600", 2s, "has been stopped for 2 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto server = startStandIn(c.script);
    ASSERT_TRUE(server);
    auto record = std::make_shared<LossRecord>();
    auto first = record->first.get_future();
    server->watch(c.bound, [record](const std::string& what) { (*record)(what); });
    ASSERT_EQ(first.wait_for(60s), std::future_status::ready);
    EXPECT_EQ(first.get(), c.report);
    EXPECT_TRUE(endReturns(*server, 100ms));
    EXPECT_EQ(record->all(), std::vector<std::string>{c.report});
  }
}

TEST(XServerProcessTest, AWatchedServerEndedOnRequestIsNoLoss) {
  for (const char* script : {"echo 5 >/dev/fd/$2; exec sleep 600", "echo 5 >/dev/fd/$2; kill -STOP $$; exec sleep 600"}) {
    SCOPED_TRACE(script);
    auto server = startStandIn(script);
    ASSERT_TRUE(server);
    auto record = std::make_shared<LossRecord>();
    server->watch(1h, [record](const std::string& what) { (*record)(what); });
    // Ended while the watch waits, an hour's bound for a stopped one is not waited out.
    EXPECT_TRUE(endReturns(*server, 100ms));
    EXPECT_EQ(record->all(), std::vector<std::string>{});
  }
}

TEST(XServerProcessTest, AStoppedServerHearsTheRequestToEnd) {
  auto server = startStandIn("echo 5 >/dev/fd/$2; kill -STOP $$; exec sleep 600");
  ASSERT_TRUE(server);
  const pid_t pid = server->pid();
  siginfo_t stopped{};
  ASSERT_EQ(::waitid(P_PID, pid, &stopped, WSTOPPED | WNOWAIT), 0);
  // An hour's bound is not waited out.
  EXPECT_TRUE(endReturns(*server, std::chrono::hours(1)));
  EXPECT_TRUE(processGone(pid));
}

// As a loss that ends the process does: its report ends the server, from the watch's thread.
TEST(XServerProcessTest, AReportMayEndTheServer) {
  auto server = startStandIn("echo 5 >/dev/fd/$2; exit 3");
  ASSERT_TRUE(server);
  const pid_t pid = server->pid();
  std::promise<void> ended;
  server->watch(1h, [&](const std::string&) {
    server->end(100ms);
    ended.set_value();
  });
  ASSERT_EQ(ended.get_future().wait_for(60s), std::future_status::ready);
  EXPECT_EQ(server->pid(), -1);
  EXPECT_TRUE(processGone(pid));
}

// A server that has ended before its watch begins is reported at once, while watch() may
// still be starting the thread; that report ends the server.
TEST(XServerProcessTest, AServerThatEndedBeforeItsWatchMayBeEndedByItsReport) {
  auto server = startStandIn("echo 5 >/dev/fd/$2; exit 3");
  ASSERT_TRUE(server);
  const pid_t pid = server->pid();
  // Waited for without reaping it, which is end()'s to do.
  const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  ASSERT_GE(handle, 0);
  pollfd exited{handle, POLLIN, 0};
  const bool gone = ::poll(&exited, 1, 60000) == 1;
  ::close(handle);
  if (!gone) server->end(100ms);
  ASSERT_TRUE(gone);
  auto record = std::make_shared<LossRecord>();
  std::promise<void> ended;
  server->watch(1h, [&, record](const std::string& what) {
    (*record)(what);
    server->end(100ms);
    ended.set_value();
  });
  // Unreported by then, it never will be once ended.
  const bool reported = ended.get_future().wait_for(60s) == std::future_status::ready;
  if (!reported) server->end(100ms);
  ASSERT_TRUE(reported);
  EXPECT_EQ(server->pid(), -1);
  EXPECT_EQ(record->all(), std::vector<std::string>{"exited with status 3"});
}

// In a process of its own, which it makes the subreaper of its descendants: a child starts
// the server `script` runs (and waits for it to stop, if it `stops`) and is then killed, so the
// server is this process's orphan. 0 when the server has ended by itself; 1 when it was still
// there after a minute (it is killed then, so that nothing outlives the test); 2 when the
// child could not start it.
int orphanedServerOutcome(const char* script, bool stops) {
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  int serverPid[2];
  if (::pipe(serverPid) != 0) return 2;
  const pid_t starter = ::fork();
  if (starter == 0) {
    auto server = startStandIn(script);
    pid_t pid = server ? server->pid() : -1;
    siginfo_t stopped{};
    if (server && stops) ::waitid(P_PID, pid, &stopped, WSTOPPED | WNOWAIT);
    if (::write(serverPid[1], &pid, sizeof pid) != sizeof pid) ::_exit(2);
    for (;;) ::pause();
  }
  pid_t server = -1;
  if (::read(serverPid[0], &server, sizeof server) != sizeof server || server <= 0) return 2;
  // Still the starter's child, and never reaped by it: the pid cannot be another's. (The
  // system's header of pidfd_open cannot be used from C++ here.)
  const int handle = static_cast<int>(::syscall(SYS_pidfd_open, server, 0));
  if (handle < 0) return 2;
  ::kill(starter, SIGKILL);
  ::waitpid(starter, nullptr, 0);
  // This process's child from now on, until it is reaped below.
  pollfd ended{handle, POLLIN, 0};
  const bool gone = ::poll(&ended, 1, 60000) == 1;
  if (!gone) ::kill(server, SIGKILL);
  ::waitpid(server, nullptr, 0);
  return gone ? 0 : 1;
}

// The simulator killed while its server is stopped (by a debugger, or by the watch's own
// test): nobody is left to continue the server, so it must not wait for that to end, nor
// for anything else.
TEST(XServerProcessDeathTest, AServerEndsWithTheProcessThatStartedItEvenWhileStopped) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* script;
    bool stops;
  };
  const Case cases[] = {
      {"echo 5 >/dev/fd/$2; exec sleep 600", false},
      {"echo 5 >/dev/fd/$2; kill -STOP $$; exec sleep 600", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EXIT(std::_Exit(orphanedServerOutcome(c.script, c.stops)), ::testing::ExitedWithCode(0), "");
  }
}

// A server is waited for as long as the caller allows, and no longer.
TEST(XServerProcessTest, AServerIsGivenUpWhenNotReadyWithinTheBound) {
  struct Case {
    const char* readyAfter;  // seconds
    std::chrono::milliseconds bound;
    const char* display;  // "" when given up
  };
  const Case cases[] = {
      {"0.3", 60s, ":5"},
      {"2", 100ms, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readyAfter);
    qltest::TemporaryFolder folder;
    // Waits in bash's own read, for a line that never comes, so that no process of the
    // stand-in's outlives its end.
    const std::string never = (folder / "never").string();
    ASSERT_EQ(::mkfifo(never.c_str(), 0600), 0);
    auto server = XServerProcess::start(
        {"bash", "-c", "exec 3<>\"$0\"; read -t \"$1\" -u 3; echo 5 >/dev/fd/$3; exec sleep 600", never,
         c.readyAfter},
        c.bound);
    EXPECT_EQ(server ? server->display() : "", c.display);
    if (server) server->end(100ms);
  }
}

TEST(XServerProcessTest, NoServerWithoutADisplayNumber) {
  for (const char* script : {"exit 0", "echo >/dev/fd/$2; exec sleep 600"}) {
    EXPECT_FALSE(startStandIn(script)) << script;
  }
  EXPECT_FALSE(XServerProcess::start({"/nonexistent/Xvfb"}, 60s));
}

}  // namespace
}  // namespace webview
