#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fnd-testing/KeptFolder.h"
#include "fnd-testing/TemporaryFolder.h"
#include "fnd/Json.h"
#include "fnd/NotificationCenter.h"
#include "tests/e2e/RepliesOnTheirWay.h"
#include "tests/e2e/SignedInSession.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Options.h"
#include "tools/sim/Session.h"

namespace qltest {

// The end-to-end tests' app, signed in or not: the simulator's session with its own demo
// server, on a home of the test's own that goes with the test, with the demo parent 李静
// signed in as on any start after the first unless a test asks for nobody. A test starts it in
// its SetUp, or in its body when its cases start differently (nobody signed in, a push to
// launch with, a photo library, the first-run guide).
class EndToEndApp : public ::testing::Test {
 protected:
  enum class Parent { DemoParent, Nobody };

  // Ends the app and its session before its home goes, leaving the process as the next
  // test's session expects to find it.
  void TearDown() override;

  // Starts the session on the test's home (whatever `options.home` says) and registers the
  // app's class-load hooks, as the phone does before the launch. A fatal failure and no
  // session when it cannot start.
  void startSession(sim::Options options = {}, Parent parent = Parent::DemoParent,
                    FirstRunGuide guide = FirstRunGuide::Completed);
  // Launches the app, as quillor-sim does, with `launchOptions`.
  void launchApp(const fnd::Json& launchOptions = fnd::Json::object());
  // startSession, then launchApp: how most tests begin.
  void startApp(const sim::Options& options = {}, Parent parent = Parent::DemoParent);
  // The configuration's reply rebuilds the tabs, whenever it lands, and selects the first for
  // a parent they were not built for: a test taps a tab only after it. Waits for it with the app's clock still; false after 30 s.
  bool configurationArrived();
  // Lets real time pass, the app's clock following as in the simulator's wait, until `done`
  // holds; false when it has not after 30 s.
  bool waitWithTheClock(const std::function<bool()>& done);
  // How often a configuration's reply has rebuilt the tabs since the session started: a test
  // moves on from the tabs after it.
  int tabRebuilds() const { return tabRebuilds_; }

  // Runs the lines through the simulator's script runner: the first failing line's error,
  // empty when every line passed. `printed` gets what the lines printed.
  std::string run(const std::string& script, std::string* printed = nullptr);
  // The requests the demo server saw for `path`, in the order received.
  std::vector<DemoServer::LoggedRequest> requestsTo(const std::string& path) const;
  // Where a screenshot called `name` goes, for the test to read back: a folder of the process's
  // own, whose files move, when the test ends, into the build folder's "sim-runs/<suite>/" (the
  // suite's name without its "Test"), kept after the run for a person to look at.
  std::string shot(const std::string& name);
  const std::filesystem::path& home() const { return home_.path(); }
  // Options whose photo library, in the test's home, holds one picture: "IMG_0001.JPG", a green
  // 640×480 JPEG.
  sim::Options withOnePhoto() const;

 private:
  // Takes the app down: what it shows, its delegate and windows, the signed-in parent, the
  // push registration and the configuration the services keep for the process.
  void endTheApp();
  // Moves the session's clock past the work waiting on it, so that work runs now.
  void runOutTheClock();

  // Before the session, so the session ends first.
  TemporaryFolder home_;
  std::optional<KeptFolder> shots_;  // made at the first shot

 protected:
  std::unique_ptr<sim::Session> session_;

 private:
  std::shared_ptr<RepliesOnTheirWay> replies_ = std::make_shared<RepliesOnTheirWay>(net::defaultTransport());
  int tabRebuilds_ = 0;
  fnd::ObserverToken tabRebuildObserver_;
};

}  // namespace qltest
