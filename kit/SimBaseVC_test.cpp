/*
 * Tests the base screen inside a navigation controller driven by a manual clock. It covers which
 * screens get a back item, the appearance flags across a push and a pop, and where titles land
 * inside and outside a navigation stack. Animated pushes and pops are followed by a one-second
 * clock advance so the transition and its appearance callbacks finish before the checks.
 */
#include "kit/SimBaseVC.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "kit/QLFPSViewController.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

class SimBaseVCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed screen class keeps the layout identical on every run.
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // Lets the root's first appearance complete, so its flags are set before any test reads them.
    clock.advance(1s);
  }
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<SimBaseVC> root = std::make_shared<SimBaseVC>();
  std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>(root);
};

TEST_F(SimBaseVCTest, BackItemOnlyBelowTheRoot) {
  // The root is the bottom of the stack, so it gets no back item.
  EXPECT_FALSE(root->navigationItem()->leftBarButtonItem());
  EXPECT_EQ(root->edgesForExtendedLayout(), ui::RectEdgeNone);
  EXPECT_FALSE(root->automaticallyAdjustsScrollViewInsets());

  auto second = std::make_shared<SimBaseVC>();
  navigation->pushViewController(second, true);
  clock.advance(1s);
  auto back = second->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(back);
  // The left item was added by viewDidLoad because the screen sits above the root.
  EXPECT_TRUE(back->image()) << "the kit's back icon";

  auto own = std::make_shared<SimBaseVC>();
  auto ownItem = std::make_shared<ui::BarButtonItem>();
  // The item is set before the push, so it already exists when viewDidLoad looks for a left item
  // and is left in place.
  own->navigationItem()->setLeftBarButtonItem(ownItem);
  navigation->pushViewController(own, true);
  clock.advance(1s);
  EXPECT_EQ(own->navigationItem()->leftBarButtonItem(), ownItem);
}

TEST_F(SimBaseVCTest, AppearanceFlags) {
  EXPECT_TRUE(root->bViewAppear());
  EXPECT_TRUE(root->bFirstViewAppear());
  auto second = std::make_shared<SimBaseVC>();
  EXPECT_FALSE(second->bViewAppear());
  navigation->pushViewController(second, true);
  clock.advance(1s);
  // The push made the root disappear once, which clears both of its flags. The new screen is still
  // in its first appearance.
  EXPECT_FALSE(root->bViewAppear());
  EXPECT_FALSE(root->bFirstViewAppear());
  EXPECT_TRUE(second->bFirstViewAppear());
  navigation->popViewController(true);
  clock.advance(1s);
  EXPECT_TRUE(root->bViewAppear());
  EXPECT_FALSE(root->bFirstViewAppear()) << "once gone, never first again";
  EXPECT_FALSE(second->bViewAppear());
  EXPECT_FALSE(second->bFirstViewAppear());
}

TEST_F(SimBaseVCTest, TitlesInsideAndOutsideANavigationController) {
  auto plain = SimBaseVC::initWithTitle("相册");
  navigation->pushViewController(plain, false);
  // The bar's title is empty while the screen's own title keeps the name it was given.
  EXPECT_EQ(plain->navigationItem()->title(), "") << "cleared from the bar";
  EXPECT_EQ(plain->title(), "相册");

  auto named = SimBaseVC::initWithTitle("相册");
  named->setTitleStr("编辑图片");
  navigation->pushViewController(named, false);
  // titleStr is reapplied at the end of load, so it shows in the bar.
  EXPECT_EQ(named->navigationItem()->title(), "编辑图片");

  auto alone = SimBaseVC::initWithTitle("单独");
  // Loading the view outside any navigation controller takes the other branch: the back button is
  // hidden and the title is not cleared.
  alone->view();
  EXPECT_TRUE(alone->navigationItem()->hidesBackButton());
  EXPECT_EQ(alone->navigationItem()->title(), "单独");
  EXPECT_FALSE(QLFPSViewController().prefersStatusBarHidden());
}

}  // namespace
