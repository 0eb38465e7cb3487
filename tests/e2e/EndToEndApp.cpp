#include "tests/e2e/EndToEndApp.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "QuillorBuildPaths.h"
#include "app/QuillorApp.h"
#include "core/model/QLConfigService.h"
#include "core/net/SimRequest.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "tests/e2e/DemoRequestLog.h"
#include "tests/e2e/SimScript.h"
#include "tests/e2e/ClosedApp.h"
#include "tests/support/AppLeftovers.h"
#include "tests/support/ScreenLeftovers.h"
#include "tests/support/SignedInUser.h"

namespace qltest {

void EndToEndApp::TearDown() {
  if (session_) endTheApp();
  session_.reset();
  tabRebuildObserver_ = {};
}

void EndToEndApp::endTheApp() {
  // What the app shows goes first, then what it left on the clock (a fade's end, a tip's, a
  // retry) runs in this session, as it would have had the session gone on: the next test's
  // clock would carry it over into that test's app.
  clearScreenLeftovers();
  runOutTheClock();
  closeTheApp();
  // A stopped server answers what is still on its way at once; the request layer and the
  // services hear of each end in this session, not the next one's.
  if (session_->demoServer()) session_->demoServer()->stop();
  EXPECT_TRUE(fnd::RunLoop::main().runUntil([this] { return replies_->waiting() == 0; }, fnd::Seconds(30)))
      << replies_->waiting() << " replies still on their way at the end of the test";
  fnd::RunLoop::main().runUntilIdle();
  SimRequest::setTransport(nullptr);
  // The services are the process's: the next session starts with nobody signed in, no
  // push registration and no configuration, as a process of its own would. What the sign-out
  // shows goes too.
  signOutWhoeverSignedIn();
  forgetPushRegistration();
  QLConfigService::sharedConfigService().clearAppConfig();
  closeTheApp();
  // The tips' fades, begun as the app closed.
  runOutTheClock();
}

void EndToEndApp::runOutTheClock() {
  auto& loop = fnd::RunLoop::main();
  // Bounded: a repeating timer is never done.
  for (int step = 0; step < 200; ++step) {
    const auto due = loop.nextDueTime();
    if (!due) return;
    session_->driver().advance(std::max(fnd::Seconds(0), *due - fnd::Clock::current().now()));
  }
}

void EndToEndApp::startSession(sim::Options options, Parent parent, FirstRunGuide guide) {
  options.home = home();
  tabRebuildObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      kQLConfigTabbarReloadNotification, nullptr, [this](const fnd::Notification&) { ++tabRebuilds_; });
  SimRequest::setTransport(replies_);
  std::string error;
  session_ = parent == Parent::DemoParent ? startSignedInSession(options, error, guide)
                                          : startSignedOutSession(options, error, guide);
  ASSERT_TRUE(session_) << error;
  QLRegisterClassLoadHooks();
}

void EndToEndApp::launchApp(const fnd::Json& launchOptions) {
  ASSERT_TRUE(session_);
  session_->launch(QLMakeAppDelegate(), launchOptions);
}

void EndToEndApp::startApp(const sim::Options& options, Parent parent) {
  ASSERT_NO_FATAL_FAILURE(startSession(options, parent));
  launchApp();
}

bool EndToEndApp::configurationArrived() {
  return fnd::RunLoop::main().runUntil(
      [] { return QLConfigService::sharedConfigService().configModel() != nullptr; }, fnd::Seconds(30));
}

bool EndToEndApp::waitWithTheClock(const std::function<bool()>& done) {
  for (int slice = 0; slice < 600 && !done(); ++slice) {
    if (!run("wait 50ms\n").empty()) return false;
  }
  return done();
}

std::string EndToEndApp::run(const std::string& script, std::string* printed) {
  return runSimScript(session_->driver(), script, printed);
}

std::vector<DemoServer::LoggedRequest> EndToEndApp::requestsTo(const std::string& path) const {
  return demoRequestsTo(*session_->demoServer(), path);
}

std::string EndToEndApp::shot(const std::string& name) {
  if (!shots_) {
    std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    suite = suite.substr(suite.rfind('/') + 1);  // past a parameterised suite's prefix
    if (suite.ends_with("Test")) suite.resize(suite.size() - 4);
    shots_.emplace(std::filesystem::path(QUILLOR_TEST_BINARY_DIR) / "sim-runs" / suite);
  }
  return (*shots_ / name).string();
}

sim::Options EndToEndApp::withOnePhoto() const {
  sim::Options options;
  options.photos = home() / "photos";
  std::filesystem::create_directories(*options.photos);
  std::ofstream(*options.photos / "IMG_0001.JPG", std::ios::binary)
      << gfx::Image::filled(640, 480, 1, gfx::Color::rgb(40, 160, 90))->encodeJPEG(0.9);
  return options;
}

}  // namespace qltest
