/*
 * Exercises the process-wide Application through its delegate, notification observers, run loop
 * and windows: the life cycle, deferred notification registration and the kept device token, the
 * URL log, the status bar, the badge, window stacking with the key window, and first-responder
 * changes. Every test shares Application::shared(), so each installs its own delegate and reads
 * only what it caused. Answers the application queues run only when a test drains the main run
 * loop, and some tests drain it before ending so that a queued answer reaches their own delegate
 * and not a later test's.
 */
#include "ui/Application.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/MainThread.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "fnd/SystemNotifications.h"
#include "gfx/Image.h"
#include "gfx/PictureMemory.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Records each delegate call as a short string so a test can compare the exact sequence; a token
// is recorded by its size and a message by its JSON dump.
class RecordingDelegate : public ApplicationDelegate {
 public:
  // Tests compare the whole vector, so a missing, extra or reordered call fails them.
  std::vector<std::string> calls;
  bool didFinishLaunching(Application&, const fnd::Json& options) override {
    calls.push_back("launch:" + options.dump());
    return true;
  }
  void willResignActive(Application&) override { calls.push_back("resign"); }
  void didEnterBackground(Application&) override { calls.push_back("background"); }
  void willEnterForeground(Application&) override { calls.push_back("foreground"); }
  void didBecomeActive(Application&) override { calls.push_back("active"); }
  void didReceiveMemoryWarning(Application&) override { calls.push_back("memory warning"); }
  void didRegisterUserNotificationSettings(Application&, const UserNotificationSettings& s) override {
    calls.push_back("settings:" + std::to_string(s.types));
  }
  void didRegisterForRemoteNotifications(Application&, const std::vector<unsigned char>& t) override {
    calls.push_back("token:" + std::to_string(t.size()));
  }
  void didReceiveRemoteNotification(Application&, const fnd::Json& info) override {
    calls.push_back("remote:" + info.dump());
  }
};

// As a phone's system warns an app whose pictures fill its memory: once each time the pixels
// of live pictures rise past the mark, on the main thread, to the delegate and observers.
// The application reads the mark once, when it is made: the test must make it.
TEST(ApplicationFreshProcessTest, PicturesPassingTheMemoryMarkSendTheMemoryWarning) {
  // Sets the mark 4,000 bytes above what live pictures hold right now; this must happen before
  // Application::shared() below, because the mark is read once when the application is made.
  fnd::Settings settings = fnd::Settings::shared();
  settings.pictureMemoryWarningBytes = gfx::PictureMemory::bytes() + 4000;
  fnd::Settings::override(settings);
  auto& app = Application::shared();
  auto delegate = std::make_shared<RecordingDelegate>();
  app.setDelegate(delegate);
  int posted = 0;
  // Counts the posts and checks that each arrives on the main thread, even when the picture that
  // crossed the mark was made on another thread.
  auto token = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kMemoryWarningNotification, nullptr, [&](const fnd::Notification&) {
        EXPECT_TRUE(fnd::isMainThread());
        ++posted;
      });

  // 20 × 20 pixels at 4 bytes is 1,600 bytes, under the 4,000 margin, so draining the loop must
  // bring no warning.
  auto below = gfx::Image::filled(20, 20, 1, gfx::Color::black());  // 1,600 bytes
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(delegate->calls.empty());
  std::shared_ptr<gfx::Image> past;
  // Made on another thread: 30 × 30 × 4 = 3,600 more, 5,200 above the start, which passes the
  // mark; the warning reaches the main loop later, so the test waits up to 10 s for it.
  std::thread([&] { past = gfx::Image::filled(30, 30, 1, gfx::Color::black()); }).join();  // 3,600 more
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return posted == 1; }, std::chrono::seconds(10)));
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"memory warning"}));
  // Still above the mark: no more warnings; below it and past it again: one more.
  auto more = gfx::Image::filled(10, 10, 1, gfx::Color::black());
  // Dropping 3,600 and 400 leaves 1,600 above the start, under the mark again, with no warning.
  past.reset();
  more.reset();
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(posted, 1);
  // Back to 5,200 above the start: crossing the mark from below must send exactly one more
  // warning.
  past = gfx::Image::filled(30, 30, 1, gfx::Color::black());
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return posted == 2; }, std::chrono::seconds(10)));
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"memory warning", "memory warning"}));
  // Clears the delegate so the shared application stops holding this test's recorder.
  app.setDelegate(nullptr);
}

TEST(ApplicationTest, LifeCycleReachesTheDelegateAndObservers) {
  auto& app = Application::shared();
  auto d = std::make_shared<RecordingDelegate>();
  app.setDelegate(d);
  int resignNotes = 0;
  auto token = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kApplicationWillResignActiveNotification, nullptr, [&](const fnd::Notification&) { ++resignNotes; });
  // launch hands the options to didFinishLaunching (logged as {"k":1}) and then makes the app
  // active.
  app.launch({{"k", 1}});
  EXPECT_EQ(app.state(), ApplicationState::Active);
  // Leaving Active resigns first, so "resign" is logged before "background"; enterForeground then
  // logs "foreground" and becomes active again.
  app.enterBackground();
  EXPECT_EQ(app.state(), ApplicationState::Background);
  app.enterForeground();
  EXPECT_EQ(d->calls, (std::vector<std::string>{"launch:{\"k\":1}", "active", "resign", "background",
                                                "foreground", "active"}));
  // Only the move to background resigns, so exactly one resign notification is posted.
  EXPECT_EQ(resignNotes, 1);
}

TEST(ApplicationTest, NotificationRegistrationAnswersLater) {
  qltest::TemporaryHome home;  // the registration keeps the install's token there
  fnd::useManualClock();
  auto& app = Application::shared();
  auto d = std::make_shared<RecordingDelegate>();
  app.setDelegate(d);
  // Badge (1) | Alert (4) = 5.
  app.registerUserNotificationSettings({UserNotificationTypeBadge | UserNotificationTypeAlert});
  // The settings answer is queued, not called directly: the delegate sees nothing until the loop
  // drains.
  EXPECT_TRUE(d->calls.empty());
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(app.currentUserNotificationSettings().types, 5u);
  app.registerForRemoteNotifications();
  EXPECT_TRUE(app.isRegisteredForRemoteNotifications());
  // Delivers a 32-byte token directly, as the push side does; the delegate receives it at once,
  // with no loop turn.
  app.deliverDeviceToken(std::vector<unsigned char>(32, 7));
  app.deliverRemoteNotification({{"aps", {{"alert", "hi"}}}});
  // The order is the queued settings answer from the drain above, then the two direct deliveries;
  // the queued answer to registerForRemoteNotifications has not run yet.
  EXPECT_EQ(d->calls, (std::vector<std::string>{"settings:5", "token:32", "remote:{\"aps\":{\"alert\":\"hi\"}}"}));
  // The registration's own answer is still queued: it goes to this test's delegate, not the
  // next test's.
  fnd::RunLoop::main().runUntilIdle();
}

// Keeps every token delivered so later ones can be compared byte for byte with the first.
class ApplicationTokenDelegate : public ApplicationDelegate {
 public:
  std::vector<std::vector<unsigned char>> tokens;
  void didRegisterForRemoteNotifications(Application&, const std::vector<unsigned char>& t) override {
    tokens.push_back(t);
  }
};

TEST(ApplicationTest, RemoteRegistrationAnswersWithTheInstallsKeptToken) {
  qltest::TemporaryHome home;
  fnd::useManualClock();
  auto& app = Application::shared();
  auto d = std::make_shared<ApplicationTokenDelegate>();
  app.setDelegate(d);
  app.registerForRemoteNotifications();
  // The remote registration also answers on a later turn.
  EXPECT_TRUE(d->tokens.empty());
  fnd::RunLoop::main().runUntilIdle();
  ASSERT_EQ(d->tokens.size(), 1u);
  EXPECT_EQ(d->tokens[0].size(), 32u);

  // What a new process reads back.
  std::ifstream kept(home / "Library" / "DeviceToken", std::ios::binary);
  // Reads the kept token file whole; it must equal the delivered token, so a new process on this
  // home answers with the same one.
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes, d->tokens[0]);
  // Registering again answers with the kept token, not a new one.
  app.registerForRemoteNotifications();
  fnd::RunLoop::main().runUntilIdle();
  ASSERT_EQ(d->tokens.size(), 2u);
  EXPECT_EQ(d->tokens[1], d->tokens[0]);

  // Unregistered before the answer: none comes.
  app.registerForRemoteNotifications();
  // Unregistering before the loop runs drops the queued answer, so the count stays at 2.
  app.unregisterForRemoteNotifications();
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(d->tokens.size(), 2u);
}

TEST(ApplicationTest, OpensKnownSchemesIntoALog) {
  auto& app = Application::shared();
  // The log and the installed schemes are the process's: a second round of this test in the
  // same process installs a scheme of its own and reads the log from where it began.
  static int round = 0;
  // The first round uses the plain scheme; later rounds append the round number, because a scheme
  // installed in an earlier round would already make canOpenURL true.
  const std::string scheme = ++round == 1 ? "weixin" : "weixin" + std::to_string(round);
  // The log is process-wide, so only entries after this point are compared.
  const std::size_t logged = app.openedURLs().size();
  EXPECT_TRUE(app.openURL("tel://4000000000"));
  // The scheme is matched without regard to case: an upper-case web scheme opens.
  EXPECT_TRUE(app.openURL("HTTPS://example.com/a"));
  EXPECT_FALSE(app.canOpenURL(scheme + "://"));
  // An unknown scheme is refused and, as the final check shows, not logged.
  EXPECT_FALSE(app.openURL(scheme + "://"));
  EXPECT_FALSE(app.canOpenURL("no scheme"));
  app.registerInstalledScheme(scheme);
  // Once registered as installed, the scheme opens.
  EXPECT_TRUE(app.openURL(scheme + "://x"));
  // Only the three successful opens appear, in call order.
  EXPECT_EQ(std::vector<std::string>(app.openedURLs().begin() + logged, app.openedURLs().end()),
            (std::vector<std::string>{"tel://4000000000", "HTTPS://example.com/a", scheme + "://x"}));
}

TEST(ApplicationTest, ShowingOrHidingTheStatusBarAnnouncesTheFrameChange) {
  auto& app = Application::shared();
  std::vector<gfx::Rect> frames;
  auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kStatusBarFrameDidChangeNotification, &app,
      [&](const fnd::Notification&) { frames.push_back(app.statusBarFrame()); });
  // Only real changes notify: the bar starts shown, so the first false and the repeated true are
  // silent; the handler reads the frame after each change.
  for (bool hidden : {false, true, true, false}) app.setStatusBarHidden(hidden);
  // Hidden gives the empty rect; shown is 20 points high across a 375-point-wide screen.
  EXPECT_EQ(frames, (std::vector<gfx::Rect>{gfx::Rect{}, gfx::Rect{0, 0, 375, 20}}));
}

TEST(ApplicationTest, BadgeAndStatusBar) {
  auto& app = Application::shared();
  app.setApplicationIconBadgeNumber(3);
  EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
  // A negative badge is clamped to 0.
  app.setApplicationIconBadgeNumber(-1);
  EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
  EXPECT_EQ(app.statusBarFrame(), (gfx::Rect{0, 0, 375, 20}));
  // Hiding, animated or not, empties the frame at once.
  app.setStatusBarHidden(true, true);
  EXPECT_EQ(app.statusBarFrame(), gfx::Rect{});
  app.setStatusBarStyle(StatusBarStyle::LightContent);
  EXPECT_EQ(app.statusBarStyle(), StatusBarStyle::LightContent);
}

// A window that writes "<name> key" and "<name> resign" into a shared log on each key change.
class KeyLog : public Window {
 public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  void becomeKeyWindow() override { log->push_back(name + " key"); }
  void resignKeyWindow() override { log->push_back(name + " resign"); }
};

TEST(ApplicationTest, WindowsStackByLevelAndTheKeyWindowMoves) {
  fnd::useManualClock();
  auto& app = Application::shared();
  std::vector<std::string> log;
  auto main = std::make_shared<KeyLog>(), alert = std::make_shared<KeyLog>(), dim = std::make_shared<KeyLog>();
  main->name = "main";
  alert->name = "alert";
  dim->name = "dim";
  main->log = alert->log = dim->log = &log;
  // Dim sits one level below the alert level, so by level it stacks between main and alert.
  alert->setWindowLevel(WindowLevelAlert);
  dim->setWindowLevel(WindowLevelAlert - 1);
  EXPECT_TRUE(app.windows().empty());  // windows start hidden
  main->makeKeyAndVisible();
  alert->makeKeyAndVisible();
  dim->setHidden(false);
  // Lowest level first: dim was shown last yet lists below alert because of its lower level.
  EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<Window>>{main, dim, alert}));
  EXPECT_EQ(app.keyWindow(), alert);
  EXPECT_TRUE(alert->isKeyWindow());
  // Touches go to the topmost window that answers.
  EXPECT_EQ(TouchDriver::tapAt({10, 10}), alert);
  alert->setUserInteractionEnabled(false);
  // With interaction off the alert's hit test no longer answers, so the touch falls to the window
  // below it.
  EXPECT_EQ(TouchDriver::tapAt({10, 10}), dim);
  alert->setHidden(true);
  main->makeKeyWindow();
  // A hidden window drops out of windows().
  EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<Window>>{main, dim}));
  // Each move of the key window resigns the old key window before the new one becomes key.
  EXPECT_EQ(log, (std::vector<std::string>{"main key", "main resign", "alert key", "alert resign", "main key"}));
}

// A view that may become first responder and can be told to refuse resigning.
class Field : public View {
 public:
  bool canBecomeFirstResponder() const override { return true; }
  bool refuseResign = false;
  bool canResignFirstResponder() const override { return !refuseResign; }
};

TEST(ApplicationTest, FirstResponderMovesAndEndEditingTakesItAway) {
  auto& app = Application::shared();
  auto window = std::make_shared<Window>();
  window->makeKeyAndVisible();
  auto a = std::make_shared<Field>(), b = std::make_shared<Field>();
  auto plain = std::make_shared<View>();
  window->addSubview(a);
  window->addSubview(b);
  // A plain View cannot become first responder.
  EXPECT_FALSE(plain->becomeFirstResponder());
  EXPECT_TRUE(a->becomeFirstResponder());
  EXPECT_EQ(window->firstResponder(), a);
  EXPECT_TRUE(b->becomeFirstResponder());
  // b taking over makes a resign.
  EXPECT_FALSE(a->isFirstResponder());
  b->refuseResign = true;
  // a cannot take over while b refuses to resign.
  EXPECT_FALSE(a->becomeFirstResponder());
  // Without force the first responder is asked, and b refuses.
  EXPECT_FALSE(app.endEditing(false));
  // With force b resigns despite refusing, leaving no first responder.
  EXPECT_TRUE(window->endEditing(true));
  EXPECT_EQ(app.firstResponder(), nullptr);
  EXPECT_TRUE(a->becomeFirstResponder());
  a->removeFromSuperview();  // leaving the window resigns
  EXPECT_EQ(app.firstResponder(), nullptr);
}

}  // namespace
}  // namespace ui
