#include "app/QLAppDelegate.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>

#include "analytics/AnalyticsClient.h"
#include "app/QLLaunchScreenViewController.h"
#include "app/QLRootViewController.h"
#include "app/QuillorApp.h"
#include "core/model/QLConfigService.h"
#include "core/model/QLEnviroment.h"
#include "core/model/QLUser.h"
#include "core/model/QLVersion.h"
#include "core/net/QLCommonRequest.h"
#include "core/net/SimRequest.h"
#include "core/services/QLUserService.h"
#include "features/account/QLGuideViewController.h"
#include "features/account/QLUserGuideManager.h"
#include "fnd-testing/StepExecutor.h"
#include "fnd-testing/TemporaryHome.h"
#include "crashreporter/CrashReporter.h"
#include "fnd/Clock.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Paths.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "fnd/SystemNotifications.h"
#include "fnd/UserDefaults.h"
#include "tests/support/SignedInUser.h"
#include "gfx/TextAttributes.h"
#include "kit/QLAlertContainerView.h"
#include "kit/SimAlertView.h"
#include "kit/SimLineView.h"
#include "net-testing/FakeTransport.h"
#include "push/PushClient.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationBar.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "webimage/ImageCache.h"

namespace {

// The app launched as main() launches it, in a home of its own, its requests on a recording
// transport.
class QLAppDelegateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    // These launches open no page: the web engine's start at idle would only cost them.
    auto settings = fnd::Settings::shared();
    settings.startWebEngineWhenIdle = false;
    fnd::Settings::override(settings);
    serverAddressBefore_ = SimRequest::serverAddress();
    SimRequest::setTransport(transport_);
  }
  // The launch's delayed steps run and its requests end here: left to a later test, the start
  // screen would come over this test's root, keeping it alive, and the configuration still on
  // its way would hold the next launch's message.
  void TearDown() override {
    clock_.advance(fnd::Seconds(1));
    {
      fnd::testing::StepExecutor background(fnd::globalQueue());
      transport_->failPending();
      background.runAll();
      fnd::RunLoop::main().runUntilIdle();
    }
    SimRequest::setTransport(nullptr);
    SimRequest::setServerAddress(serverAddressBefore_);
  }
  void signIn() { signedIn_.emplace(); }
  // Launches as on a start after the first of this version unless the guide is asked for.
  std::shared_ptr<QLAppDelegate> launch(const fnd::Json& options = fnd::Json::object()) {
    if (!guideDue_) fnd::UserDefaults::standard().set(QLUserGuideManager::kVersionGuideKey, QLVersion::version());
    QLRegisterClassLoadHooks();
    // The window shows the launch screen only until the start-up steps put the root there.
    // The hook stays for the whole process (there is no taking it back): past this test it
    // does nothing.
    ui::ViewController::addViewWillAppearHook([alive = std::weak_ptr<bool>(alive_), this](
                                                  ui::ViewController& controller, bool) {
      if (alive.expired() || launchScreen_) return;
      if (auto delegate = QLAppDelegate::current(); delegate && delegate->window()) {
        launchScreen_ = std::dynamic_pointer_cast<QLLaunchScreenViewController>(
            delegate->window()->rootViewController());
      }
      (void)controller;
    });
    auto& application = ui::Application::shared();
    application.setDelegate(QLMakeAppDelegate());
    auto delegate = QLAppDelegate::current();
    EXPECT_TRUE(application.launch(options));
    return delegate;
  }
  std::shared_ptr<QLLaunchScreenViewController> launchScreen(const QLAppDelegate&) {
    return launchScreen_;
  }
  fnd::ManualClock& clock_ = fnd::useManualClock();
  qltest::TemporaryHome home_;
  std::shared_ptr<net::FakeTransport> transport_ = std::make_shared<net::FakeTransport>();
  std::string serverAddressBefore_;
  std::optional<qltest::SignedInUser> signedIn_;
  std::shared_ptr<QLLaunchScreenViewController> launchScreen_;
  // Gone with the test: what its process-wide hooks ask before they touch it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool guideDue_ = false;
};

TEST_F(QLAppDelegateTest, LaunchShowsTheLaunchScreenInAWhiteKeyWindowAndAppliesTheSettings) {
  auto delegate = launch();
  ASSERT_TRUE(delegate);
  auto window = delegate->window();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(window->frame(), (gfx::Rect{0, 0, 375, 667}));
  EXPECT_EQ(window->backgroundColor(), gfx::Color::whiteColor());
  ASSERT_TRUE(launchScreen(*delegate));
  EXPECT_FALSE(delegate->lauching());

  auto& application = ui::Application::shared();
  EXPECT_FALSE(application.isStatusBarHidden());
  EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::Default);
  gfx::TextAttributes title;
  title.font = gfx::Font::systemFont(18);
  title.color = gfx::Color::black();
  EXPECT_EQ(ui::NavigationBar::appearance().titleTextAttributes, title);
  EXPECT_EQ(ui::BarButtonItem::appearance().titleTextAttributes, title);
  EXPECT_EQ(std::make_shared<SimLineView>()->lineColor(), gfx::Color::rgb(218, 218, 218));
  auto alert = SimAlertView::initWithTitle("", "确定", {"取消", "确定"});
  EXPECT_EQ(alert->buttons().back()->titleColorForState(ui::ControlStateNormal), gfx::Color::rgb(39, 184, 244));
  EXPECT_EQ(QLCommonRequest::serverAddress(), fnd::Settings::shared().serverURL);
  ASSERT_TRUE(QLEnviroment::enviroment().appInfo());
  EXPECT_EQ(QLEnviroment::enviroment().appInfo()->scheme(), "quillor");
  EXPECT_EQ(webimage::ImageCache::shared().maxCacheAge(), fnd::Seconds(2592000));
  EXPECT_TRUE(crashreporter::CrashReporter::isStarted());
  auto& analytics = analytics::AnalyticsClient::shared();
  ASSERT_TRUE(analytics.isStarted());
  EXPECT_EQ(analytics.configuration().appKey, fnd::Settings::shared().analyticsAppKey);
  EXPECT_EQ(analytics.configuration().channelId, "App Store");
  EXPECT_TRUE(analytics.configuration().crashReportEnabled);
  EXPECT_EQ(analytics.configuration().sendPolicy, 6);
  EXPECT_EQ(analytics.appVersion(), QLVersion::version());
}

// The environment is configured once a process: the launch must be the process's first.
class QLAppDelegateFreshProcessTest : public QLAppDelegateTest {};

TEST_F(QLAppDelegateFreshProcessTest, InterfaceSettingsComeFirstWhileLauching) {
  // Showing the status bar is the interface step's one outward sign.
  auto& application = ui::Application::shared();
  application.setStatusBarHidden(true);
  struct Seen {
    bool lauching;
    std::string serverAddress;
    bool environmentStarted;
  };
  std::vector<Seen> seen;
  std::shared_ptr<QLAppDelegate> delegate;
  auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kStatusBarFrameDidChangeNotification, nullptr, [&](const fnd::Notification&) {
        seen.push_back({delegate->lauching(), QLCommonRequest::serverAddress(),
                        QLEnviroment::enviroment().appInfo() != nullptr});
      });
  QLRegisterClassLoadHooks();
  application.setDelegate(QLMakeAppDelegate());
  delegate = QLAppDelegate::current();
  ASSERT_TRUE(application.launch(fnd::Json::object()));

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].lauching);
  EXPECT_EQ(seen[0].serverAddress, "");
  EXPECT_FALSE(seen[0].environmentStarted);
  EXPECT_FALSE(delegate->lauching());
}

// Each case launches once.
struct QLAppDelegateSplashCase {
  bool signedIn;
  bool guideDue;
};

class QLAppDelegateSplashTest : public QLAppDelegateTest,
                                public ::testing::WithParamInterface<QLAppDelegateSplashCase> {
 protected:
  std::shared_ptr<QLAppDelegate> launchAsTheCaseSays() {
    if (GetParam().signedIn) signIn();
    guideDue_ = GetParam().guideDue;
    return launch();
  }
  std::shared_ptr<QLGuideViewController> shownGuide() const {
    auto key = ui::Application::shared().keyWindow();
    return key ? std::dynamic_pointer_cast<QLGuideViewController>(key->rootViewController()) : nullptr;
  }
};

TEST_P(QLAppDelegateSplashTest, SplashFadesOverTheKeyWindowOnlyForASignedInUser) {
  const bool signedIn = GetParam().signedIn;
  auto delegate = launchAsTheCaseSays();
  auto screen = launchScreen(*delegate);
  ASSERT_TRUE(screen);
  auto splash = screen->splashImageView();
  if (!signedIn) {
    EXPECT_EQ(splash, nullptr);
    EXPECT_EQ(screen->viewIfLoaded()->superview(), nullptr);
    return;
  }
  ASSERT_TRUE(splash);
  // Over the guide when it shows, which has the key window then.
  auto keyWindow = ui::Application::shared().keyWindow();
  EXPECT_EQ(keyWindow == delegate->window(), !GetParam().guideDue);
  EXPECT_EQ(splash->superview(), keyWindow);
  EXPECT_EQ(splash->frame(), (gfx::Rect{-93.75, -166.75, 562.5, 1000.5}));
  EXPECT_EQ(splash->alpha(), 0);
  EXPECT_EQ(splash->transform(), gfx::AffineTransform::scale(1.5, 1.5));
  EXPECT_EQ(screen->viewIfLoaded()->superview(), nullptr) << "the root has the window";
  clock_.advance(fnd::Seconds(0.79));
  EXPECT_EQ(splash->superview(), keyWindow);
  clock_.advance(fnd::Seconds(0.02));
  EXPECT_EQ(splash->superview(), nullptr);
  EXPECT_EQ(screen->splashImageView(), nullptr);
  EXPECT_EQ(screen->viewIfLoaded()->superview(), nullptr);
}

TEST_P(QLAppDelegateSplashTest, TheFirstScreenWaitsForTheGuide) {
  const bool signedIn = GetParam().signedIn;
  const bool guideDue = GetParam().guideDue;
  auto delegate = launchAsTheCaseSays();
  auto root = delegate->rootViewController();
  ASSERT_TRUE(root);
  EXPECT_EQ(delegate->window()->rootViewController(), root);
  EXPECT_EQ(QLRootTabBarController::appRoot(), root);
  auto guide = shownGuide();
  EXPECT_EQ(guide != nullptr, guideDue);
  if (guideDue) {
    clock_.advance(fnd::Seconds(1));
    EXPECT_TRUE(root->viewControllers().empty()) << "nothing under the guide yet";
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(fnd::UserDefaults::standard().string(QLUserGuideManager::kVersionGuideKey));
    guide->didClickStartButton();
    guide.reset();
    EXPECT_TRUE(delegate->window()->isKeyWindow());
    EXPECT_FALSE(shownGuide());
  }
  EXPECT_EQ(root->viewControllers().size(), signedIn ? 4u : 0u);
  if (signedIn) EXPECT_EQ(root->selectedIndex(), 0u);
  clock_.advance(fnd::Seconds(0.01));
  // Nobody signed in: the start screen 10 ms after the continuation, the tabs under it.
  EXPECT_EQ(root->presentedViewController() != nullptr, !signedIn);
  EXPECT_EQ(root->viewControllers().size(), 4u);
  // The version is recorded only when the guide has been completed.
  auto& defaults = fnd::UserDefaults::standard();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil(
      [&] { return defaults.string(QLUserGuideManager::kVersionGuideKey).has_value(); }, fnd::Seconds(10)));
  EXPECT_EQ(defaults.string(QLUserGuideManager::kVersionGuideKey), QLVersion::version());
}

INSTANTIATE_TEST_SUITE_P(User, QLAppDelegateSplashTest,
                         ::testing::Values(QLAppDelegateSplashCase{true, false}, QLAppDelegateSplashCase{false, false},
                                           QLAppDelegateSplashCase{true, true}, QLAppDelegateSplashCase{false, true}),
                         [](const auto& info) {
                           return std::string(info.param.signedIn ? "SignedIn" : "NobodySignedIn") +
                                  (info.param.guideDue ? "GuideDue" : "GuideDone");
                         });

// A message the app was started with waits for the guide: nothing opens under it, and
// "立即体验" leads to the message's tab without an alert, once the launch's configuration
// has rebuilt the tabs on the children tab. The push service holds a message only until the
// process's first screen has settled: the launch must be the process's first.
TEST_F(QLAppDelegateFreshProcessTest, ALaunchMessageWaitsForTheGuide) {
  signIn();
  guideDue_ = true;
  auto delegate = launch({{ui::kLaunchOptionsRemoteNotificationKey, {{"msgType", 14}}}});
  auto root = delegate->rootViewController();
  auto key = ui::Application::shared().keyWindow();
  ASSERT_TRUE(key);
  auto guide = std::dynamic_pointer_cast<QLGuideViewController>(key->rootViewController());
  ASSERT_TRUE(guide);
  clock_.advance(fnd::Seconds(1));
  EXPECT_TRUE(root->viewControllers().empty());
  EXPECT_EQ(QLAlertContainerView::currentAlertView(), nullptr);
  guide->didClickStartButton();
  guide.reset();
  clock_.advance(fnd::Seconds(1));
  EXPECT_EQ(root->viewControllers().size(), 4u);
  EXPECT_EQ(root->selectedIndex(), 0u) << "the configuration is still on its way";

  std::shared_ptr<net::FakeTransport::Exchange> config;
  for (const auto& exchange : transport_->exchanges()) {
    if (exchange->url().find("/parent/app/config") != std::string::npos) config = exchange;
  }
  ASSERT_TRUE(config);
  bool configured = false;
  auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
      kQLConfigTabbarReloadNotification, nullptr, [&](const fnd::Notification&) { configured = true; });
  config->respond(200, "application/json", R"({"code":99999,"msg":"success","data":{}})");
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return configured; }, fnd::Seconds(30)));
  EXPECT_EQ(root->selectedIndex(), 0u) << "the message opens a moment after the tabs";
  clock_.advance(fnd::Seconds(1));
  EXPECT_EQ(root->viewControllers().size(), 4u);
  EXPECT_EQ(root->selectedIndex(), 1u);
  EXPECT_EQ(QLAlertContainerView::currentAlertView(), nullptr);
}

TEST_F(QLAppDelegateTest, ResigningActiveClearsTheBadgeEveryTime) {
  launch();
  auto& application = ui::Application::shared();
  for (int i = 0; i < 2; ++i) {
    application.setApplicationIconBadgeNumber(5);
    application.resignActive();
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    application.becomeActive();
  }
}

TEST_F(QLAppDelegateTest, AllowedUserNotificationsLeadToRemoteRegistration) {
  auto delegate = launch();
  auto& application = ui::Application::shared();
  // The launch's push start asks at once; the settings' answer asks again.
  EXPECT_TRUE(application.isRegisteredForRemoteNotifications());
  application.unregisterForRemoteNotifications();
  delegate->didRegisterUserNotificationSettings(application, {ui::UserNotificationTypeAlert});
  EXPECT_TRUE(application.isRegisteredForRemoteNotifications());
}

TEST_F(QLAppDelegateTest, TheSystemsPushCallbacksReachThePushService) {
  launch();
  auto& application = ui::Application::shared();
  const std::size_t before = push::PushClient::shared().calls().size();
  application.deliverDeviceToken({0x0A, 0xBC});
  application.deliverRemoteNotification({{"msgType", 14}});
  application.deliverLocalNotification({"提醒", {{"msgType", 15}}});
  EXPECT_EQ(QLEnviroment::enviroment().pushToken(), "0abc");
  std::vector<push::PushClient::Call> calls;
  const auto all = push::PushClient::shared().calls();
  calls.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  EXPECT_EQ(calls, (std::vector<push::PushClient::Call>{{"registerDeviceToken", {{"deviceToken", "0abc"}}},
                                                         {"bindChannel", nullptr},
                                                         {"handleNotification", {{"msgType", 14}}},
                                                         {"handleNotification", {{"msgType", 15}}}}));
}

}  // namespace
