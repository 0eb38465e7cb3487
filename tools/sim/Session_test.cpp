#include "tools/sim/Session.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>

#include "fnd-testing/BlockedStandardError.h"
#include "fnd-testing/TemporaryFolder.h"
#include "fnd/AtomicFile.h"
#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/SampleApp.h"
#include "webimage/ImageCache.h"
#include "webimage/ImageDownloader.h"

namespace sim {
namespace {

// A loopback listener that takes connections and never answers: a picture asked of it stays
// on its way until its time-out (15 s).
struct SilentServer {
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port = -1;

  SilentServer() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener >= 0 && ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener, 8) == 0 && ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port = ntohs(address.sin_port);
    }
  }
  bool connectedTo() const {
    pollfd ready{listener, POLLIN, 0};
    return ::poll(&ready, 1, 0) == 1;
  }
};

// A session on `home` with every kind of its work stuck: a picture whose server (`silent`)
// never answers, and a write of the picture cache and the demo server's save to a disk that
// stopped answering. A failure to arrange it ends the process at once (status 3 to 5).
std::unique_ptr<Session> sessionWithEveryKindOfWorkStuck(const std::filesystem::path& home,
                                                         const SilentServer& silent) {
  Options options;
  options.home = home;
  std::string error;
  auto session = Session::start(options, error);
  if (!session) std::_Exit(3);
  session->launch(std::make_shared<SampleAppDelegate>());
  if (!session->waitForDemoServer(error)) std::_Exit(3);
  if (silent.port < 0) std::_Exit(4);
  webimage::ImageDownloader::shared().downloadImage(
      "http://127.0.0.1:" + std::to_string(silent.port) + "/never.png", nullptr, [](auto&&...) {});
  // Past the cache, on the network. A connection wakes no run loop: it is looked for between
  // short turns.
  for (int turns = 0; !silent.connectedTo(); ++turns) {
    if (turns == 3000) std::_Exit(5);
    fnd::RunLoop::main().runUntil([] { return false; }, fnd::Seconds(0.01));
  }

  fnd::setAtomicWriteFaultForTesting([](const std::filesystem::path&) -> fnd::OptionalError {
    std::promise<void>().get_future().wait();
    return std::nullopt;
  });
  // The seeded sign-in of 李静 ends: a change the server saves.
  session->demoServer()->accounts().expireSignInsOf("13812345678");
  webimage::ImageCache::shared().storeImage(gfx::Image::filled(2, 2, 1, gfx::Color::whiteColor()), "bytes",
                                            "http://127.0.0.1/stuck.png");
  return session;
}

// The simulator quit while every kind of its work is stuck. The session's end and the exit's
// wait keep one bound: the process ends with status 1, its lines saying what was left. Waits
// one after another, or one without a bound, would run past 8 s and end it by SIGALRM
// instead. So would a line waiting for the log, which a worker blocked writing a line into a
// pipe nobody reads holds: then nothing can be said, and the end comes all the same.
TEST(SessionEndDeathTest, AnEndWithEveryKindOfWorkStuckKeepsOneBound) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* what;
    std::chrono::seconds bound;
    bool standardErrorBlocked;
    ::testing::Matcher<const std::string&> said;
  };
  const Case cases[] = {
      {"its lines read", std::chrono::seconds(3), false,
       ::testing::AllOf(
           ::testing::HasSubstr("sim: the demo server's stop (its save to the home), the pictures still arriving "
                                "and the picture cache's disk writes had not ended by the end's bound; the home is "
                                "left as it is\n"),
           ::testing::ContainsRegex("the end's bound of 3000 ms has passed with the queues' work still unfinished "
                                    "\\(.*[0-9]+ on \"demo-server.state\""),
           ::testing::ContainsRegex("still unfinished \\(.*[0-9]+ on \"webimage.cache\".*\\); ending without the "
                                    "exit's clean-ups"))},
      {"a worker blocked in a log line", std::chrono::seconds(1), true, ::testing::_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const qltest::TemporaryFolder home;
    EXPECT_EXIT(
        {
          fnd::DispatchQueue::setExitWaitLimit(c.bound);
          const SilentServer silent;
          auto session = sessionWithEveryKindOfWorkStuck(home.path(), silent);
          if (c.standardErrorBlocked && !qltest::blockStandardErrorInALogLine()) std::_Exit(6);
          ::alarm(8);
          session->end(fnd::DispatchQueue::beginExit());
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), c.said);
  }
}

}  // namespace
}  // namespace sim
