/*
 * Checks the window's default frame and hidden start, and how it forwards appearance to its root
 * view controller. It covers three cases: a root installed before or after the window shows, a
 * window shown from inside the root's viewWillAppear, and a root replaced from there. The last two
 * rely on Window::setHidden listing the window with the application before the root hears of its
 * appearance, and on marking itself as showing while it does.
 */
#include "ui/Window.h"

#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

namespace ui {
namespace {

// Appends each appearance callback's name in call order, so a test can compare the exact sequence.
class AppearanceRecorder : public ViewController {
 public:
  std::vector<std::string> log;
  void viewWillAppear(bool) override { log.push_back("willAppear"); }
  void viewDidAppear(bool) override { log.push_back("didAppear"); }
  void viewWillDisappear(bool) override { log.push_back("willDisappear"); }
  void viewDidDisappear(bool) override { log.push_back("didDisappear"); }
};

TEST(WindowTest, FillsTheScreenAndStartsHidden) {
  Screen::setMain(ScreenClass::iPhone5);
  Window w;
  // No frame was given, so the window takes the main screen's bounds: 320 by 568 for this screen
  // class.
  EXPECT_EQ(w.frame(), (gfx::Rect{0, 0, 320, 568}));
  EXPECT_TRUE(w.isHidden());
}

TEST(WindowTest, RootControllerViewFillsTheWindowAndHearsAppearance) {
  auto window = std::make_shared<Window>();
  auto first = std::make_shared<AppearanceRecorder>();
  window->setRootViewController(first);
  // The window is hidden and not showing, so setRootViewController sends no appearance transition.
  EXPECT_TRUE(first->log.empty());  // not visible yet
  EXPECT_EQ(first->view()->superview(), window);
  EXPECT_EQ(first->view()->frame(), window->bounds());
  window->makeKeyAndVisible();
  EXPECT_EQ(first->log, (std::vector<std::string>{"willAppear", "didAppear"}));

  auto second = std::make_shared<AppearanceRecorder>();
  window->setRootViewController(second);
  // Replacing a root while visible tells the old one it disappears, then tells the new one it
  // appears.
  EXPECT_EQ(first->log, (std::vector<std::string>{"willAppear", "didAppear", "willDisappear", "didDisappear"}));
  EXPECT_EQ(second->log, (std::vector<std::string>{"willAppear", "didAppear"}));
  EXPECT_EQ(first->view()->superview(), nullptr);
  EXPECT_EQ(window->rootViewController(), second);
  EXPECT_EQ(second->view()->nextResponder(), second);

  window->setHidden(true);
  // Hiding the window passes the disappearance on to whichever controller is root at that moment.
  EXPECT_EQ(second->log.back(), "didDisappear");
}

// A root that shows a window of its own as it appears: that window was shown later, so it
// is in front and takes the touches.
TEST(WindowTest, AWindowShownWhileTheRootAppearsComesInFront) {
  struct OverlayingRoot : ViewController {
    void viewWillAppear(bool) override {
      overlay = std::make_shared<Window>();
      overlay->makeKeyAndVisible();
    }
    std::shared_ptr<Window> overlay;
  };
  auto window = std::make_shared<Window>();
  auto root = std::make_shared<OverlayingRoot>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  auto windows = Application::shared().windows();
  // The first window is listed before its root's viewWillAppear runs, so the overlay shown from
  // there is listed after it.
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0], window);
  EXPECT_EQ(windows[1], root->overlay);
}

// The launch screen's way: as it appears it makes the tabs the window's root, and the tabs
// must hear that they are shown.
TEST(WindowTest, ARootInstalledWhileTheFirstAppearsHearsItsAppearance) {
  struct HandingOverRoot : ViewController {
    // This runs inside setHidden(false) while showing_ is set, so setRootViewController counts the
    // window as visible.
    void viewWillAppear(bool) override { window.lock()->setRootViewController(next); }
    std::weak_ptr<Window> window;
    std::shared_ptr<AppearanceRecorder> next = std::make_shared<AppearanceRecorder>();
  };
  auto window = std::make_shared<Window>();
  auto first = std::make_shared<HandingOverRoot>();
  first->window = window;
  window->setRootViewController(first);
  window->makeKeyAndVisible();
  EXPECT_EQ(window->rootViewController(), first->next);
  EXPECT_EQ(first->next->log, (std::vector<std::string>{"willAppear", "didAppear"}));
  // The first root began appearing but was removed mid-transition, so it ends disappeared.
  EXPECT_EQ(first->appearanceState(), AppearanceState::Disappeared);
  EXPECT_EQ(first->next->appearanceState(), AppearanceState::Appeared);
}

}  // namespace
}  // namespace ui
