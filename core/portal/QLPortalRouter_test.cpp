/*
 * Tests the router against a fake four-tab root whose screens report their own class name, tab
 * root and sign-in need, on a manual clock so the 10 ms completion delay and the animations are
 * stepped by hand. SetUp installs a start-screen maker that stores each start screen it makes in
 * the fixture, so a changed `startScreen_` shows that a sign-in prompt was presented. Each test
 * drives `QLPortalRouter::sharedRouter()` and then checks the selected tab, stack depth, the
 * presented chain and how often completions ran.
 */
#include "core/portal/QLPortalRouter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/portal/QLPortalable.h"
#include "core/portal/QLRootTabBarController.h"
#include "core/util/QLBaseViewController.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "kit/QLNavigationController.h"
#include "tests/support/SignedInUser.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// A screen of a given class name that lives under the tab root `home`.
class RouterScreen : public QLBaseViewController, public QLPortalable {
 public:
  // The first name is answered as `className`, the second as the class name of the tab root the
  // screen lives under.
  RouterScreen(std::string name, std::string home) : name_(std::move(name)), home_(std::move(home)) {}
  std::string className() const override { return name_; }
  std::string rootViewControllerClassName() const override { return home_; }
  // Every RouterScreen requires a sign-in, so whether a transfer prompts depends only on whether
  // the test holds a `SignedInUser`.
  bool needSignIn() const override { return true; }
  // Holds the block the maker received, so a test can act out a successful sign-in by calling it.
  std::function<void()> didSignIn;

 private:
  std::string name_, home_;
};

// A tab root lives under itself: its class name and its home are the same string.
std::shared_ptr<RouterScreen> routerTabRoot(const std::string& name) {
  return std::make_shared<RouterScreen>(name, name);
}

// Four tabs: children, feed, study and mine, each a stack around a tab root of that name.
class RouterRoot : public QLRootTabBarController {
 public:
  std::shared_ptr<QLNavigationController> childActivityNavigationController() override { return children; }
  std::shared_ptr<QLNavigationController> classNewsNavigationController() override { return feed; }
  std::shared_ptr<QLNavigationController> studyAnalyticsNavigationController() override { return study; }
  // The learning-park stack is absent and its tab hidden, so code that walks the root's stacks
  // must skip a null one.
  std::shared_ptr<QLNavigationController> learningParkNavigationController() override { return nullptr; }
  std::shared_ptr<QLNavigationController> mineNavigationController() override { return mine; }
  bool isShowLearningPark() override { return false; }
  // Tab indexes follow this order: Children 0, Feed 1, Study 2, Mine 3. The tests select and check
  // tabs by these numbers.
  void resetViewControllers() override {
    setViewControllers({children, feed, study, mine});
    setSelectedIndex(0);
  }

  std::shared_ptr<QLNavigationController> children = stackOf("Children");
  std::shared_ptr<QLNavigationController> feed = stackOf("Feed");
  std::shared_ptr<QLNavigationController> study = stackOf("Study");
  std::shared_ptr<QLNavigationController> mine = stackOf("Mine");

 private:
  // Each stack starts with a tab root named after it, so `rootOfStack(feed)` has the class name
  // "Feed".
  static std::shared_ptr<QLNavigationController> stackOf(const std::string& name) {
    return std::make_shared<QLNavigationController>(routerTabRoot(name));
  }
};

class QLPortalRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    // The maker captures the fixture: every start screen it makes replaces `startScreen_` and
    // keeps the sign-in block it was handed.
    QLPortalRouter::setStartLoginMaker([this](std::function<void()> didSignIn) {
      startScreen_ = std::make_shared<RouterScreen>(kQLStartLoginClassName, "");
      startScreen_->didSignIn = std::move(didSignIn);
      return std::shared_ptr<ui::ViewController>(startScreen_);
    });
    // The app-root slot holds only a weak reference, so the fixture's `root_` is what keeps the
    // root alive for the router to find.
    QLRootTabBarController::setAppRoot(root_);
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    root_->resetViewControllers();
  }
  // The maker is the process's and reaches this fixture: a later test's sign-in prompt would
  // write through it into a finished test.
  void TearDown() override { QLPortalRouter::setStartLoginMaker(nullptr); }

  // The bottom of the stack is its root; the stack must not be empty.
  std::shared_ptr<ui::ViewController> rootOfStack(const std::shared_ptr<QLNavigationController>& stack) {
    return stack->viewControllers().front();
  }

  qltest::TemporaryHome home_;
  // Time moves only when a test calls `advance`, so delayed calls and animations run at moments
  // the test picks.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<RouterRoot> root_ = std::make_shared<RouterRoot>();
  // Null until the first sign-in prompt; tests compare it before and after a call to see whether a
  // new start screen was made.
  std::shared_ptr<RouterScreen> startScreen_;
};

TEST_F(QLPortalRouterTest, ATransferSelectsTheTargetsTabAndGatesOnTheSignIn) {
  struct Case {
    const char* name;
    std::size_t selected;
    bool signedIn;
    bool startScreenOnTop;
    bool startScreenPresented;
    bool completionAfter10ms;
  };
  // Traced: "other tab, signed in" selects Feed (1); the transfer to the Children root switches to
  // tab 0, pops the pushed Detail and runs the completion between 9 and 11 ms. Signed out, a start
  // screen is made and the completion waits for its sign-in plus 10 ms. On the same tab, or with a
  // start screen already showing, nothing new is presented and no completion runs.
  const Case cases[] = {
      {"other tab, signed in", 1, true, false, false, true},
      {"other tab, signed out", 1, false, false, true, false},
      {"same tab, signed in", 0, true, false, false, false},
      {"same tab, signed out", 0, false, false, false, false},
      {"other tab, start screen showing", 1, false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The user is signed in only for this case; leaving the iteration destroys it and signs out
    // again.
    std::optional<qltest::SignedInUser> user;
    if (c.signedIn) user.emplace();
    root_->setSelectedIndex(c.selected);
    // Detail is pushed each time so the pop to the tab root can be seen in the size check below.
    root_->children->pushViewController(std::make_shared<RouterScreen>("Detail", "Children"), false);
    if (c.startScreenOnTop) {
      QLPortalRouter::sharedRouter().presentLoginControllerWithCompletion({}, {});
      // One second lets the animated presentation end before the transfer looks at the presented
      // chain.
      clock_.advance(1s);
    }
    // Snapshot of the last start screen made, so a new one shows up as a different pointer.
    auto shownBefore = startScreen_;
    int completions = 0;
    std::shared_ptr<ui::ViewController> source, target = rootOfStack(root_->children);
    QLPortalRouter::sharedRouter().transferFromViewController(
        nullptr, target, std::nullopt, [&](const auto& s, const auto&) {
          ++completions;
          source = s;
        });
    EXPECT_EQ(root_->selectedIndex(), 0u);
    EXPECT_EQ(root_->children->viewControllers().size(), 1u) << "popped to its root";
    EXPECT_EQ(target, rootOfStack(root_->children));
    EXPECT_EQ(startScreen_ != shownBefore, c.startScreenPresented);
    // 9 ms then 2 more brackets the 10 ms delay: nothing at 9 ms, the completion by 11 ms.
    clock_.advance(9ms);
    EXPECT_EQ(completions, 0);
    clock_.advance(2ms);
    EXPECT_EQ(completions, c.completionAfter10ms ? 1 : 0);
    if (c.completionAfter10ms) EXPECT_EQ(source, rootOfStack(root_->children));
    if (c.startScreenPresented) {
      // The presentation must finish before the sign-in block runs; the completion then comes 10
      // ms after it.
      clock_.advance(1s);
      startScreen_->didSignIn();
      clock_.advance(10ms);
      EXPECT_EQ(completions, 1) << "after the sign-in";
    }
    // Takes away whatever the root presents so the next case starts with an empty presented chain
    // and a fresh start screen can be made.
    if (root_->presentedViewController()) {
      root_->dismissViewController(false);
      clock_.advance(1s);
    }
  }
}

TEST_F(QLPortalRouterTest, TheStartScreenSlidesUpOverTheCurrentScreen) {
  int completions = 0;
  QLPortalRouter::sharedRouter().presentLoginControllerWithCompletion([&] { ++completions; }, {});
  ASSERT_TRUE(startScreen_);
  auto flow = root_->presentedViewController();
  ASSERT_TRUE(flow);
  // Animated: the presentation is still under way and its completion waits for its end.
  EXPECT_EQ(completions, 0);
  // After 0.1 s the sliding view is still below the top of the screen, so its on-screen y is above
  // zero.
  clock_.advance(0.1s);
  EXPECT_GT(flow->view()->layer()->presentationLayer()->frame().origin.y, 0);
  EXPECT_EQ(completions, 0);
  clock_.advance(1s);
  EXPECT_EQ(completions, 1);
  // Once the animation ends the flow fills the whole iPhone 6 screen chosen in SetUp, 375 by 667
  // points.
  EXPECT_EQ(flow->view()->frame(), (gfx::Rect{0, 0, 375, 667}));
}

TEST_F(QLPortalRouterTest, AStartScreenAnywhereInThePresentedChainIsNeverStacked) {
  struct Case {
    const char* name;
    bool formUnder;        // a screen presented over the root before the start screen
    bool signInPushed;     // the sign-in form pushed on the start screen's stack
    bool screenOverStart;  // a screen the start screen presents
  };
  const Case cases[] = {
      {"start screen alone", false, false, false},
      {"sign-in form pushed on it", false, true, false},
      {"over a presented form, sign-in form pushed", true, true, false},
      {"under a screen it presents", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Presented without animation so the start screen goes over it at once, deeper in the chain.
    if (c.formUnder) {
      root_->presentViewController(std::make_shared<QLNavigationController>(std::make_shared<RouterScreen>("Form", "")),
                                   false);
    }
    QLPortalRouter::sharedRouter().presentLoginControllerWithCompletion({}, {});
    clock_.advance(1s);
    auto first = startScreen_;
    ASSERT_TRUE(first);
    auto stack = first->navigationController();
    ASSERT_TRUE(stack);
    // Pushing on the start screen's own stack checks that the search looks at a stack's bottom,
    // not its top.
    if (c.signInPushed) stack->pushViewController(std::make_shared<RouterScreen>("SignInForm", ""), false);
    // The start screen's stack then presents a screen, so the start screen is no longer the end of
    // the chain.
    if (c.screenOverStart) stack->presentViewController(std::make_shared<RouterScreen>("Agreement", ""), false);
    clock_.advance(1s);

    int completions = 0;
    // A second request must find the first start screen and run only its completion.
    QLPortalRouter::sharedRouter().presentLoginControllerWithCompletion([&] { ++completions; }, {});
    clock_.advance(1s);
    EXPECT_EQ(startScreen_, first) << "no second start screen made";
    EXPECT_EQ(completions, 1);
    int startScreens = 0;
    // Walks the whole presented chain from the root and counts the stacks whose bottom is a start
    // screen; exactly one may exist.
    for (auto p = root_->presentedViewController(); p; p = p->presentedViewController()) {
      auto presentedStack = std::dynamic_pointer_cast<ui::NavigationController>(p);
      if (presentedStack && ql_classNameOf(presentedStack->viewControllers().front().get()) == kQLStartLoginClassName)
        ++startScreens;
    }
    EXPECT_EQ(startScreens, 1);
    EXPECT_EQ(stack->viewControllers().size(), c.signInPushed ? 2u : 1u) << "her sign-in form stays";
    root_->dismissViewController(false);
    clock_.advance(1s);
    // Cleared so the next case's `first` can only be a start screen made in that case.
    startScreen_ = nullptr;
  }
}

TEST_F(QLPortalRouterTest, TheCurrentControllerGoesThroughPresentedStacks) {
  auto& router = QLPortalRouter::sharedRouter();
  // With only the Children root on tab 0, the current controller is that root.
  EXPECT_EQ(router.currentViewController(), rootOfStack(root_->children));
  auto presentedTop = std::make_shared<RouterScreen>("Sheet", "");
  rootOfStack(root_->children)->presentViewController(std::make_shared<QLNavigationController>(presentedTop), false);
  clock_.advance(1s);
  // A stack presented by the tab root leads to that stack's top screen.
  EXPECT_EQ(router.currentViewController(), presentedTop) << "a tab root under the presenting root";
  EXPECT_EQ(router.currentRootViewControllerClassName(), "Children");
}

TEST_F(QLPortalRouterTest, AnUnknownClassPopsTheSelectedTab) {
  // Mine (3) is selected and has Settings pushed, so an unknown name must act on that tab alone.
  root_->setSelectedIndex(3);
  root_->mine->pushViewController(std::make_shared<RouterScreen>("Settings", "Mine"), false);
  EXPECT_EQ(QLPortalRouter::getAndShowRootViewControllerWithClass("Nowhere"), rootOfStack(root_->mine));
  EXPECT_EQ(root_->selectedIndex(), 3u);
  EXPECT_EQ(root_->mine->viewControllers().size(), 1u);
}

TEST_F(QLPortalRouterTest, ATransferWithNoTabsBuiltDoesNothing) {
  // Removing all tabs leaves no selection and no current controller.
  root_->setViewControllers({});
  qltest::SignedInUser user;
  int completions = 0;
  std::shared_ptr<ui::ViewController> target = routerTabRoot("Children");
  QLPortalRouter::sharedRouter().transferFromViewController(nullptr, target, std::nullopt,
                                                            [&](const auto&, const auto&) { ++completions; });
  clock_.advance(1s);
  EXPECT_EQ(QLPortalRouter::sharedRouter().currentViewController(), nullptr);
  EXPECT_EQ(root_->selectedIndex(), ui::TabBarController::kNoSelection);
  // Signed in, the sign-in gate does not wait, so the completion still runs once.
  EXPECT_EQ(completions, 1) << "signed in: nothing to wait for, even with nowhere to go";
}

}  // namespace
