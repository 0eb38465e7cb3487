/*
 * Tests the controller lifecycle by recording callback names into one shared vector and comparing
 * the sequence against the expected order. The areas covered are lazy view loading, appearance
 * from a window, presentation and dismissal driven by a manual clock, containment links, and
 * automatic scroll view insets under bars. ViewControllerTest gives every LoggingController the
 * fixture's log. showRoot clears that log after the window is shown, so each test sees only the
 * callbacks its own steps cause. The inset tests place an InsetListController inside navigation
 * and tab controllers on a fixed screen class, then check the insets and offset of its first list.
 */
#include "ui/ViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "ui/AppearanceLog_testing.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "gfx/Image.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Writes every callback it hears into a shared log, prefixed by its name.
class LoggingController : public AppearanceLoggingController {
 public:
  using AppearanceLoggingController::AppearanceLoggingController;
  // Records the call, then still runs ViewController::loadView, so view() returns a loaded view as
  // usual. The tests expect this entry just before the viewDidLoad one.
  void loadView() override { log_.push_back(name_ + ".loadView"); ViewController::loadView(); }
  // Only adds a log entry; nothing else runs here.
  void viewDidLoad() override { log_.push_back(name_ + ".viewDidLoad"); }
};

// Every controller made through make shares one log. The process also switches to a manual clock,
// so an animated presentation moves forward only when a test calls clock.advance.
class ViewControllerTest : public ::testing::Test {
 protected:
  // The name prefixes each entry, so make("A") yields entries such as "A.viewDidLoad". Entries
  // from several controllers then interleave in call order.
  std::shared_ptr<LoggingController> make(const std::string& name) {
    return std::make_shared<LoggingController>(name, log);
  }
  // Clears the log only after makeKeyAndVisible. The load and appear callbacks of showing the
  // root, as checked in WindowRootAppearsWhenShown, then stay out of the test's later
  // expectations.
  std::shared_ptr<Window> showRoot(const std::shared_ptr<ViewController>& root) {
    auto window = std::make_shared<Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    log.clear();
    return window;
  }

  // Animated transitions in these tests finish only when this clock is advanced.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::vector<std::string> log;
  // Hooks stay for the process: one a test adds records only while that test lives.
  std::shared_ptr<int> hookOwner = std::make_shared<int>();
};

// The first view() call loads the view. The second returns the same pointer without logging again,
// so the log holds exactly one loadView and one viewDidLoad.
TEST_F(ViewControllerTest, ViewLoadsOnceOnFirstAccess) {
  auto a = make("A");
  EXPECT_FALSE(a->isViewLoaded());
  auto v = a->view();
  EXPECT_EQ(v, a->view());
  EXPECT_EQ(log, (std::vector<std::string>{"A.loadView", "A.viewDidLoad"}));
  // The loaded view points back at the controller that built it.
  EXPECT_EQ(v->owningController(), a);
}

// A controller that installs a view of its own class still hears its view's layout pass,
// bracketing the view's own layoutSubviews.
TEST_F(ViewControllerTest, CustomViewLayoutIsBracketedByTheControllerHooks) {
  class LoggingView : public View {
   public:
    explicit LoggingView(std::vector<std::string>& log) : log_(log) {}
    void layoutSubviews() override { log_.push_back("view.layoutSubviews"); }

   private:
    std::vector<std::string>& log_;
  };
  class CustomViewController : public ViewController {
   public:
    explicit CustomViewController(std::vector<std::string>& log) : log_(log) {}
    // Installs its own view through setView instead of running the base loadView.
    void loadView() override { setView(std::make_shared<LoggingView>(log_)); }
    void viewWillLayoutSubviews() override { log_.push_back("controller.willLayout"); }
    void viewDidLayoutSubviews() override { log_.push_back("controller.didLayout"); }

   private:
    std::vector<std::string>& log_;
  };
  auto controller = std::make_shared<CustomViewController>(log);
  auto view = controller->view();
  // Drops anything logged while loading, so only the explicit layout pass below is compared.
  log.clear();
  // Marks the view, and layoutIfNeeded then runs the pass at once instead of on a later run loop
  // turn.
  view->setNeedsLayout();
  view->layoutIfNeeded();
  EXPECT_EQ(log, (std::vector<std::string>{"controller.willLayout", "view.layoutSubviews",
                                           "controller.didLayout"}));
}

// Builds the window by hand instead of with showRoot, so the log keeps what showing causes.
// makeKeyAndVisible both loads the root and runs a full appear transition.
TEST_F(ViewControllerTest, WindowRootAppearsWhenShown) {
  auto a = make("A");
  auto window = std::make_shared<Window>();
  window->setRootViewController(a);
  window->makeKeyAndVisible();
  EXPECT_EQ(log, (std::vector<std::string>{"A.loadView", "A.viewDidLoad", "A.willAppear", "A.didAppear"}));
  EXPECT_TRUE(a->isAppeared());
}

TEST_F(ViewControllerTest, HookRunsBeforeEveryViewWillAppear) {
  // Hooks are never removed, so the weak owner silences this one once this test's fixture is
  // destroyed.
  ViewController::addViewWillAppearHook([this, owner = std::weak_ptr<int>(hookOwner)](ViewController&, bool) {
    if (owner.lock()) log.push_back("hook");
  });
  auto a = make("A");
  a->view();
  log.clear();
  a->beginAppearanceTransition(true, false);
  a->beginAppearanceTransition(true, false);  // repeated: dropped
  a->endAppearanceTransition();
  // One hook entry and one willAppear show two things: the second begin call was ignored, and the
  // hook ran ahead of the controller's own callback.
  EXPECT_EQ(log, (std::vector<std::string>{"hook", "A.willAppear", "A.didAppear"}));
}

TEST_F(ViewControllerTest, PresentAndDismissAnimatedInThePhonesOrder) {
  auto a = make("A");
  auto window = showRoot(a);
  auto b = make("B");
  bool presented = false;
  a->presentViewController(b, true, [&] { presented = true; });
  // Presenting loads B at once and sends both will callbacks in this one call, the presenter's
  // disappear first. The did callbacks wait for the animation.
  EXPECT_EQ(log, (std::vector<std::string>{"B.loadView", "B.viewDidLoad", "A.willDisappear", "B.willAppear"}));
  EXPECT_EQ(a->presentedViewController(), b);
  EXPECT_EQ(b->presentingViewController(), a);
  EXPECT_TRUE(b->isBeingPresented());
  // Slides up from the bottom on the clock.
  EXPECT_EQ(b->view()->frame(), window->bounds());
  // After 0.2 s the animation is still running, so the completion has not fired.
  clock.advance(0.2s);
  EXPECT_FALSE(presented);
  // By 0.4 s in total the transition has ended. The completion has run, B then A hear their did
  // callbacks, and the covered presenter's view has left the window.
  clock.advance(0.2s);
  EXPECT_TRUE(presented);
  EXPECT_EQ(log, (std::vector<std::string>{"B.loadView", "B.viewDidLoad", "A.willDisappear", "B.willAppear",
                                           "B.didAppear", "A.didDisappear"}));
  EXPECT_EQ(a->view()->superview(), nullptr);

  log.clear();
  bool dismissed = false;
  // Dismissal reverses the roles: B's willDisappear comes before A's willAppear. A's view is back
  // in the window before the animation ends.
  b->dismissViewController(true, [&] { dismissed = true; });
  EXPECT_EQ(log, (std::vector<std::string>{"B.willDisappear", "A.willAppear"}));
  EXPECT_EQ(a->view()->superview(), window);
  clock.advance(0.4s);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(log, (std::vector<std::string>{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
  // Both presentation links are cleared once the dismissal completes.
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(b->presentingViewController(), nullptr);
  EXPECT_EQ(b->view()->superview(), nullptr);
}

TEST_F(ViewControllerTest, OverFullScreenThePresenterStaysDrawnBelowAndHearsNothing) {
  // Fixes the screen class, so the presented frame is the known 375 by 667 points checked below.
  Screen::setMain(ScreenClass::iPhone6);
  auto a = make("A");
  auto window = showRoot(a);
  a->view()->setBackgroundColor(gfx::Color::rgb(255, 0, 0));
  auto b = make("B");
  b->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
  b->view()->setBackgroundColor(gfx::Color::clear());
  auto badge = std::make_shared<View>(gfx::Rect{10, 20, 30, 40});
  badge->setBackgroundColor(gfx::Color::rgb(0, 0, 255));
  b->view()->addSubview(badge);
  // b->view() above already loaded B, so after clearing, only presentation callbacks are left to
  // compare.
  log.clear();
  bool presented = false;
  a->presentViewController(b, false, [&] { presented = true; });
  // Drains the main run loop before checking, so any work the presentation queued there has run.
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(presented);
  // With OverFullScreen, A hears no disappear and its view stays in the window under B.
  EXPECT_EQ(log, (std::vector<std::string>{"B.willAppear", "B.didAppear"}));
  EXPECT_EQ(a->view()->superview(), window);
  EXPECT_EQ(b->view()->frame(), (gfx::Rect{0, 0, 375, 667}));
  // Renders the whole screen and reads one pixel, turning points into pixels by the screen's
  // scale. With a scale of 2, the point (25, 40) would read pixel (50, 80).
  auto colourAt = [](double x, double y) {
    auto screen = Renderer::renderScreen();
    return screen->pixelColor(static_cast<int>(x * screen->scale()), static_cast<int>(y * screen->scale()));
  };
  EXPECT_EQ(colourAt(100, 200), gfx::Color::rgb(255, 0, 0)) << "the presenter shows through";
  // (25, 40) lies inside badge, which spans x 10 to 40 and y 20 to 60 in B's full-screen view, so
  // it reads blue.
  EXPECT_EQ(colourAt(25, 40), gfx::Color::rgb(0, 0, 255));

  log.clear();
  b->dismissViewController(false);
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"B.willDisappear", "B.didDisappear"}));
  EXPECT_EQ(a->view()->superview(), window);
  EXPECT_EQ(b->view()->superview(), nullptr);
  EXPECT_EQ(a->presentedViewController(), nullptr);
  // With B gone, nothing covers that point, so A's red shows there again.
  EXPECT_EQ(colourAt(25, 40), gfx::Color::rgb(255, 0, 0));
}

TEST_F(ViewControllerTest, PresentingTwiceOrOffScreenDoesNothing) {
  auto a = make("A");
  auto window = showRoot(a);
  auto b = make("B");
  auto c = make("C");
  a->presentViewController(b, false);
  bool ran = false;
  // A already presents B, so this second request is ignored and its completion never runs.
  a->presentViewController(c, false, [&] { ran = true; });
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(ran);
  EXPECT_EQ(a->presentedViewController(), b);

  auto offScreen = make("D");
  // D was never shown and sits in no window, so presenting from it does nothing and C gets no
  // presenter.
  offScreen->presentViewController(c, false, [&] { ran = true; });
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(ran);
  EXPECT_EQ(c->presentingViewController(), nullptr);
}

TEST_F(ViewControllerTest, ChildPresentsFromItsRootAndDismissFromOutermostTakesAll) {
  auto root = make("Root");
  auto child = make("Child");
  root->addChildViewController(child);
  root->view()->addSubview(child->view());
  child->didMoveToParentViewController(root.get());
  auto window = showRoot(root);
  auto b = make("B");
  auto c = make("C");
  // A child's presentation is made from the root of its tree, so B's presenter is root. child
  // still reports B as the controller it presented.
  child->presentViewController(b, false);
  EXPECT_EQ(b->presentingViewController(), root);
  EXPECT_EQ(child->presentedViewController(), b);
  // Adds a second level: C is presented by B itself, not by root.
  b->presentViewController(c, false);
  EXPECT_EQ(c->presentingViewController(), b);
  log.clear();

  // Dismissing from the bottom of the chain removes both B and C in one call.
  root->dismissViewController(false);
  // Only the top and the presenter hear of it; the middle one was already out of sight.
  EXPECT_EQ(log, (std::vector<std::string>{"C.willDisappear", "Root.willAppear", "Child.willAppear",
                                           "C.didDisappear", "Root.didAppear", "Child.didAppear"}));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(b->presentedViewController(), nullptr);
  EXPECT_EQ(c->view()->superview(), nullptr);
  EXPECT_EQ(b->view()->superview(), nullptr);
  EXPECT_EQ(root->view()->superview(), window);
}

TEST_F(ViewControllerTest, ContainmentLinksAndCallbacks) {
  struct Child : ViewController {
    std::vector<std::string> moves;
    void willMoveToParentViewController(ViewController* p) override { moves.push_back(p ? "will+" : "will-"); }
    void didMoveToParentViewController(ViewController* p) override { moves.push_back(p ? "did+" : "did-"); }
  };
  auto parent = std::make_shared<ViewController>();
  auto child = std::make_shared<Child>();
  // addChildViewController sends "will+" on its own, so the test sends only did+. Later,
  // removeFromParentViewController sends "did-" itself after the test's will-. The moves list
  // shows all four in order.
  parent->addChildViewController(child);
  child->didMoveToParentViewController(parent.get());
  EXPECT_EQ(child->parentViewController(), parent);
  EXPECT_EQ(parent->childViewControllers().size(), 1u);
  child->willMoveToParentViewController(nullptr);
  child->removeFromParentViewController();
  EXPECT_EQ(child->parentViewController(), nullptr);
  EXPECT_TRUE(parent->childViewControllers().empty());
  EXPECT_EQ(child->moves, (std::vector<std::string>{"will+", "did+", "will-", "did-"}));
}

// A screen whose first subview is a list filling it, as most list screens are built.
class InsetListController : public ViewController {
 public:
  // automatic sets the inset adjustment flag. own and ownOffset are the list's starting insets and
  // offset, which any automatic adjustment adds to.
  InsetListController(bool automatic, gfx::EdgeInsets own, double ownOffset)
      : automatic_(automatic), own_(own), ownOffset_(ownOffset) {}
  // Sets the flag before any list exists, then adds the checked list first. A second full-size
  // scroll view follows, which the tests expect to be left unadjusted.
  void viewDidLoad() override {
    setAutomaticallyAdjustsScrollViewInsets(automatic_);
    list = std::make_shared<ScrollView>(view()->bounds());
    // Flexible width and height make the list follow the view's size once the container resizes
    // it.
    list->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // 2000 points of content is taller than the screen, so offsets such as 300 are reachable.
    list->setContentSize({375, 2000});
    list->setContentInset(own_);
    list->setScrollIndicatorInsets(own_);
    list->setContentOffset({0, ownOffset_});
    view()->addSubview(list);
    view()->addSubview(std::make_shared<ScrollView>(view()->bounds()));
  }
  std::shared_ptr<ScrollView> list;

 private:
  bool automatic_;
  gfx::EdgeInsets own_;
  double ownOffset_;
};

class AutomaticInsetsTest : public ::testing::Test {
 protected:
  // Fixes the screen class, so bar heights and content heights are the known values used in the
  // expectations.
  void SetUp() override { Screen::setMain(ScreenClass::iPhone6); }
  // Unlike showRoot, there is no log to clear; the window is only shown and returned.
  std::shared_ptr<Window> showInsetRoot(const std::shared_ptr<ViewController>& root) {
    auto window = std::make_shared<Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    return window;
  }
  fnd::ManualClock& clock = fnd::useManualClock();
};

// Each case wraps the list screen in a navigation controller, sometimes inside tabs. The first
// list's top inset must grow by what a covering bar hides, and its offset must move by the same
// amount. In "own insets kept", own top 10 plus the 64-point bar gives 74, and offset -10 becomes
// -74. In "scrolled down stays", an offset already scrolled to 300 is left where it is.
TEST_F(AutomaticInsetsTest, TheFirstListStartsBelowTheBars) {
  struct Case {
    const char* name;
    bool inTabs;
    bool automatic;
    bool translucent;
    gfx::EdgeInsets own;
    double ownOffset;
    gfx::EdgeInsets insets;
    double offset;
  } cases[] = {
      {"navigation", false, true, true, {}, 0, {64, 0, 0, 0}, -64},
      // The tab's content ends where the bar begins, so the bar covers none of it.
      {"navigation in tabs", true, true, true, {}, 0, {64, 0, 0, 0}, -64},
      {"turned off", true, false, true, {}, 0, {}, 0},
      // Laid out below an opaque bar, the list is not covered.
      {"opaque bar", false, true, false, {}, 0, {}, 0},
      {"own insets kept", false, true, true, {10, 0, 5, 0}, -10, {74, 0, 5, 0}, -74},
      {"scrolled down stays", false, true, true, {}, 300, {64, 0, 0, 0}, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = std::make_shared<InsetListController>(c.automatic, c.own, c.ownOffset);
    auto nav = std::make_shared<NavigationController>(screen);
    nav->navigationBar()->setTranslucent(c.translucent);
    std::shared_ptr<ViewController> root = nav;
    if (c.inTabs) {
      auto tabs = std::make_shared<TabBarController>();
      tabs->setViewControllers({nav});
      root = tabs;
    }
    auto window = showInsetRoot(root);
    // Forces layout, so the inset adjustment has run before the checks.
    window->layoutIfNeeded();
    EXPECT_EQ(screen->list->contentInset(), c.insets);
    EXPECT_EQ(screen->list->scrollIndicatorInsets(), c.insets);
    EXPECT_EQ(screen->list->contentOffset().y, c.offset);
    // subviews()[1] is the second scroll view; a bounds origin of 0 shows no offset was applied to
    // it.
    EXPECT_EQ(screen->view()->subviews()[1]->bounds().origin.y, 0) << "only the first list";
  }
}

TEST_F(AutomaticInsetsTest, InsetsFollowTheBarsAndTheFlag) {
  auto screen = std::make_shared<InsetListController>(true, gfx::EdgeInsets{10, 0, 0, 0}, -10);
  auto nav = std::make_shared<NavigationController>(screen);
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({nav});
  auto window = showInsetRoot(tabs);
  window->layoutIfNeeded();
  // Own top 10 plus 64 from the navigation bar gives 74. The standard tab bar does not overlap the
  // tab's content, so the bottom stays at 0.
  EXPECT_EQ(screen->list->contentInset(), (gfx::EdgeInsets{74, 0, 0, 0}));

  // A taller bar given by code reaches 51 points over the content (618 tall).
  tabs->tabBar()->setFrame({0, 567, 375, 100});
  // Lays out the navigation view again, so the adjustment reads the new tab bar frame.
  nav->view()->setNeedsLayout();
  nav->view()->layoutIfNeeded();
  // The bar starts at y 567 while the content ends at 618, so 618 − 567 = 51 points of bottom
  // inset are added.
  EXPECT_EQ(screen->list->contentInset(), (gfx::EdgeInsets{74, 0, 51, 0}));
  EXPECT_EQ(screen->list->scrollIndicatorInsets(), (gfx::EdgeInsets{74, 0, 51, 0}));

  // Hiding without animation updates the list in the same call. The top drops by 64 to the own 10,
  // and the offset follows from -74 to -10.
  nav->setNavigationBarHidden(true, false);
  EXPECT_EQ(screen->list->contentInset(), (gfx::EdgeInsets{10, 0, 51, 0}));
  EXPECT_EQ(screen->list->contentOffset().y, -10);
  // Showing the bar again restores the 64 points on top and moves the offset back to -74.
  nav->setNavigationBarHidden(false, false);
  EXPECT_EQ(screen->list->contentInset(), (gfx::EdgeInsets{74, 0, 51, 0}));
  EXPECT_EQ(screen->list->contentOffset().y, -74);

  // Clearing the flag restores the list's own insets and offset, removing the bar-derived bottom
  // 51 as well.
  screen->setAutomaticallyAdjustsScrollViewInsets(false);
  EXPECT_EQ(screen->list->contentInset(), (gfx::EdgeInsets{10, 0, 0, 0}));
  EXPECT_EQ(screen->list->scrollIndicatorInsets(), (gfx::EdgeInsets{10, 0, 0, 0}));
  EXPECT_EQ(screen->list->contentOffset().y, -10);
}

TEST_F(AutomaticInsetsTest, APromptAndAShownToolbarCoverTheListToo) {
  auto screen = std::make_shared<InsetListController>(true, gfx::EdgeInsets{}, 0);
  auto nav = std::make_shared<NavigationController>(screen);
  auto window = showInsetRoot(nav);
  window->layoutIfNeeded();
  screen->navigationItem()->setPrompt("Pick photos");
  window->layoutIfNeeded();
  // With a prompt, the navigation area now covers 94 points instead of 64.
  EXPECT_EQ(screen->list->contentInset(), (gfx::EdgeInsets{94, 0, 0, 0}));
  // Showing the toolbar adds its 44 points at the bottom at once, even though the change is
  // animated.
  nav->setToolbarHidden(false, true);
  EXPECT_EQ(screen->list->contentInset(), (gfx::EdgeInsets{94, 0, 44, 0}));
  EXPECT_EQ(screen->list->scrollIndicatorInsets(), (gfx::EdgeInsets{94, 0, 44, 0}));
  // Hiding it again, also animated, removes those 44 points in the same call.
  nav->setToolbarHidden(true, true);
  EXPECT_EQ(screen->list->contentInset(), (gfx::EdgeInsets{94, 0, 0, 0}));
}

}  // namespace
}  // namespace ui
