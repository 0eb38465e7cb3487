#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"

namespace qltest {

// Puts back, after each test, what the UI layer keeps for the whole process: the screen and
// system version, the status bar, the bars' class-wide looks, the keyboard and its language, the device's identifiers and interfaces
// and the application's settings a test may change; takes away the system alerts and the
// windows still on screen, whose taps and frames would reach the next test. A window still on
// screen is named in the output ("[ LEFTOVER ]") with the test that left it: something of
// the test still holds it.
class UiLeftovers final : public ::testing::EmptyTestEventListener {
 public:
  // With `runWhatItPosts`, what taking things away posts to the main loop runs at once, in
  // the test that left them. Without it, that waits for the next turn of the loop: for
  // binaries whose tests leave blocks there that reach their finished test's locals.
  explicit UiLeftovers(bool runWhatItPosts);

  void OnTestEnd(const ::testing::TestInfo& test) override;

 private:
  ui::ScreenClass screenClass_;
  std::string systemVersion_;
  ui::NavigationBar::Appearance navigationBars_;
  ui::BarButtonItem::Appearance barButtonItems_;
  ui::TabBar::Appearance tabBars_;
  std::string keyboardLanguage_;
  std::optional<std::string> advertisingIdentifier_;
  std::optional<std::string> identifierForVendor_;
  bool runWhatItPosts_;
};

// Appends the foundation's checks and a UiLeftovers to the running program's listeners.
void installUiLeftoverChecks(bool runWhatItPosts = true);

}  // namespace qltest
