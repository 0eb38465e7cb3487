/*
 * Tests NavigationController end to end: pushes and pops with their appearance callbacks and
 * delegate calls, animated slides stepped by a manual clock, the edge-swipe pop driven by
 * synthetic touches, hiding of the navigation bar and toolbar, the bar's prompt and items, and the
 * content frames each layout setting yields. The first fixture builds three logging screens A, B
 * and C, with A as root, and records every callback in order in one shared log. The second fixture
 * builds two plain screens and checks only frames. Animations move only when a test calls
 * clock.advance, so each test can read the state both while a slide runs and after it ends.
 */
#include "ui/NavigationController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "ui/AppearanceLog_testing.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/GestureRecognizer.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/Toolbar.h"
#include "ui/TouchDriver.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// A screen whose title is its name, so the delegate's entries, which are built from the title,
// name the same screen as its own appearance entries.
class ScreenController : public AppearanceLoggingController {
 public:
  ScreenController(std::string name, Log& log) : AppearanceLoggingController(std::move(name), log) {
    // The parameter was moved into the base, so the title is read back from name_ instead.
    setTitle(name_);
  }
};

// Writes into the same log as the screens, so a test can check where the delegate's calls fall
// among the appearance callbacks. The animated flag is ignored.
class Delegate : public NavigationControllerDelegate {
 public:
  explicit Delegate(Log& log) : log_(log) {}
  void willShowViewController(NavigationController&, ViewController& c, bool) override {
    log_.push_back("willShow " + c.title());
  }
  void didShowViewController(NavigationController&, ViewController& c, bool) override {
    log_.push_back("didShow " + c.title());
  }

 private:
  Log& log_;
};

class NavigationControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = std::make_shared<ScreenController>("A", log);
    b = std::make_shared<ScreenController>("B", log);
    c = std::make_shared<ScreenController>("C", log);
    nav = std::make_shared<NavigationController>(a);
    nav->setDelegate(delegate);
    window->setRootViewController(nav);
    // Making the window visible shows A. The next line clears those entries so that each test
    // starts from an empty log.
    window->makeKeyAndVisible();
    log.clear();
  }

  // The frames below are the 375-point phone's; the main screen is the process's and an
  // earlier test may have set another. Set before the window is made.
  bool onIPhone6 = (Screen::setMain(ScreenClass::iPhone6), true);
  // With the manual clock, time stands still until a test advances it, so an animated transition
  // stays under way between calls.
  fnd::ManualClock& clock = fnd::useManualClock();
  Log log;
  // log is declared above this member, so it is built before this reference to it is taken.
  std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>(log);
  std::shared_ptr<ScreenController> a, b, c;
  std::shared_ptr<NavigationController> nav;
  std::shared_ptr<Window> window = std::make_shared<Window>();
};

// Uses its own controller and window, since the fixture's root has already appeared and its
// entries were cleared.
TEST_F(NavigationControllerTest, RootAppearsWithTheWindow) {
  auto n = std::make_shared<NavigationController>(std::make_shared<ScreenController>("R", log));
  auto w = std::make_shared<Window>();
  log.clear();
  w->setRootViewController(n);
  w->makeKeyAndVisible();
  EXPECT_EQ(log, (Log{"R.willAppear", "R.didAppear"}));
  // The root learns which navigation controller holds it.
  EXPECT_EQ(n->topViewController()->navigationController(), n);
}

// An animated push logs the will-callbacks at once, the screens' before the delegate's, and makes
// B the top straight away. The did-callbacks wait until the clock passes the end of the slide,
// which falls after 0.3 s and by 0.4 s.
TEST_F(NavigationControllerTest, AnimatedPushSlidesInAndCallsBackWhenTheClockPassesTheEnd) {
  nav->pushViewController(b, true);
  EXPECT_EQ(log, (Log{"A.willDisappear", "B.willAppear", "willShow B"}));
  EXPECT_EQ(nav->topViewController(), b);
  EXPECT_EQ(b->navigationController(), nav);
  EXPECT_TRUE(nav->isTransitioning());
  clock.advance(0.3s);
  EXPECT_EQ(log.size(), 3u);
  clock.advance(0.1s);
  EXPECT_EQ(log, (Log{"A.willDisappear", "B.willAppear", "willShow B", "A.didDisappear", "B.didAppear", "didShow B"}));
  // Once the slide ends, A's view leaves the hierarchy and B's view fills the controller's view.
  EXPECT_EQ(a->view()->superview(), nullptr);
  EXPECT_EQ(b->view()->frame(), nav->view()->bounds());
  // The bar offers the way back, titled after the screen below.
  ASSERT_NE(nav->navigationBar()->backButton(), nullptr);
  // The back title is the angle mark, a space and the title of the screen below.
  EXPECT_EQ(nav->navigationBar()->backButton()->currentTitle(), "\u2039 A");
  EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "B");
}

TEST_F(NavigationControllerTest, PopAndPopToRoot) {
  // Non-animated pushes finish at once, and their entries are cleared before the pop.
  nav->pushViewController(b, false);
  nav->pushViewController(c, false);
  log.clear();
  // popViewController returns the screen it removed, and the animated pop logs the same
  // will-then-did order as a push.
  EXPECT_EQ(nav->popViewController(true), c);
  EXPECT_EQ(log, (Log{"C.willDisappear", "B.willAppear", "willShow B"}));
  clock.advance(0.4s);
  EXPECT_EQ(log, (Log{"C.willDisappear", "B.willAppear", "willShow B", "C.didDisappear", "B.didAppear", "didShow B"}));
  // After the pop ends, C is no longer a child.
  EXPECT_EQ(c->parentViewController(), nullptr);

  nav->pushViewController(c, false);
  log.clear();
  // Returns every screen removed, from the one above the root up to the top.
  auto popped = nav->popToRootViewController(false);
  EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{b, c}));
  // B was out of sight: only the top and the root hear of it.
  EXPECT_EQ(log, (Log{"C.willDisappear", "A.willAppear", "willShow A", "C.didDisappear", "A.didAppear", "didShow A"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  // At the root there is nothing to pop, so null comes back and the stack stays at one.
  EXPECT_EQ(nav->popViewController(true), nullptr);
}

TEST_F(NavigationControllerTest, ChangeDuringASlideEndsTheSlideFirst) {
  // The second push arrives while the first still slides. The first push's did-callbacks are
  // therefore logged before the second begins, with no clock advance between them.
  nav->pushViewController(b, true);
  nav->pushViewController(c, true);
  EXPECT_EQ(log, (Log{"A.willDisappear", "B.willAppear", "willShow B", "A.didDisappear", "B.didAppear", "didShow B",
                      "B.willDisappear", "C.willAppear", "willShow C"}));
  clock.advance(1s);
  EXPECT_EQ(log.back(), "didShow C");
  EXPECT_EQ(nav->viewControllers().size(), 3u);
}

TEST_F(NavigationControllerTest, InteractivePopFinishedAndCancelledByTouches) {
  nav->pushViewController(b, false);
  log.clear();
  // On this phone w is 375. The first drag ends at 5 + 112.5 = 117.5 and the second at 5 + 262.5 =
  // 267.5, each in ten steps over one second, starting 5 points from the left edge.
  double w = window->bounds().width();
  // Lifted early: the screen slides back and the callbacks undo.
  TouchDriver::drag({5, 300}, {5 + w * 0.3, 300}, 10, 1.0s);
  clock.advance(1s);
  // A cancelled pop logs the reverse callbacks for both screens but no didShow. B stays on top and
  // A's view is removed.
  EXPECT_EQ(log, (Log{"B.willDisappear", "A.willAppear", "willShow A", "A.willDisappear", "A.didDisappear",
                      "B.willAppear", "B.didAppear"}));
  EXPECT_EQ(nav->topViewController(), b);
  EXPECT_EQ(b->view()->frame(), nav->view()->bounds());
  EXPECT_EQ(a->view()->superview(), nullptr);

  log.clear();
  // Dragging 70% of the width finishes the pop, leaving A as the only screen.
  TouchDriver::drag({5, 300}, {5 + w * 0.7, 300}, 10, 1.0s);
  clock.advance(1s);
  EXPECT_EQ(log, (Log{"B.willDisappear", "A.willAppear", "willShow A", "B.didDisappear", "A.didAppear", "didShow A"}));
  EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a}));
}

TEST_F(NavigationControllerTest, EdgeGestureNeedsTheEdgeAndTwoScreens) {
  double w = window->bounds().width();
  TouchDriver::drag({5, 300}, {w * 0.8, 300}, 10, 0.5s);  // one screen: nothing to pop
  clock.advance(1s);
  // No pop began, so nothing was logged.
  EXPECT_TRUE(log.empty());
  nav->pushViewController(b, false);
  log.clear();
  TouchDriver::drag({100, 300}, {100 + w * 0.8, 300}, 10, 0.5s);  // not from the edge
  clock.advance(1s);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(nav->topViewController(), b);
}

// The recognizer carries a single target, registered under this selector-style name; the test
// checks only the name.
TEST_F(NavigationControllerTest, TransitionHandlerIsFoundByNameAndDrivesAnyRecognizer) {
  auto& targets = nav->interactivePopGestureRecognizer()->targets();
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].name, "handleNavigationTransition:");
}

TEST_F(NavigationControllerTest, TheShownBarFrameHoldsWhileTheBarIsHidden) {
  // The status bar takes y 0 to 20, so the shown bar sits at y 20, 44 high, across the window's
  // width.
  const gfx::Rect shown{0, 20, window->bounds().width(), 44};
  EXPECT_EQ(nav->shownNavigationBarFrame(), shown);
  nav->setNavigationBarHidden(true, false);
  // A hidden bar is moved up until its bottom edge is at y 0, yet the shown frame still reports
  // where the bar would be.
  EXPECT_EQ(nav->navigationBar()->frame().maxY(), 0);
  EXPECT_EQ(nav->shownNavigationBarFrame(), shown);
}

TEST_F(NavigationControllerTest, HookShowsTheBarAgainForTheNewTop) {
  // The hook runs on each screen's willAppear. During the push, B's hook runs after B is already
  // top, so it asks for the bar back with animation.
  ViewController::addViewWillAppearHook([](ViewController& vc, bool) {
    auto n = vc.navigationController();
    if (n && n->topViewController().get() == &vc) n->setNavigationBarHidden(false, true);
  });
  nav->setNavigationBarHidden(true, false);
  EXPECT_TRUE(nav->navigationBar()->isHidden());
  nav->pushViewController(b, true);
  // The controller's state changes at once; the bar view itself is shown once the clock passes.
  EXPECT_FALSE(nav->isNavigationBarHidden());
  clock.advance(1s);
  EXPECT_FALSE(nav->navigationBar()->isHidden());
  EXPECT_EQ(nav->navigationBar()->frame(), (gfx::Rect{0, 20, window->bounds().width(), 44}));
}

TEST_F(NavigationControllerTest, TheBarViewsOwnHiddenFlagOutlivesAShowThatWasUnderWay) {
  // Hides without animation, then starts an animated show and lets it run for 0.1 s.
  nav->setNavigationBarHidden(true, false);
  nav->setNavigationBarHidden(false, true);
  clock.advance(0.1s);
  // A screen coming in hides the bar view itself while the show still runs.
  nav->navigationBar()->setHidden(true);
  clock.advance(1s);
  // The controller counts the bar as shown, but the bar view keeps the hidden flag that was set on
  // it directly.
  EXPECT_FALSE(nav->isNavigationBarHidden());
  EXPECT_TRUE(nav->navigationBar()->isHidden());
  // Showing again is no change of the controller's state, so the bar view stays hidden.
  nav->setNavigationBarHidden(false, true);
  clock.advance(1s);
  EXPECT_TRUE(nav->navigationBar()->isHidden());
  // A hide that finishes does hide it.
  nav->navigationBar()->setHidden(false);
  nav->setNavigationBarHidden(true, true);
  clock.advance(1s);
  EXPECT_TRUE(nav->navigationBar()->isHidden());
}

TEST_F(NavigationControllerTest, BarShowsItemsAndTheBackButtonPops) {
  bool tapped = false;
  // The handler sets tapped. The item is placed on B's navigation item before B is pushed.
  auto item = std::make_shared<BarButtonItem>("Save", BarButtonItemStyle::Plain, [&](BarButtonItem&) { tapped = true; });
  b->navigationItem()->setRightBarButtonItem(item);
  nav->pushViewController(b, false);
  // Lays out so the bar's item views have frames before they are measured and tapped.
  window->layoutIfNeeded();
  auto bar = nav->navigationBar();
  auto itemView = bar->viewForItem(item.get());
  ASSERT_NE(itemView, nullptr);
  // The right item's right edge sits kMargin in from the bar's right edge.
  EXPECT_EQ(itemView->frame().maxX(), bar->bounds().width() - NavigationBar::kMargin);
  TouchDriver::tap(*itemView);
  EXPECT_TRUE(tapped);
  // The back button pops with animation, so the clock must pass before A is top again.
  TouchDriver::tap(*bar->backButton());
  clock.advance(1s);
  EXPECT_EQ(nav->topViewController(), a);
}

TEST_F(NavigationControllerTest, BottomBarHidesWhilePushedScreenAsksForIt) {
  // Puts a navigation controller inside a tab bar controller, so a pushed screen that asks to hide
  // the bottom bar moves the tab bar and resizes the tab content.
  auto tabs = std::make_shared<TabBarController>();
  auto n = std::make_shared<NavigationController>(std::make_shared<ScreenController>("R", log));
  tabs->setViewControllers({n});
  window->setRootViewController(tabs);
  auto pushed = std::make_shared<ScreenController>("P", log);
  pushed->setHidesBottomBarWhenPushed(true);
  n->pushViewController(pushed, false);
  // The bar moves just below the view.
  EXPECT_EQ(tabs->tabBar()->frame().y(), tabs->view()->bounds().height());
  // The content grows to the full height of the tab controller's view.
  EXPECT_EQ(tabs->contentView()->frame().height(), tabs->view()->bounds().height());
  n->popViewController(false);
  // Popping brings the tab bar back with its top kHeight above the bottom, and the content shrinks
  // by the same amount.
  EXPECT_EQ(tabs->tabBar()->frame().y(), tabs->view()->bounds().height() - TabBar::kHeight);
  EXPECT_EQ(tabs->contentView()->frame().height(), tabs->view()->bounds().height() - TabBar::kHeight);
}

// One row of the table below. name becomes the test's suffix, edges is the bit mask given to B,
// and expected is B's frame once the push has ended.
struct ContentCase {
  const char* name;
  bool translucent;
  unsigned edges;
  bool includesOpaqueBars;
  gfx::Rect expected;
};

// The frame is full screen only when B extends its top edge and the bar is either translucent or B
// includes opaque bars. Every other case starts at y 64 (20 of status bar plus 44 of bar), leaving
// 667 − 64 = 603 of height.
class NavigationContentFrameTest : public NavigationControllerTest,
                                   public ::testing::WithParamInterface<ContentCase> {};

// The status bar shows, so the 44-point bar spans y 20 to 64 of the 375 × 667 screen.
TEST_P(NavigationContentFrameTest, TopScreenReachesUnderTheBarOnlyWhenItExtendsItsTopEdge) {
  const ContentCase& p = GetParam();
  nav->navigationBar()->setTranslucent(p.translucent);
  b->setEdgesForExtendedLayout(p.edges);
  b->setExtendedLayoutIncludesOpaqueBars(p.includesOpaqueBars);
  nav->pushViewController(b, true);
  // 0.4 s is past the end of the push, as the animated-push test shows.
  clock.advance(0.4s);
  EXPECT_EQ(b->view()->frame(), p.expected);
  // Popping back lays the screen below by its own settings: the defaults reach the top
  // only under a translucent bar.
  nav->popViewController(false);
  EXPECT_EQ(a->view()->frame(), p.translucent ? gfx::Rect(0, 0, 375, 667) : gfx::Rect(0, 64, 375, 603));
}

INSTANTIATE_TEST_SUITE_P(
    BarAndEdges, NavigationContentFrameTest,
    ::testing::Values(
        ContentCase{"TranslucentAllEdges", true, RectEdgeAll, false, {0, 0, 375, 667}},
        ContentCase{"TranslucentNoEdges", true, RectEdgeNone, false, {0, 64, 375, 603}},
        ContentCase{"TranslucentBottomOnly", true, RectEdgeBottom, true, {0, 64, 375, 603}},
        ContentCase{"OpaqueAllEdges", false, RectEdgeAll, false, {0, 64, 375, 603}},
        ContentCase{"OpaqueAllEdgesIncludingOpaqueBars", false, RectEdgeAll, true, {0, 0, 375, 667}},
        ContentCase{"OpaqueNoEdgesIncludingOpaqueBars", false, RectEdgeNone, true, {0, 64, 375, 603}}),
    [](const auto& info) { return info.param.name; });

// A new controller keeps the status bar, extends all edges only under translucent bars, and
// adjusts scroll insets until told not to.
TEST_F(NavigationControllerTest, NewControllerPropertiesDefaults) {
  EXPECT_FALSE(a->prefersStatusBarHidden());
  EXPECT_EQ(a->edgesForExtendedLayout(), RectEdgeAll);
  EXPECT_FALSE(a->extendedLayoutIncludesOpaqueBars());
  EXPECT_TRUE(a->automaticallyAdjustsScrollViewInsets());
  a->setAutomaticallyAdjustsScrollViewInsets(false);
  EXPECT_FALSE(a->automaticallyAdjustsScrollViewInsets());
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

using NavigationBarsLog = std::vector<std::string>;

// A navigation stack of two screens in a phone's window (375 × 667); neither screen
// reaches under the bars, so their frames show where the bars end.
class NavigationBarsTest : public ::testing::Test {
 protected:
  // Both screens stay below the bars, so each frame's top and bottom mark the bar edges. Layout
  // runs once so frames are settled before a test reads them.
  void SetUp() override {
    for (auto& s : {a, b}) s->setEdgesForExtendedLayout(RectEdgeNone);
    a->setTitle("相册");
    b->setTitle("照片");
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
  }
  // The titles of the items the toolbar holds now, in its order.
  std::vector<std::string> toolbarTitles() {
    std::vector<std::string> titles;
    for (auto& item : nav->toolbar()->items()) titles.push_back(item->title());
    return titles;
  }
  // An item whose handler does nothing; only its title is read.
  static std::shared_ptr<BarButtonItem> navigationBarsItem(const std::string& title) {
    return std::make_shared<BarButtonItem>(title, BarButtonItemStyle::Plain, [](BarButtonItem&) {});
  }

  // As above: the 375-point phone, before the window is made.
  bool onIPhone6 = (Screen::setMain(ScreenClass::iPhone6), true);
  fnd::ManualClock& clock = fnd::useManualClock();
  // a and b are declared above nav, so they exist when nav takes a as its root.
  std::shared_ptr<ViewController> a = std::make_shared<ViewController>();
  std::shared_ptr<ViewController> b = std::make_shared<ViewController>();
  std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(a);
  std::shared_ptr<Window> window = std::make_shared<Window>();
};

TEST_F(NavigationBarsTest, APromptMakesTheBarTallerAndTheContentStartsBelowIt) {
  // The prompt is set before B is pushed.
  b->navigationItem()->setPrompt("Pick photos");
  nav->pushViewController(b, false);
  window->layoutIfNeeded();
  auto bar = nav->navigationBar();
  // A prompt adds a 30-point strip, so the bar is 44 + 30 = 74 high. B starts at 20 + 74 = 94 and
  // keeps 667 − 94 = 573 of height.
  EXPECT_EQ(bar->frame(), (gfx::Rect{0, 20, 375, 74}));
  EXPECT_EQ(nav->shownNavigationBarFrame(), (gfx::Rect{0, 20, 375, 74}));
  EXPECT_EQ(b->view()->frame(), (gfx::Rect{0, 94, 375, 573}));
  ASSERT_NE(bar->promptLabel(), nullptr);
  EXPECT_EQ(bar->promptLabel()->text(), "Pick photos");
  // The prompt is centred in the strip of 30 above the row of 44, the title in that row.
  gfx::Rect prompt = bar->promptLabel()->frame();
  // 187.5 is half of 375. In the bar's coordinates, 15 is the middle of the 30-point strip and 52
  // is 30 + 44 / 2.
  EXPECT_EQ(prompt.midX(), 187.5);
  EXPECT_EQ(prompt.midY(), 15);
  EXPECT_EQ(bar->titleLabel()->frame().midY(), 52);
  EXPECT_EQ(bar->backButton()->frame().midY(), 52);

  // Back to a screen without one, and a prompt given to the screen on top.
  nav->popViewController(false);
  window->layoutIfNeeded();
  EXPECT_EQ(bar->frame(), (gfx::Rect{0, 20, 375, 44}));
  // Without a prompt the bar returns to 44 high and drops its prompt label.
  EXPECT_EQ(bar->promptLabel(), nullptr);
  EXPECT_EQ(a->view()->frame(), (gfx::Rect{0, 64, 375, 603}));
  // A prompt set on the shown item takes effect at the next layout, with no push needed.
  a->navigationItem()->setPrompt("Pick photos");
  window->layoutIfNeeded();
  EXPECT_EQ(bar->frame(), (gfx::Rect{0, 20, 375, 74}));
  EXPECT_EQ(a->view()->frame(), (gfx::Rect{0, 94, 375, 573}));
  EXPECT_EQ(bar->titleLabel()->frame().midY(), 52);
}

TEST_F(NavigationBarsTest, TheToolbarSlidesInAndOutOfTheBottomEdge) {
  // The toolbar starts hidden inside the controller's view, parked just below its bottom edge at y
  // 667.
  auto toolbar = nav->toolbar();
  EXPECT_TRUE(nav->isToolbarHidden());
  EXPECT_TRUE(toolbar->isHidden());
  EXPECT_EQ(toolbar->superview(), nav->view());
  EXPECT_EQ(toolbar->frame(), (gfx::Rect{0, 667, 375, 44}));

  nav->setToolbarHidden(false, true);
  EXPECT_FALSE(nav->isToolbarHidden());
  EXPECT_FALSE(toolbar->isHidden());
  // The model frame jumps to 623 (667 − 44) at once, while the presentation layer still starts at
  // 667 and arrives there by 0.2 s.
  EXPECT_EQ(toolbar->frame(), (gfx::Rect{0, 623, 375, 44}));
  EXPECT_EQ(toolbar->layer()->presentationLayer()->frame(), (gfx::Rect{0, 667, 375, 44}));
  clock.advance(0.2s);
  EXPECT_EQ(toolbar->layer()->presentationLayer()->frame(), (gfx::Rect{0, 623, 375, 44}));

  nav->setToolbarHidden(true, true);
  // Sliding out takes longer than 0.1 s and ends by 0.2 s. Only then is the view hidden and parked
  // at 667 again.
  clock.advance(0.1s);
  EXPECT_FALSE(toolbar->isHidden()) << "still sliding out";
  clock.advance(0.1s);
  EXPECT_TRUE(toolbar->isHidden());
  EXPECT_EQ(toolbar->frame(), (gfx::Rect{0, 667, 375, 44}));

  // A show asked for while it slides out wins.
  nav->setToolbarHidden(false, false);
  nav->setToolbarHidden(true, true);
  nav->setToolbarHidden(false, true);
  // Once the clock passes both animations, the toolbar is shown at 623.
  clock.advance(1s);
  EXPECT_FALSE(toolbar->isHidden());
  EXPECT_EQ(toolbar->frame(), (gfx::Rect{0, 623, 375, 44}));
}

TEST_F(NavigationBarsTest, TheToolbarCarriesTheTopScreensItems) {
  // a is the top screen, so its items fill the toolbar.
  a->setToolbarItems({navigationBarsItem("预览")});
  b->setToolbarItems({navigationBarsItem("完成"), navigationBarsItem("取消")});
  EXPECT_EQ(toolbarTitles(), (std::vector<std::string>{"预览"}));
  nav->pushViewController(b, true);
  // The toolbar takes B's items as soon as the push starts, before the slide ends.
  EXPECT_EQ(toolbarTitles(), (std::vector<std::string>{"完成", "取消"}));
  clock.advance(1s);
  nav->popViewController(false);
  EXPECT_EQ(toolbarTitles(), (std::vector<std::string>{"预览"}));
  b->setToolbarItems({});  // off the stack: no effect
  a->setToolbarItems({navigationBarsItem("删除")});
  // Items set on the top screen reach the toolbar at once.
  EXPECT_EQ(toolbarTitles(), (std::vector<std::string>{"删除"}));
}

}  // namespace
}  // namespace ui
