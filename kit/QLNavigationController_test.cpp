/*
 * Tests the navigation controller as a tab inside a tab bar controller, with a manual clock. It
 * checks the bar look set in viewDidLoad, the tab bar sliding away on the first push and returning
 * only at the root, and that a pushed screen gets no left item while _popBackWithAnimation still
 * pops. Animated transitions complete only when the test advances the clock.
 */
#include "kit/QLNavigationController.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "gfx/Image.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;
using Controllers = std::vector<std::shared_ptr<ui::ViewController>>;

// A navigation controller as the only tab of a 375 × 667 window, its 49-point bar at y 618.
class QLNavigationControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    nav = std::make_shared<QLNavigationController>(root);
    tabs->setViewControllers({nav});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
  }
  double tabBarY() { return tabs->tabBar()->frame().y(); }

  // Swaps in a manual clock for the test, so the 0.4 s advances are what let animated pushes and
  // pops finish.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<ui::TabBarController> tabs = std::make_shared<ui::TabBarController>();
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
  std::shared_ptr<QLNavigationController> nav;
};

TEST_F(QLNavigationControllerTest, TranslucentBarsOverTheBarPictureWithoutAHairline) {
  EXPECT_TRUE(nav->navigationBar()->isTranslucent());
  auto background = ui::NavigationBar::appearance().backgroundImage;
  ASSERT_TRUE(background) << "bg_navigation_bar is in the bundle";
  EXPECT_EQ(background->size(), (gfx::Size{320, 64}));
  ASSERT_TRUE(ui::NavigationBar::appearance().shadowImage);
  EXPECT_TRUE(ui::NavigationBar::appearance().shadowImage->size().isEmpty());
}

TEST_F(QLNavigationControllerTest, FirstPushFromTheRootHidesTheTabBarUntilBackAtTheRoot) {
  // 618 is 667 minus the 49-point tab bar; while a hiding screen is shown, the bar sits at 667,
  // just below the window.
  EXPECT_EQ(tabBarY(), 618);
  auto second = std::make_shared<ui::ViewController>();
  auto third = std::make_shared<ui::ViewController>();
  nav->pushViewController(second, true);
  EXPECT_TRUE(second->hidesBottomBarWhenPushed());
  EXPECT_EQ(tabBarY(), 667);
  // Lets the animated push finish before the next, unanimated push.
  clock.advance(0.4s);
  nav->pushViewController(third, false);
  EXPECT_FALSE(third->hidesBottomBarWhenPushed()) << "only the first push sets it";
  EXPECT_EQ(tabBarY(), 667);

  nav->popViewController(false);
  // Back on the second screen, which hides the bar, so the bar stays down.
  EXPECT_EQ(tabBarY(), 667);
  nav->popToRootViewController(true);
  clock.advance(0.4s);
  EXPECT_EQ(tabBarY(), 618);
  EXPECT_EQ(tabs->contentView()->frame(), (gfx::Rect{0, 0, 375, 618}));
}

TEST_F(QLNavigationControllerTest, ScreensKeepTheirOwnLeftItems) {
  auto second = std::make_shared<ui::ViewController>();
  nav->pushViewController(second, false);
  EXPECT_EQ(second->navigationItem()->leftBarButtonItem(), nullptr);
  EXPECT_NE(nav->navigationBar()->backButton(), nullptr) << "the bar's own way back stays";
  nav->_popBackWithAnimation();
  clock.advance(0.4s);
  EXPECT_EQ(nav->viewControllers(), Controllers{root});
}

}  // namespace
