/*
 * Runs a tab controller with two logging tabs in a visible window. The tests check the appearance
 * order on a switch, that the bar sits at the bottom and selects on taps, and that tapping the
 * selected navigation tab pops it to the root.
 */
#include "ui/TabBarController.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "ui/AppearanceLog_testing.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TabBarItem.h"
#include "ui/TouchDriver.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

class Tab : public AppearanceLoggingController {
 public:
  Tab(std::string name, Log& log) : AppearanceLoggingController(std::move(name), log) {
    // The parameter has already been moved into the base, so the title comes from name_.
    setTitle(name_);
  }
};

class TabBarControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = std::make_shared<Tab>("A", log);
    b = std::make_shared<Tab>("B", log);
    // Set before the view loads, so only the selection is stored; showing the window loads the
    // view and makes A appear.
    tabs->setViewControllers({a, b});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
  }
  fnd::ManualClock& clock = fnd::useManualClock();
  Log log;
  std::shared_ptr<Tab> a, b;
  std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
  std::shared_ptr<Window> window = std::make_shared<Window>();
};

TEST_F(TabBarControllerTest, FirstTabAppearsThenSwitchesInThePhonesOrder) {
  EXPECT_EQ(log, (Log{"A.willAppear", "A.didAppear"}));
  log.clear();
  tabs->setSelectedIndex(1);
  EXPECT_EQ(log, (Log{"A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
  EXPECT_EQ(b->view()->superview(), tabs->contentView());
  EXPECT_EQ(a->view()->superview(), nullptr);
  EXPECT_EQ(tabs->view()->subviews().front(), tabs->contentView());
  log.clear();
  tabs->setSelectedIndex(1);
  // Reselecting index 1 and asking for index 7 both log nothing.
  tabs->setSelectedIndex(7);
  EXPECT_TRUE(log.empty());
}

TEST_F(TabBarControllerTest, BarLaysOutAlongTheBottomAndTapsSelect) {
  gfx::Rect b0 = tabs->view()->bounds();
  EXPECT_EQ(tabs->tabBar()->frame(), (gfx::Rect{0, b0.height() - 49, b0.width(), 49}));
  EXPECT_EQ(tabs->contentView()->frame(), (gfx::Rect{0, 0, b0.width(), b0.height() - 49}));
  // Lays the bar's buttons out, so the tap lands on a button with a real frame.
  window->layoutIfNeeded();
  log.clear();
  TouchDriver::tap(*tabs->tabBar()->buttonForItem(b->tabBarItem().get()));
  EXPECT_EQ(tabs->selectedIndex(), 1u);
  EXPECT_EQ(tabs->tabBar()->selectedItem(), b->tabBarItem());
}

TEST_F(TabBarControllerTest, TappingTheSelectedNavigationTabPopsToRoot) {
  auto root = std::make_shared<Tab>("R", log);
  auto nav = std::make_shared<NavigationController>(root);
  tabs->setViewControllers({nav, a});
  tabs->setSelectedIndex(0);
  window->layoutIfNeeded();
  nav->pushViewController(std::make_shared<Tab>("P", log), false);
  TouchDriver::tap(*tabs->tabBar()->buttonForItem(nav->tabBarItem().get()));
  // Lets the animated pop run to its end.
  clock.advance(1s);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace ui
