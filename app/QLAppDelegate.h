#pragma once
#include <memory>

#include "ui/ApplicationDelegate.h"

namespace ui {
class Window;
}  // namespace ui

// The application delegate: makes the window with the launch screen, which runs the
// start-up steps, and hands the system's callbacks on.
class QLAppDelegate : public ui::ApplicationDelegate {
 public:
  // The delegate of the shared application, when it is this class.
  static std::shared_ptr<QLAppDelegate> current();

  // The app's one window; null before launch.
  std::shared_ptr<ui::Window> window() const override { return window_; }
  // True while the launch screen runs its start-up steps.
  bool lauching() const { return lauching_; }
  void setLauching(bool lauching) { lauching_ = lauching; }

  bool didFinishLaunching(ui::Application& application, const fnd::Json& launchOptions) override;
  void willResignActive(ui::Application& application) override;
  void didRegisterUserNotificationSettings(ui::Application& application,
                                           const ui::UserNotificationSettings& settings) override;

 private:
  std::shared_ptr<ui::Window> window_;
  bool lauching_ = false;
};
