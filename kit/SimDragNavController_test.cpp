/*
 * Tests the drag-back navigation controller on a manual clock, so animations step forward only
 * when a test advances time. They check that the pan recognizer is attached to the controller's
 * view exactly while the stack holds two or more screens, and that each screen below the top keeps
 * one picture. They also check how prepareForDrag, moveViewWithX and finishDrag place and scale
 * that picture under the page, and whether a released drag slides back or pops, with durations
 * worked from the release distance.
 */
#include "kit/SimDragNavController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fnd/Clock.h"
#include "gfx/Image.h"
#include "ui/Layer.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// A drag-back stack filling a 320 × 568 window, with screens of their own colour.
class SimDragNavControllerTest : public ::testing::Test {
 protected:
  // Fixes the screen class so the window is 320 × 568, makes the stack the window's root and shows
  // it; the one-second advance lets anything started by showing settle before a test begins.
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    window = std::make_shared<ui::Window>();
    root = screen(gfx::Color::whiteColor());
    navigation = std::make_shared<SimDragNavController>(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    clock.advance(1s);
  }
  static std::shared_ptr<ui::ViewController> screen(gfx::Color color) {
    auto controller = std::make_shared<ui::ViewController>();
    controller->view()->setBackgroundColor(color);
    return controller;
  }
  // True only when the controller has a recognizer and that same object is attached to its view; a
  // recognizer that exists but is not attached counts as absent.
  bool hasPan() const {
    const auto& recognizers = navigation->view()->gestureRecognizers();
    return navigation->recognizer() &&
           std::find(recognizers.begin(), recognizers.end(), navigation->recognizer()) != recognizers.end();
  }
  // The pan begins once the finger is 10 pt away; the release counts from there.
  void dragRight(double beyondStart, int steps) {
    ui::TouchDriver::drag({100, 300}, {110 + beyondStart, 300}, steps, 0.3s);
  }

  // Time moves only through advance, so each test decides when an animation steps forward and can
  // check the state mid-animation.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<SimDragNavController> navigation;
};

// The pan appears with the first push and stays while two screens remain after popping the third.
// It goes with the last pop, which also empties the picture list.
TEST_F(SimDragNavControllerTest, ThePanComesWithTheSecondScreenAndGoesWithIt) {
  EXPECT_FALSE(hasPan());
  navigation->pushViewController(screen(gfx::Color::red()), true);
  clock.advance(1s);
  EXPECT_TRUE(hasPan());
  navigation->pushViewController(screen(gfx::Color::blue()), true);
  clock.advance(1s);
  navigation->popViewController(true);
  clock.advance(1s);
  EXPECT_TRUE(hasPan());
  navigation->popViewController(true);
  clock.advance(1s);
  EXPECT_FALSE(hasPan());
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_TRUE(navigation->screenShotsList().empty());
}

TEST_F(SimDragNavControllerTest, ThePictureBehindFollowsThePage) {
  navigation->pushViewController(screen(gfx::Color::red()), false);
  ASSERT_EQ(navigation->screenShotsList().size(), 1u);
  EXPECT_EQ(navigation->screenShotsList()[0]->size(), (gfx::Size{320, 568})) << "kept after a push without animation";
  EXPECT_EQ(navigation->view()->frame().x(), 0);

  // prepareForDrag puts the background into the window; the lookups below find it as the view
  // directly under the page.
  navigation->prepareForDrag();
  EXPECT_TRUE(navigation->isMoving());
  // The background (the previous screen's picture and its mask) sits just below the page.
  const auto& windowViews = window->subviews();
  auto page = std::find(windowViews.begin(), windowViews.end(), navigation->view());
  ASSERT_NE(page, windowViews.begin());
  auto background = *(page - 1);
  ASSERT_EQ(background->subviews().size(), 2u);
  auto picture = background->subviews()[0];
  auto mask = background->subviews()[1];

  navigation->moveViewWithX(160);
  EXPECT_EQ(navigation->view()->frame().x(), 160);
  // Scale 0.9 + 0.1 × 160 / 320, centred; mask 0.6 − 0.6 × 160 / 304.
  EXPECT_NEAR(picture->frame().x(), 8, 1e-4);
  EXPECT_NEAR(picture->frame().width(), 304, 1e-4);
  EXPECT_NEAR(mask->alpha(), 0.284210, 1e-5);
  // A negative offset clamps to 0: the page stays put, the picture is back at scale 0.9 (320 × 0.9
  // = 288) and the mask at its full 0.6.
  navigation->moveViewWithX(-30);
  EXPECT_EQ(navigation->view()->frame().x(), 0);
  EXPECT_NEAR(picture->frame().width(), 288, 1e-4);
  EXPECT_NEAR(mask->alpha(), 0.6, 1e-6);

  // finishDrag ends the move and takes the background out of the window again.
  navigation->finishDrag();
  EXPECT_FALSE(navigation->isMoving());
  EXPECT_FALSE(background->superview());
}

TEST_F(SimDragNavControllerTest, ReleasesBackAndStay) {
  struct Case {
    double beyondStart;
    int steps;
    std::size_t screensAfter;
    fnd::Seconds finish;
  } cases[] = {
      // 60 pt slides back: 0.8 × 60 / 320 s.
      {60, 7, 2, 0.15s},
      // 61 pt goes back: the 259 pt left are past half the width, 0.4 s.
      {61, 71, 1, 0.4s},
      // 280 pt goes back in the 0.1 s of the last 40 pt.
      {280, 29, 1, 0.1s},
  };
  // Each case pushes one screen onto the root, drags and checks the stack after the finish time;
  // the pop to the root and one second of settling reset the stack for the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beyondStart);
    navigation->pushViewController(screen(gfx::Color::red()), false);
    dragRight(c.beyondStart, c.steps);
    // Read from the presentation layer, so the page is seen at the release point before any
    // settling animation has moved it.
    EXPECT_EQ(navigation->view()->layer()->presentationLayer()->frame().x(), c.beyondStart) << "where it was let go";
    ASSERT_TRUE(navigation->isMoving());
    // Two milliseconds before the expected end the page is still moving and nothing has popped;
    // two after, it has settled. This pins each finish time to within 2 ms.
    clock.advance(c.finish - 2ms);
    EXPECT_TRUE(navigation->isMoving());
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    clock.advance(4ms);
    EXPECT_FALSE(navigation->isMoving());
    EXPECT_EQ(navigation->viewControllers().size(), c.screensAfter);
    EXPECT_EQ(navigation->view()->frame().x(), 0);
    // One picture per screen below the top: none after the pop, one after sliding back.
    EXPECT_EQ(navigation->screenShotsList().size(), c.screensAfter - 1);
    navigation->popToRootViewController(false);
    clock.advance(1s);
  }
}

// Three animated pushes leave three pictures; popping to the second screen drops two controllers
// and the two pictures that went with them.
TEST_F(SimDragNavControllerTest, PicturesLineUpWithTheStack) {
  auto second = screen(gfx::Color::red());
  navigation->pushViewController(second, true);
  navigation->pushViewController(screen(gfx::Color::blue()), true);
  navigation->pushViewController(screen(gfx::Color::black()), true);
  clock.advance(1s);
  EXPECT_EQ(navigation->screenShotsList().size(), 3u);
  auto popped = navigation->popToViewController(second.get(), true);
  EXPECT_EQ(popped.size(), 2u);
  clock.advance(1s);
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
  EXPECT_EQ(navigation->screenShotsList().size(), 1u);

  // A new stack keeps the pictures of the controllers it had below its top.
  auto fresh = screen(gfx::Color::blue());
  navigation->setViewControllers({root, fresh, screen(gfx::Color::black())}, false);
  ASSERT_EQ(navigation->screenShotsList().size(), 2u);
  EXPECT_EQ(navigation->screenShotsList()[0]->size(), (gfx::Size{320, 568}));
  // fresh was never pushed, so its picture is 0 × 0, while root keeps the full-window picture
  // taken at the first push.
  EXPECT_EQ(navigation->screenShotsList()[1]->size(), (gfx::Size{0, 0}));
}

// This controller has a zero frame and no window, so the picture taken at the push is 0 × 0; the
// push still completes, and the empty picture keeps one entry per lower screen.
TEST_F(SimDragNavControllerTest, APushWithoutAPictureStillPushes) {
  auto alone = std::make_shared<SimDragNavController>(screen(gfx::Color::whiteColor()));
  alone->view()->setFrame({});
  auto next = screen(gfx::Color::red());
  alone->pushViewController(next, true);
  clock.advance(1s);
  EXPECT_EQ(alone->topViewController(), next);
  ASSERT_EQ(alone->screenShotsList().size(), 1u);
  EXPECT_EQ(alone->screenShotsList()[0]->size(), (gfx::Size{0, 0}));
}

}  // namespace
