// The web engine starts at the main loop's idle moments once the first screen has settled,
// so the first page a parent opens pays only its load, and the launch nothing.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "tests/e2e/EndToEndApp.h"
#include "webview/WebView.h"

namespace webview {

void PrintTo(const WebEngineState& state, std::ostream* out) {
  *out << "{running " << state.running << ", pages made " << state.pagesMade << ", waiting " << state.pageWaiting
       << ", ready " << state.pageReady << "}";
}

}  // namespace webview

namespace {

using namespace std::chrono_literals;
using webview::WebEngineState;
using webview::WebView;

class WebEngineStartFreshProcessTest : public qltest::EndToEndApp {
 protected:
  // The simulator's session turns the start off; the test sets it before the launch.
  void launchWith(Parent parent, bool startWhenIdle) {
    startSession({}, parent);
    auto settings = fnd::Settings::shared();
    settings.startWebEngineWhenIdle = startWhenIdle;
    fnd::Settings::override(settings);
    launchApp();
  }

  // Lets the main loop come to `count` idle moments: each ends when an idle block posted
  // behind whatever idle work waits has run. The manual clock stands still meanwhile.
  static void idleMoments(int count) {
    for (int i = 0; i < count; ++i) {
      // Shared with the block, which stays posted when the wait times out.
      const auto ran = std::make_shared<bool>(false);
      fnd::RunLoop::main().postWhenIdle([ran] { *ran = true; });
      ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return *ran; }, 60s));
    }
  }
  // Waits for the started page's web process to answer: seconds on a loaded machine.
  static bool startedPageReady() {
    return fnd::RunLoop::main().runUntil([] { return WebView::engineState().pageReady; }, 60s);
  }
};

TEST_F(WebEngineStartFreshProcessTest, SignedInItStartsOnceAtIdleAfterTheSplashHasFadedAndTheParksPageTakesIt) {
  launchWith(Parent::DemoParent, true);
  // The splash fades over the children tab for 0.8 s: idle moments then start nothing.
  session_->driver().advance(500ms);
  ASSERT_NO_FATAL_FAILURE(idleMoments(5));
  EXPECT_EQ(WebView::engineState(), WebEngineState{});
  // Settled; the clock's moving is no idle moment.
  session_->driver().advance(400ms);
  EXPECT_EQ(WebView::engineState(), WebEngineState{});

  ASSERT_TRUE(startedPageReady());
  EXPECT_EQ(WebView::engineState(), (WebEngineState{true, 1, true, true}));
  ASSERT_NO_FATAL_FAILURE(idleMoments(5));
  EXPECT_EQ(WebView::engineState(), (WebEngineState{true, 1, true, true})) << "once";

  // The park's item: its page is the one started, and shows.
  ASSERT_EQ(run("wait 30s for \"学习乐园\"\ntap \"学习乐园\"\nwait 30s for \"口算能力提升计划\"\n"
                "tap \"口算能力提升计划\"\nadvance 1s\nwait 30s for \"课程介绍\"\n"),
            "");
  EXPECT_EQ(WebView::engineState(), (WebEngineState{true, 1, false, false}));
}

TEST_F(WebEngineStartFreshProcessTest, SignedOutItWaitsForTheStartScreen) {
  launchWith(Parent::Nobody, true);
  // The start screen comes over the root 10 ms into the launch.
  ASSERT_NO_FATAL_FAILURE(idleMoments(5));
  EXPECT_EQ(WebView::engineState(), WebEngineState{});
  session_->driver().advance(10ms);
  EXPECT_EQ(run("expect \"登录\"\n"), "");
  ASSERT_TRUE(startedPageReady());
  EXPECT_EQ(WebView::engineState(), (WebEngineState{true, 1, true, true}));
}

TEST_F(WebEngineStartFreshProcessTest, TheSettingOffLeavesTheEngineToTheFirstPage) {
  launchWith(Parent::DemoParent, false);
  session_->driver().advance(1s);
  ASSERT_NO_FATAL_FAILURE(idleMoments(8));
  EXPECT_EQ(WebView::engineState(), WebEngineState{});
}

}  // namespace
