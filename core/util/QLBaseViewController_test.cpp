/*
 * Tests QLBaseViewController inside navigation stacks: its grey page and extended layout, when it
 * shows its own back button and what a tap on it does, the size of its indicators, how
 * addRefreshAndLoadMore keeps a pull and a load-more apart, how offerNextPage asks for the next
 * page when content falls short, and how askAgainAtHerReturn repeats a cut-off load. A fixture
 * gives each test a temporary home, a manual clock and a key window whose root is a plain host
 * controller that can present stacks.
 */
#include "core/util/QLBaseViewController.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/services/QLUserService.h"
#include "core/util/SimImageCache.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "kit/QLInfiniteIndicator.h"
#include "kit/QLNavigationController.h"
#include "kit/QLPullToRefresh.h"
#include "kit/SimButton.h"
#include "pulltorefresh/InfiniteScrollingView.h"
#include "pulltorefresh/PullToRefreshView.h"
#include "tests/support/SignedInUser.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TouchDriver.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

class QLBaseViewControllerTest : public ::testing::Test {
 protected:
  // Making host_ the root of a key, visible window gives presentations a presenter on screen and
  // puts added subviews into a live window.
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    window_->setRootViewController(host_);
    window_->makeKeyAndVisible();
  }

  qltest::TemporaryHome home_;
  // The tests advance this clock by a second after each presentation, push or tap, so transitions
  // run out before anything is checked.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<ui::ViewController> host_ = std::make_shared<ui::ViewController>();
};

TEST_F(QLBaseViewControllerTest, GreyPageUnderAllBarsAndTheBackButtonOnlyForAPushedScreenOfASignedInParent) {
  struct Case {
    std::size_t depth;
    bool signedIn;
    bool backButton;
  };
  // Only a pushed screen (depth 2) with a signed-in parent expects the back button; a stack's root
  // never gets one, signed in or not.
  for (const Case& c : {Case{1, false, false}, Case{1, true, false}, Case{2, false, false}, Case{2, true, true}}) {
    SCOPED_TRACE(std::to_string(c.depth) + (c.signedIn ? " signed in" : " signed out"));
    // The optional stays empty for signed-out cases, so no user exists while the screen is built.
    std::optional<qltest::SignedInUser> user;
    if (c.signedIn) user.emplace();
    auto stack = std::make_shared<QLNavigationController>(std::make_shared<QLBaseViewController>());
    auto screen = std::make_shared<QLBaseViewController>();
    // Depth 2 pushes the screen above another root; depth 1 builds a new stack with the screen as
    // its only member.
    if (c.depth == 2) {
      stack->pushViewController(screen, false);
    } else {
      stack = std::make_shared<QLNavigationController>(screen);
    }
    // Asking for the view loads it before its colour and bar items are read.
    screen->view();
    EXPECT_EQ(screen->view()->backgroundColor(), gfx::Color::rgb(230, 230, 230));
    EXPECT_EQ(screen->edgesForExtendedLayout(), ui::RectEdgeAll);
    EXPECT_TRUE(screen->extendedLayoutIncludesOpaqueBars());
    auto left = screen->navigationItem()->leftBarButtonItem();
    // An absent left item counts as no back button, so the comparison never dereferences a null
    // item.
    EXPECT_EQ(left && left->customView() == screen->backButton(), c.backButton);
  }
}

TEST_F(QLBaseViewControllerTest, TheBackButtonPopsOrDismissesTheOnlyScreenOfAPresentedStack) {
  qltest::SignedInUser user;
  auto root = std::make_shared<QLBaseViewController>();
  auto stack = std::make_shared<QLNavigationController>(root);
  // The stack is presented rather than made the root, so its root's back button has something to
  // dismiss.
  host_->presentViewController(stack, false);
  clock_.advance(1s);
  auto pushed = std::make_shared<QLBaseViewController>();
  stack->pushViewController(pushed, false);
  clock_.advance(1s);

  const auto& button = pushed->backButton();
  EXPECT_EQ(button->imageEdgeInsets(), (gfx::EdgeInsets{0, -25, 0, 0}));
  EXPECT_EQ(button->imageForState(ui::ControlStateNormal), SimImageCache::imageNamed("icon_navigation_back", true));
  // A controller that no stack holds shows the button's frame as built, which a navigation bar may
  // later move.
  EXPECT_EQ(std::make_shared<QLBaseViewController>()->backButton()->frame(), (gfx::Rect{15, 20, 40, 48}))
      << "as made, before a navigation bar places it";
  // Tapping the pushed screen's button pops it: the root remains and the stack stays presented.
  ui::TouchDriver::tap(*button);
  clock_.advance(1s);
  EXPECT_EQ(stack->viewControllers().size(), 1u);
  EXPECT_EQ(host_->presentedViewController(), stack);

  // The root shows no back button of its own, so its handler is called directly; with a single
  // screen it dismisses the whole presented stack.
  root->didClickBackButton();
  clock_.advance(1s);
  EXPECT_EQ(host_->presentedViewController(), nullptr);
}

TEST_F(QLBaseViewControllerTest, IndicatorsAre24PointsSquareAndTheAnalyticsTitleIsTheTitle) {
  auto screen = std::make_shared<QLBaseViewController>();
  EXPECT_EQ(screen->pullToRefreshViewFromCurrentStyle()->frame(), (gfx::Rect{0, 0, 24, 24}));
  EXPECT_EQ(screen->infinityIndicatorViewFromCurrentStyle()->frame(), (gfx::Rect{0, 0, 24, 24}));
  screen->setTitle("孩子");
  EXPECT_EQ(screen->UMengAnalyticsTitle(), "孩子");
}

TEST_F(QLBaseViewControllerTest, APullAndALoadMoreAreNeverOnTheirWayTogether) {
  auto screen = std::make_shared<QLBaseViewController>();
  // A 600-point view over 1000 points of content can scroll at most 400 points down.
  auto scroll = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, 375, 600});
  scroll->setContentSize({375, 1000});
  window_->addSubview(scroll);
  std::vector<std::string> calls;
  screen->addRefreshAndLoadMore(*scroll, 30, [&] { calls.push_back("refresh"); }, [&] { calls.push_back("more"); });
  auto& more = *pulltorefresh::InfiniteScrollingView::of(*scroll);
  auto& pull = *pulltorefresh::PullToRefreshView::of(*scroll);
  // The load-more is switched on by hand, so the test does not depend on whether
  // addRefreshAndLoadMore enables it.
  more.setEnabled(true);
  fnd::Seconds now{0};
  // Each pull starts at the top of the content and sends a touch that begins, moves 130 points
  // down and ends, with times 0.05 seconds apart.
  auto pullDown = [&] {
    scroll->setContentOffset({0, -scroll->contentInset().top});
    for (auto [phase, y] : {std::pair{ui::TouchPhase::Began, 100.0}, {ui::TouchPhase::Moved, 230.0},
                            {ui::TouchPhase::Ended, 230.0}}) {
      now += fnd::Seconds(0.05);
      ui::Application::shared().sendTouch(1, phase, {100, y}, now);
    }
  };
  // Passing through 0 makes the second offset a change even when the view already rests at the
  // end; 420 lies past the 400-point maximum.
  auto scrollToEnd = [&] {
    scroll->setContentOffset({0, 0});
    scroll->setContentOffset({0, 420});
  };

  scrollToEnd();
  EXPECT_TRUE(more.isLoading());
  pullDown();  // 65 points pulled
  EXPECT_EQ(pull.state(), pulltorefresh::PullToRefreshView::StateLoading);
  EXPECT_FALSE(more.isLoading()) << "the pull ended the load-more under way";
  scrollToEnd();
  EXPECT_FALSE(more.isLoading()) << "no load-more while the pull is on its way";
  // While the pull is on its way, no footer inset is added at the bottom.
  EXPECT_EQ(scroll->contentInset().bottom, 0);

  // Ending the refresh frees the load-more again, which yields the third call and the order more,
  // refresh, more.
  pull.endRefreshing();
  scrollToEnd();
  EXPECT_TRUE(more.isLoading());
  EXPECT_EQ(calls, (std::vector<std::string>{"more", "refresh", "more"}));
}

// A page has landed: a list with more whose content does not fill the height between its
// insets asks for the next page at once, once while that request is on its way; one that
// fills it waits for the parent to scroll to its end. Rows of 54 points under a 64-point
// navigation bar: ten of them (540) leave an iPad's 960 points and an iPhone 6's 603 short,
// twelve (648) fill the iPhone 6, ten fill the iPhone 5's 504.
TEST_F(QLBaseViewControllerTest, APageThatLeavesTheListShortAsksForTheNextAtOnce) {
  struct Case {
    const char* name;
    gfx::Size size;
    gfx::EdgeInsets inset;
    double content;
    bool hasMore;
    std::size_t asked;
  };
  // The tab-bar case leaves 1024 − 64 − 49 = 911 points between the insets, so 920 points of
  // content fill it.
  const Case cases[] = {
      {"iPad, ten rows", {768, 1024}, {64, 0, 0, 0}, 540, true, 1},
      {"iPad, ten rows, no more", {768, 1024}, {64, 0, 0, 0}, 540, false, 0},
      {"iPad, an empty page", {768, 1024}, {64, 0, 0, 0}, 0, true, 1},
      {"iPad, filled to the last point", {768, 1024}, {64, 0, 0, 0}, 960, true, 0},
      {"iPad, above a tab bar of 49", {768, 1024}, {64, 0, 49, 0}, 920, true, 0},
      {"iPhone 6, ten rows", {375, 667}, {64, 0, 0, 0}, 540, true, 1},
      {"iPhone 6, twelve rows", {375, 667}, {64, 0, 0, 0}, 648, true, 0},
      {"iPhone 5, ten rows", {320, 568}, {64, 0, 0, 0}, 540, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = std::make_shared<QLBaseViewController>();
    auto scroll = std::make_shared<ui::ScrollView>(gfx::Rect{{0, 0}, c.size});
    window_->addSubview(scroll);
    std::size_t asked = 0;
    screen->addRefreshAndLoadMore(*scroll, 30, [] {}, [&] { ++asked; });
    scroll->setContentInset(c.inset);
    // The offset of minus the top inset puts the first row right under the bar, the way a list
    // rests after a page lands.
    scroll->setContentOffset({0, -c.inset.top});
    scroll->setContentSize({c.size.width, c.content});
    auto& more = *pulltorefresh::InfiniteScrollingView::of(*scroll);

    QLBaseViewController::offerNextPage(*scroll, c.hasMore);
    EXPECT_EQ(more.isEnabled(), c.hasMore);
    EXPECT_EQ(more.isLoading(), c.asked == 1);
    EXPECT_EQ(asked, c.asked);
    // Another page landing while that request is on its way asks nothing more.
    QLBaseViewController::offerNextPage(*scroll, c.hasMore);
    EXPECT_EQ(asked, c.asked);
    // Taking the view out of the window keeps it from affecting the next case.
    scroll->removeFromSuperview();
  }
}

// A pushed screen with a load the end of her sign-in cut off.
class QLBaseCutOffScreen : public QLBaseViewController {
 public:
  using QLBaseViewController::askAgainAtHerReturn;
};

// What the end of her sign-in cut off is asked again once, at her return after an expiry as the
// user service's record tells it, whether the cut-off is heard before that sign-in or after it
// (an answer that outlived her sign-in lands late); never for anyone else, for an account
// without an id, or after a sign-out she chose.
TEST_F(QLBaseViewControllerTest, ACutOffLoadIsAskedAgainOnlyAtHerReturnAfterAnExpiry) {
  // A case names her id, how her sign-in ended, the id of the user who signs in next, and how many
  // repeats are expected.
  struct Case {
    const char* name;
    const char* herID;
    QLSignInEndKind how;
    const char* nextID;
    std::size_t asked;
  };
  const Case cases[] = {
      {"she after her expiry", "501", QLSignInEndKind::Expired, "501", 1},
      {"another parent after her expiry", "501", QLSignInEndKind::Expired, "502", 0},
      {"an id-less account after an id-less account's expiry", "", QLSignInEndKind::Expired, "", 0},
      {"she after a sign-out she chose", "501", QLSignInEndKind::Chosen, "501", 0},
  };
  auto& users = QLUserService::sharedUserService();
  for (const Case& c : cases) {
    for (bool heardAfterTheSignIn : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (heardAfterTheSignIn ? ", heard after the sign-in" : ", heard before it"));
      auto her = std::make_unique<qltest::SignedInUser>("c0ffee", c.herID);
      auto screen = std::make_shared<QLBaseCutOffScreen>();
      auto stack = std::make_shared<QLNavigationController>(std::make_shared<QLBaseViewController>());
      stack->pushViewController(screen, false);
      // The stack becomes the window's root so the pushed screen is in the window while the
      // sign-ins change.
      window_->setRootViewController(stack);
      std::size_t asked = 0;
      const auto cutOff = [&] { screen->askAgainAtHerReturn(QLPageLoad::Refresh, [&] { ++asked; }); };
      // The sign-in ends by expiry or by a chosen sign-out, as the case says; the assertion stops
      // the round if the service reports that it did not end.
      ASSERT_TRUE(users.userWantLogout(c.how));
      // The cut-off is reported either before the next sign-in or after it, covering replies that
      // land late.
      if (!heardAfterTheSignIn) cutOff();
      auto next = std::make_unique<qltest::SignedInUser>("d00d", c.nextID);
      if (heardAfterTheSignIn) cutOff();
      EXPECT_EQ(asked, c.asked);
      // Once: her next return asks nothing more.
      ASSERT_TRUE(users.userWantLogout(QLSignInEndKind::Expired));
      // A second expiry and a return with the same id show that the repeat fires at most once.
      next = std::make_unique<qltest::SignedInUser>("d00d2", c.nextID);
      EXPECT_EQ(asked, c.asked);
      next.reset();
      her.reset();
    }
  }
}

}  // namespace
