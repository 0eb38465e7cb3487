/*
 * Drives SimPopKit with a manual clock and simulated taps on a 375 × 667 window. Each test pops
 * the shared 100 × 100 content, then checks where the container, its dim layer and the content
 * sit, which taps close it, how the four animations move the content in and out, and which windows
 * the application holds afterwards. Timing is checked by advancing the clock just short of an
 * animation's duration and then just past it. Every pop made through pop() counts its farewells in
 * dismissed.
 */
#include "kit/SimPopKit.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "fnd/Log.h"
#include "tests/support/ScreenLeftovers.h"
#include "ui/Layer.h"
#include "ui/Application.h"
#include "ui/TouchDriver.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

class SimPopKitTest : public ::testing::Test {
 protected:
  // The pop-up takes its size from the topmost window, so this one has to be on screen before any
  // pop.
  void SetUp() override { window->makeKeyAndVisible(); }
  // A card or pop-up a test leaves would take the next test's window and taps.
  void TearDown() override {
    // Leftovers are cleared first; the extra second then lets any animation still running reach
    // its completion before the next test.
    qltest::clearScreenLeftovers();
    clock.advance(fnd::Seconds(1));
  }
  // A 100 × 100 view centred on the 375 × 667 window: (137.5, 283.5).
  std::shared_ptr<SimPopKit> pop(int type, const std::function<void(SimPopKit&)>& configure = {}) {
    // The configure step runs before popView because settings such as the dim alpha only apply on
    // the next pop.
    auto kit = SimPopKit::init();
    if (configure) configure(*kit);
    // Set after configure, so every test counts through dismissed even if a configure step
    // installs a block of its own.
    kit->setDismissBlock([this] { ++dismissed; });
    kit->popView(content, type);
    return kit;
  }
  // The presentation layer gives what is on screen mid-animation, while the view's own frame and
  // alpha already hold the animation's end values.
  std::shared_ptr<ui::Layer> onScreen() const { return content->layer()->presentationLayer(); }
  // In a window of its own, in front of the app's window.
  bool shown(const SimPopKit& kit) const {
    // All conditions together: the container sits straight in its window, that window is not the
    // test's own, and it is last in the application's list, in front of the rest.
    auto windows = ui::Application::shared().windows();
    return kit.superview() && kit.superview() == kit.window() && kit.window() != window &&
           !windows.empty() && windows.back() == kit.window();
  }

  // Time moves only when a test advances this clock, so animations stay at their first frame until
  // then.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<ui::View> content = std::make_shared<ui::View>(gfx::Rect{0, 0, 100, 100});
  int dismissed = 0;
};

TEST_F(SimPopKitTest, CoversTheWindowWithTheDimLayerAndCentresTheContent) {
  auto kit = pop(SimPopKit::kNone);
  EXPECT_TRUE(shown(*kit));
  // Content centre: ((375 − 100) / 2, (667 − 100) / 2) gives the origin (137.5, 283.5); 0.3 is the
  // default backgroudAlpha.
  EXPECT_EQ(kit->frame(), (gfx::Rect{0, 0, 375, 667}));
  EXPECT_EQ(kit->backgroudView()->frame(), (gfx::Rect{0, 0, 375, 667}));
  EXPECT_EQ(kit->backgroudView()->backgroundColor(), gfx::Color::black());
  EXPECT_DOUBLE_EQ(kit->backgroudView()->alpha(), 0.3);
  EXPECT_EQ(content->frame(), (gfx::Rect{137.5, 283.5, 100, 100}));
}

TEST_F(SimPopKitTest, AnOriginOfZeroIsARealOriginAndTheMaskFrameIsKept) {
  auto kit = pop(SimPopKit::kNone, [](SimPopKit& k) {
    // (0, 0) is a real origin, distinct from kCentred, the largest double.
    k.setContentOrigin({0, 0});
    k.setBackgroudMaskFrame({0, 64, 375, 603});
  });
  EXPECT_EQ(content->frame(), (gfx::Rect{0, 0, 100, 100}));
  // The dim layer takes the mask frame as given instead of the container's full 375 × 667.
  EXPECT_EQ(kit->backgroudView()->frame(), (gfx::Rect{0, 64, 375, 603}));
}

TEST_F(SimPopKitTest, TapsCloseByTheSettings) {
  struct Case {
    const char* name;
    bool tapDismiss, innerTapDismiss;
    bool closedByDim, closedByContent;
  } cases[] = {
      {"default", true, false, true, false},
      {"inner taps on", true, true, true, true},
      {"taps off", false, true, false, false},
  };
  // Each settings row is tried once on the dim layer and once on the content, six pops in all.
  for (const auto& c : cases) {
    for (bool onContent : {false, true}) {
      auto kit = pop(SimPopKit::kNone, [&](SimPopKit& k) {
        k.setBTapDismiss(c.tapDismiss);
        k.setBInnerTapDismiss(c.innerTapDismiss);
      });
      // (187, 333) lies inside the content's 137.5–237.5 by 283.5–383.5; (20, 20) touches only the
      // dim layer.
      ui::TouchDriver::tapAt(onContent ? gfx::Point{187, 333} : gfx::Point{20, 20});
      bool closed = onContent ? c.closedByContent : c.closedByDim;
      // Type 0 closes without animation, at once.
      EXPECT_EQ(!shown(*kit), closed) << c.name << (onContent ? " content" : " dim");
      // Closes whatever is still open before the next round, so that round's tap reaches only its
      // own container.
      kit->finishPop();
    }
  }
}

TEST_F(SimPopKitTest, EachTypeAnimatesInAndOut) {
  // From the centred frame (137.5, 283.5, 100, 100). kScale starts at 80 % about the same centre,
  // so its origin is 137.5 + 10 = 147.5. kGrowDown starts as a zero-high strip at the top edge,
  // and kGrowUp at the bottom edge, 283.5 + 100 = 383.5. kFade keeps the frame and starts
  // transparent. Closing returns each to its start shape; kGrowUp keeps alpha 1, and kFade leaves
  // the dim at 0.3.
  struct Case {
    int type;
    double duration;
    gfx::Rect startFrame;   // on screen as the pop-up starts
    double startAlpha;
    gfx::Rect endFrame;     // the content's model frame once closed
    double endAlpha;
    double endDimAlpha;
  } cases[] = {
      {SimPopKit::kScale, 0.15, {147.5, 293.5, 80, 80}, 1, {147.5, 293.5, 80, 80}, 0, 0},
      {SimPopKit::kGrowDown, 0.3, {137.5, 283.5, 100, 0}, 1, {137.5, 283.5, 100, 0}, 0, 0},
      {SimPopKit::kGrowUp, 0.3, {137.5, 383.5, 100, 0}, 1, {137.5, 383.5, 100, 0}, 1, 0},
      {SimPopKit::kFade, 0.3, {137.5, 283.5, 100, 100}, 0, {137.5, 283.5, 100, 100}, 0, 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // A fresh content per case, since the previous case's closing left its frame and alpha at
    // their end values.
    content = std::make_shared<ui::View>(gfx::Rect{0, 0, 100, 100});
    dismissed = 0;
    auto kit = pop(c.type);
    EXPECT_EQ(onScreen()->frame(), c.startFrame);
    EXPECT_DOUBLE_EQ(onScreen()->opacity(), c.startAlpha);
    // The dim layer shows 0.3 from the first frame, whatever the type.
    EXPECT_DOUBLE_EQ(kit->backgroudView()->layer()->presentationLayer()->opacity(), 0.3);
    clock.advance(fnd::Seconds(c.duration));
    EXPECT_EQ(onScreen()->frame(), (gfx::Rect{137.5, 283.5, 100, 100}));
    EXPECT_DOUBLE_EQ(onScreen()->opacity(), 1);

    kit->dismiss(true);
    // 0.01 s short of the end: still shown and the block not yet run, while the model values
    // already hold the end state.
    clock.advance(fnd::Seconds(c.duration - 0.01));
    EXPECT_TRUE(shown(*kit));
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(content->frame(), c.endFrame);
    EXPECT_DOUBLE_EQ(content->alpha(), c.endAlpha);
    EXPECT_DOUBLE_EQ(kit->backgroudView()->alpha(), c.endDimAlpha);
    // 0.01 s past the duration: the container goes and the block runs once.
    clock.advance(0.02s);
    EXPECT_FALSE(shown(*kit));
    EXPECT_EQ(dismissed, 1);
  }
}

TEST_F(SimPopKitTest, DismissBlockRunsOnceAndTheContainerSaysGoodbye) {
  // The container's destruction is expected to write the single log line "dealloc" once the scope
  // drops the last reference.
  fnd::LogCapture log;
  {
    auto kit = pop(SimPopKit::kScale);
    // Takes the pop-up down at once; the finishPop after it must not run the dismiss block a
    // second time.
    kit->dismiss(false);
    kit->finishPop();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(shown(*kit));
  }
  // Lets pending animation completions run before the log is read.
  clock.advance(1s);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"dealloc"});
}

TEST_F(SimPopKitTest, WithoutATopWindowTheKeyWindowTakesIt) {
  // With the test window hidden and a smaller alert-level window made key, the pop-up must size
  // itself from that key window: 320 × 480.
  auto alertWindow = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
  alertWindow->setWindowLevel(ui::WindowLevelAlert);
  window->setHidden(true);
  alertWindow->makeKeyAndVisible();
  auto kit = pop(SimPopKit::kNone);
  EXPECT_EQ(kit->window()->frame(), (gfx::Rect{0, 0, 320, 480}));
  EXPECT_EQ(kit->frame(), (gfx::Rect{0, 0, 320, 480}));
  // The pop-up's own window is still put last, in front of the alert window.
  EXPECT_EQ(ui::Application::shared().windows().back(), kit->window());
}

// The start screen of a signed-out launch comes up after the update alert has popped.
TEST_F(SimPopKitTest, AScreenPresentedAfterThePopUpStaysBehindItAndTheWindowGoesWithIt) {
  // The sheet is presented after the pop-up and given a second to finish; it belongs to the app's
  // window, so it stays behind the pop-up's window.
  auto root = std::make_shared<ui::ViewController>();
  window->setRootViewController(root);
  auto kit = pop(SimPopKit::kNone);
  auto sheet = std::make_shared<ui::ViewController>();
  sheet->view()->setBackgroundColor(gfx::Color::whiteColor());
  root->presentViewController(sheet, false);
  clock.advance(1s);
  EXPECT_TRUE(shown(*kit));
  // A finger in the middle lands on the content, not on the presented screen.
  EXPECT_EQ(ui::TouchDriver::tapAt({187, 333}), content);

  // Held weakly, so the last check can see whether the pop-up's window outlives the container.
  std::weak_ptr<ui::Window> popUpWindow = kit->window();
  // With the default settings, a tap on the dim layer closes a kNone pop-up at once.
  ui::TouchDriver::tapAt({20, 20});
  EXPECT_EQ(dismissed, 1);
  // Closing takes the pop-up's window out of the application's list, leaving only the test window.
  EXPECT_EQ(ui::Application::shared().windows(), std::vector<std::shared_ptr<ui::Window>>{window});
  kit.reset();
  // Once the test drops its reference, the pop-up window goes too, because nothing else held it.
  EXPECT_TRUE(popUpWindow.expired());
}

// What a sign-out clears: every pop-up at once, whatever its animation, but the kept ones.
TEST_F(SimPopKitTest, ClosingAllTakesEveryPopUpButTheKeptOnesOffTheScreenAtOnce) {
  // Only this pop-up, made through pop(), carries the counting dismiss block; the other two have
  // none.
  auto gradePicker = pop(SimPopKit::kGrowDown);
  auto legendContent = std::make_shared<ui::View>(gfx::Rect{0, 0, 200, 80});
  auto legend = SimPopKit::init();
  legend->popView(legendContent, SimPopKit::kScale);
  auto appAlertContent = std::make_shared<ui::View>(gfx::Rect{0, 0, 260, 120});
  auto appAlert = SimPopKit::init();
  appAlert->popView(appAlertContent, SimPopKit::kFade);
  clock.advance(0.1s);  // all three still coming in

  // The alert is kept because its content is in the list; the picker and the legend go
  // mid-animation, without waiting for their animations.
  SimPopKit::dismissAllExcept({appAlertContent});
  EXPECT_EQ(content->window(), nullptr);
  EXPECT_EQ(legendContent->window(), nullptr);
  EXPECT_EQ(dismissed, 1) << "the picker's own farewell, once";
  EXPECT_TRUE(shown(*appAlert));
  EXPECT_EQ(ui::Application::shared().windows(), (std::vector<std::shared_ptr<ui::Window>>{window, appAlert->window()}));

  // A second later, the cut-short animations must not bring the removed contents back or run the
  // block again.
  clock.advance(1s);
  EXPECT_EQ(content->window(), nullptr);
  EXPECT_EQ(legendContent->window(), nullptr);
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(shown(*appAlert));
  // A tap where the picker was reaches the kept alert, nothing of the picker's.
  EXPECT_EQ(ui::TouchDriver::tapAt({187, 333}), appAlertContent);
}

}  // namespace
