#include "webview/XServerProcess.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "fnd-testing/TemporaryFolder.h"

namespace webview {
namespace {

using namespace std::chrono_literals;

// Stand-ins for Xvfb: shell scripts that write a display number to the -displayfd that
// start() adds (their $2) and then stay, as a server does.
std::optional<XServerProcess> startStandIn(const std::string& script) {
  return XServerProcess::start({"sh", "-c", script, "sh"});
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
      {"bash", "-c", "grep -E '^Sig(Blk|Ign)' /proc/self/status >\"$0\"; echo 3 >/dev/fd/$2; exec sleep 600", report});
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

TEST(XServerProcessTest, NoServerWithoutADisplayNumber) {
  for (const char* script : {"exit 0", "echo >/dev/fd/$2; exec sleep 600"}) {
    EXPECT_FALSE(startStandIn(script)) << script;
  }
  EXPECT_FALSE(XServerProcess::start({"/nonexistent/Xvfb"}));
}

}  // namespace
}  // namespace webview
