#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "gfx/Geometry.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Responder.h"
#include "ui/Touch.h"

namespace ui {

class Window;
class View;
class Event;
struct TouchSequence;

enum class ApplicationState { Active, Inactive, Background };
enum class StatusBarStyle { Default, LightContent };

// The application object: delegate, windows by level, key window, first responder, state,
// icon badge, URLs, remote-notification registration, the status bar, and touch input.
// Main thread only.
class Application : public Responder {
 public:
  static Application& shared();

  // Kept strongly: nothing else holds the app's delegate.
  std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }

  // Life cycle as the system drives it: launch runs didFinishLaunching, then becomes active.
  bool launch(const fnd::Json& launchOptions);
  void resignActive();
  void enterBackground();
  void enterForeground();
  void becomeActive();
  void terminate();
  // Also sent when the pixels of live pictures pass the setting pictureMemoryWarningBytes,
  // as a phone's system warns an app that holds too much.
  void receiveMemoryWarning();
  ApplicationState state() const { return state_; }

  // Visible windows, lowest level first (same level: the one shown first below).
  std::vector<std::shared_ptr<Window>> windows() const;
  std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }

  std::shared_ptr<Responder> firstResponder() const { return firstResponder_.lock(); }
  // Asks the first responder to resign (with `force`, without asking whether it may).
  bool endEditing(bool force = false);
  // Takes first-responder status away from a view in `view`'s subtree (it leaves its window).
  void endEditingIn(const View* view);

  long applicationIconBadgeNumber() const { return badge_; }
  void setApplicationIconBadgeNumber(long n) { badge_ = n < 0 ? 0 : n; }

  // URLs open nothing outside: they are logged. A URL can be opened when its scheme is a
  // known one (web, phone, mail, store, settings) or one registered as installed.
  bool canOpenURL(const std::string& url) const;
  bool openURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  void registerInstalledScheme(const std::string& scheme);

  // Registration: the answers come on a later turn. Remote notifications answer through
  // deliverDeviceToken() with this install's token, the same in every process on one home;
  // the simulator's push side calls deliverDeviceToken() and its kin too.
  void registerUserNotificationSettings(const UserNotificationSettings& settings);
  UserNotificationSettings currentUserNotificationSettings() const { return notificationSettings_; }
  void registerForRemoteNotifications();
  void unregisterForRemoteNotifications();
  bool isRegisteredForRemoteNotifications() const { return registeredForRemote_; }
  void deliverDeviceToken(const std::vector<unsigned char>& token);
  void deliverRegistrationError(const fnd::Error& error);
  void deliverRemoteNotification(const fnd::Json& userInfo);
  void deliverLocalNotification(const LocalNotification& notification);
  // An outside URL handed to the app; the delegate's answer.
  bool deliverOpenURL(const std::string& url, const std::string& sourceApplication = {});

  StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
  void setStatusBarStyle(StatusBarStyle style, bool animated = false);
  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool hidden, bool animated = false);
  // 20 points high across the screen; empty when hidden.
  gfx::Rect statusBarFrame() const;
  bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
  void setNetworkActivityIndicatorVisible(bool v) { networkActivity_ = v; }
  bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
  void setIdleTimerDisabled(bool d) { idleTimerDisabled_ = d; }

  // Touch input in screen points. Runs pending layout, hit-tests the windows top down at
  // touch-down, then delivers to the gesture recognizers and the hit view by the phone's
  // rules. Returns the view hit at touch-down (null if none, or input is ignored).
  std::shared_ptr<View> sendTouch(int touchId, TouchPhase phase, gfx::Point screenPoint,
                                  std::optional<fnd::Seconds> timestamp = std::nullopt);
  void beginIgnoringInteractionEvents() { ++ignoring_; }
  void endIgnoringInteractionEvents() { if (ignoring_ > 0) --ignoring_; }
  bool isIgnoringInteractionEvents() const { return ignoring_ > 0; }
  // The window hit at a screen point (topmost visible window whose hit test answers).
  std::shared_ptr<Window> windowAt(gfx::Point screenPoint) const;

  // Used by Window and Responder.
  void windowDidShow(const std::shared_ptr<Window>& window);
  void windowDidHide(const Window* window);
  void setKeyWindow(const std::shared_ptr<Window>& window);
  void setFirstResponder(const std::shared_ptr<Responder>& responder);

  // Runs the pending layout passes of every visible window.
  void layoutWindows();

 private:
  Application();

  std::shared_ptr<ApplicationDelegate> delegate_;
  ApplicationState state_ = ApplicationState::Inactive;
  std::vector<std::weak_ptr<Window>> windows_;
  std::weak_ptr<Window> keyWindow_;
  std::weak_ptr<Responder> firstResponder_;
  long badge_ = 0;
  std::vector<std::string> openedURLs_;
  std::set<std::string> installedSchemes_;
  UserNotificationSettings notificationSettings_;
  bool registeredForRemote_ = false;
  StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
  bool statusBarHidden_ = false;
  bool networkActivity_ = false;
  bool idleTimerDisabled_ = false;
  int ignoring_ = 0;
  std::map<int, std::shared_ptr<TouchSequence>> touches_;
  // Last touch-down per place, for tap counts.
  gfx::Point lastTapPoint_;
  fnd::Seconds lastTapTime_{-1000};
  int lastTapCount_ = 0;
};

}  // namespace ui
