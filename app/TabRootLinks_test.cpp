/*
 * Drives deep links into the signed-in parent's tabs: which screen a link resolves to, which
 * sub-page and tab it picks, and when. Time runs on a manual clock, so tests advance it for the
 * router's later answers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "app/QLRootViewController.h"
#include "app/QuillorApp.h"
#include "core/model/QLConfigService.h"
#include "core/model/QLUser.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/portal/QLPortal.h"
#include "core/services/QLUserService.h"
#include "features/child/QLChildActivityViewController.h"
#include "features/feed/QLFeedStatusViewController.h"
#include "features/park/QLLearningParkViewController.h"
#include "fnd/Clock.h"
#include "fnd/NotificationCenter.h"
#include "kit/QLNavigationController.h"
#include "tests/support/SignedInUser.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// A signed-in parent with the five tabs built on an iPhone 6 (375 points wide). What the tabs
// ask for goes to the fixture's transport and ends with the test.
class TabRootLinksTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    QLRegisterClassLoadHooks();
    // The second call checks that registering the hooks again changes nothing.
    QLRegisterClassLoadHooks();
    // The learning park takes links only while this flag is true; the hidden-park test turns it
    // off.
    QLConfigService::sharedConfigService().dealWithJsonData(fnd::Json{{"isDisplayLearningCenter", true}});
    signedIn_.emplace();
    // The root is made the app root and shown before resetViewControllers builds the five tabs.
    QLRootTabBarController::setAppRoot(root_);
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    root_->resetViewControllers();
  }
  // She signs out while her tabs are there, so each takes its own link prompt away.
  void TearDown() override {
    // The sign-out runs before the fixture's own teardown, while its transport still takes the
    // requests.
    signedIn_.reset();
    SimRequestTestFixture::TearDown();
  }

  // The children screen is the root of the child-activity stack; null if that root is another
  // class.
  std::shared_ptr<QLChildActivityViewController> children() {
    return std::dynamic_pointer_cast<QLChildActivityViewController>(
        root_->childActivityNavigationController()->viewControllers().front());
  }
  // Dereferences the parse result, so every link a test passes must parse.
  static fnd::Url tabRootLink(const std::string& text) { return *fnd::Url::parse(text); }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::optional<qltest::SignedInUser> signedIn_;
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<QLRootViewController> root_ = std::make_shared<QLRootViewController>();
};

TEST_F(TabRootLinksTest, TheBehaviorLinkPicksTheSubPageByItsTab) {
  struct Case {
    const char* link;
    double offsetBefore;
    double offsetAfter;
  };
  // On the 375-point screen, tab=1 scrolls the records one page right to x 375, while tab=0, a
  // non-number or no tab go to 0; tab=7 leaves the offset where it was.
  const Case cases[] = {
      {"quillor://link.quillor.example/behavior?tab=1", 0, 375},
      {"quillor://link.quillor.example/behavior?tab=0", 375, 0},
      {"quillor://link.quillor.example/behavior?tab=7", 375, 375},
      {"quillor://link.quillor.example/behavior?tab=x", 375, 0},
      {"quillor://link.quillor.example/behavior", 375, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // Each case starts from a known offset on tab 2, not the children's, so a page change or tab
    // switch would show.
    children()->backScrollView()->setContentOffset({c.offsetBefore, 0});
    root_->setSelectedIndex(2);
    auto target = QLPortal::targetViewControllerFromURL(tabRootLink(c.link));
    EXPECT_EQ(target, children());
    clock_.advance(1s);
    EXPECT_EQ(children()->backScrollView()->contentOffset().x, c.offsetAfter);
    EXPECT_EQ(root_->selectedIndex(), 2u) << "answering only moves no tab";
  }
}

TEST_F(TabRootLinksTest, ATransferSelectsTheTabOfTheLink) {
  struct Case {
    const char* link;
    std::size_t tab;
  };
  // Each link is sent from tab 4: the behavior link selects tab 0, the feed status 1 and the
  // learning park 3.
  for (const Case& c : {Case{"quillor://link.quillor.example/behavior?tab=1", 0},
                        Case{"quillor://link.quillor.example/feedstatus", 1},
                        Case{"quillor://link.quillor.example/learningpark", 3}}) {
    SCOPED_TRACE(c.link);
    root_->setSelectedIndex(4);
    std::shared_ptr<ui::ViewController> found;
    // No source controller is given; the completion records the controller the router found.
    QLPortal::transferFromViewController(nullptr, tabRootLink(c.link),
                                         [&](const auto& controller, const auto&) { found = controller; });
    // The tab is selected at once, before any time passes on the clock.
    EXPECT_EQ(root_->selectedIndex(), c.tab);
    // The router answers a moment later.
    clock_.advance(1s);
    EXPECT_TRUE(found);
  }
}

TEST_F(TabRootLinksTest, AHiddenLearningParkTakesNoLink) {
  QLConfigService::sharedConfigService().dealWithJsonData(fnd::Json{{"isDisplayLearningCenter", false}});
  root_->setSelectedIndex(1);
  EXPECT_EQ(QLPortal::targetViewControllerFromURL(tabRootLink("quillor://link.quillor.example/learningpark")),
            nullptr);
  EXPECT_EQ(root_->selectedIndex(), 1u);
}

// A sign-in shows the records only with a linked child; the configuration that lands after it
// rebuilds the tabs around the same screen and loads nothing again.
TEST_F(TabRootLinksTest, ASignInShowsTheRecordsOnlyWithALinkedChildAndTheConfigurationKeepsThat) {
  auto screen = children();
  // Loads the screen's view before any notification, so its records view is there to hide or show.
  screen->view();
  struct Case {
    bool hasAssociate;
    const char* notification;
    bool recordsHidden;
  };
  // Traced: a login shows the records when linked and hides them when not; a config reload keeps
  // what the last login left, hidden in the third case and shown in the fifth, whatever the link
  // flag says.
  for (const Case& c : {Case{true, kQLUserDidLoginNotification, false}, Case{false, kQLUserDidLoginNotification, true},
                        Case{true, kQLConfigTabbarReloadNotification, true},
                        Case{true, kQLUserDidLoginNotification, false},
                        Case{false, kQLConfigTabbarReloadNotification, false}}) {
    SCOPED_TRACE(std::string(c.notification) + (c.hasAssociate ? " linked" : " unlinked"));
    QLUserService::sharedUserService().user()->setHasAssociate(c.hasAssociate);
    fnd::NotificationCenter::defaultCenter().post(c.notification);
    EXPECT_EQ(screen->backScrollView()->isHidden(), c.recordsHidden);
  }
}

}  // namespace
