#include "features/account/QLGuideViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "features/account/QLGuideCollectionCell.h"
#include "features/account/QLHorizontalCollectionViewLayout.h"
#include "features/account/QLUserGuideManager.h"
#include "fnd-testing/StepExecutor.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Bundle.h"
#include "fnd/Clock.h"
#include "fnd/UserDefaults.h"
#include "kit/QLLineSpacingLabel.h"
#include "kit/QLPageControl.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"
#include "QuillorBuildPaths.h"

namespace {

using namespace std::chrono_literals;

// The app's bundle (version 2.3.0 build 2301) in a home of its own.
class GuideTestBundle {
 protected:
  GuideTestBundle() {
    fnd::Bundle::main().setResourcesDir(std::string(QUILLOR_TEST_SOURCE_DIR) + "/resources");
  }
  qltest::TemporaryHome home_;
};

class QLUserGuideManagerTest : public GuideTestBundle, public ::testing::Test {};

TEST_F(QLUserGuideManagerTest, VersionGuideIsDueForANewerApp) {
  struct Case {
    const char* name;
    fnd::Json stored;
    bool due;
  } cases[] = {
      {"none", nullptr, true},
      {"equal", "2.3.0.2301", false},
      {"older build", "2.3.0.2300", true},
      {"older short version", "2.2.9.9999", true},
      // Compared number by number: 2.10 is newer than 2.3.
      {"2.10", "2.10", false},
      {"2.3 reads as 2.3.0.0", "2.3", true},
      {"newer", "3.0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fnd::UserDefaults::standard().set("QLShowVersionGuide", c.stored);
    EXPECT_EQ(QLUserGuideManager::hasShowUserGuideForKey("QLShowVersionGuide"), c.due);
  }
}

// The record is on disk when the save returns: work left on a queue is what the end of the
// process cuts, and the guide would come back. The global queue runs nothing meanwhile.
TEST_F(QLUserGuideManagerTest, SavingStoresTheVersionOrAFlagBeforeItReturns) {
  EXPECT_FALSE(QLUserGuideManager::hasShowUserGuideForKey("QLOtherGuide"));
  {
    fnd::testing::StepExecutor cut(fnd::globalQueue());
    QLUserGuideManager::saveUserGuideForKey("QLShowVersionGuide");
    QLUserGuideManager::saveUserGuideForKey("QLOtherGuide");
    EXPECT_EQ(cut.pending(), 0u);
  }
  // Written through: a new process reads it.
  fnd::UserDefaults again(fnd::UserDefaults::standard().file());
  EXPECT_EQ(again.string("QLShowVersionGuide"), "2.3.0.2301");
  EXPECT_TRUE(again.boolean("QLOtherGuide"));
  EXPECT_FALSE(QLUserGuideManager::hasShowUserGuideForKey("QLShowVersionGuide"));
  EXPECT_TRUE(QLUserGuideManager::hasShowUserGuideForKey("QLOtherGuide"));
}

TEST(QLHorizontalCollectionViewLayoutTest, PagedGrid) {
  struct Case {
    const char* name;
    gfx::Size bounds;
    gfx::Size item;
    std::size_t items;
    gfx::Size content;
    std::vector<gfx::Rect> frames;
  } cases[] = {
      {"item equal to the bounds", {375, 667}, {375, 667}, 3, {1125, 667},
       {{0, 0, 375, 667}, {375, 0, 375, 667}, {750, 0, 375, 667}}},
      // Four to a page, row by row; the fifth starts the second page.
      {"two by two per page", {200, 100}, {100, 50}, 5, {400, 100},
       {{0, 0, 100, 50}, {100, 0, 100, 50}, {0, 50, 100, 50}, {100, 50, 100, 50}, {200, 0, 100, 50}}},
      // Still one column and one row: each item starts a page.
      {"item larger than the bounds", {200, 100}, {400, 200}, 2, {400, 100},
       {{0, 0, 400, 200}, {200, 0, 400, 200}}},
      {"no items", {200, 100}, {100, 50}, 0, {0, 100}, {}},
  };
  struct LayoutTestSource : ui::CollectionViewDataSource {
    std::size_t numberOfItems(ui::CollectionView&, std::size_t) override { return count; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath) override {
      return std::make_shared<ui::CollectionViewCell>();
    }
    std::size_t count = 0;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto layout = std::make_shared<QLHorizontalCollectionViewLayout>();
    layout->setItemSize(c.item);
    auto view = std::make_shared<ui::CollectionView>(gfx::Rect{{0, 0}, c.bounds}, layout);
    auto source = std::make_shared<LayoutTestSource>();
    source->count = c.items;
    view->setDataSource(source);
    view->reloadData();
    EXPECT_EQ(layout->cellCount(), static_cast<long>(c.items));
    EXPECT_EQ(layout->boundsSize(), c.bounds);
    EXPECT_EQ(view->contentSize(), c.content);
    std::vector<gfx::Rect> frames;
    for (const auto& a : layout->layoutAttributesForElementsInRect({0, 0, 1, 1})) frames.push_back(a.frame);
    EXPECT_EQ(frames, c.frames);
    if (!c.frames.empty()) {
      EXPECT_EQ(layout->layoutAttributesForItemAtIndexPath(ui::IndexPath::forRow(c.items - 1, 0))->frame,
                c.frames.back());
    }
  }
}

// The app's main window under a delegate, and the guide shown over it.
class GuideTestDelegate : public ui::ApplicationDelegate {
 public:
  std::shared_ptr<ui::Window> window() const override { return window_; }
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
};

class QLGuideViewControllerTest : public GuideTestBundle, public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    ui::Application::shared().setDelegate(delegate_);
    delegate_->window_->makeKeyAndVisible();
    auto guide = std::make_shared<QLGuideViewController>();
    guide_ = guide;
    guide->showWithFinishBlock([this] {
      events_.push_back(std::string("finished; guide window ") + (guideWindow_.expired() ? "gone" : "there") +
                        "; version " + (fnd::UserDefaults::standard().string("QLShowVersionGuide") ? "saved" : "unsaved") +
                        (steps_ ? "; saves waiting " + std::to_string(steps_->pending()) : ""));
    });
    guideWindow_ = guide->fadeWindow();
    clock_.advance(100ms);
  }
  std::shared_ptr<QLGuideViewController> guide() { return guide_.lock(); }
  std::shared_ptr<QLGuideCollectionCell> page(std::size_t i) {
    return std::static_pointer_cast<QLGuideCollectionCell>(
        guide()->guideCollectionView()->cellForItem(ui::IndexPath::forRow(i, 0)));
  }
  void swipeLeft() {
    ui::TouchDriver::drag({350, 300}, {25, 300});
    clock_.advance(1s);
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<GuideTestDelegate> delegate_ = std::make_shared<GuideTestDelegate>();
  // Held only by its window, as in the app.
  std::weak_ptr<QLGuideViewController> guide_;
  std::weak_ptr<ui::Window> guideWindow_;
  std::vector<std::string> events_;
  // When a test steps the global queue: the background saves wait there.
  fnd::testing::StepExecutor* steps_ = nullptr;
};

TEST_F(QLGuideViewControllerTest, ShowsThreePagesInAWhiteKeyWindow) {
  auto window = guideWindow_.lock();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(window->backgroundColor(), gfx::Color::whiteColor());
  EXPECT_EQ(window->rootViewController(), guide());
  ASSERT_EQ(guide()->guideViewArray().size(), 3u);
  EXPECT_EQ(guide()->guideViewArray()[0].subTitle, "不论相隔多远,第一时间和孩子分享进步的喜悦");
  EXPECT_EQ(guide()->guideCollectionView()->contentSize(), (gfx::Size{1125, 667}));

  // iPhone 6: a 315 picture 92 down; title 12 below it less 1 (one 27-pt line); subtitle 9
  // below that, made 46 high; the button 24 below those 46.
  auto first = page(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->frame(), (gfx::Rect{0, 0, 375, 667}));
  EXPECT_EQ(first->guideImageView()->frame(), (gfx::Rect{30, 92, 315, 315}));
  EXPECT_TRUE(first->guideImageView()->image());
  EXPECT_EQ(first->titleLabel()->frame(), (gfx::Rect{18, 418, 339, 33}));
  EXPECT_EQ(first->titleLabel()->text(), "陪伴孩子成长");
  // Laid out: two 25.2-pt lines 2 apart, whole, rounded up.
  EXPECT_EQ(first->subTitleLabel()->frame(), (gfx::Rect{35, 460, 305, 53}));
  EXPECT_EQ(first->subTitleLabel()->numberOfLines(), 2);
  EXPECT_EQ(first->startButton()->frame(), (gfx::Rect{18, 530, 339, 45}));
  EXPECT_TRUE(first->startButton()->isHidden());

  // Three dots, 4 apart from 9 of spacing, the current one 6; 56 above the bottom.
  auto dots = guide()->pageControl();
  EXPECT_EQ(dots->superview(), guide()->view());
  EXPECT_EQ(dots->frame(), (gfx::Rect{0, 599, 375, 12}));
  EXPECT_EQ(dots->numberOfPages(), 3);
  EXPECT_EQ(dots->currentPage(), 0);
}

TEST_F(QLGuideViewControllerTest, SwipesToTheStartButtonOnTheLastPage) {
  std::vector<long> dots;
  std::vector<bool> buttons;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) swipeLeft();
    dots.push_back(guide()->pageControl()->currentPage());
    auto shown = page(static_cast<std::size_t>(i));
    ASSERT_TRUE(shown) << i;
    buttons.push_back(!shown->startButton()->isHidden());
  }
  EXPECT_EQ(dots, (std::vector<long>{0, 1, 2}));
  EXPECT_EQ(buttons, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(page(2)->startButton()->titleForState(ui::ControlStateNormal), "立即体验");
}

TEST_F(QLGuideViewControllerTest, PageFollowsTheFloorOfTheOffset) {
  struct Case {
    double x;
    long page;
  } cases[] = {{0, 0}, {374, 0}, {375, 1}, {749.5, 1}, {750, 2}};
  for (const auto& c : cases) {
    guide()->guideCollectionView()->setContentOffset({c.x, 0});
    EXPECT_EQ(guide()->pageControl()->currentPage(), c.page) << c.x;
  }
}

TEST_F(QLGuideViewControllerTest, ADotTapScrollsToItsPage) {
  // Right of the dots' middle: one page on, animated.
  ui::TouchDriver::tapAt({250, 605});
  EXPECT_EQ(guide()->pageControl()->currentPage(), 1);
  clock_.advance(1s);
  EXPECT_EQ(guide()->guideCollectionView()->contentOffset(), (gfx::Point{375, 0}));
  ASSERT_TRUE(page(1));
}

TEST_F(QLGuideViewControllerTest, StartFinishesThenGivesTheKeyWindowBackThenSaves) {
  swipeLeft();
  swipeLeft();
  ui::TouchDriver::tap(*page(2)->startButton());
  EXPECT_EQ(events_, std::vector<std::string>{"finished; guide window gone; version unsaved"});
  EXPECT_TRUE(guide_.expired()) << "the guide goes with its window";
  EXPECT_TRUE(delegate_->window_->isKeyWindow());
  // The save posts nothing to the main queue: what ends it is the global queue going idle.
  ASSERT_TRUE(fnd::globalQueue().waitUntilIdle(10s));
  EXPECT_EQ(fnd::UserDefaults::standard().string("QLShowVersionGuide"), "2.3.0.2301");
}

TEST_F(QLGuideViewControllerTest, TheVersionIsSavedOnceAndOnlyAfterTheFinishBlock) {
  fnd::testing::StepExecutor steps(fnd::globalQueue());
  swipeLeft();
  swipeLeft();
  steps.runAll();
  steps_ = &steps;
  ui::TouchDriver::tap(*page(2)->startButton());
  EXPECT_EQ(events_, std::vector<std::string>{"finished; guide window gone; version unsaved; saves waiting 0"});
  // Saved by the time the tap is over, with nothing left on a queue for the exit to cut.
  EXPECT_EQ(steps.pending(), 0u);
  EXPECT_EQ(fnd::UserDefaults(fnd::UserDefaults::standard().file()).string("QLShowVersionGuide"), "2.3.0.2301");
}

TEST_F(QLGuideViewControllerTest, AGuideShownOverItLetsTheFirstGoWithItsPages) {
  std::weak_ptr<QLGuideCollectionCell> firstPage = page(0);
  ASSERT_FALSE(firstPage.expired());
  auto second = std::make_shared<QLGuideViewController>();
  second->showWithFinishBlock([] {});
  EXPECT_TRUE(guide_.expired());
  EXPECT_TRUE(guideWindow_.expired());
  EXPECT_TRUE(firstPage.expired());
  EXPECT_TRUE(second->fadeWindow()->isKeyWindow());
}

}  // namespace
