/*
 * Drives synthetic touches through a window holding a 300 by 300 outer view with a 100 by 100
 * inner view inside it, and checks the arbitration rules against them. The tests cover
 * cancelsTouchesInView, deepest-first winning, delegate simultaneity and veto, controls, failure
 * requirements under a manual clock, the tap, pan, long-press and swipe recognizers, and named
 * targets. Each recognizer built by attach appends "name:state" to the log whenever its action
 * runs.
 */
#include "ui/GestureRecognizer.h"

#include <gtest/gtest.h>

#include "fnd/RunLoop.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Counts the touches that reach it as a view.
class TouchCountingView : public View {
 public:
  using View::View;
  // These counters show which touch hooks reached the view, which reveals whether a recognizer
  // cancelled its touches.
  int began = 0, ended = 0, cancelled = 0;
  void touchesBegan(const TouchList&, const Event&) override { ++began; }
  void touchesEnded(const TouchList&, const Event&) override { ++ended; }
  void touchesCancelled(const TouchList&, const Event&) override { ++cancelled; }
};

class GestureTest : public ::testing::Test {
 protected:
  // Outer sits at the window's origin and inner at (100,100) inside it. So a point such as
  // (150,150) hits inner, and (10,10) hits outer alone.
  void SetUp() override {
    window->makeKeyAndVisible();
    window->addSubview(outer);
    outer->addSubview(inner);
  }
  template <class R>
  std::shared_ptr<R> attach(const std::shared_ptr<View>& view, std::vector<std::string>* log, std::string name) {
    auto r = std::make_shared<R>([log, name](GestureRecognizer& g) {
      // Indexed in the enum's order, Possible through Failed, so Ended logs "ended".
      static const char* const kStates[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
      log->push_back(name + ":" + kStates[static_cast<int>(g.state())]);
    });
    view->addGestureRecognizer(r);
    return r;
  }

  // The manual clock lets tests step past double-tap and long-press timing without waiting.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Window> window = std::make_shared<Window>();
  std::shared_ptr<TouchCountingView> outer = std::make_shared<TouchCountingView>(gfx::Rect{0, 0, 300, 300});
  std::shared_ptr<TouchCountingView> inner = std::make_shared<TouchCountingView>(gfx::Rect{100, 100, 100, 100});
  std::vector<std::string> log;
};

TEST_F(GestureTest, TapRecognizesAndCancelsTheViewsTouches) {
  // cancelsTouchesInView defaults to true, so the view sees began, then cancelled instead of
  // ended.
  attach<TapGestureRecognizer>(inner, &log, "tap");
  TouchDriver::tap(*inner);
  EXPECT_EQ(log, std::vector<std::string>{"tap:ended"});
  EXPECT_EQ(inner->began, 1);
  EXPECT_EQ(inner->cancelled, 1);
  EXPECT_EQ(inner->ended, 0);
}

TEST_F(GestureTest, WithoutCancelsTouchesInViewTheViewSeesTheTouchEnd) {
  auto tap = attach<TapGestureRecognizer>(inner, &log, "tap");
  // With cancelling off the view receives the ended call.
  tap->setCancelsTouchesInView(false);
  TouchDriver::tap(*inner);
  EXPECT_EQ(inner->ended, 1);
  EXPECT_EQ(inner->cancelled, 0);
}

TEST_F(GestureTest, DeepestTapWinsOverItsAncestors) {
  // Inner's tap is asked first and wins, and outer's fails. A tap at (10,10) hits outer only, so
  // outer's tap recognizes.
  attach<TapGestureRecognizer>(outer, &log, "outer");
  attach<TapGestureRecognizer>(inner, &log, "inner");
  TouchDriver::tap(*inner);
  EXPECT_EQ(log, std::vector<std::string>{"inner:ended"});
  log.clear();
  TouchDriver::tapAt({10, 10});
  EXPECT_EQ(log, std::vector<std::string>{"outer:ended"});
}

class SimultaneousDelegate : public GestureRecognizerDelegate {
 public:
  bool allowBegin = true;
  bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return allowBegin; }
  bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return true; }
};

// With outer's delegate allowing simultaneity both taps recognize, inner first. When the delegate
// vetoes the start, outer fails and is reset to Possible.
TEST_F(GestureTest, DelegateAllowsSimultaneousRecognitionOrVetoesTheStart) {
  auto outerTap = attach<TapGestureRecognizer>(outer, &log, "outer");
  attach<TapGestureRecognizer>(inner, &log, "inner");
  auto delegate = std::make_shared<SimultaneousDelegate>();
  outerTap->setDelegate(delegate);
  TouchDriver::tap(*inner);
  EXPECT_EQ(log, (std::vector<std::string>{"inner:ended", "outer:ended"}));
  log.clear();
  delegate->allowBegin = false;
  TouchDriver::tapAt({10, 10});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(outerTap->state(), GestureRecognizerState::Possible);  // reset after failing
}

TEST_F(GestureTest, ControlsOwnTapBeatsAnAncestorsTap) {
  // The enabled control's tap fires only its own action. Once disabled, the same tap reaches
  // outer's recognizer and the control's action count stays at 1.
  auto control = std::make_shared<Control>(gfx::Rect{10, 10, 50, 50});
  inner->addSubview(control);
  int upInside = 0;
  control->addTarget([&](Control&, const Event*) { ++upInside; }, ControlEventTouchUpInside);
  attach<TapGestureRecognizer>(outer, &log, "outer");
  TouchDriver::tap(*control);
  EXPECT_EQ(upInside, 1);
  EXPECT_TRUE(log.empty());
  // A disabled control lets the ancestor's tap through.
  control->setEnabled(false);
  TouchDriver::tap(*control);
  EXPECT_EQ(log, std::vector<std::string>{"outer:ended"});
  EXPECT_EQ(upInside, 1);
}

TEST_F(GestureTest, SingleTapWaitsForTheDoubleTapToFail) {
  // The single tap waits on the double. After 0.4 s the double has failed and the single fires.
  // Two taps 0.1 s apart recognize the double, and the single never fires, even after 1 s, because
  // its requirement recognized instead of failing.
  auto single = attach<TapGestureRecognizer>(inner, &log, "single");
  auto twice = attach<TapGestureRecognizer>(inner, &log, "double");
  twice->setNumberOfTapsRequired(2);
  single->requireGestureRecognizerToFail(twice);

  TouchDriver::tap(*inner);
  EXPECT_TRUE(log.empty());
  clock.advance(0.4s);
  EXPECT_EQ(log, std::vector<std::string>{"single:ended"});
  log.clear();

  TouchDriver::tap(*inner);
  clock.advance(0.1s);
  TouchDriver::tap(*inner);
  EXPECT_EQ(log, std::vector<std::string>{"double:ended"});
  clock.advance(1s);
  EXPECT_EQ(log, std::vector<std::string>{"double:ended"});
}

TEST_F(GestureTest, TapFailsWhenTheFingerWanders) {
  // A drag that moves 20 points over four steps makes the tap fail, so nothing is logged.
  attach<TapGestureRecognizer>(inner, &log, "tap");
  TouchDriver::drag({150, 150}, {170, 150}, 4, 0.1s);
  EXPECT_TRUE(log.empty());
}

TEST_F(GestureTest, PanReportsTranslationAndReleaseVelocity) {
  gfx::Point translationAtEnd, velocityAtEnd;
  // The log records raw state numbers: 1 is Began, 2 is Changed and 3 is Ended. Dragging (50,50)
  // to (250,100) in 0.5 s gives translation (200,50), and velocity 200/0.5 = 400 and 50/0.5 = 100.
  auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
    auto& p = static_cast<PanGestureRecognizer&>(g);
    log.push_back(std::to_string(static_cast<int>(g.state())));
    if (g.state() == GestureRecognizerState::Ended) {
      translationAtEnd = p.translationInView(outer.get());
      velocityAtEnd = p.velocityInView(outer.get());
    }
  });
  outer->addGestureRecognizer(pan);
  TouchDriver::drag({50, 50}, {250, 100}, 10, 0.5s);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "1");  // began
  EXPECT_EQ(log[1], "2");       // changed
  EXPECT_EQ(log.back(), "3");   // ended
  EXPECT_EQ(translationAtEnd, (gfx::Point{200, 50}));
  EXPECT_NEAR(velocityAtEnd.x, 400, 1e-6);
  EXPECT_NEAR(velocityAtEnd.y, 100, 1e-6);
  // The pan cancels outer's touches once it begins, because cancelsTouchesInView defaults to true.
  EXPECT_EQ(outer->cancelled, 1);
}

TEST_F(GestureTest, LongPressBeginsAfterTheMinimumDuration) {
  // A 0.4 s hold does not begin the press, while a 0.6 s hold begins it and then ends it on lift.
  attach<LongPressGestureRecognizer>(inner, &log, "press");
  TouchDriver::longPress({150, 150}, 0.4s);
  EXPECT_TRUE(log.empty());
  TouchDriver::longPress({150, 150}, 0.6s);
  EXPECT_EQ(log, (std::vector<std::string>{"press:began", "press:ended"}));
}

TEST_F(GestureTest, SwipeRecognizesOnlyItsDirections) {
  // With left and down allowed, a rightward drag is ignored and the leftward and downward drags
  // each recognize once. The same 80-point leftward drag stretched over 2 s is too slow to count.
  auto swipe = attach<SwipeGestureRecognizer>(outer, &log, "swipe");
  swipe->setDirection(SwipeDirectionLeft | SwipeDirectionDown);
  TouchDriver::drag({200, 20}, {280, 20}, 5, 0.2s);  // right
  EXPECT_TRUE(log.empty());
  TouchDriver::drag({280, 20}, {200, 20}, 5, 0.2s);  // left
  TouchDriver::drag({20, 20}, {20, 200}, 5, 0.2s);   // down
  EXPECT_EQ(log, (std::vector<std::string>{"swipe:ended", "swipe:ended"}));
  log.clear();
  TouchDriver::drag({280, 20}, {200, 20}, 5, 2s);  // too slow
  EXPECT_TRUE(log.empty());
}

TEST_F(GestureTest, TargetsCanBeFoundByNameAndHandedOn) {
  // The action is copied by name together with its weak owner. After the owner is reset the copy's
  // target expires, so sendActions skips it.
  auto pan = std::make_shared<PanGestureRecognizer>();
  int handled = 0;
  auto owner = std::make_shared<int>(0);
  pan->addTarget(owner, [&](GestureRecognizer&) { ++handled; }, "handleNavigationTransition");
  auto fullView = std::make_shared<PanGestureRecognizer>();
  for (const auto& t : pan->targets()) {
    if (t.name == "handleNavigationTransition") fullView->addTarget(t.target, t.action, t.name);
  }
  outer->addGestureRecognizer(fullView);
  TouchDriver::drag({10, 10}, {200, 10}, 5, 0.2s);
  EXPECT_GT(handled, 0);
  handled = 0;
  owner.reset();  // the target is gone: its action no longer runs
  TouchDriver::drag({10, 10}, {200, 10}, 5, 0.2s);
  EXPECT_EQ(handled, 0);
}

}  // namespace
}  // namespace ui
