/*
 * Tests the refresh indicator and QLInfiniteIndicator against the real frame images in the test
 * resources. It checks that both start still on frame 1 with the same endless loop that skips
 * frame 21, and that progress picks the right still frame or starts the loop. It also checks that
 * state changes start and stop the loop and that both views stay centred when their parent
 * resizes. A manual clock lets the loop be sampled at exact times.
 */
#include "kit/QLPullToRefresh.h"

#include <gtest/gtest.h>

#include <set>

#include "core/util/SimImageCache.h"
#include "fnd/Bundle.h"
#include "fnd/Clock.h"
#include "kit/QLInfiniteIndicator.h"
#include "pulltorefresh/BackgroundView.h"
#include "ui/Screen.h"
#include "QuillorBuildPaths.h"

namespace {

class QLPullToRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    // Points the bundle at the test resources so that the names hud_1 to hud_30 resolve.
    fnd::Bundle::main().setResourcesDir(std::string(QUILLOR_TEST_SOURCE_DIR) + "/resources");
  }
  // Frame n, 1 to 30.
  static std::shared_ptr<const gfx::Image> frame(int n) {
    // The tests compare shared pointers, which compares object identity, so these checks need the
    // cache to hand back the same image object on every lookup.
    return SimImageCache::imageNamed("hud_" + std::to_string(n), true);
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
};

TEST_F(QLPullToRefreshTest, StartsStillOnFrameOneWithALoopWithoutFrameTwentyOne) {
  // Stops early if any frame is missing, since every later comparison assumes all thirty exist.
  for (int n = 1; n <= 30; ++n) ASSERT_TRUE(frame(n)) << n;
  auto pull = std::make_shared<QLPullToRefresh>(gfx::Rect{0, 0, 24, 24});
  auto more = std::make_shared<QLInfiniteIndicator>(gfx::Rect{0, 0, 24, 24});
  ASSERT_EQ(pull->images().size(), 30u);
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(pull->images()[n - 1], frame(n));
  std::vector<std::shared_ptr<const gfx::Image>> loop;
  for (int n : {22, 23, 24, 25, 26, 27, 28, 29, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                15, 16, 17, 18, 19, 20}) {
    loop.push_back(frame(n));
  }
  for (ui::ImageView* view : {static_cast<ui::ImageView*>(pull.get()), static_cast<ui::ImageView*>(more.get())}) {
    EXPECT_EQ(view->image(), frame(1));
    EXPECT_EQ(view->animationImages(), loop);
    EXPECT_EQ(view->animationRepeatCount(), 0);
    EXPECT_EQ(view->animationDuration(), fnd::Seconds(0));
  }

  // Two whole turns on the clock, looked at every 1/120 s: frame 21 never shows.
  more->startAnimating();
  std::set<const gfx::Image*> shown;
  // 2 × 29 × 4 = 232 samples, each 1/120 s apart.
  for (int tick = 0; tick < 2 * 29 * 4; ++tick) {
    shown.insert(more->displayedImage().get());
    clock_.advance(fnd::Seconds(1.0 / 120));
  }
  EXPECT_EQ(shown.count(frame(21).get()), 0u);
  // Exactly 29 distinct images: every loop frame appears and nothing outside the loop does.
  EXPECT_EQ(shown.size(), 29u);
}

TEST_F(QLPullToRefreshTest, ProgressStepsThroughTheFramesAndLoopsAtTheTrigger) {
  struct Case {
    double progress;
    unsigned state;
    int still;       // the frame shown still; 0: unchanged from frame 5
    bool animating;  // after the report
  };
  // Each case starts on frame 5, so "unchanged" can be seen. 0.2 changes nothing because the test
  // is strictly greater than 0.2. From 1.0 on the loop starts in state 0 or 1. State 2 is ignored.
  const Case cases[] = {
      {0.0, 0, 0, false},  {0.2, 0, 0, false},  {0.21, 0, 1, false}, {0.5, 0, 8, false},
      {0.5, 1, 8, false},  {0.99, 1, 20, false}, {1.0, 1, 0, true},  {1.7, 0, 0, true},
      {0.5, 2, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.progress << " in state " << c.state);
    auto pull = std::make_shared<QLPullToRefresh>(gfx::Rect{0, 0, 24, 24});
    pull->setImage(frame(5));
    pull->handleProgress(c.progress, c.state);
    EXPECT_EQ(pull->image(), frame(c.still == 0 ? 5 : c.still));
    EXPECT_EQ(pull->isAnimating(), c.animating);
  }
  // While loading, reports change nothing, not even a running loop.
  auto pull = std::make_shared<QLPullToRefresh>(gfx::Rect{0, 0, 24, 24});
  // State 2 starts the loop, and the progress report that follows in the same state leaves it
  // running.
  pull->handleStateChange(2);
  pull->handleProgress(0.5, 2);
  EXPECT_TRUE(pull->isAnimating());
}

TEST_F(QLPullToRefreshTest, StatesStartAndStopTheLoop) {
  auto pull = std::make_shared<QLPullToRefresh>(gfx::Rect{0, 0, 24, 24});
  // Sequence: 1 does nothing from rest, 2 starts the loop, 1 keeps it running, 0 stops it, and an
  // unknown state 7 starts it again.
  pull->handleStateChange(1);
  EXPECT_FALSE(pull->isAnimating());
  pull->handleStateChange(2);
  EXPECT_TRUE(pull->isAnimating());
  pull->handleStateChange(1);
  EXPECT_TRUE(pull->isAnimating());
  pull->handleStateChange(0);
  EXPECT_FALSE(pull->isAnimating());
  pull->handleStateChange(7);
  EXPECT_TRUE(pull->isAnimating());
}

TEST_F(QLPullToRefreshTest, BothIndicatorsStayCentredWhenTheirParentResizes) {
  auto background = std::make_shared<pulltorefresh::BackgroundView>(gfx::Rect{0, 0, 375, 60});
  auto pull = std::make_shared<QLPullToRefresh>(gfx::Rect{0, 0, 24, 24});
  auto more = std::make_shared<QLInfiniteIndicator>(gfx::Rect{0, 0, 24, 24});
  background->addSubview(pull);
  background->addSubview(more);
  background->setNeedsLayout();
  background->layoutIfNeeded();
  // Parent 375 × 60 and view 24 × 24: x = 187.5 − 12 = 175.5, y = 30 − 12 = 18.
  EXPECT_EQ(pull->frame(), (gfx::Rect{175.5, 18, 24, 24}));
  EXPECT_EQ(more->frame(), (gfx::Rect{175.5, 18, 24, 24}));
  background->setFrame({0, 0, 414, 30});
  background->layoutIfNeeded();
  // Parent 414 × 30: x = 207 − 12 = 195, y = 15 − 12 = 3.
  EXPECT_EQ(pull->frame(), (gfx::Rect{195, 3, 24, 24}));
  EXPECT_EQ(more->frame(), (gfx::Rect{195, 3, 24, 24}));
}

}  // namespace
