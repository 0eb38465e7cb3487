/*
 * Tests PopoverController on a pad screen whose window is 768 by 1024. The content controller logs
 * its appearance callbacks as "P.…", and the delegate logs its own calls and refuses dismissal
 * while `allows` is false. The manual clock advances the 0.2-second fades only when a test tells
 * it to, so tests can look both during and after them. TouchDriver taps go through the window's
 * hit testing.
 */
#include "ui/PopoverController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "gfx/Path.h"
#include "ui/AppearanceLog_testing.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/ShapeLayer.h"
#include "ui/TouchDriver.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using PopoverLog = std::vector<std::string>;

class PopoverTestDelegate : public PopoverControllerDelegate {
 public:
  explicit PopoverTestDelegate(PopoverLog& log) : log_(log) {}
  bool popoverControllerShouldDismissPopover(PopoverController&) override {
    log_.push_back("shouldDismiss");
    return allows;
  }
  void popoverControllerDidDismissPopover(PopoverController&) override { log_.push_back("didDismiss"); }
  // The answer given to shouldDismiss; tests flip it to see a refusal.
  bool allows = true;

 private:
  PopoverLog& log_;
};

// A pad's window whose root view hosts the popover; the content logs its appearance.
class PopoverControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setMain(ScreenClass::iPad);
    window = std::make_shared<Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    popover->setDelegate(delegate);
  }
  gfx::Rect popoverContentFrameInWindow() const {
    auto v = content->view();
    return v->convertRect(v->bounds(), nullptr);
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  PopoverLog log;
  std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
  std::shared_ptr<AppearanceLoggingController> content = std::make_shared<AppearanceLoggingController>("P", log);
  std::shared_ptr<PopoverController> popover = std::make_shared<PopoverController>(content);
  std::shared_ptr<PopoverTestDelegate> delegate = std::make_shared<PopoverTestDelegate>(log);
  std::shared_ptr<Window> window;
};

TEST_F(PopoverControllerTest, HangsUnderTheRectangleWithItsArrowUpAndFadesIn) {
  popover->presentPopoverFromRect({0, 0, 768, 100}, *root->view(), true);
  EXPECT_TRUE(popover->isPopoverVisible());
  // willAppear comes at once; didAppear comes only when the whole 0.2-second fade has run.
  EXPECT_EQ(log, (PopoverLog{"P.willAppear"}));
  // 320 wide, centred under (384, 100); the box starts below the 13-point arrow.
  EXPECT_EQ(popover->popoverView()->frame(), (gfx::Rect{224, 100, 320, 493}));
  EXPECT_EQ(popoverContentFrameInWindow(), (gfx::Rect{224, 113, 320, 480}));
  // The backdrop covers the whole window.
  EXPECT_EQ(popover->backdropView()->frame(), (gfx::Rect{0, 0, 768, 1024}));
  auto arrow = std::dynamic_pointer_cast<ShapeLayer>(popover->popoverView()->layer()->sublayers().front());
  ASSERT_NE(arrow, nullptr);
  // The arrow's tip sits at 384 - 224 = 160 within the box, and 13 points to each side gives 147
  // to 173.
  EXPECT_EQ(arrow->path().bounds(), (gfx::Rect{147, 0, 26, 13}));
  clock.advance(0.1s);
  EXPECT_EQ(log.size(), 1u);
  clock.advance(0.1s);
  EXPECT_EQ(log, (PopoverLog{"P.willAppear", "P.didAppear"}));
  EXPECT_EQ(popover->popoverView()->alpha(), 1);
}

TEST_F(PopoverControllerTest, StaysInsideTheWindow) {
  // The host sits at (100, 200), so each rectangle shifts by that much. The right-edge rect lands
  // at (700, 70) with its tip at 720; x = clamp(560, 10, 438) = 438, and the arrow at 720 - 438 =
  // 282 gives 269. Near the left edge, arrowX 10 is raised to 8 + 13 = 21, which gives 8.
  auto host = std::make_shared<View>(gfx::Rect{100, 200, 300, 300});
  root->view()->addSubview(host);
  struct Case {
    const char* what;
    gfx::Rect rect;
    gfx::Rect frame;
    gfx::Rect arrow;
  } cases[] = {
      // The tip at (720, 70): the box stops 10 points from the right edge; the arrow still
      // points at the tip.
      {"near the right edge", {600, -130, 40, 0}, {438, 70, 320, 493}, {269, 0, 26, 13}},
      // The tip at (100, 900): the box is as tall as the window leaves, 1024 - 10 - 913.
      {"near the bottom", {-10, 650, 20, 50}, {10, 900, 320, 114}, {77, 0, 26, 13}},
      // The tip at (20, 220): the arrow's base keeps clear of the box's rounded corner.
      {"near the left edge", {-90, 0, 20, 20}, {10, 220, 320, 493}, {8, 0, 26, 13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto shown = std::make_shared<PopoverController>(std::make_shared<ViewController>());
    // Shown without animation, so the frame is final, and the dismissal below clears the window
    // for the next case.
    shown->presentPopoverFromRect(c.rect, *host, false);
    EXPECT_EQ(shown->popoverView()->frame(), c.frame);
    auto arrow = std::dynamic_pointer_cast<ShapeLayer>(shown->popoverView()->layer()->sublayers().front());
    EXPECT_EQ(arrow->path().bounds(), c.arrow);
    shown->dismissPopover(false);
  }
}

TEST_F(PopoverControllerTest, TapOutsideAsksTheDelegateThenFadesOutAndTellsIt) {
  popover->presentPopoverFromRect({0, 0, 768, 100}, *root->view(), false);
  log.clear();
  // The box spans 224 to 544 across and 113 to 593 down, so this tap is inside it and the delegate
  // is not asked.
  TouchDriver::tapAt({400, 300});  // inside the box
  delegate->allows = false;
  TouchDriver::tapAt({400, 50});  // the host's rectangle, outside the box
  EXPECT_EQ(log, (PopoverLog{"shouldDismiss"}));
  EXPECT_TRUE(popover->isPopoverVisible());
  delegate->allows = true;
  // With dismissal allowed, disappearance begins at once, and the popover stops reporting visible
  // even while it is still fading.
  TouchDriver::tapAt({50, 900});
  EXPECT_EQ(log, (PopoverLog{"shouldDismiss", "shouldDismiss", "P.willDisappear"}));
  EXPECT_FALSE(popover->isPopoverVisible());
  clock.advance(0.2s);
  // After the fade, the content's didDisappear comes before the delegate's didDismiss.
  EXPECT_EQ(log, (PopoverLog{"shouldDismiss", "shouldDismiss", "P.willDisappear", "P.didDisappear", "didDismiss"}));
  EXPECT_EQ(content->view()->window(), nullptr);
  EXPECT_EQ(popover->popoverView(), nullptr);
  // The window takes touches again.
  EXPECT_EQ(TouchDriver::tapAt({50, 900}), root->view());
}

TEST_F(PopoverControllerTest, DismissalByCodeTellsTheDelegateNothing) {
  // The same controller is shown and closed twice, once each way. Neither way logs shouldDismiss
  // or didDismiss.
  for (bool animated : {false, true}) {
    SCOPED_TRACE(animated);
    popover->presentPopoverFromRect({0, 0, 768, 100}, *root->view(), false);
    log.clear();
    popover->dismissPopover(animated);
    clock.advance(0.2s);
    EXPECT_EQ(log, (PopoverLog{"P.willDisappear", "P.didDisappear"}));
    EXPECT_EQ(popover->backdropView(), nullptr);
    EXPECT_EQ(content->view()->superview(), nullptr);
  }
}

TEST_F(PopoverControllerTest, ClosingAllTakesEveryPopoverAwayAtOnceTellingTheDelegateNothing) {
  popover->presentPopoverFromRect({0, 0, 768, 100}, *root->view(), true);
  auto otherContent = std::make_shared<ViewController>();
  std::weak_ptr<PopoverController> other;
  {
    // Once this scope ends, the second controller's only owner is its backdrop.
    auto shown = std::make_shared<PopoverController>(otherContent);
    shown->presentPopoverFromRect({0, 500, 768, 100}, *root->view(), false);
    other = shown;
  }
  clock.advance(0.1s);  // the first still fading in
  log.clear();

  PopoverController::dismissAllPopovers();
  // Without animation, both callbacks arrive at once. The second content is a plain controller and
  // logs nothing.
  EXPECT_EQ(log, (PopoverLog{"P.willDisappear", "P.didDisappear"}));
  EXPECT_FALSE(popover->isPopoverVisible());
  EXPECT_EQ(popover->backdropView(), nullptr);
  EXPECT_EQ(content->view()->window(), nullptr);
  EXPECT_EQ(otherContent->view()->window(), nullptr);
  EXPECT_TRUE(other.expired()) << "its backdrop held it";
  EXPECT_EQ(window->subviews(), std::vector<std::shared_ptr<View>>{root->view()});
  // The interrupted fade-in's completion finds the popover no longer visible, so no didAppear is
  // logged.
  clock.advance(1s);
  EXPECT_EQ(log, (PopoverLog{"P.willDisappear", "P.didDisappear"}));
}

TEST_F(PopoverControllerTest, ShowingAgainDuringTheFadeOutKeepsTheNewShowing) {
  popover->presentPopoverFromRect({0, 0, 768, 100}, *root->view(), false);
  popover->dismissPopover(true);
  clock.advance(0.1s);
  // Presenting again ends the old teardown at once, which logs didDisappear, and starts a new
  // showing. The old fade's completion carries the older count and is ignored, so the content
  // stays in the window.
  popover->presentPopoverFromRect({0, 0, 768, 100}, *root->view(), true);
  clock.advance(1s);
  EXPECT_TRUE(popover->isPopoverVisible());
  EXPECT_EQ(content->view()->window(), window);
  EXPECT_EQ(log, (PopoverLog{"P.willAppear", "P.didAppear", "P.willDisappear", "P.didDisappear", "P.willAppear",
                             "P.didAppear"}));
}

TEST_F(PopoverControllerTest, AShownPopoverLivesUntilClosedAndAViewOffScreenShowsNone) {
  auto offScreen = std::make_shared<View>(gfx::Rect{0, 0, 100, 100});
  // A view outside any window shows nothing.
  popover->presentPopoverFromRect({0, 0, 100, 100}, *offScreen, false);
  EXPECT_FALSE(popover->isPopoverVisible());

  std::weak_ptr<PopoverController> weak = popover;
  popover->presentPopoverFromRect({0, 0, 768, 100}, *root->view(), false);
  // Only the backdrop now holds the controller.
  popover.reset();
  ASSERT_FALSE(weak.expired());
  TouchDriver::tapAt({50, 900});
  clock.advance(0.2s);
  // The end of the fade removed the backdrop, and with it the controller's last owner.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(TouchDriver::tapAt({50, 900}), root->view());
}

TEST_F(PopoverControllerTest, AWindowThatGoesTakesItsShownPopoverAlong) {
  popover->presentPopoverFromRect({0, 0, 768, 100}, *root->view(), false);
  std::weak_ptr<PopoverController> weakPopover = popover;
  std::weak_ptr<View> weakBox = popover->popoverView();
  popover.reset();
  ASSERT_FALSE(weakPopover.expired()) << "on screen, the overlay keeps it";
  // Dropping the window drops the backdrop and the box it held. The backdrop's end frees the
  // controller.
  window.reset();
  EXPECT_TRUE(weakPopover.expired());
  EXPECT_TRUE(weakBox.expired());
  EXPECT_EQ(content->view()->superview(), nullptr);
}

}  // namespace
}  // namespace ui
