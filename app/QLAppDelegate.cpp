/*
 * Handles app launch and notification callbacks for the application. At launch it makes the root
 * tab controller and registers it as the app root, but shows a launch screen first with the launch
 * options. Push registration and incoming notifications are handed to the shared push service,
 * which asks the current delegate whether the app is still launching.
 */
#include "app/QLAppDelegate.h"

#include "app/QLLaunchScreenViewController.h"
#include "app/QLRootViewController.h"
#include "core/services/QLPushService.h"
#include "gfx/Color.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

std::shared_ptr<QLAppDelegate> QLAppDelegate::current() {
  // Returns null when there is no application delegate or it is not a QLAppDelegate.
  return std::dynamic_pointer_cast<QLAppDelegate>(ui::Application::shared().delegate());
}

bool QLAppDelegate::didFinishLaunching(ui::Application&, const fnd::Json& launchOptions) {
  rootViewController_ = std::make_shared<QLRootViewController>();
  QLRootTabBarController::setAppRoot(rootViewController_);
  // The flag is a callback, so the push service reads lauching() from whichever delegate is
  // current each time, and gets false if there is none.
  QLPushService::setLaunchingFlag([] {
    auto delegate = current();
    return delegate && delegate->lauching();
  });

  auto launchScreen = std::make_shared<QLLaunchScreenViewController>();
  launchScreen->setLaunchOptions(launchOptions);

  // The window takes the main screen's bounds and starts with the launch screen; the root
  // controller made above is not put on it here.
  window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  window_->setBackgroundColor(gfx::Color::whiteColor());
  window_->setRootViewController(launchScreen);
  window_->makeKeyAndVisible();
  return true;
}

void QLAppDelegate::willResignActive(ui::Application& application) {
  // Going inactive clears the app icon's badge number.
  application.setApplicationIconBadgeNumber(0);
}

void QLAppDelegate::didRegisterUserNotificationSettings(ui::Application& application,
                                                        const ui::UserNotificationSettings&) {
  // Once notification settings are registered, the app asks to register for remote notifications;
  // the device token then arrives below.
  application.registerForRemoteNotifications();
}

void QLAppDelegate::didRegisterForRemoteNotifications(ui::Application&,
                                                      const std::vector<unsigned char>& deviceToken) {
  QLPushService::sharedInstance().registerDeviceToken(deviceToken);
}

void QLAppDelegate::didReceiveRemoteNotification(ui::Application&, const fnd::Json& userInfo) {
  // Remote and local notifications both reach the push service with false as the second argument.
  QLPushService::sharedInstance().handleNotification(userInfo, false);
}

void QLAppDelegate::didReceiveLocalNotification(ui::Application&,
                                                const ui::LocalNotification& notification) {
  QLPushService::sharedInstance().handleNotification(notification.userInfo, false);
}
