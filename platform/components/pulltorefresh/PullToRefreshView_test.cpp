#include "pulltorefresh/PullToRefreshView.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "pulltorefresh/AnimatedIndicator.h"
#include "pulltorefresh/BackgroundView.h"
#include "pulltorefresh/InfiniteScrollingView.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace pulltorefresh {
namespace {

// Hears the header and writes what it hears.
class RecordingHeaderDelegate : public PullToRefreshViewDelegate {
 public:
  void pullToRefreshViewDidChangeState(PullToRefreshView&, unsigned state) override {
    states.push_back(state);
  }
  void pullToRefreshViewDidChangeTriggerProgress(PullToRefreshView&, double progress,
                                                 unsigned state) override {
    progress_.emplace_back(progress, state);
  }
  std::vector<unsigned> states;
  std::vector<std::pair<double, unsigned>> progress_;
};

class CountingIndicator : public ui::View, public AnimatedIndicator {
 public:
  void startIndicatorAnimation() override { ++starts; }
  void stopIndicatorAnimation() override { ++stops; }
  int starts = 0;
  int stops = 0;
};

// A 375 × 600 list of 1000 points of content, touched through the application: a finger
// that moves d points drags content past its edge by d / 2 (the rubber band).
class PullToRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    window_ = std::make_shared<ui::Window>();
    window_->makeKeyAndVisible();
    scroll_ = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, 375, 600});
    scroll_->setContentSize({375, 1000});
    window_->addSubview(scroll_);
  }
  // The window would stay on screen for the next test of the process, over its own.
  void TearDown() override { window_->setHidden(true); }

  void touch(ui::TouchPhase phase, double y) {
    now_ += fnd::Seconds(0.05);
    ui::Application::shared().sendTouch(1, phase, {100, y}, now_);
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  fnd::Seconds now_{0};
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::ScrollView> scroll_;
};

TEST_F(PullToRefreshTest, APullPastTheTriggerDistanceLoadsUntilEnded) {
  int refreshes = 0;
  auto header = PullToRefreshView::add(*scroll_, 60, [&] { ++refreshes; });
  auto delegate = std::make_shared<RecordingHeaderDelegate>();
  header->setDelegate(delegate);
  EXPECT_EQ(header->frame(), (gfx::Rect{0, -60, 375, 60}));
  EXPECT_EQ(header->backgroundView()->frame(), (gfx::Rect{0, 0, 375, 60}));
  EXPECT_EQ(PullToRefreshView::of(*scroll_), header);

  touch(ui::TouchPhase::Began, 100);
  touch(ui::TouchPhase::Moved, 150);  // 25 points pulled
  EXPECT_EQ(header->state(), 0u);
  touch(ui::TouchPhase::Moved, 230);  // 65 points pulled
  EXPECT_EQ(header->state(), 1u);
  EXPECT_EQ(refreshes, 0);
  touch(ui::TouchPhase::Ended, 230);
  EXPECT_EQ(header->state(), 2u);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(scroll_->contentInset().top, 60);
  clock_.advance(fnd::Seconds(1));
  EXPECT_EQ(scroll_->contentOffset(), (gfx::Point{0, -60})) << "the header stays in view";

  header->endRefreshing();
  EXPECT_EQ(header->state(), 0u);
  EXPECT_EQ(scroll_->contentInset().top, 0);
  EXPECT_EQ(scroll_->contentOffset(), (gfx::Point{0, 0}));

  EXPECT_EQ(delegate->states, (std::vector<unsigned>{1, 2, 0}));
  ASSERT_EQ(delegate->progress_.size(), 3u);
  EXPECT_DOUBLE_EQ(delegate->progress_[0].first, 25.0 / 60);
  EXPECT_EQ(delegate->progress_[0].second, 0u);
  EXPECT_DOUBLE_EQ(delegate->progress_[1].first, 65.0 / 60);
  EXPECT_EQ(delegate->progress_[1].second, 0u) << "reported before the state follows";
  EXPECT_EQ(delegate->progress_[2], (std::pair<double, unsigned>{0, 0}));
  EXPECT_EQ(refreshes, 1);
}

TEST_F(PullToRefreshTest, AShortPullReturnsToRestWithoutLoading) {
  int refreshes = 0;
  auto header = PullToRefreshView::add(*scroll_, 60, [&] { ++refreshes; });
  auto delegate = std::make_shared<RecordingHeaderDelegate>();
  header->setDelegate(delegate);
  touch(ui::TouchPhase::Began, 100);
  touch(ui::TouchPhase::Moved, 200);  // 50 points pulled
  touch(ui::TouchPhase::Ended, 200);
  clock_.advance(fnd::Seconds(1));
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(header->state(), 0u);
  EXPECT_TRUE(delegate->states.empty());
  EXPECT_EQ(scroll_->contentOffset(), (gfx::Point{0, 0}));
  EXPECT_EQ(delegate->progress_.back(), (std::pair<double, unsigned>{0, 0}));
}

// The owner moves its part of the top inset while the header loads (a bar above the content
// shown or hidden): when the header ends, the owner's new top stands, and so it does after the
// next pull and a scroll back to the top. The header is 60 high; a finger moving 130 points
// pulls the content 65 points past its top.
TEST_F(PullToRefreshTest, AnOwnersTopInsetChangedWhileLoadingStandsOnceTheHeaderEnds) {
  struct Case {
    const char* name;
    double ownersTop;    // before the pull
    double change;       // the owner's, while the header loads
    double loadingTop;   // the owner's top and the header's 60
    double changedTop;   // the same with the owner's change
    double ownersNewTop;
    double nextLoadingTop;  // the owner's new top and the header's 60
    double scrolledDown;    // the offset 200 points down the list from its top
  };
  const Case cases[] = {
      {"a bar shown above the content", 64, 36, 124, 160, 100, 160, 100},
      {"a bar above the content hidden", 100, -36, 160, 124, 64, 124, 136},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scroll_->removeFromSuperview();
    scroll_ = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, 375, 600});
    scroll_->setContentSize({375, 1000});
    window_->addSubview(scroll_);
    scroll_->setContentInset({c.ownersTop, 0, 0, 0});
    scroll_->setContentOffset({0, -c.ownersTop});
    int refreshes = 0;
    auto header = PullToRefreshView::add(*scroll_, 60, [&] { ++refreshes; });
    auto pull = [&] {
      touch(ui::TouchPhase::Began, 100);
      touch(ui::TouchPhase::Moved, 150);
      touch(ui::TouchPhase::Moved, 230);
      touch(ui::TouchPhase::Ended, 230);
      clock_.advance(fnd::Seconds(1));
    };

    pull();
    ASSERT_EQ(header->state(), 2u);
    EXPECT_EQ(scroll_->contentInset().top, c.loadingTop);
    auto inset = scroll_->contentInset();
    inset.top += c.change;
    scroll_->setContentInset(inset);
    EXPECT_EQ(scroll_->contentInset().top, c.changedTop);
    header->endRefreshing();
    EXPECT_EQ(scroll_->contentInset(), (gfx::EdgeInsets{c.ownersNewTop, 0, 0, 0}));
    EXPECT_EQ(scroll_->contentOffset(), (gfx::Point{0, -c.ownersNewTop}));

    pull();
    ASSERT_EQ(header->state(), 2u);
    EXPECT_EQ(scroll_->contentInset().top, c.nextLoadingTop);
    header->endRefreshing();
    EXPECT_EQ(scroll_->contentInset(), (gfx::EdgeInsets{c.ownersNewTop, 0, 0, 0}));
    EXPECT_EQ(scroll_->contentOffset(), (gfx::Point{0, -c.ownersNewTop}));

    // Down the list and back up, 20 points past the top: short of a pull, it rests at the top.
    touch(ui::TouchPhase::Began, 500);
    touch(ui::TouchPhase::Moved, 300);
    touch(ui::TouchPhase::Ended, 300);
    clock_.advance(fnd::Seconds(1));
    EXPECT_EQ(scroll_->contentOffset(), (gfx::Point{0, c.scrolledDown}));
    touch(ui::TouchPhase::Began, 100);
    touch(ui::TouchPhase::Moved, 300);
    touch(ui::TouchPhase::Moved, 340);
    touch(ui::TouchPhase::Ended, 340);
    clock_.advance(fnd::Seconds(1));
    EXPECT_EQ(header->state(), 0u);
    EXPECT_EQ(scroll_->contentInset(), (gfx::EdgeInsets{c.ownersNewTop, 0, 0, 0}));
    EXPECT_EQ(scroll_->contentOffset(), (gfx::Point{0, -c.ownersNewTop}));
    EXPECT_EQ(refreshes, 2);
  }
}

// The owner ends the pull while the finger still holds the header triggered (a first page in
// before the finger lets go): the header never took room in the inset, so it gives none back;
// the owner's top stays, and the content rests there once the finger lets go.
TEST_F(PullToRefreshTest, EndingAHeaderThatWasOnlyTriggeredLeavesTheOwnersTopInset) {
  scroll_->setContentInset({64, 0, 0, 0});
  scroll_->setContentOffset({0, -64});
  int refreshes = 0;
  auto header = PullToRefreshView::add(*scroll_, 60, [&] { ++refreshes; });
  auto delegate = std::make_shared<RecordingHeaderDelegate>();
  header->setDelegate(delegate);
  touch(ui::TouchPhase::Began, 100);
  touch(ui::TouchPhase::Moved, 150);
  touch(ui::TouchPhase::Moved, 230);  // 65 points pulled
  ASSERT_EQ(header->state(), 1u);
  EXPECT_EQ(scroll_->contentInset().top, 64);

  header->endRefreshing();
  EXPECT_EQ(header->state(), 0u);
  EXPECT_EQ(scroll_->contentInset(), (gfx::EdgeInsets{64, 0, 0, 0}));
  EXPECT_EQ(scroll_->contentOffset(), (gfx::Point{0, -129})) << "the finger still holds the content";

  touch(ui::TouchPhase::Ended, 230);
  clock_.advance(fnd::Seconds(1));
  EXPECT_EQ(header->state(), 0u);
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(scroll_->contentInset(), (gfx::EdgeInsets{64, 0, 0, 0}));
  EXPECT_EQ(scroll_->contentOffset(), (gfx::Point{0, -64}));
  EXPECT_EQ(delegate->states, (std::vector<unsigned>{1, 0}));
}

TEST_F(PullToRefreshTest, ScrollingToTheEndLoadsMoreOnceWhileEnabled) {
  int loads = 0;
  auto footer = InfiniteScrollingView::add(*scroll_, 30, [&] { ++loads; });
  auto indicator = std::make_shared<CountingIndicator>();
  footer->backgroundView()->addSubview(indicator);
  EXPECT_EQ(footer->frame(), (gfx::Rect{0, 1000, 375, 30}));

  // Content shorter than the end: nothing.
  touch(ui::TouchPhase::Began, 500);
  touch(ui::TouchPhase::Moved, 300);
  touch(ui::TouchPhase::Ended, 300);
  clock_.advance(fnd::Seconds(1));
  EXPECT_EQ(loads, 0);

  touch(ui::TouchPhase::Began, 500);
  touch(ui::TouchPhase::Moved, 400);
  touch(ui::TouchPhase::Moved, 300);
  touch(ui::TouchPhase::Ended, 300);
  clock_.advance(fnd::Seconds(1));
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(footer->isLoading());
  EXPECT_EQ(indicator->starts, 1);
  EXPECT_EQ(scroll_->contentInset().bottom, 30);

  footer->endLoadingMore();
  EXPECT_FALSE(footer->isLoading());
  EXPECT_EQ(indicator->stops, 1);
  EXPECT_EQ(scroll_->contentInset().bottom, 0);

  footer->setEnabled(false);
  EXPECT_TRUE(footer->isHidden());
  scroll_->setContentOffset({0, 0});
  touch(ui::TouchPhase::Began, 500);
  touch(ui::TouchPhase::Moved, 100);
  touch(ui::TouchPhase::Ended, 100);
  clock_.advance(fnd::Seconds(1));
  EXPECT_EQ(loads, 1) << "disabled";
}

}  // namespace
}  // namespace pulltorefresh
