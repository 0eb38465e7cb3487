/*
 * Tests for the root tab controller: how its bar looks and switches, how rebuilds keep or drop the
 * selected tab, and what a sign-out clears and a later sign-in hands over. The first fixture runs
 * every test twice, with four tabs and with five, by writing the learning-park flag into the
 * shared configuration before the tabs are built. The sign-out fixture builds its own start
 * screen, puts the root in a key window and lets the manual clock drive every delayed step. The
 * hand-over fixture builds on it, pushing one screen on every tab and reading the stack sizes
 * after the user service signs the next parent in. The configuration, analytics client,
 * risk-control manager and update alert are shared by the whole process, so each test sets up or
 * clears whatever it reads from them.
 */
#include "app/QLRootViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "core/model/QLConfigService.h"
#include "core/model/QLUser.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/portal/QLPortalRouter.h"
#include "core/services/QLCheckUpdate.h"
#include "core/services/QLRiskControlManager.h"
#include "core/services/QLUserService.h"
#include "core/util/QLBaseViewController.h"
#include "core/util/SimImageCache.h"
#include "features/child/QLChildActivityViewController.h"
#include "features/mine/QLMineViewController.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "gfx/Font.h"
#include "kit/QLActionSheet.h"
#include "kit/QLAlertView.h"
#include "kit/QLNavigationController.h"
#include "kit/SimActionSheet.h"
#include "kit/SimAlertView.h"
#include "kit/SimPopKit.h"
#include "kit/SimTabBarItem.h"
#include "net/HttpTask.h"
#include "tests/support/ScreenLeftovers.h"
#include "tests/support/SignedInUser.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/PopoverController.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

// The root in a key window on an iPhone 6, built with or without the learning park. What the
// tabs ask for goes to the fixture's transport and ends with the test.
class QLRootViewControllerTest : public SimRequestTestFixture,
                                 public ::testing::WithParamInterface<bool /*learning park*/> {
 protected:
  // The configuration is written before resetViewControllers, so the tabs match the parameter.
  // seenEvents_ is taken last, so events logged while the tabs are built are left out of
  // rootEventsSince.
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    QLConfigService::sharedConfigService().dealWithJsonData(
        fnd::Json{{"isDisplayLearningCenter", GetParam()}});
    QLRootTabBarController::setAppRoot(root_);
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    root_->resetViewControllers();
    seenEvents_ = analytics::AnalyticsClient::shared().records().size();
  }

  // Returns, in order, the ids of the analytics records logged after SetUp took its count. It
  // relies on the shared client's list only growing during a test.
  std::vector<std::string> rootEventsSince() {
    std::vector<std::string> ids;
    auto records = analytics::AnalyticsClient::shared().records();
    for (std::size_t i = seenEvents_; i < records.size(); ++i) ids.push_back(records[i].id);
    return ids;
  }

  // Time moves only when a test advances this clock, so anything waiting on a delay or an
  // animation stays put until then.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<QLRootViewController> root_ = std::make_shared<QLRootViewController>();
  std::size_t seenEvents_ = 0;
};

TEST_P(QLRootViewControllerTest, ItemsCarryTheTabsTitlesImagesColoursAndFont) {
  struct Row {
    const char* title;
    const char* image;
  };
  // The expected tabs in bar order. The learning park comes fourth only when the parameter is
  // true, so 我的 ends up at index 3 or index 4.
  std::vector<Row> rows{{"孩子", "icon_tab_child"}, {"动态", "icon_tab_activity"}, {"学情", "icon_tab_studies"}};
  if (GetParam()) rows.push_back({"学习乐园", "icon_tab_studyLand"});
  rows.push_back({"我的", "icon_tab_mine"});

  const auto& items = root_->tabBarView()->items();
  ASSERT_EQ(items.size(), rows.size());
  ASSERT_EQ(root_->viewControllers().size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].title);
    const auto& item = *items[i];
    EXPECT_EQ(item.iconPostion(), 3);
    EXPECT_EQ(item.offset(), 2);
    EXPECT_EQ(item.titleForState(ui::ControlStateNormal), rows[i].title);
    // Each tab's normal image and its "_selected" image come from the same cache call. The
    // selected image must exist and be used for both the selected and the selected-highlighted
    // state.
    EXPECT_EQ(item.imageForState(ui::ControlStateNormal), SimImageCache::imageNamed(rows[i].image, true));
    auto selected = SimImageCache::imageNamed(std::string(rows[i].image) + "_selected", true);
    ASSERT_TRUE(selected);
    EXPECT_EQ(item.imageForState(ui::ControlStateSelected), selected);
    EXPECT_EQ(item.imageForState(ui::ControlStateSelected | ui::ControlStateHighlighted), selected);
    EXPECT_EQ(item.titleColorForState(ui::ControlStateNormal), gfx::Color::rgb(95, 100, 110));
    EXPECT_EQ(item.titleColorForState(ui::ControlStateSelected), gfx::Color::rgb(39, 184, 244));
    EXPECT_EQ(item.titleColorForState(ui::ControlStateSelected | ui::ControlStateHighlighted),
              gfx::Color::rgb(39, 184, 244));
    EXPECT_EQ(const_cast<SimTabBarItem&>(item).titleLabel()->font(), gfx::Font::systemFont(10));
  }
  // 375 is the width of the iPhone 6 screen that SetUp picks, so the bar spans the whole screen
  // width and is 49 points high.
  EXPECT_EQ(root_->tabBarView()->frame(), (gfx::Rect{0, 0, 375, 49}));
  EXPECT_EQ(root_->selectedIndex(), 0u);
}

TEST_P(QLRootViewControllerTest, ATouchDownSwitchesTabsAndReportsEachNewTab) {
  // The loop starts at index 1 and wraps to 0 through i % count. Tab 0 is selected at the start,
  // and touching it would log nothing. With four tabs the indices go 1, 2, 3, 0, so "tab_children"
  // is logged last.
  const std::vector<std::string> ids =
      GetParam() ? std::vector<std::string>{"tab_story", "tab_analysis", "tab_study", "tab_me", "tab_children"}
                 : std::vector<std::string>{"tab_story", "tab_analysis", "tab_me", "tab_children"};
  const std::size_t count = ids.size();
  for (std::size_t i = 1; i <= count; ++i) {
    const std::size_t index = i % count;
    auto item = root_->tabBarView()->itemAtIndex(static_cast<std::ptrdiff_t>(index));
    // Only the finger going down: the tab changes before it lifts.
    ui::Application::shared().sendTouch(1, ui::TouchPhase::Began, ui::TouchDriver::screenPoint(*item, {10, 10}));
    EXPECT_EQ(root_->selectedIndex(), index);
    // Lifting the finger ends the touch, so the next Began counts as a new touch.
    ui::Application::shared().sendTouch(1, ui::TouchPhase::Ended, ui::TouchDriver::screenPoint(*item, {10, 10}));
  }
  EXPECT_EQ(rootEventsSince(), ids);
}

TEST_P(QLRootViewControllerTest, TouchingTheSelectedItemDoesNothing) {
  // A screen is pushed first: if touching the selected item popped its stack to the root, the size
  // check below would see 1 instead of 2.
  root_->childActivityNavigationController()->pushViewController(std::make_shared<QLMineViewController>(), false);
  ui::TouchDriver::tap(*root_->tabBarView()->itemAtIndex(0));
  EXPECT_EQ(root_->selectedIndex(), 0u);
  EXPECT_EQ(root_->childActivityNavigationController()->viewControllers().size(), 2u);
  EXPECT_TRUE(rootEventsSince().empty());
}

// The mine stack is last in the bar in both the four-tab and five-tab layouts, so back() finds it
// whatever the parameter is.
TEST_P(QLRootViewControllerTest, ResetKeepsEveryStackAndSelectsTheChildrenTab) {
  auto mine = root_->mineNavigationController();
  auto pushed = std::make_shared<QLMineViewController>();
  mine->pushViewController(pushed, false);
  root_->setSelectedIndex(2);
  auto children = root_->childActivityNavigationController();

  root_->resetViewControllers();
  EXPECT_EQ(root_->selectedIndex(), 0u);
  EXPECT_EQ(root_->childActivityNavigationController(), children);
  EXPECT_EQ(root_->mineNavigationController(), mine);
  EXPECT_EQ(mine->topViewController(), pushed);
  EXPECT_EQ(root_->viewControllers().back(), mine);
}

// The rebuilds that follow a sign-in (the sign-in screen's, the configuration's) keep the parent
// whose tabs they are on her tab, with what she had pushed, as when she is back after an
// expiry; another parent, or nobody, starts on the children tab.
TEST_P(QLRootViewControllerTest, ARebuildKeepsHerTabForHerReturnAndStartsAnotherParentOnTheChildren) {
  // She signs in with id "501" and the tabs are rebuilt for her. She then selects the feed tab by
  // touch, with a screen pushed on it.
  auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
  root_->resetViewControllers();
  auto feed = root_->classNewsNavigationController();
  auto pushed = std::make_shared<QLMineViewController>();
  feed->pushViewController(pushed, false);
  ui::TouchDriver::tap(*root_->tabBarView()->itemAtIndex(1));
  ASSERT_EQ(root_->selectedIndex(), 1u);

  QLRiskControlManager::shareManager().handleRiskError(20003);  // her sign-in expires
  QLRiskControlManager::shareManager().reloginAlert()->didClickOnBtn(0);
  // The same id with a new token counts as her return. Both rebuilds that follow must keep tab 1
  // and what she pushed there.
  her = std::make_unique<qltest::SignedInUser>("c0ffee2", "501");
  root_->resetViewControllers();
  QLConfigService::sharedConfigService().dealWithJsonData(fnd::Json{{"isDisplayLearningCenter", GetParam()}});
  EXPECT_EQ(root_->selectedIndex(), 1u);
  EXPECT_EQ(root_->tabBarView()->selectedIndex(), 1);
  EXPECT_EQ(feed->topViewController(), pushed);

  // Her record is dropped before his is made, so only one signed-in user is alive when the tabs
  // are rebuilt for "502".
  her.reset();
  qltest::SignedInUser him("d00d", "502");
  root_->resetViewControllers();
  EXPECT_EQ(root_->selectedIndex(), 0u);
  EXPECT_EQ(root_->tabBarView()->selectedIndex(), 0);
}

TEST_P(QLRootViewControllerTest, PoppingEveryTabLeavesEachStackAtItsRootWithoutAnimation) {
  // The learning park's stack is fetched and filled even in the four-tab run, where it is not in
  // the bar; popEveryTabToRoot must still pop it back to its root.
  const std::vector<std::shared_ptr<QLNavigationController>> stacks{
      root_->childActivityNavigationController(), root_->classNewsNavigationController(),
      root_->studyAnalyticsNavigationController(), root_->learningParkNavigationController(),
      root_->mineNavigationController()};
  std::vector<std::shared_ptr<ui::ViewController>> roots;
  for (const auto& stack : stacks) {
    roots.push_back(stack->viewControllers().front());
    stack->pushViewController(std::make_shared<ui::ViewController>(), false);
    stack->pushViewController(std::make_shared<ui::ViewController>(), false);
  }
  root_->setSelectedIndex(1);
  root_->popEveryTabToRoot();
  // No clock time has passed: nothing waits for an animation.
  for (std::size_t i = 0; i < stacks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stacks[i]->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{roots[i]}));
  }
  // Popping changes no selection: the tab selected before the pops is still the selected one.
  EXPECT_EQ(root_->selectedIndex(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Tabs, QLRootViewControllerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Five" : "Four"; });

// Every tab title whole on every device class: with five tabs an iPhone 4's item is 64 wide
// and its 10-point "学习乐园" 40 (each title's width is its characters × 10).
TEST(QLRootTabTitlesTest, EveryTitleIsWholeOnEveryDeviceClass) {
  const ui::ScreenClass classes[] = {ui::ScreenClass::iPhone4, ui::ScreenClass::iPhone5, ui::ScreenClass::iPhone6,
                                     ui::ScreenClass::iPhone6Plus, ui::ScreenClass::iPad};
  const std::pair<const char*, double> titles[] = {{"孩子", 20}, {"动态", 20}, {"学情", 20}, {"学习乐园", 40}, {"我的", 20}};
  for (ui::ScreenClass screenClass : classes) {
    // Each device class gets its own temporary home, so nothing one pass stores is read by the
    // next.
    qltest::TemporaryHome home;
    ui::Screen::setMain(screenClass);
    const double w = ui::Screen::main().bounds().width();
    SCOPED_TRACE(w);
    // The learning park is shown, so five items split the width. This is the narrowest layout,
    // where the four-character title must still fit.
    QLConfigService::sharedConfigService().dealWithJsonData(fnd::Json{{"isDisplayLearningCenter", true}});
    auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    auto root = std::make_shared<QLRootViewController>();
    QLRootTabBarController::setAppRoot(root);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    root->resetViewControllers();
    const auto& items = root->tabBarView()->items();
    ASSERT_EQ(items.size(), std::size(titles));
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto& item = *items[i];
      item.layoutIfNeeded();
      const auto& label = item.titleLabel();
      EXPECT_EQ(label->text(), titles[i].first);
      // Each item is a fifth of the screen, and the title is centred within it. On an iPhone 6
      // that is an item 75 wide with its title centred at x = 37.5.
      EXPECT_DOUBLE_EQ(item.frame().width(), w / 5) << titles[i].first;
      EXPECT_EQ(label->frame().width(), titles[i].second) << titles[i].first;
      EXPECT_DOUBLE_EQ(label->frame().center().x, w / 10) << titles[i].first;
    }
    // Clears the app root so the next device class's root is the only one registered.
    QLRootTabBarController::setAppRoot(nullptr);
  }
}

class QLRootSignOutStartScreen : public QLBaseViewController {
 public:
  // Reports the start-login class name. SetUp's maker returns this class, so the tests can get
  // hold of the start screen the router builds.
  std::string className() const override { return kQLStartLoginClassName; }
};

// The root at a sign-out with one of each thing a parent can have over the tabs, and the
// app's update alert; requests go to the recording transport.
class QLRootSignOutTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    // The maker ignores the completion it is handed and keeps the screen it builds, so
    // expectTheStartScreenFromTheRoot can check where that screen ended up.
    QLPortalRouter::setStartLoginMaker([this](std::function<void()>) {
      startScreen_ = std::make_shared<QLRootSignOutStartScreen>();
      return std::shared_ptr<ui::ViewController>(startScreen_);
    });
    QLRootTabBarController::setAppRoot(root_);
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    root_->resetViewControllers();
    // One second passes after the tabs are built, before any step of a test.
    clock_.advance(fnd::Seconds(1));
  }
  void TearDown() override {
    // The update alert is the process's one until its button is tapped: left up, the next
    // test's offers would find it there.
    if (auto update = QLCheckUpdate::updateAlert()) update->didClickOnBtn(0);
    qltest::clearScreenLeftovers();
    QLPortalRouter::setStartLoginMaker(nullptr);
    SimRequestTestFixture::TearDown();
  }

  void showUpdateAlert() {
    // Forces an update check and answers its request with a canned body. It then waits for the
    // task and drains the main run loop, so the alert exists before the test goes on.
    auto task = QLCheckUpdate::checkUpdateForce(true);
    ASSERT_TRUE(task);
    last().respond(200, "application/json",
                   R"({"code": 99999, "msg": "success", "data": {"type": 2, "downloadUrl": "https://d.example/a"}})");
    ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(QLCheckUpdate::updateAlert());
  }

  // The start screen is in a window, in the flow the root itself presents.
  void expectTheStartScreenFromTheRoot() {
    ASSERT_TRUE(startScreen_);
    // The flow presented on the root must be the start screen's navigation controller, and it must
    // be presented by the root itself, not by a screen that was over the tabs.
    auto flow = root_->presentedViewController();
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->presentingViewController(), root_);
    EXPECT_EQ(startScreen_->navigationController(), flow);
    EXPECT_TRUE(startScreen_->view()->window());
  }

  // Every choice or dismiss callback of the sheets and alerts appends here. The tests expect it to
  // stay empty, which shows the sweep made no choice for her.
  std::vector<std::string> chosen_;
  std::shared_ptr<QLRootSignOutStartScreen> startScreen_;
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<QLRootViewController> root_ = std::make_shared<QLRootViewController>();
};

TEST_F(QLRootSignOutTest, AtAnExpiryEverythingOverTheTabsGoesButTheAppsAlertsAndTheStartScreenComesFromTheRoot) {
  qltest::SignedInUser user;
  ASSERT_NO_FATAL_FAILURE(showUpdateAlert());
  auto children = root_->childActivityNavigationController();
  auto pushed = std::make_shared<ui::ViewController>();
  children->pushViewController(pushed, false);
  auto form = std::make_shared<ui::ViewController>();
  // The form is presented animated, so the clock advance below lets it reach the window before the
  // test checks it.
  pushed->presentViewController(std::make_shared<QLNavigationController>(form), true);
  clock_.advance(fnd::Seconds(1));
  // The sheets before any alert: in the app's window, they leave only by their own close-all,
  // not with an alert's window.
  auto period = QLActionSheet::showWithItemBlock(
      [](QLActionSheetItemsProtocol& items) { items.addItemWithLabelText("删除我的评论", 0, true); },
      [this](long) { chosen_.push_back("delete"); }, [this] { chosen_.push_back("sheet dismissed"); });
  auto save = SimActionSheet::initWithTitle(std::nullopt);
  save->setTotalBtnCount([] { return 1; });
  save->setClickOnIndex([this](long) { chosen_.push_back("save"); });
  save->showInView(window_);
  // Both sheets must sit in the test's window, since the sweep has to reach them there and not
  // through an alert's window.
  ASSERT_EQ(period->window(), window_);
  ASSERT_EQ(save->window(), window_);
  auto picker = std::make_shared<ui::ViewController>();
  auto popover = std::make_shared<ui::PopoverController>(picker);
  popover->presentPopoverFromRect({0, 0, 375, 100}, *form->view(), false);
  auto gradeList = std::make_shared<ui::View>(gfx::Rect{0, 0, 200, 300});
  SimPopKit::init()->popView(gradeList, SimPopKit::kScale);
  auto card = SimAlertView::initWithTitle("提示", "未能连接到图片库", {"确认"}, [this](int) { chosen_.push_back("card"); });
  card->show();
  auto quit = std::make_shared<ui::AlertView>("", "确认要退出吗？", std::weak_ptr<ui::AlertViewDelegate>{}, "取消",
                                              std::vector<std::string>{"确认"});
  quit->show();
  auto box = QLAlertView::showAlertViewWithTitle("", "关联成功", "取消", "确定", [this](QLAlertView&, QLAlertButtonItem&) { chosen_.push_back("box"); },
                                                 [this](QLAlertView&, QLAlertButtonItem&) { chosen_.push_back("box cancel"); });
  clock_.advance(fnd::Seconds(1));
  ASSERT_TRUE(form->view()->window());
  ASSERT_TRUE(gradeList->window());

  // The expiry alone triggers the sweep. Every check below runs before any clock time passes, so
  // the sweep itself waits on no animation.
  QLRiskControlManager::shareManager().handleRiskError(20003);
  EXPECT_EQ(root_->presentedViewController(), nullptr);
  // The form, the popover's picker, the pop-up view, three kinds of alert and both sheets. Each
  // must have left its window.
  const std::vector<std::shared_ptr<ui::View>> gone{form->view(), picker->view(), gradeList, card, quit, box, period, save};
  for (std::size_t i = 0; i < gone.size(); ++i) EXPECT_EQ(gone[i]->window(), nullptr) << "thing " << i;
  EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
  EXPECT_EQ(children->viewControllers().size(), 2u) << "the pushed screen stays for her return";
  ASSERT_TRUE(QLCheckUpdate::updateAlert());
  EXPECT_TRUE(QLCheckUpdate::updateAlert()->window()) << "the forced update's alert stays";
  auto relogin = QLRiskControlManager::shareManager().reloginAlert();
  ASSERT_TRUE(relogin);
  EXPECT_TRUE(relogin->window());
  // A second later nothing may come back: no delayed step may bring any of them back.
  clock_.advance(fnd::Seconds(1));
  for (std::size_t i = 0; i < gone.size(); ++i) EXPECT_EQ(gone[i]->window(), nullptr) << "thing " << i;
  EXPECT_TRUE(chosen_.empty()) << "nothing was chosen for her";

  // Tapping the relogin alert's first button leads to the start screen, which must come from the
  // root now that nothing covers it.
  relogin->didClickOnBtn(0);
  clock_.advance(fnd::Seconds(1));
  ASSERT_NO_FATAL_FAILURE(expectTheStartScreenFromTheRoot());
  EXPECT_TRUE(QLCheckUpdate::updateAlert()->window());
}

// Her sign-out ends her sign-in before its request goes: what she had open goes with it, not
// when the server answers.
TEST_F(QLRootSignOutTest, SigningOutInTheSettingsTakesAwayWhatIsOverTheTabsAtOnce) {
  qltest::SignedInUser user;
  auto mine = root_->mineNavigationController();
  auto settings = std::make_shared<ui::ViewController>();
  mine->pushViewController(settings, false);
  auto picker = std::make_shared<ui::ViewController>();
  settings->presentViewController(picker, false);
  auto head = QLActionSheet::showWithItemBlock(
      [](QLActionSheetItemsProtocol& items) { items.addItemWithLabelText("相册", 0, true); },
      [this](long) { chosen_.push_back("album"); });
  clock_.advance(fnd::Seconds(1));

  bool answered = false;
  // The picker and the sheet must be gone as soon as the call returns, while the server has not
  // yet answered (answered stays false until respond).
  QLUserService::sharedUserService().logoutWithCompletion([&](const fnd::OptionalError&) { answered = true; });
  EXPECT_EQ(picker->view()->window(), nullptr);
  EXPECT_EQ(head->window(), nullptr);
  // Asks the router for the sign-in screen with no completion, so the start screen this test
  // checks is the one this call builds.
  QLPortalRouter::sharedRouter().presentLoginControllerWithCompletion({}, {});
  clock_.advance(fnd::Seconds(1));
  EXPECT_FALSE(answered);
  last().respond(200, "application/json", R"({"code": 99999, "msg": "success", "data": null})");
  ASSERT_TRUE(waitFor([&] { return answered; }));
  clock_.advance(fnd::Seconds(1));
  EXPECT_TRUE(chosen_.empty());
  expectTheStartScreenFromTheRoot();
}

// A screen over the tabs that notes, as it leaves, whether a parent is still signed in.
class QLRootSignOutLeavingScreen : public ui::ViewController {
 public:
  void viewWillDisappear(bool animated) override {
    ui::ViewController::viewWillDisappear(animated);
    // Notes whether a parent is still signed in at the moment the screen starts to leave; the test
    // expects false.
    signedInAsItLeft.push_back(QLUserService::sharedUserService().userAvailable());
  }
  std::vector<bool> signedInAsItLeft;
};

// What the sweep takes away leaves once her sign-in has ended: whatever it stores or sends on
// its way out is nobody's.
TEST_F(QLRootSignOutTest, WhatIsOverTheTabsLeavesAfterHerSignInHasEnded) {
  qltest::SignedInUser user;
  auto form = std::make_shared<QLRootSignOutLeavingScreen>();
  root_->childActivityNavigationController()->topViewController()->presentViewController(form, false);
  clock_.advance(fnd::Seconds(1));
  ASSERT_TRUE(form->view()->window());

  QLRiskControlManager::shareManager().handleRiskError(20003);
  EXPECT_EQ(form->view()->window(), nullptr);
  EXPECT_EQ(form->signedInAsItLeft, std::vector<bool>{false});
  QLRiskControlManager::shareManager().reloginAlert()->didClickOnBtn(0);
  clock_.advance(fnd::Seconds(1));
  // Dismisses the start flow without animation if it is up, so no presented screen is left for
  // TearDown.
  if (root_->presentedViewController()) root_->dismissViewController(false);
}

// How the tabs' parent left before the next sign-in.
enum class HerLeaving { Expiry, SignOutSheChose, NoSignOut, NeverSignedIn };

// The next sign-in goes through the user service alone: no sign-in screen, no caller's
// action after it. The root alone decides what the tabs' stacks become.
class QLRootHandOverTest : public QLRootSignOutTest {
 protected:
  // Pushes a screen on every tab, the learning park's too, and selects 学情.
  void openScreensOnEveryTab() {
    stacks_ = {root_->childActivityNavigationController(), root_->classNewsNavigationController(),
               root_->studyAnalyticsNavigationController(), root_->learningParkNavigationController(),
               root_->mineNavigationController()};
    // Every stack then holds its root and one pushed screen: size 2, as the assertion in the test
    // checks before the hand-over.
    for (const auto& stack : stacks_) stack->pushViewController(std::make_shared<ui::ViewController>(), false);
    root_->setSelectedIndex(2);
  }
  std::vector<std::size_t> stackSizes() const {
    std::vector<std::size_t> sizes;
    for (const auto& stack : stacks_) sizes.push_back(stack->viewControllers().size());
    return sizes;
  }

  std::vector<std::shared_ptr<QLNavigationController>> stacks_;
};

// Each case builds a fresh root, lets her leave in one of four ways, and then signs in the next
// account through userWantLogin alone. keeps says whether the stacks and 学情 stay, or every stack
// is popped to its root with 孩子 selected.
TEST_F(QLRootHandOverTest, ASignInOfAnotherParentWithNoCallersActionPopsEveryStack) {
  struct Case {
    const char* name;
    HerLeaving leaving;
    const char* herID;
    const char* nextID;
    bool keeps;  // the stacks and 学情, else every stack at its root on 孩子
  };
  const Case cases[] = {
      {"another parent after her expiry", HerLeaving::Expiry, "501", "502", false},
      {"she after her expiry", HerLeaving::Expiry, "501", "501", true},
      {"she after a sign-out she chose", HerLeaving::SignOutSheChose, "501", "501", false},
      {"another parent over her", HerLeaving::NoSignOut, "501", "502", false},
      {"she again over herself", HerLeaving::NoSignOut, "501", "501", true},
      {"a parent on tabs built for nobody", HerLeaving::NeverSignedIn, "501", "501", false},
      // An account without an id is nobody's: two in a row are two parents.
      {"an id-less account after an id-less account's expiry", HerLeaving::Expiry, "", "", false},
      {"an id-less account over an id-less account", HerLeaving::NoSignOut, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new root for each case, so no case's tabs or hand-over record carry into the next.
    root_ = std::make_shared<QLRootViewController>();
    QLRootTabBarController::setAppRoot(root_);
    window_->setRootViewController(root_);
    std::unique_ptr<qltest::SignedInUser> her;
    // In the NeverSignedIn case nobody is signed in when the tabs are built, so even "501" signing
    // in counts as a new parent.
    if (c.leaving != HerLeaving::NeverSignedIn) her = std::make_unique<qltest::SignedInUser>("c0ffee", c.herID);
    root_->resetViewControllers();
    openScreensOnEveryTab();
    ASSERT_EQ(stackSizes(), (std::vector<std::size_t>{2, 2, 2, 2, 2}));

    if (c.leaving == HerLeaving::Expiry) {
      QLRiskControlManager::shareManager().handleRiskError(20003);
      ASSERT_TRUE(QLRiskControlManager::shareManager().reloginAlert());
      QLRiskControlManager::shareManager().reloginAlert()->didClickOnBtn(0);
      clock_.advance(fnd::Seconds(1));
      ASSERT_NO_FATAL_FAILURE(expectTheStartScreenFromTheRoot());
    } else if (c.leaving == HerLeaving::SignOutSheChose) {
      ASSERT_TRUE(QLUserService::sharedUserService().userWantLogout());
    }
    auto next = std::make_shared<QLUser>();
    next->setToken("d00d");
    next->setUserID(c.nextID);
    ASSERT_TRUE(QLUserService::sharedUserService().userWantLogin(next));

    const std::size_t pushed = c.keeps ? 2 : 1;
    // Each of the five stacks has 2 screens when kept, or 1 (its root) when handed over. For
    // example, "she after her expiry" keeps 2 on each and index 2.
    EXPECT_EQ(stackSizes(), (std::vector<std::size_t>(5, pushed)));
    EXPECT_EQ(root_->selectedIndex(), c.keeps ? 2u : 0u);
    EXPECT_EQ(root_->tabBarView()->selectedIndex(), c.keeps ? 2 : 0);
    EXPECT_FALSE(root_->viewControllers().empty());
    // Dismisses any start flow and signs out whoever is in before her record goes, so the next
    // case starts from no sign-in.
    if (root_->presentedViewController()) root_->dismissViewController(false);
    qltest::signOutWhoeverSignedIn();
    her.reset();
  }
}

// Her tabs stayed through her expiry, and the configuration fetched at her return shows the
// learning park, which it did not before: 我的 moves from the fourth item to the fifth. The item
// the bar selects and the tab on screen are the same one.
TEST_F(QLRootHandOverTest, AtHerReturnAfterHerTabMovedInTheBarTheBarAndTheScreenAgree) {
  qltest::SignedInUser her("c0ffee", "501");
  // This fixture writes no configuration before building, and the test asserts four tabs, so 我的 is
  // the fourth item at index 3.
  ASSERT_EQ(root_->viewControllers().size(), 4u);
  ui::TouchDriver::tap(*root_->tabBarView()->itemAtIndex(3));
  ASSERT_EQ(root_->selectedViewController(), root_->mineNavigationController());
  QLRiskControlManager::shareManager().handleRiskError(20003);
  QLRiskControlManager::shareManager().reloginAlert()->didClickOnBtn(0);
  clock_.advance(fnd::Seconds(1));

  qltest::SignedInUser back("c0ffee2", "501");
  if (root_->presentedViewController()) root_->dismissViewController(false);
  // The configuration at her return turns on the learning park. The rebuild moves 我的 to index 4
  // while her stack is kept.
  QLConfigService::sharedConfigService().dealWithJsonData(fnd::Json{{"isDisplayLearningCenter", true}});
  ASSERT_EQ(root_->viewControllers().size(), 5u);
  const std::vector<std::pair<std::shared_ptr<QLNavigationController>, std::string>> titles{
      {root_->childActivityNavigationController(), "孩子"}, {root_->classNewsNavigationController(), "动态"},
      {root_->studyAnalyticsNavigationController(), "学情"}, {root_->learningParkNavigationController(), "学习乐园"},
      {root_->mineNavigationController(), "我的"}};
  std::string shown;
  // Finds the title of the stack that is really on screen, to compare it with the item the bar has
  // selected.
  for (const auto& [stack, title] : titles) {
    if (stack == root_->selectedViewController()) shown = title;
  }
  const auto barIndex = root_->tabBarView()->selectedIndex();
  ASSERT_GE(barIndex, 0);
  EXPECT_EQ(root_->tabBarView()->itemAtIndex(barIndex)->titleForState(ui::ControlStateNormal), shown);
  // The bar's selected index and the controller's selected index must be the same number, not just
  // point to tabs with the same title.
  EXPECT_EQ(static_cast<std::size_t>(barIndex), root_->selectedIndex());
}

}  // namespace

