/*
 * Tests the block animations against a manual clock, so on-screen values are sampled at exact
 * elapsed times: the model changes at once, the presentation layer follows the curve, and
 * completions arrive later on the main queue. record() appends each completion's finished flag to
 * a vector, so both their order and their flags can be compared. The cases cover delay fill, empty
 * and zero-duration blocks, replacement with and without BeginFromCurrentState, nested
 * performWithoutAnimation, touch blocking, and a frame change that moves two properties under one
 * completion.
 */
#include "ui/ViewAnimation.h"

#include <gtest/gtest.h>

#include "fnd/RunLoop.h"
#include "ui/Application.h"
#include "ui/Keyboard.h"
#include "ui/Layer.h"
#include "ui/TouchDriver.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

gfx::Point shownCenter(const View& v) { return v.layer()->presentationLayer()->position(); }
double shownAlpha(const View& v) { return v.layer()->presentationLayer()->opacity(); }

class ViewAnimationTest : public ::testing::Test {
 protected:
  // Replaces the real clock, so only clock.advance() moves animations forward.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<View> view = std::make_shared<View>(gfx::Rect{0, 0, 100, 100});
  std::vector<bool> completions;
  AnimationCompletion record() {
    return [this](bool finished) { completions.push_back(finished); };
  }
};

TEST_F(ViewAnimationTest, ModelChangesAtOncePresentationFollowsTheCurveAndCompletionComesAfter) {
  ViewAnimation::animate(1s, 0s, ViewAnimationOptionCurveLinear, [&] { view->setCenter({150, 50}); view->setAlpha(0); },
                         record());
  EXPECT_EQ(view->center(), (gfx::Point{150, 50}));
  EXPECT_EQ(view->alpha(), 0);
  EXPECT_EQ(shownCenter(*view), (gfx::Point{50, 50}));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(completions.empty());
  clock.advance(0.5s);
  // Linear, halfway: x is 50 + 0.5 × (150 − 50) = 100, and alpha goes from 1 to 0.5.
  EXPECT_EQ(shownCenter(*view), (gfx::Point{100, 50}));
  EXPECT_DOUBLE_EQ(shownAlpha(*view), 0.5);
  // At 0.99 s the animation has not arrived, so there is no completion yet; the last 0.01 s ends
  // it.
  clock.advance(0.49s);
  EXPECT_TRUE(completions.empty());
  clock.advance(0.01s);
  EXPECT_EQ(completions, std::vector<bool>{true});
  EXPECT_EQ(shownCenter(*view), (gfx::Point{150, 50}));
}

TEST_F(ViewAnimationTest, KeyboardCurveStartsFastAndSettles) {
  // Ties the option to the keyboard's curve number: 7 << 16 is 0x70000.
  EXPECT_EQ(unsigned(ViewAnimationOptionCurveKeyboard), 0x70000u);
  EXPECT_EQ(Keyboard::kAnimationCurve, 7);
  view->setCenter({0, 50});
  ViewAnimation::animate(1s, 0s, ViewAnimationOptionCurveKeyboard, [&] { view->setCenter({200, 50}); }, record());
  // Bézier (0.38, 0.7) (0.125, 1), solved by hand for each elapsed fraction.
  struct Sample {
    fnd::Seconds step;
    double x;
  } samples[] = {{0.1s, 41.134}, {0.15s, 123.332}, {0.25s, 186.168}, {0.25s, 197.797}, {0.25s, 200}};
  // Steps add up, so samples fall at 0.1, 0.25, 0.5, 0.75 and 1.0 s elapsed.
  for (const auto& s : samples) {
    clock.advance(s.step);
    EXPECT_NEAR(shownCenter(*view).x, s.x, 0.01);
  }
  EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(ViewAnimationTest, DelayHoldsTheStartValue) {
  ViewAnimation::animate(1s, 0.5s, ViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); }, record());
  // Within the 0.5 s delay, the backwards fill shows the start value 1.
  clock.advance(0.4s);
  EXPECT_DOUBLE_EQ(shownAlpha(*view), 1);
  // At 1.0 s elapsed the animation is 0.5 s into its 1 s, so alpha is 1 − 0.5 = 0.5.
  clock.advance(0.6s);
  EXPECT_DOUBLE_EQ(shownAlpha(*view), 0.5);
  clock.advance(0.5s);
  EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(ViewAnimationTest, CompletionIsNeverSynchronous) {
  // An empty block moves nothing and a zero duration disables the context, yet both completions
  // are deferred to the main queue.
  ViewAnimation::animate(0.3s, [] {}, record());  // nothing moves
  ViewAnimation::animate(0s, [&] { view->setAlpha(0.5); }, record());
  EXPECT_DOUBLE_EQ(shownAlpha(*view), 0.5);
  EXPECT_TRUE(completions.empty());
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(completions, (std::vector<bool>{true, true}));
}

TEST_F(ViewAnimationTest, ReplacedAnimationFinishesUnfinishedAndBeginFromCurrentStateStartsWhereItShows) {
  ViewAnimation::animate(1s, 0s, ViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); }, record());
  clock.advance(0.5s);
  // At 0.5 s the screen shows 0.5. The new animation starts there and replaces the first, whose
  // completion reports false.
  ViewAnimation::animate(1s, 0s, ViewAnimationOptionCurveLinear | ViewAnimationOptionBeginFromCurrentState,
                         [&] { view->setAlpha(1); }, record());
  EXPECT_DOUBLE_EQ(shownAlpha(*view), 0.5);
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(completions, std::vector<bool>{false});
  clock.advance(0.5s);
  // 0.5 + 0.5 × (1 − 0.5) = 0.75.
  EXPECT_DOUBLE_EQ(shownAlpha(*view), 0.75);
  clock.advance(0.5s);
  EXPECT_EQ(completions, (std::vector<bool>{false, true}));
}

TEST_F(ViewAnimationTest, WithoutBeginFromCurrentStateStartsFromTheOldModelValue) {
  ViewAnimation::animate(1s, 0s, ViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); });
  clock.advance(0.5s);
  ViewAnimation::animate(1s, 0s, ViewAnimationOptionCurveLinear, [&] { view->setAlpha(1); });
  // It starts from the old model value 0, not the shown 0.5.
  EXPECT_DOUBLE_EQ(shownAlpha(*view), 0);
}

TEST_F(ViewAnimationTest, PerformWithoutAnimationInsideABlockChangesAtOnce) {
  ViewAnimation::animate(1s, [&] {
    ViewAnimation::performWithoutAnimation([&] { view->setAlpha(0.2); });
  }, record());
  // The inner disabled context makes actionForViewLayer return null, so no animation is added.
  EXPECT_FALSE(view->layer()->hasRunningAnimations());
  EXPECT_DOUBLE_EQ(shownAlpha(*view), 0.2);
  // Nothing moved, so the completion comes at the next pass, finished.
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(ViewAnimationTest, AnimatedViewsTakeNoTouchesUnlessAllowed) {
  auto window = std::make_shared<Window>();
  window->makeKeyAndVisible();
  auto button = std::make_shared<View>(gfx::Rect{0, 0, 100, 100});
  window->addSubview(button);
  ViewAnimation::animate(1s, [&] { button->setAlpha(0.9); }, record());
  // Without AllowUserInteraction the button is blocked, so the tap falls through to the window.
  EXPECT_TRUE(button->isInteractionBlockedByAnimation());
  EXPECT_EQ(TouchDriver::tapAt({50, 50}), window);
  clock.advance(1s);
  EXPECT_FALSE(button->isInteractionBlockedByAnimation());
  EXPECT_EQ(TouchDriver::tapAt({50, 50}), button);

  // With the option no blocking begins, so the tap reaches the button mid-animation.
  ViewAnimation::animate(1s, 0s, ViewAnimationOptionAllowUserInteraction, [&] { button->setAlpha(1); });
  EXPECT_EQ(TouchDriver::tapAt({50, 50}), button);
}

TEST_F(ViewAnimationTest, FrameChangeAnimatesBoundsAndPositionTogether) {
  ViewAnimation::animate(1s, 0s, ViewAnimationOptionCurveLinear, [&] { view->setFrame({100, 100, 200, 50}); }, record());
  clock.advance(0.5s);
  auto shown = view->layer()->presentationLayer();
  // From 0,0,100,100 to 100,100,200,50, halfway each field is the mean: x 50, y 50, width 150,
  // height 75.
  EXPECT_EQ(shown->frame(), (gfx::Rect{50, 50, 150, 75}));
  clock.advance(0.5s);
  EXPECT_EQ(completions, std::vector<bool>{true});  // one completion for both properties
}

}  // namespace
}  // namespace ui
