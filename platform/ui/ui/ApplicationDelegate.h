#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fnd/Error.h"
#include "fnd/Json.h"

namespace ui {

class Application;
class Window;

// The launch option holding the message a tap on it launched the app with.
inline constexpr const char* kLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";

// Kinds of user notification a user allows.
enum UserNotificationType : unsigned {
  UserNotificationTypeNone = 0,
  UserNotificationTypeBadge = 1 << 0,
  UserNotificationTypeSound = 1 << 1,
  UserNotificationTypeAlert = 1 << 2,
};

struct UserNotificationSettings {
  unsigned types = UserNotificationTypeNone;
  bool operator==(const UserNotificationSettings&) const = default;
};

// A notification scheduled by the app itself and delivered while it runs.
struct LocalNotification {
  std::string alertBody;
  fnd::Json userInfo;
};

// The app's answers to the application's life-cycle and system events.
// Every method has a do-nothing default.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  // The app's main window, so code below the app can find it without knowing the app's
  // delegate class; null when the app keeps none (or before launch).
  virtual std::shared_ptr<Window> window() const { return nullptr; }

  // Launch options as a dictionary ("UIApplicationLaunchOptionsRemoteNotificationKey" …).
  virtual bool didFinishLaunching(Application&, const fnd::Json& /*launchOptions*/) { return true; }
  virtual void willResignActive(Application&) {}
  virtual void didEnterBackground(Application&) {}
  virtual void willEnterForeground(Application&) {}
  virtual void didBecomeActive(Application&) {}
  virtual void willTerminate(Application&) {}
  virtual void didReceiveMemoryWarning(Application&) {}

  virtual void didRegisterUserNotificationSettings(Application&, const UserNotificationSettings&) {}
  virtual void didRegisterForRemoteNotifications(Application&, const std::vector<unsigned char>& /*deviceToken*/) {}
  virtual void didFailToRegisterForRemoteNotifications(Application&, const fnd::Error&) {}
  virtual void didReceiveRemoteNotification(Application&, const fnd::Json& /*userInfo*/) {}
  virtual void didReceiveLocalNotification(Application&, const LocalNotification&) {}

  // A URL opened from outside; true when handled.
  virtual bool openURL(Application&, const std::string& /*url*/, const std::string& /*sourceApplication*/) {
    return false;
  }
};

}  // namespace ui
