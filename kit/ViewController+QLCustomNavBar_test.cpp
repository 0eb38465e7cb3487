/*
 * Tests the bar-restoring hook against a navigation stack whose root hides the bar, with time
 * driven by a manual clock so that animated pushes and pops can be run to their end.
 */
#include "kit/ViewController+QLCustomNavBar.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// A screen that wants no bar: it hides it after its superclass's viewWillAppear.
class BarlessScreen : public ui::ViewController {
 public:
  // The hide comes after the superclass call, so it lands after the hook's show and is the last
  // word for this screen.
  void viewWillAppear(bool animated) override {
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
  }
};

class QLCustomNavBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    ql_customNavibarLoad();
    // The second load checks that the hook is not registered twice.
    ql_customNavibarLoad();
  }
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

TEST_F(QLCustomNavBarTest, ScreensOverABarlessOneShowTheBarAgain) {
  auto barless = std::make_shared<BarlessScreen>();
  auto nav = std::make_shared<ui::NavigationController>(barless);
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  EXPECT_TRUE(nav->isNavigationBarHidden());

  nav->pushViewController(std::make_shared<ui::ViewController>(), true);
  EXPECT_FALSE(nav->isNavigationBarHidden()) << "the pushed screen shows it on appearing";
  // 0.4 s lets the animated push finish before the pop starts.
  clock.advance(0.4s);

  // Back on the barless screen: shown first, then hidden again by the screen itself.
  nav->popViewController(true);
  // The hook shows the bar and the screen hides it within the same appearance, so it already reads
  // hidden.
  EXPECT_TRUE(nav->isNavigationBarHidden());
  clock.advance(0.4s);
  // It stays hidden once the animations have run, so the hook's animated show does not undo the
  // later hide.
  EXPECT_TRUE(nav->isNavigationBarHidden());
}

TEST_F(QLCustomNavBarTest, ControllersOutsideAStackOrBelowItsTopAreLeftAlone) {
  auto plain = std::make_shared<ui::ViewController>();
  window->setRootViewController(plain);
  window->makeKeyAndVisible();
  // A controller with no navigation controller appears normally, and the hook does nothing for it.
  EXPECT_EQ(plain->appearanceState(), ui::AppearanceState::Appeared);

  auto top = std::make_shared<ui::ViewController>();
  auto nav = std::make_shared<ui::NavigationController>(top);
  window->setRootViewController(nav);
  // Hidden without animation, so the state holds at once.
  nav->setNavigationBarHidden(true, false);
  // A child appearing inside the top screen is not the top: the bar stays hidden.
  auto child = std::make_shared<ui::ViewController>();
  top->addChildViewController(child);
  top->view()->addSubview(child->view());
  child->didMoveToParentViewController(top.get());
  child->beginAppearanceTransition(true, false);
  child->endAppearanceTransition();
  EXPECT_EQ(child->appearanceState(), ui::AppearanceState::Appeared);
  EXPECT_TRUE(nav->isNavigationBarHidden());
}

}  // namespace
