#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/ApplicationDelegate.h"

namespace ui {
class Window;
}  // namespace ui

namespace sim {

// A small app for the simulator's own tests, standing in for the real one: a navigation
// stack whose first screen ("Home") shows a greeting, a name field whose delegate keeps at
// most 8 characters, and buttons "Greet" (greets the name), "Later" (greets 2 s later),
// "Fetch" (asks the demo server for "/parent/app/version" unsigned and shows the reply's
// code) and "Details" (pushes a second screen, "Details", with a back button). It opens
// "sample://details" and shows a pushed payload's alert.
class SampleAppDelegate : public ui::ApplicationDelegate {
 public:
  static constexpr std::size_t kMaxNameLength = 8;

  bool didFinishLaunching(ui::Application& application, const fnd::Json& launchOptions) override;
  bool openURL(ui::Application& application, const std::string& url,
               const std::string& sourceApplication) override;
  void didReceiveRemoteNotification(ui::Application& application, const fnd::Json& userInfo) override;
  std::shared_ptr<ui::Window> window() const override { return window_; }

 private:
  std::shared_ptr<ui::Window> window_;
};

}  // namespace sim
