/*
 * Runs the one process-wide application object. It steps through life-cycle states, keeps track of
 * visible windows, the key window and the first responder, and sends touches to windows and the
 * gesture arbiter. It also imitates URL opening, notification registration and the status bar.
 * Each life-cycle step calls the delegate first and then posts the matching notification, and
 * state checks make repeated calls do nothing. Touches keep one TouchSequence per id from Began
 * until Ended or Cancelled. Registration answers arrive on a later turn of the main queue.
 */
#include "ui/Application.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "fnd/AtomicFile.h"
#include "fnd/MainThread.h"
#include "fnd/NotificationCenter.h"
#include "fnd/Paths.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "fnd/SystemNotifications.h"
#include "gfx/PictureMemory.h"
#include "ui/Event.h"
#include "ui/GestureArbiter.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace ui {

namespace {
// Two touch-downs this close in time and place make a double tap.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 45;
constexpr double kStatusBarHeight = 20;

constexpr std::size_t kDeviceTokenLength = 32;

// This install's device token: random bytes made once and kept under the app's home, so a
// new process (a relaunch) registers with the same token, as a phone keeps its own.
std::vector<unsigned char> installDeviceToken() {
  const auto file = fnd::Paths::library() / "DeviceToken";
  std::ifstream in(file, std::ios::binary);
  // Reads the whole file. A missing or unreadable file gives an empty token, which fails the
  // length check below.
  std::vector<unsigned char> token{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Only contents of exactly 32 bytes are reused. Shorter or longer contents are replaced with new
  // random bytes.
  if (token.size() == kDeviceTokenLength) return token;
  std::random_device random;
  token.resize(kDeviceTokenLength);
  for (auto& byte : token) byte = static_cast<unsigned char>(random() & 0xFF);
  // Unsaved, the token still serves this process; the next one makes another.
  (void)fnd::writeFileAtomically(file, std::string(token.begin(), token.end()), 0600);
  return token;
}

std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  // No colon, or a colon in first place, gives an empty scheme, and canOpenURL rejects that.
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  // Lowercased so that "HTTP:" matches the same entries as "http:".
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}
}  // namespace

Application::Application() {
  // Pictures are made on other threads as well: the warning reaches the app on the main one.
  gfx::PictureMemory::setHighWaterMark(fnd::Settings::shared().pictureMemoryWarningBytes, [] {
    // The warning callback may fire on another thread, so the app's handler is queued onto the
    // main thread.
    fnd::mainQueue().async([] { Application::shared().receiveMemoryWarning(); });
  });
}

Application& Application::shared() {
  static std::shared_ptr<Application> app(new Application);
  return *app;
}

// Life cycle ------------------------------------------------------------------

bool Application::launch(const fnd::Json& launchOptions) {
  FND_ASSERT_MAIN_THREAD();
  // The state is Inactive while didFinishLaunching runs. becomeActive then moves it to Active.
  // launch returns the delegate's answer, or true when there is no delegate.
  state_ = ApplicationState::Inactive;
  bool ok = delegate_ ? delegate_->didFinishLaunching(*this, launchOptions) : true;
  becomeActive();
  return ok;
}

void Application::resignActive() {
  FND_ASSERT_MAIN_THREAD();
  // Only an active app resigns, so calling this again does nothing.
  if (state_ != ApplicationState::Active) return;
  if (delegate_) delegate_->willResignActive(*this);
  fnd::NotificationCenter::defaultCenter().post(fnd::kApplicationWillResignActiveNotification, this);
  state_ = ApplicationState::Inactive;
}

void Application::enterBackground() {
  FND_ASSERT_MAIN_THREAD();
  // Resigning first takes an active app through Inactive before Background, so both callbacks run
  // in order. A second call returns early.
  resignActive();
  if (state_ == ApplicationState::Background) return;
  state_ = ApplicationState::Background;
  if (delegate_) delegate_->didEnterBackground(*this);
  fnd::NotificationCenter::defaultCenter().post(fnd::kApplicationDidEnterBackgroundNotification, this);
}

void Application::enterForeground() {
  FND_ASSERT_MAIN_THREAD();
  // Coming from Background passes through Inactive with willEnterForeground. Coming from Inactive
  // goes straight to becomeActive.
  if (state_ == ApplicationState::Background) {
    if (delegate_) delegate_->willEnterForeground(*this);
    fnd::NotificationCenter::defaultCenter().post(fnd::kApplicationWillEnterForegroundNotification, this);
    state_ = ApplicationState::Inactive;
  }
  becomeActive();
}

void Application::becomeActive() {
  FND_ASSERT_MAIN_THREAD();
  if (state_ == ApplicationState::Active) return;
  state_ = ApplicationState::Active;
  if (delegate_) delegate_->didBecomeActive(*this);
  fnd::NotificationCenter::defaultCenter().post(fnd::kApplicationDidBecomeActiveNotification, this);
}

void Application::terminate() {
  FND_ASSERT_MAIN_THREAD();
  if (delegate_) delegate_->willTerminate(*this);
  fnd::NotificationCenter::defaultCenter().post(fnd::kApplicationWillTerminateNotification, this);
}

void Application::receiveMemoryWarning() {
  FND_ASSERT_MAIN_THREAD();
  if (delegate_) delegate_->didReceiveMemoryWarning(*this);
  fnd::NotificationCenter::defaultCenter().post(fnd::kMemoryWarningNotification, this);
}

// Windows and responders --------------------------------------------------------

std::vector<std::shared_ptr<Window>> Application::windows() const {
  std::vector<std::shared_ptr<Window>> list;
  for (const auto& w : windows_) {
    // Leaves out windows that are destroyed or hidden. The stable sort by level keeps equal levels
    // in show order, so later windows come after earlier ones.
    if (auto win = w.lock(); win && !win->isHidden()) list.push_back(win);
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
  return list;
}

void Application::windowDidShow(const std::shared_ptr<Window>& window) {
  // Removes any earlier entry for this window and any dead ones, then appends it. A window shown
  // again moves to the front within its level.
  std::erase_if(windows_, [&](const auto& w) { return w.expired() || w.lock() == window; });
  windows_.push_back(window);
}

void Application::windowDidHide(const Window* window) {
  std::erase_if(windows_, [&](const auto& w) { return w.expired() || w.lock().get() == window; });
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window) {
  FND_ASSERT_MAIN_THREAD();
  auto old = keyWindow_.lock();
  if (old == window) return;
  // keyWindow_ is updated before the callbacks, so both windows see the new key window. The old
  // window resigns before the new one becomes key. Passing the same window does nothing.
  keyWindow_ = window;
  if (old) old->resignKeyWindow();
  if (window) window->becomeKeyWindow();
}

void Application::setFirstResponder(const std::shared_ptr<Responder>& responder) { firstResponder_ = responder; }

bool Application::endEditing(bool force) {
  FND_ASSERT_MAIN_THREAD();
  auto fr = firstResponder();
  if (!fr) return true;
  // Without force the responder may refuse to resign. With force, firstResponder_ is cleared
  // before didResignFirstResponder runs, and the result is always true.
  if (!force) return fr->resignFirstResponder();
  firstResponder_.reset();
  fr->didResignFirstResponder();
  return true;
}

void Application::endEditingIn(const View* view) {
  auto fr = std::dynamic_pointer_cast<View>(firstResponder());
  // Ends editing only when the first responder is a View inside the given view.
  if (fr && fr->isDescendantOf(view)) endEditing(true);
}

void Application::layoutWindows() {
  for (const auto& w : windows()) w->layoutIfNeeded();
}

// URLs and notifications -----------------------------------------------------------

bool Application::canOpenURL(const std::string& url) const {
  static const char* const kKnown[] = {"http", "https", "tel", "telprompt", "sms", "mailto",
                                       "itms", "itms-apps", "itms-services", "app-settings"};
  std::string scheme = schemeOf(url);
  if (scheme.empty()) return false;
  // Schemes registered as installed are checked before the built-in list.
  if (installedSchemes_.count(scheme)) return true;
  return std::any_of(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return scheme == k; });
}

bool Application::openURL(const std::string& url) {
  FND_ASSERT_MAIN_THREAD();
  if (!canOpenURL(url)) return false;
  // Opening only records the URL once canOpenURL accepts it.
  openedURLs_.push_back(url);
  return true;
}

void Application::registerInstalledScheme(const std::string& scheme) {
  std::string s = scheme;
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  installedSchemes_.insert(s);
}

void Application::registerUserNotificationSettings(const UserNotificationSettings& settings) {
  // The emulated user grants what is asked; the answer comes on a later turn, as the system's does.
  fnd::mainQueue().async([this, settings] {
    notificationSettings_ = settings;
    if (delegate_) delegate_->didRegisterUserNotificationSettings(*this, settings);
  });
}

void Application::registerForRemoteNotifications() {
  registeredForRemote_ = true;
  // The emulated push service answers on a later turn, as the system's does.
  fnd::mainQueue().async([this] {
    // The flag is checked when the turn runs, so unregistering before then means no token is
    // delivered.
    if (registeredForRemote_) deliverDeviceToken(installDeviceToken());
  });
}

void Application::unregisterForRemoteNotifications() { registeredForRemote_ = false; }

void Application::deliverDeviceToken(const std::vector<unsigned char>& token) {
  if (delegate_) delegate_->didRegisterForRemoteNotifications(*this, token);
}

void Application::deliverRegistrationError(const fnd::Error& error) {
  if (delegate_) delegate_->didFailToRegisterForRemoteNotifications(*this, error);
}

void Application::deliverRemoteNotification(const fnd::Json& userInfo) {
  FND_ASSERT_MAIN_THREAD();
  if (delegate_) delegate_->didReceiveRemoteNotification(*this, userInfo);
}

void Application::deliverLocalNotification(const LocalNotification& notification) {
  FND_ASSERT_MAIN_THREAD();
  if (delegate_) delegate_->didReceiveLocalNotification(*this, notification);
}

bool Application::deliverOpenURL(const std::string& url, const std::string& sourceApplication) {
  FND_ASSERT_MAIN_THREAD();
  return delegate_ ? delegate_->openURL(*this, url, sourceApplication) : false;
}

// Status bar ------------------------------------------------------------------------

void Application::setStatusBarStyle(StatusBarStyle style, bool) { statusBarStyle_ = style; }
void Application::setStatusBarHidden(bool hidden, bool) {
  // The notification is posted only on a real change. The animated flag is ignored.
  if (statusBarHidden_ == hidden) return;
  statusBarHidden_ = hidden;
  fnd::NotificationCenter::defaultCenter().post(fnd::kStatusBarFrameDidChangeNotification, this);
}

gfx::Rect Application::statusBarFrame() const {
  // A hidden status bar reports a zero rect.
  if (statusBarHidden_) return {};
  return {0, 0, Screen::main().bounds().width(), kStatusBarHeight};
}

// Touches ---------------------------------------------------------------------------

std::shared_ptr<Window> Application::windowAt(gfx::Point screenPoint) const {
  auto list = windows();
  // Looks through windows from the highest level down, and from the latest shown within a level.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    gfx::Point p = (*it)->convertPointFromScreen(screenPoint);
    if ((*it)->hitTest(p, nullptr)) return *it;
  }
  return nullptr;
}

std::shared_ptr<View> Application::sendTouch(int touchId, TouchPhase phase, gfx::Point screenPoint,
                                             std::optional<fnd::Seconds> timestamp) {
  FND_ASSERT_MAIN_THREAD();
  // Without a timestamp, the current clock time is used.
  fnd::Seconds now = timestamp.value_or(fnd::Clock::current().now());
  // Layout runs before hit testing, so frames are up to date.
  layoutWindows();
  std::shared_ptr<TouchSequence> seq;
  if (phase == TouchPhase::Began) {
    // A new touch is refused while events are ignored or while the same id is still down. The call
    // then returns nullptr.
    if (isIgnoringInteractionEvents() || touches_.count(touchId)) return nullptr;
    auto window = windowAt(screenPoint);
    if (!window) return nullptr;
    gfx::Point p = window->convertPointFromScreen(screenPoint);
    seq = std::make_shared<TouchSequence>();
    seq->touch = std::make_shared<Touch>(touchId, window, p, now);
    seq->hitView = window->hitTest(p, nullptr);
    seq->touch->setView(seq->hitView);
    // For example, a second touch-down 0.2 s later and 30 points away gives tap count 2. One 0.4 s
    // later counts as 1.
    bool repeat = (now - lastTapTime_).count() <= kMultiTapInterval &&
                  std::hypot(screenPoint.x - lastTapPoint_.x, screenPoint.y - lastTapPoint_.y) <= kMultiTapDistance;
    lastTapCount_ = repeat ? lastTapCount_ + 1 : 1;
    lastTapTime_ = now;
    lastTapPoint_ = screenPoint;
    seq->touch->setTapCount(lastTapCount_);
    // Recognizers are fixed at Began from the hit view and stay with the sequence until it ends.
    seq->recognizers = GestureArbiter::recognizersFor(seq->hitView);
    seq->touch->setGestureRecognizers(seq->recognizers);
    touches_[touchId] = seq;
    GestureArbiter::shared().begin(seq);
  } else {
    auto it = touches_.find(touchId);
    if (it == touches_.end()) return nullptr;
    seq = it->second;
    auto window = seq->touch->window();
    // If the touch's window is gone, the screen point is used unchanged.
    gfx::Point p = window ? window->convertPointFromScreen(screenPoint) : screenPoint;
    seq->touch->update(phase, p, now);
    // An ending touch leaves the map, but the local seq keeps it for this delivery.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touches_.erase(it);
  }
  TouchList all;
  for (const auto& [id, s] : touches_) all.push_back(s->touch);
  // The ending touch is added back so that the event still lists it.
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) all.push_back(seq->touch);
  Event event(all, now);
  GestureArbiter::shared().deliver(seq, phase, event);
  // Returns the view hit at Began for every later phase of the same touch.
  return seq->hitView;
}

}  // namespace ui
