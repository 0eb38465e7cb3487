/*
 * Drives the full-view back pan with simulated touches on a manual clock. It reads the appearance
 * log of three logging screens to tell whether a pop began, finished or slid back. Cases cover the
 * pan's setup, the direction and angle limits on beginning, a drag that starts on a button, the
 * pan being off during an animated push, a release past or short of the middle, and a drag during
 * a plain animated pop.
 */
#include "kit/SimGesturePopNavVC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "ui/AppearanceLog_testing.h"
#include "ui/Button.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// A stack of screens A, B, C on a 375 × 667 window; the log starts empty.
class SimGesturePopNavVCTest : public ::testing::Test {
 protected:
  // Clearing the log after showing A keeps A's first appearance out of every test's expectations.
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    window = std::make_shared<ui::Window>();
    a = std::make_shared<ui::AppearanceLoggingController>("A", log);
    b = std::make_shared<ui::AppearanceLoggingController>("B", log);
    c = std::make_shared<ui::AppearanceLoggingController>("C", log);
    nav = std::make_shared<SimGesturePopNavVC>(a);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    log.clear();
  }
  // The push is unanimated, so B is on top at once; clearing the log then leaves only what the
  // test's own drag causes.
  void pushB() {
    nav->pushViewController(b, false);
    log.clear();
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  Log log;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ViewController> a, b, c;
  std::shared_ptr<SimGesturePopNavVC> nav;
};

TEST_F(SimGesturePopNavVCTest, FullViewPanReplacesTheEdgeGesture) {
  ASSERT_TRUE(nav->panRecognizer());
  EXPECT_EQ(nav->panRecognizer()->view(), nav->view());
  EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled());
  EXPECT_EQ(nav->delegate().get(), static_cast<ui::NavigationControllerDelegate*>(nav.get()));
}

struct BeginCase {
  const char* name;
  bool twoScreens;
  gfx::Point from, to;
  fnd::Seconds duration;
  bool begins;
};

class SimGesturePopNavVCBeginTest : public SimGesturePopNavVCTest,
                                    public ::testing::WithParamInterface<BeginCase> {};

// Four even steps, so the velocity at the start points exactly along the move.
TEST_P(SimGesturePopNavVCBeginTest, PanBeginsOnlyRightwardAndNoSteeperThan45Degrees) {
  const BeginCase& p = GetParam();
  if (p.twoScreens) pushB();
  ui::TouchDriver::drag(p.from, p.to, 4, p.duration);
  // Only the first two events are compared: a begun pop starts with the top screen disappearing
  // and the one below appearing, and what follows depends on how the drag ends. The one-screen
  // list is never compared, since that case must not begin.
  Log began = p.twoScreens ? Log{"B.willDisappear", "A.willAppear"} : Log{"A.willDisappear", "A.willAppear"};
  if (p.begins) {
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ((Log{log[0], log[1]}), began);
  } else {
    EXPECT_EQ(log, Log{});
  }
  // Lets any transition that started run to its end before the fixture goes.
  clock.advance(1s);
}

// Steps of 25 × 25 are exactly 45°, which begins because only angles above 45 are refused. The
// upward case has negative y velocity and the same absolute angle; the vertical case has x
// velocity 0, hence 90°.
INSTANTIATE_TEST_SUITE_P(
    StackAndDirection, SimGesturePopNavVCBeginTest,
    ::testing::Values(
        BeginCase{"OneScreenRightward", false, {100, 300}, {200, 300}, 0.2s, false},
        BeginCase{"Rightward", true, {100, 300}, {200, 300}, 0.2s, true},
        BeginCase{"Leftward", true, {200, 300}, {100, 300}, 0.2s, false},
        BeginCase{"At44Degrees", true, {100, 300}, {200, 396}, 0.2s, true},  // steps of 25 × 24: 43.8°
        BeginCase{"At45Degrees", true, {100, 300}, {200, 400}, 0.2s, true},
        BeginCase{"At46Degrees", true, {100, 300}, {200, 404}, 0.2s, false},  // steps of 25 × 26: 46.1°
        BeginCase{"UpwardAt45Degrees", true, {100, 400}, {200, 300}, 0.2s, true},
        BeginCase{"Vertical", true, {100, 300}, {100, 400}, 0.2s, false},
        // Every move at the touch-down instant: no velocity, which begins.
        BeginCase{"ZeroVelocity", true, {100, 300}, {200, 300}, 0s, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(SimGesturePopNavVCTest, PanStartingOnAButtonLeavesTheButtonItsTap) {
  pushB();
  int taps = 0;
  // The button covers x 50–150 and y 250–350, so the drag starts on it.
  auto button = ui::Button::make(ui::ButtonType::Custom, {50, 250, 100, 100});
  button->addTarget([&](ui::Control&, const ui::Event*) { ++taps; }, ui::ControlEventTouchUpInside);
  b->view()->addSubview(button);
  // The finger ends 50 points past the button, within a control's touch slop.
  ui::TouchDriver::drag({100, 300}, {200, 300}, 4, 0.2s);
  EXPECT_EQ(log, Log{}) << "no pop begins";
  EXPECT_EQ(taps, 1);
  ui::TouchDriver::tapAt({100, 300});
  EXPECT_EQ(taps, 2);
}

TEST_F(SimGesturePopNavVCTest, PanIsOffFromAPushUntilTheScreenIsShown) {
  // An animated push switches the pan off at once; a drag 0.1 s in finds it still off and adds
  // nothing to the log.
  nav->pushViewController(b, true);
  EXPECT_FALSE(nav->panRecognizer()->isEnabled());
  clock.advance(0.1s);
  log.clear();
  ui::TouchDriver::drag({100, 300}, {300, 300}, 4, 0.1s);
  EXPECT_EQ(log, Log{});
  // By 0.4 s the push has been shown, the pan is back on and the edge gesture stays off; a full
  // drag then pops B.
  clock.advance(0.3s);
  EXPECT_TRUE(nav->panRecognizer()->isEnabled());
  EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled());
  log.clear();
  ui::TouchDriver::drag({60, 300}, {330, 300}, 10, 0.3s);
  clock.advance(1s);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

struct PopDragCase {
  const char* name;
  gfx::Point to;
  fnd::Seconds duration;
  std::size_t screensLeft;
  Log expected;
};

class SimGesturePopNavVCDragTest : public SimGesturePopNavVCTest,
                                   public ::testing::WithParamInterface<PopDragCase> {};

TEST_P(SimGesturePopNavVCDragTest, RealDragPopsOrSlidesBack) {
  const PopDragCase& p = GetParam();
  pushB();
  // Every case starts 60 points in and moves in ten steps; to sets the distance, and duration sets
  // the speed.
  ui::TouchDriver::drag({60, 300}, p.to, 10, p.duration);
  clock.advance(1s);
  EXPECT_EQ(log, p.expected);
  EXPECT_EQ(nav->viewControllers().size(), p.screensLeft);
  // Whether the pop finished or slid back, after a second of settling the top screen's view fills
  // the whole 375 × 667 window.
  EXPECT_EQ(nav->topViewController()->view()->frame(), (gfx::Rect{0, 0, 375, 667}));
}

INSTANTIATE_TEST_SUITE_P(
    FinishedAndCancelled, SimGesturePopNavVCDragTest,
    ::testing::Values(
        // 270 of 375 points: past the middle.
        PopDragCase{"PastTheMiddle", {330, 300}, 0.3s, 1,
                 {"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}},
        // 60 points slowly: the screen slides back, and each hears the way back.
        PopDragCase{"LiftedEarly", {120, 300}, 1s, 2,
                 {"B.willDisappear", "A.willAppear", "A.willDisappear", "A.didDisappear", "B.willAppear",
                  "B.didAppear"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SimGesturePopNavVCTest, NoInteractivePopDuringAPlainPop) {
  nav->pushViewController(b, false);
  nav->pushViewController(c, false);
  log.clear();
  // popViewController is not overridden here, so a plain pop leaves the pan enabled.
  nav->popViewController(true);
  EXPECT_TRUE(nav->panRecognizer()->isEnabled()) << "a plain pop leaves the pan on";
  ui::TouchDriver::drag({60, 300}, {330, 300}, 10, 0.2s);
  // The drag during that pop adds no events of its own: the log holds only the pop's first two
  // events, and after a second only its completion, leaving A and B.
  EXPECT_EQ(log, (Log{"C.willDisappear", "B.willAppear"}));
  clock.advance(1s);
  EXPECT_EQ(log, (Log{"C.willDisappear", "B.willAppear", "C.didDisappear", "B.didAppear"}));
  EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{a, b}));
}

}  // namespace
