/*
 * Tests the segment-bar tab controller with three tabs on a manual clock. It covers the bar's
 * placement and the content height, selection sync in both directions, popping a stack on a repeat
 * selection, badge filtering over a table of values, and hiding the bar either by call or by a
 * pushed screen. LoggingTabs records setSelectedIndex calls and bar callbacks in order and marks
 * those made while innerSet is raised, so a tap can be told apart from an echo.
 */
#include "kit/SimBottomTabBarVC.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "kit/SimSegmentBarTestSource.h"
#include "kit/SimTabBarItem.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// Logs each selection it is asked for and each one the bar reports.
class LoggingTabs : public SimBottomTabBarVC {
 public:
  Log log;
  void setSelectedIndex(std::size_t index) override {
    log.push_back("select " + std::to_string(index));
    SimBottomTabBarVC::setSelectedIndex(index);
  }
  void segmentBarDidSelectIndex(SimSegmentBar& bar, std::ptrdiff_t index, std::ptrdiff_t preIndex) override {
    log.push_back("bar " + std::to_string(index) + (innerSet() ? " inner" : ""));
    SimBottomTabBarVC::segmentBarDidSelectIndex(bar, index, preIndex);
  }
};

// Three tabs on a 375 × 667 screen: a stack, a plain screen, a stack; a 60-point segment bar
// of three items installed as the subclass would while its view loads.
class SimBottomTabBarVCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    // Set before reloadData at the end of SetUp, which is when the three items are built.
    source->count = 3;
    // Loading the view first gives updateContainerViewFrame subviews to size when the bar is
    // installed.
    tabs->view();
    bar->setDataSource(source);
    tabs->setTabBarView(bar);
    // The view is already loaded, so this call clears the system's new buttons at once.
    tabs->setViewControllers({first, plain, third});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    bar->reloadData();
    // Drops the entries logged during setup, so every test starts from an empty log.
    tabs->log.clear();
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<LoggingTabs> tabs = std::make_shared<LoggingTabs>();
  // Its 60-point height becomes the system bar's height.
  std::shared_ptr<SimSegmentBar> bar = std::make_shared<SimSegmentBar>(gfx::Rect{0, 0, 375, 60});
  std::shared_ptr<TestSegmentSource> source = std::make_shared<TestSegmentSource>();
  std::shared_ptr<ui::ViewController> firstRoot = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> first = std::make_shared<ui::NavigationController>(firstRoot);
  std::shared_ptr<ui::ViewController> plain = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> third =
      std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
};

TEST_F(SimBottomTabBarVCTest, SegmentBarAloneInsideATabBarOfItsHeight) {
  // 667 − 60 = 607: the system bar took the segment bar's height and kept its bottom at the screen
  // edge.
  EXPECT_EQ(tabs->tabBar()->frame(), (gfx::Rect{0, 607, 375, 60}));
  EXPECT_EQ(bar->frame(), (gfx::Rect{0, 0, 375, 60}));
  ASSERT_EQ(tabs->tabBar()->subviews().size(), 1u) << "the system's buttons are gone";
  EXPECT_EQ(tabs->tabBar()->subviews()[0], bar);
  // The content stops at the top of the bar.
  EXPECT_EQ(tabs->contentView()->frame(), (gfx::Rect{0, 0, 375, 607}));
  EXPECT_EQ(bar->delegate(), tabs);
  EXPECT_FALSE(tabs->tabBarHide());
}

TEST_F(SimBottomTabBarVCTest, TapsSelectTabsAndCodeMovesTheBarWithoutEcho) {
  // A tap reports through the bar first, then selects. It carries no inner mark because the tap
  // itself moved the bar.
  ui::TouchDriver::tap(*bar->itemAtIndex(1));
  EXPECT_EQ(tabs->log, (Log{"bar 1", "select 1"}));
  EXPECT_EQ(tabs->selectedIndex(), 1u);

  tabs->log.clear();
  tabs->setSelectedIndex(2);
  // By code the order is reversed: selection comes first, then the bar's echo, marked inner and
  // not followed by a second select.
  EXPECT_EQ(tabs->log, (Log{"select 2", "bar 2 inner"}));
  EXPECT_EQ(bar->selectedIndex(), 2);
  EXPECT_FALSE(tabs->innerSet());
}

TEST_F(SimBottomTabBarVCTest, SelectingTheSelectedStackByCodePopsItToTheRoot) {
  // Two pushes leave a stack of three screens for the repeat selection to pop.
  first->pushViewController(std::make_shared<ui::ViewController>(), false);
  first->pushViewController(std::make_shared<ui::ViewController>(), false);
  // Tab 0 is already selected after setup, so this is a repeat selection.
  tabs->setSelectedIndex(0);
  EXPECT_TRUE(first->isTransitioning()) << "animated";
  // 0.4 s is enough for the pop animation to finish.
  clock.advance(0.4s);
  EXPECT_EQ(first->viewControllers().size(), 1u);
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_EQ(bar->selectedIndex(), 0);

  tabs->setSelectedIndex(1);
  // The second call is the repeat; a plain controller has no stack to pop.
  tabs->setSelectedIndex(1);
  EXPECT_EQ(tabs->selectedViewController(), plain) << "a plain tab stays as it is";
}

TEST_F(SimBottomTabBarVCTest, IndexOutsideTheTabsIsIgnoredByControllerAndBar) {
  // 5 is past the three tabs, so nothing changes and the bar is left alone.
  tabs->setSelectedIndex(5);
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_EQ(bar->selectedIndex(), 0);
}

struct BadgeCase {
  const char* name;
  const char* value;
  const char* shown;
};

class SimBottomTabBarVCBadgeTest : public SimBottomTabBarVCTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(SimBottomTabBarVCBadgeTest, OnlyPositiveCountsShow) {
  // A positive count is set first, so each case has to clear an existing badge rather than just
  // leave an empty one.
  tabs->setBadgeValue("7", 1);
  tabs->setBadgeValue(GetParam().value, 1);
  // Checks both the bar's raw value and the controller's filtered value.
  EXPECT_EQ(bar->badgeValueForIndex(1), GetParam().shown);
  EXPECT_EQ(tabs->badgeValueForIndex(1), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Values, SimBottomTabBarVCBadgeTest,
                         ::testing::Values(BadgeCase{"Zero", "0", ""}, BadgeCase{"Negative", "-2", ""},
                                           BadgeCase{"NotANumber", "abc", ""}, BadgeCase{"Empty", "", ""},
                                           BadgeCase{"Three", "3", "3"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SimBottomTabBarVCTest, BadgeOfAnItemWithoutOneReadsEmpty) {
  EXPECT_EQ(tabs->badgeValueForIndex(2), "");
  // Index 9 is past the three items and still reads as empty.
  EXPECT_EQ(tabs->badgeValueForIndex(9), "");
}

TEST_F(SimBottomTabBarVCTest, HidingTwiceStaysBelowTheViewAndShowingAnimates) {
  tabs->setTabBarHide(true);
  // Hiding again computes from the view height, so the bar does not move further down.
  tabs->setTabBarHide(true);
  EXPECT_EQ(tabs->tabBar()->frame(), (gfx::Rect{0, 667, 375, 60}));
  EXPECT_TRUE(tabs->tabBarHide());
  // With the bar hidden, the content spans the whole view height.
  EXPECT_EQ(tabs->contentView()->frame(), (gfx::Rect{0, 0, 375, 667}));

  tabs->setTabBarHide(false, true);
  EXPECT_FALSE(tabs->tabBarHide()) << "the model value moves at once";
  // The content is sized from the bar's target frame at once, before the animation ends.
  EXPECT_EQ(tabs->contentView()->frame(), (gfx::Rect{0, 0, 375, 607}));
  clock.advance(0.3s);
  EXPECT_EQ(tabs->tabBar()->frame(), (gfx::Rect{0, 607, 375, 60}));
}

TEST_F(SimBottomTabBarVCTest, PushedScreenThatHidesTheBottomBarMovesTheBarAndTheFlagAgrees) {
  auto pushed = std::make_shared<ui::ViewController>();
  pushed->setHidesBottomBarWhenPushed(true);
  first->pushViewController(pushed, false);
  // tabBarHide reads the bar's frame, so it agrees when the bar is moved for a pushed screen that
  // hides it.
  EXPECT_TRUE(tabs->tabBarHide());
  EXPECT_EQ(tabs->contentView()->frame().height(), 667);
  first->popViewController(false);
  EXPECT_FALSE(tabs->tabBarHide());
  EXPECT_EQ(tabs->contentView()->frame().height(), 607);
}

// With no segment bar, selection works through the base alone, and badge calls are ignored so
// reads stay empty.
TEST(SimBottomTabBarVCWithoutBarTest, SelectionActsOnTheSystemControllerAlone) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto tabs = std::make_shared<SimBottomTabBarVC>();
  tabs->setViewControllers({std::make_shared<ui::ViewController>(), std::make_shared<ui::ViewController>()});
  tabs->setSelectedIndex(1);
  EXPECT_EQ(tabs->selectedIndex(), 1u);
  tabs->setBadgeValue("3", 0);
  EXPECT_EQ(tabs->badgeValueForIndex(0), "");
}

}  // namespace
