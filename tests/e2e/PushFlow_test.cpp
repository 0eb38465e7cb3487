#include <gtest/gtest.h>

#include <nlohmann/json.hpp>


#include <filesystem>
#include <memory>
#include <string>

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "core/model/QLConfigService.h"
#include "core/model/QLPushIdentifier.h"
#include "core/net/QLCommonRequest.h"
#include "core/portal/QLPortalRouter.h"
#include "core/services/QLPushService.h"
#include "core/services/QLRiskControlManager.h"
#include "core/services/QLUserService.h"
#include "features/child/QLChildActivityViewController.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "kit/QLAlertContainerView.h"
#include "kit/QLNavigationController.h"
#include "tests/e2e/NextParentApp.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"
#include "ui/ScrollView.h"

namespace {

// A launch of the app, signed in as 李静 or not, against the session's own demo server.
class PushFlowTest : public qltest::NextParentApp {
 protected:
  // Starts as quillor-sim does with `arguments` (its --launch-push among them).
  void start(bool signedIn, const std::vector<std::string>& arguments = {}) {
    std::string error;
    auto options = sim::Options::parse(arguments, error);
    ASSERT_TRUE(options) << error;
    ASSERT_NO_FATAL_FAILURE(startSession(*options, signedIn ? Parent::DemoParent : Parent::Nobody));
    launchApp(options->launchOptions());
  }

  std::shared_ptr<QLChildActivityViewController> childScreen() const {
    auto root = QLAppDelegate::current()->rootViewController();
    return std::dynamic_pointer_cast<QLChildActivityViewController>(
        root->childActivityNavigationController()->viewControllers().front());
  }
};

TEST_F(PushFlowTest, ALaunchFromABehaviourMessageOpensTheBehaviourPageWithoutAsking) {
  start(true, {"--launch-push", R"({"msgType": 15, "content": "新的行为记录"})"});
  auto root = QLAppDelegate::current()->rootViewController();
  // The message opens once the launch's configuration has rebuilt the tabs.
  ASSERT_TRUE(waitWithTheClock(
      [&] {
        return !root->viewControllers().empty() && childScreen() &&
               childScreen()->backScrollView()->contentOffset().x == 375;
      }));
  ASSERT_EQ(run("advance 1s\n"), "");
  EXPECT_EQ(root->selectedIndex(), 0u);
  ASSERT_TRUE(childScreen());
  // The second page of the 375-point-wide screen.
  EXPECT_EQ(childScreen()->backScrollView()->contentOffset().x, 375);
  EXPECT_EQ(QLAlertContainerView::currentAlertView(), nullptr);
  EXPECT_NE(run("expect \"新的行为记录\"\n"), "");
}

TEST_F(PushFlowTest, AFeedMessageWhileInUseAsksAndLookingOpensTheFeedTab) {
  start(true);
  auto root = QLAppDelegate::current()->rootViewController();
  ASSERT_EQ(run("advance 1s\npush {\"msgType\": 14, \"content\": \"王老师发布了新的班级动态\"}\nadvance 1s\n"
                "expect \"王老师发布了新的班级动态\"\n"),
            "");
  EXPECT_EQ(root->selectedIndex(), 0u);
  ASSERT_EQ(run("tap \"看看\"\nadvance 1s\n"), "");
  EXPECT_EQ(root->selectedIndex(), 1u);
  EXPECT_NE(run("expect \"王老师发布了新的班级动态\"\n"), "");
}

// The push service treats a launch's message at the first screen of the process, once: the
// launch this case is about is the first of a process.
class PushFlowFreshProcessTest : public PushFlowTest {};

// The payload names nobody: with nobody signed in it is for no one, also once a parent signs in.
TEST_F(PushFlowFreshProcessTest, AMessageWhileNobodyIsSignedInShowsAndOpensNothingAlsoAfterTheSignIn) {
  int tabRebuilds = 0;
  auto rebuilt = fnd::NotificationCenter::defaultCenter().addObserver(
      kQLConfigTabbarReloadNotification, nullptr, [&](const fnd::Notification&) { ++tabRebuilds; });
  start(false, {"--launch-push", R"({"msgType": 14})"});
  auto root = QLAppDelegate::current()->rootViewController();
  ASSERT_EQ(run("advance 20ms\nadvance 1s\nexpect \"免费注册\"\n"
                "push {\"msgType\": 15, \"content\": \"王小雨今天获得了积极发言表扬\"}\nadvance 1s\n"),
            "");
  EXPECT_NE(run("expect \"王小雨今天获得了积极发言表扬\"\n"), "") << "a message shown to nobody";
  EXPECT_EQ(QLAlertContainerView::currentAlertView(), nullptr);
  // The launch's configuration first; the one fetched with the sign-in lands well after the
  // start screen has gone, and rebuilds the tabs on the children tab.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return tabRebuilds == 1; }, fnd::Seconds(30)));
  session_->demoServer()->setFault("/parent/app/config", DemoFault::slow(fnd::Seconds(2)));
  ASSERT_EQ(run("tap \"登录\"\nadvance 1s\ntap \"输入手机号\"\ntype \"13812345678\"\ntap \"输入密码\"\n"
                "type \"quillor123\"\ntap \"登录\"\n"),
            "");
  ASSERT_TRUE(waitWithTheClock(
      [&] { return root->presentedViewController() == nullptr && tabRebuilds == 2; }));
  session_->demoServer()->clearFault("/parent/app/config");
  // Neither message opened its screen: she is on the children tab, on its first page.
  ASSERT_EQ(run("advance 1s\n"), "");
  EXPECT_EQ(root->selectedIndex(), 0u);
  ASSERT_TRUE(childScreen());
  EXPECT_EQ(childScreen()->backScrollView()->contentOffset().x, 0);
  EXPECT_EQ(QLAlertContainerView::currentAlertView(), nullptr);
}

TEST_F(PushFlowTest, TheDeviceIsAddedForTheParentOnceSheSignsInAndDroppedWhenSheSignsOut) {
  start(false);
  ASSERT_EQ(run("advance 20ms\nwait 500ms\n"), "");
  const auto& identifier = QLPushService::sharedInstance().pushIdentifier();
  ASSERT_FALSE(identifier->isInvalid());
  EXPECT_TRUE(requestsTo("/parent/user/add-device").empty());

  ASSERT_EQ(run("tap \"登录\"\nadvance 1s\ntap \"输入手机号\"\ntype \"13712345678\"\ntap \"输入密码\"\n"
                "type \"quillor123\"\ntap \"登录\"\n"),
            "");
  auto& devices = session_->demoServer()->devices();
  ASSERT_TRUE(waitWithTheClock([&] { return !devices.devicesOf("13712345678").empty(); }));
  auto added = requestsTo("/parent/user/add-device");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].method, "GET");
  EXPECT_EQ(added[0].query.value("bPushChannelID", ""), identifier->bPushChannelID());
  EXPECT_EQ(added[0].query.value("bPushUserID", ""), identifier->bPushUserID());
  EXPECT_EQ(devices.devicesOf("13712345678"),
            (std::vector<DemoDevices::Device>{{identifier->bPushChannelID(), identifier->bPushUserID()}}));

  const auto done = std::make_shared<bool>(false);
  QLUserService::sharedUserService().logoutWithCompletion([done](const fnd::OptionalError&) { *done = true; });
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return *done; }, fnd::Seconds(5)));
  EXPECT_TRUE(devices.devicesOf("13712345678").empty());
}

// One session's app binds the channel with its home's device token, and she signs out, which
// forgets the ids (her logout is lost, so the server keeps her sign-in); the next session, on a
// home whose launch makes another token, signs her in: it tells the server only of the channel
// its own launch bound, never of the token an earlier home's launch had.
TEST_F(PushFlowTest, ASignInTellsTheServerOnlyTheChannelOfThisLaunch) {
  start(true);
  ASSERT_TRUE(waitWithTheClock([&] { return !session_->demoServer()->devices().devicesOf("13812345678").empty(); }));
  session_->demoServer()->setFault("/parent/user/logout", DemoFault::drop());
  const auto signedOut = std::make_shared<bool>(false);
  QLUserService::sharedUserService().logoutWithCompletion([signedOut](const fnd::OptionalError&) { *signedOut = true; });
  ASSERT_TRUE(waitWithTheClock([&] { return *signedOut; }));
  EndToEndApp::TearDown();
  std::filesystem::remove(home() / "Library" / "DeviceToken");

  start(true);
  const auto& identifier = QLPushService::sharedInstance().pushIdentifier();
  ASSERT_TRUE(waitWithTheClock([&] { return !identifier->isInvalid() && requestsTo("/parent/user/add-device").size() >= 2; }));
  const auto answered = sendOneRoundThroughTheServer();
  ASSERT_TRUE(waitWithTheClock([&] { return *answered; }));
  const auto added = requestsTo("/parent/user/add-device");
  EXPECT_EQ(added.size(), 2u);
  for (const auto& request : added) {
    EXPECT_EQ(request.query.value("bPushChannelID", ""), identifier->bPushChannelID());
    EXPECT_EQ(request.query.value("bPushUserID", ""), identifier->bPushUserID());
  }
}

// The server's record of this device after 李静 leaves it, by an expiry or by a sign-out whose
// logout never reached the server, and 张伟 signs in: the channel is his alone.
class PushFlowChannelTest : public PushFlowTest, public ::testing::WithParamInterface<bool /*expiry*/> {};

TEST_P(PushFlowChannelTest, AfterHerSignInEndsAndHisBeginsTheDevicesChannelIsHisAlone) {
  constexpr const char* kLiJing = "13812345678";
  constexpr const char* kZhangWei = "13712345678";
  start(true);
  ASSERT_TRUE(configurationArrived());
  auto& devices = session_->demoServer()->devices();
  ASSERT_TRUE(waitWithTheClock([&] { return !devices.devicesOf(kLiJing).empty(); }));
  const auto hers = devices.devicesOf(kLiJing);
  ASSERT_EQ(hers.size(), 1u);

  if (GetParam()) {
    session_->demoServer()->setFault("/parent/user/get-user-info", DemoFault::code(20003));
    QLCommonRequest::requestPathQueryParam("/parent/user/get-user-info", std::nullopt, fnd::Json::object(),
                                           [](const auto&, const fnd::Json&) {}, [](const auto&, const fnd::Error&) {});
    ASSERT_TRUE(waitWithTheClock([] { return QLRiskControlManager::shareManager().reloginAlert() != nullptr; }));
    session_->demoServer()->clearFault("/parent/user/get-user-info");
    ASSERT_EQ(run("advance 1s\ntap \"确认\"\nadvance 1s\n"), "");
  } else {
    session_->demoServer()->setFault("/parent/user/logout", DemoFault::drop());
    const auto done = std::make_shared<bool>(false);
    QLUserService::sharedUserService().logoutWithCompletion([done](const fnd::OptionalError&) { *done = true; });
    ASSERT_TRUE(waitWithTheClock([&] { return *done; }));
    session_->demoServer()->clearFault("/parent/user/logout");
    QLPortalRouter::sharedRouter().presentLoginControllerWithCompletion({}, {});
    ASSERT_EQ(run("advance 1s\n"), "");
  }
  EXPECT_EQ(devices.devicesOf(kLiJing), hers) << "nothing told the server she left";
  ASSERT_NO_FATAL_FAILURE(signInFromTheStartScreen(kZhangWei));
  ASSERT_TRUE(waitWithTheClock([&] { return !devices.devicesOf(kZhangWei).empty(); }));
  EXPECT_EQ(devices.devicesOf(kZhangWei), hers);
  EXPECT_TRUE(devices.devicesOf(kLiJing).empty());
}

INSTANTIATE_TEST_SUITE_P(HerLeaving, PushFlowChannelTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByAnExpiry" : "ByASignOutWhoseLogoutWasLost"; });

}  // namespace
