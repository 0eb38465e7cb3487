#include "core/services/QLPushService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/model/QLEnviroment.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/portal/QLPortal.h"
#include "core/portal/QLTabRootLink.h"
#include "core/services/QLUserService.h"
#include "fnd/Clock.h"
#include "fnd/UserDefaults.h"
#include "kit/QLAlertButtonItem.h"
#include "kit/QLAlertContainerView.h"
#include "kit/QLAlertView.h"
#include "push/PushClient.h"
#include "tests/support/SignedInUser.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/TouchDriver.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using fnd::Json;
using namespace std::chrono_literals;

std::vector<std::string> pushServiceLabelTexts(const ui::View& view) {
  std::vector<std::string> texts;
  if (auto label = dynamic_cast<const ui::Label*>(&view); label && !label->text().empty()) {
    texts.push_back(label->text());
  }
  for (const auto& sub : view.subviews()) {
    for (auto& text : pushServiceLabelTexts(*sub)) texts.push_back(std::move(text));
  }
  return texts;
}

// The push client is the process's: the calls of earlier tests come before this test's.
std::size_t& pushCallsBeforeTheTest() {
  static std::size_t count = 0;
  return count;
}

// The push client's calls made by this test.
std::vector<push::PushClient::Call> pushServiceCalls() {
  const auto calls = push::PushClient::shared().calls();
  return {calls.begin() + static_cast<std::ptrdiff_t>(pushCallsBeforeTheTest()), calls.end()};
}

std::vector<std::string> pushServiceCallNames() {
  std::vector<std::string> names;
  for (const auto& call : pushServiceCalls()) names.push_back(call.method);
  return names;
}

// The push service with the two tab links registered in the portal as recorders, requests on
// the recording transport and the clock in the test's hands.
class QLPushServiceTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    pushCallsBeforeTheTest() = push::PushClient::shared().calls().size();
    window_->makeKeyAndVisible();
    for (const char* path : {"/behavior", "/feedstatus"}) {
      // The portal's registry is the process's: the handler stays after the test, and then
      // answers nothing.
      QLPortal::registerPortalWithURL(
          ql_deepLinkURL(path), [alive = std::weak_ptr(alive_), this](const std::optional<fnd::Url>& url,
                                                                      bool needTransfer,
                                                                      const QLPortal::ViewControllerPtr&)
                                    -> std::shared_ptr<ui::ViewController> {
            if (alive.expired()) return nullptr;
            if (needTransfer && url) transfers_.push_back(url->absoluteString());
            return tabRoot_;
          });
    }
  }
  // The flag is the process's, and the tests' reads a local of theirs.
  void TearDown() override {
    QLPushService::setLaunchingFlag(nullptr);
    SimRequestTestFixture::TearDown();
  }

  static void setState(ui::ApplicationState state) {
    auto& application = ui::Application::shared();
    application.becomeActive();
    if (state == ui::ApplicationState::Active) return;
    application.resignActive();
    if (state == ui::ApplicationState::Background) application.enterBackground();
  }

  // The box inside the container on screen.
  static std::shared_ptr<QLAlertView> shownAlert() {
    auto container = QLAlertContainerView::currentAlertView();
    if (!container || !container->isVisible()) return nullptr;
    std::function<std::shared_ptr<QLAlertView>(const std::shared_ptr<ui::View>&)> find =
        [&find](const std::shared_ptr<ui::View>& view) -> std::shared_ptr<QLAlertView> {
      if (auto box = std::dynamic_pointer_cast<QLAlertView>(view)) return box;
      for (const auto& sub : view->subviews()) {
        if (auto box = find(sub)) return box;
      }
      return nullptr;
    };
    return find(container);
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
  std::shared_ptr<ui::ViewController> tabRoot_ = std::make_shared<ui::ViewController>();
  std::vector<std::string> transfers_;
  // Gone with the test: what the portal's handlers of this test ask before they touch it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// What the service does once in a process: it reads the stored ids when first asked for, and
// holds a launch message only until the process's first screen has settled.
class QLPushServiceFreshProcessTest : public QLPushServiceTest {};

TEST_F(QLPushServiceTest, AMessageOpensItsScreenAtOnceUnlessTheAppIsInUseThenItAsksFirst) {
  const std::string behavior = "quillor://" + fnd::Settings::shared().deepLinkHost + "/behavior?tab=1";
  const std::string feed = "quillor://" + fnd::Settings::shared().deepLinkHost + "/feedstatus";
  struct Type {
    std::int64_t msgType;
    std::string link;  // empty: opens nothing
  };
  const Type types[] = {{15, behavior}, {14, feed}, {3, ""}};
  struct Situation {
    const char* name;
    ui::ApplicationState state;
    bool launching;
    bool fromLaunch;
    bool asks;
  };
  // Only the delegate's launching flag tells the launch apart; what the caller passes as
  // "from launch" is not read.
  const Situation situations[] = {
      {"background", ui::ApplicationState::Background, false, false, false},
      {"inactive", ui::ApplicationState::Inactive, false, false, false},
      {"active and launching", ui::ApplicationState::Active, true, true, false},
      {"active and launching, not passed as from launch", ui::ApplicationState::Active, true, false, false},
      {"active", ui::ApplicationState::Active, false, false, true},
      {"active, passed as from launch after the launch", ui::ApplicationState::Active, false, true, true},
  };
  qltest::SignedInUser parent;
  // The application is the process's: what earlier tests opened stays in its list.
  const std::size_t openedBefore = ui::Application::shared().openedURLs().size();
  bool launching = false;
  QLPushService::setLaunchingFlag([&launching] { return launching; });
  QLPushService::sharedInstance().firstScreenDidSettle();
  for (const Situation& situation : situations) {
    for (const Type& type : types) {
      for (bool withContent : {true, false}) {
        for (const char* answer : situation.asks ? std::vector<const char*>{"看看", "取消"}
                                                 : std::vector<const char*>{""}) {
          SCOPED_TRACE(std::string(situation.name) + " type " + std::to_string(type.msgType) +
                       (withContent ? " with content " : " without content ") + answer);
          setState(situation.state);
          launching = situation.launching;
          transfers_.clear();
          Json payload = {{"msgType", type.msgType}};
          if (withContent) payload["content"] = "王老师发布了新的班级动态";
          QLPushService::sharedInstance().handleNotification(payload, situation.fromLaunch);
          clock_.advance(1s);

          bool opens = !type.link.empty();
          if (situation.asks) {
            auto alert = shownAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(pushServiceLabelTexts(*alert),
                      (std::vector<std::string>{withContent ? "王老师发布了新的班级动态" : "收到一条消息",
                                                "取消", "看看"}));
            EXPECT_TRUE(transfers_.empty());
            ui::TouchDriver::tap(*alert->buttons()[std::string(answer) == "取消" ? 0 : 1]);
            opens = opens && std::string(answer) == "看看";
            clock_.advance(0.099s);
            EXPECT_TRUE(transfers_.empty());
            clock_.advance(0.002s);
          } else {
            EXPECT_FALSE(shownAlert());
          }
          EXPECT_EQ(transfers_, opens ? std::vector<std::string>{type.link} : std::vector<std::string>{});
          clock_.advance(1s);
          ASSERT_FALSE(shownAlert());
        }
      }
    }
  }
  // Nothing the system was asked to open: the links are the app's own.
  EXPECT_EQ(ui::Application::shared().openedURLs().size(), openedBefore);
}

TEST_F(QLPushServiceFreshProcessTest, ALaunchMessageWaitsUntilTheFirstScreenHasSettled) {
  qltest::SignedInUser parent;
  QLPushService::setLaunchingFlag([] { return true; });
  auto& service = QLPushService::sharedInstance();
  service.handleNotification({{"msgType", 15}}, true);
  clock_.advance(1s);
  EXPECT_TRUE(transfers_.empty());
  service.firstScreenDidSettle();
  clock_.advance(0.099s);
  EXPECT_TRUE(transfers_.empty());
  clock_.advance(0.002s);
  EXPECT_EQ(transfers_.size(), 1u);
  // Settled once: a later settling opens nothing again, a later launch message opens at once.
  service.firstScreenDidSettle();
  service.handleNotification({{"msgType", 14}}, true);
  clock_.advance(0.1s);
  ASSERT_EQ(transfers_.size(), 2u);
  EXPECT_NE(transfers_.back().find("/feedstatus"), std::string::npos);
}

// The payload names nobody: with nobody signed in it is only the push client's, whatever the
// app is doing.
TEST_F(QLPushServiceTest, AMessageWhileNobodyIsSignedInShowsAndOpensNothing) {
  bool launching = false;
  QLPushService::setLaunchingFlag([&launching] { return launching; });
  auto& service = QLPushService::sharedInstance();
  const Json payload = {{"msgType", 14}, {"content", "王老师发布了新的班级动态"}};
  struct Situation {
    const char* name;
    ui::ApplicationState state;
    bool launching;
  };
  for (const Situation& situation : {Situation{"in use", ui::ApplicationState::Active, false},
                                     Situation{"in the background", ui::ApplicationState::Background, false},
                                     Situation{"launching", ui::ApplicationState::Active, true}}) {
    SCOPED_TRACE(situation.name);
    setState(situation.state);
    launching = situation.launching;
    const std::size_t handed = push::PushClient::shared().calls().size();
    service.handleNotification(payload, situation.launching);
    clock_.advance(1s);
    service.firstScreenDidSettle();
    clock_.advance(1s);
    EXPECT_FALSE(shownAlert());
    EXPECT_TRUE(transfers_.empty());
    ASSERT_EQ(push::PushClient::shared().calls().size(), handed + 1);
    EXPECT_EQ(push::PushClient::shared().calls().back(), (push::PushClient::Call{"handleNotification", payload}));
  }
  // Nor after a sign-in: it was for nobody.
  qltest::SignedInUser parent;
  clock_.advance(1s);
  EXPECT_FALSE(shownAlert());
  EXPECT_TRUE(transfers_.empty());
}

// A message is hers: once her sign-in has ended, 看看, a held launch message or a transfer on its
// way opens nothing for whoever comes next.
TEST_F(QLPushServiceTest, HerMessageOpensNothingOnceHerSignInHasEnded) {
  bool launching = true;
  QLPushService::setLaunchingFlag([&launching] { return launching; });
  auto& service = QLPushService::sharedInstance();
  const Json payload = {{"msgType", 15}, {"content", "王小雨今天获得了积极发言表扬"}};
  // The launch's message, held for the first screen (or on its way to it once that has
  // settled), when her sign-in ends and his begins.
  auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
  service.handleNotification(payload, true);
  her.reset();
  auto him = std::make_unique<qltest::SignedInUser>("d00d", "502");
  service.firstScreenDidSettle();
  clock_.advance(1s);
  EXPECT_TRUE(transfers_.empty());
  him.reset();

  // The app in use: her 看看 after her sign-in ended, and her 看看 just before it ended.
  launching = false;
  setState(ui::ApplicationState::Active);
  for (bool lookedBeforeTheEnd : {false, true}) {
    SCOPED_TRACE(lookedBeforeTheEnd ? "looked before the end" : "looked after the end");
    her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
    service.handleNotification(payload, false);
    clock_.advance(1s);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    if (lookedBeforeTheEnd) ui::TouchDriver::tap(*alert->buttons()[1]);  // 看看
    her.reset();
    him = std::make_unique<qltest::SignedInUser>("d00d", "502");
    if (!lookedBeforeTheEnd) ui::TouchDriver::tap(*alert->buttons()[1]);
    clock_.advance(1s);
    EXPECT_TRUE(transfers_.empty());
    him.reset();
  }
}

TEST_F(QLPushServiceTest, RemoteNotificationsAskForBadgeSoundAndAlert) {
  auto& application = ui::Application::shared();
  QLPushService::sharedInstance().registerRemoteNotification();
  fnd::RunLoop::main().runUntilIdle();
  // Badge 1, sound 2, alert 4.
  EXPECT_EQ(application.currentUserNotificationSettings().types, 7u);
  EXPECT_TRUE(application.isRegisteredForRemoteNotifications());
}

TEST_F(QLPushServiceTest, EveryPayloadReachesThePushClientANullOneToo) {
  auto& service = QLPushService::sharedInstance();
  service.firstScreenDidSettle();
  service.handleNotification(nullptr, true);
  service.handleNotification({{"msgType", 14}}, false);
  const auto calls = pushServiceCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (push::PushClient::Call{"handleNotification", nullptr}));
  EXPECT_EQ(calls[1], (push::PushClient::Call{"handleNotification", {{"msgType", 14}}}));
}

// A message whose extra entry a sender nested 100,000 levels deep: the app goes on, and the
// message is still a message.
TEST_F(QLPushServiceTest, AMessageNestedFarTooDeepStillAsksAndTheClientKeepsNull) {
  qltest::SignedInUser parent;
  auto& service = QLPushService::sharedInstance();
  service.firstScreenDidSettle();
  setState(ui::ApplicationState::Active);
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  service.handleNotification(
      Json::parse(R"({"msgType":14,"content":"王老师发布了新的班级动态","extra":)" + deep + "}"), false);
  clock_.advance(1s);
  const auto calls = pushServiceCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (push::PushClient::Call{"handleNotification", nullptr}));
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(pushServiceLabelTexts(*alert), (std::vector<std::string>{"王老师发布了新的班级动态", "取消", "看看"}));
}

TEST_F(QLPushServiceTest, ATokenWhileSignedOutStoresTheIdsAndTheNextSignInSendsThem) {
  auto& service = QLPushService::sharedInstance();
  service.startPush(Json::object());
  service.registerDeviceToken({0xDE, 0xAD, 0x01, 0xFF});
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(QLEnviroment::enviroment().pushToken(), "dead01ff");
  const auto& identifier = service.pushIdentifier();
  ASSERT_FALSE(identifier->isInvalid());
  EXPECT_EQ(fnd::UserDefaults::standard().object(kQLPushIdentifierDefaultsKey),
            (Json{{"bPushChannelID", identifier->bPushChannelID()}, {"bPushUserID", identifier->bPushUserID()}}));
  EXPECT_EQ(sent(), 0u);

  qltest::SignedInUser parent;
  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(last().method(), "GET");
  const std::string& url = last().url();
  EXPECT_EQ(url.rfind("http://api.test/parent/user/add-device?", 0), 0u) << url;
  EXPECT_NE(url.find("bPushChannelID=" + identifier->bPushChannelID()), std::string::npos) << url;
  EXPECT_NE(url.find("bPushUserID=" + identifier->bPushUserID()), std::string::npos) << url;

  // Signed in, each binding sends the ids again.
  service.registerDeviceToken({0xDE, 0xAD, 0x01, 0xFF});
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(sent(), 2u);
}

// A sign-out forgets the ids; the next sign-in binds the channel again and tells the server, so
// its record names the parent signed in now.
TEST_F(QLPushServiceTest, ASignInAfterASignOutThatForgotTheIdsBindsAgainAndSendsThem) {
  auto& service = QLPushService::sharedInstance();
  service.startPush(Json::object());
  service.registerDeviceToken({0xDE, 0xAD, 0x01, 0xFF});
  fnd::RunLoop::main().runUntilIdle();
  const std::string channel = service.pushIdentifier()->bPushChannelID();
  const std::string userID = service.pushIdentifier()->bPushUserID();
  ASSERT_FALSE(channel.empty());
  service.pushIdentifier()->setBPushUserID("");
  service.pushIdentifier()->setBPushChannelID("");
  ASSERT_TRUE(service.pushIdentifier()->writePushIdentifier(fnd::UserDefaults::standard()));
  const auto before = pushServiceCallNames();
  const auto binds = std::count(before.begin(), before.end(), "bindChannel");

  qltest::SignedInUser parent;
  fnd::RunLoop::main().runUntilIdle();
  const auto names = pushServiceCallNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "bindChannel"), binds + 1);
  EXPECT_EQ(service.pushIdentifier()->bPushChannelID(), channel);
  EXPECT_EQ(service.pushIdentifier()->bPushUserID(), userID);
  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(last().url().rfind("http://api.test/parent/user/add-device?", 0), 0u) << last().url();
  EXPECT_NE(last().url().find("bPushChannelID=" + channel), std::string::npos) << last().url();
}

TEST_F(QLPushServiceFreshProcessTest, ALaunchWithStoredIdsAndNobodySignedInUnbindsAndCleansBeforeRegistering) {
  fnd::UserDefaults::standard().set(kQLPushIdentifierDefaultsKey,
                                    {{"bPushChannelID", "c1"}, {"bPushUserID", "u1"}});
  auto& service = QLPushService::sharedInstance();
  ASSERT_EQ(service.pushIdentifier()->bPushUserID(), "u1");
  service.startPush({{"k", 1}});
  EXPECT_EQ(pushServiceCallNames(), (std::vector<std::string>{"unbindChannel", "registerChannel"}));
  EXPECT_EQ(pushServiceCalls()[1].arguments,
            (Json{{"launchOptions", {{"k", 1}}}, {"pushMode", 1}}));
  EXPECT_TRUE(push::PushClient::shared().isRegisteredWithApiKey(fnd::Settings::shared().pushApiKey));
  EXPECT_TRUE(service.pushIdentifier()->isInvalid());
  EXPECT_TRUE(fnd::UserDefaults::standard().object(kQLPushIdentifierDefaultsKey).is_null());
  EXPECT_TRUE(ui::Application::shared().isRegisteredForRemoteNotifications());
}

TEST_F(QLPushServiceFreshProcessTest, ASignedInLaunchKeepsTheStoredIds) {
  qltest::SignedInUser parent;
  fnd::UserDefaults::standard().set(kQLPushIdentifierDefaultsKey,
                                    {{"bPushChannelID", "c1"}, {"bPushUserID", "u1"}});
  auto& service = QLPushService::sharedInstance();
  service.startPush(Json::object());
  EXPECT_EQ(pushServiceCallNames(), (std::vector<std::string>{"registerChannel"}));
  EXPECT_EQ(service.pushIdentifier()->bPushUserID(), "u1");
}

TEST_F(QLPushServiceFreshProcessTest, ABindingWithoutIdsRemovesTheStoredOnesAndSendsNothing) {
  fnd::UserDefaults::standard().set(kQLPushIdentifierDefaultsKey,
                                    {{"bPushChannelID", "c1"}, {"bPushUserID", "u1"}});
  auto& service = QLPushService::sharedInstance();
  qltest::SignedInUser parent;
  ASSERT_EQ(sent(), 1u);  // the sign-in sends the stored ids
  // No channel registered: the binding fails without ids.
  service.registerDeviceToken({0x01});
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(service.pushIdentifier()->isInvalid());
  EXPECT_TRUE(fnd::UserDefaults::standard().object(kQLPushIdentifierDefaultsKey).is_null());
  EXPECT_EQ(sent(), 1u);
}

}  // namespace
