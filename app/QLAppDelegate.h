#pragma once
#include <memory>
#include <vector>

#include "ui/ApplicationDelegate.h"

namespace ui {
class Window;
}  // namespace ui

// The application delegate: makes the root tab bar and the window with the launch screen,
// which runs the start-up steps, and hands the system's callbacks on.
class QLRootViewController;

class QLAppDelegate : public ui::ApplicationDelegate {
 public:
  // The delegate of the shared application, when it is this class.
  static std::shared_ptr<QLAppDelegate> current();

  // The app's one window; null before launch.
  std::shared_ptr<ui::Window> window() const override { return window_; }
  // The root tab bar, made at launch and kept for the process; the window shows it once the
  // start-up steps have run. Null before launch.
  const std::shared_ptr<QLRootViewController>& rootViewController() const { return rootViewController_; }
  // True while the launch screen runs its start-up steps; the push service reads it to open
  // a message of that moment without asking, once the first screen stands.
  bool lauching() const { return lauching_; }
  void setLauching(bool lauching) { lauching_ = lauching; }

  bool didFinishLaunching(ui::Application& application, const fnd::Json& launchOptions) override;
  void willResignActive(ui::Application& application) override;
  void didRegisterUserNotificationSettings(ui::Application& application,
                                           const ui::UserNotificationSettings& settings) override;
  void didRegisterForRemoteNotifications(ui::Application& application,
                                         const std::vector<unsigned char>& deviceToken) override;
  void didReceiveRemoteNotification(ui::Application& application, const fnd::Json& userInfo) override;
  void didReceiveLocalNotification(ui::Application& application,
                                   const ui::LocalNotification& notification) override;

 private:
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<QLRootViewController> rootViewController_;
  bool lauching_ = false;
};
