/*
 * A gtest listener that snapshots process-wide UI state when it is built and, after each test,
 * takes down what the test left and restores that snapshot. OnTestEnd first drops the delegate,
 * the alerts, the editing and the keyboard. It then hides every window, reporting each one except
 * the keyboard's, and resets the application, screen, bar appearance, keyboard and device
 * settings. Last, it may drain the main run loop.
 */
#include "ui-testing/UiLeftovers.h"

#include <cxxabi.h>

#include <cstdlib>
#include <iostream>
#include <typeinfo>

#include "fnd-testing/FoundationLeftovers.h"
#include "fnd/RunLoop.h"
#include "ui-testing/DeviceTestAccess.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/Keyboard.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace qltest {
namespace {

// Names the root controller's dynamic type, demangled when the ABI call succeeds and the raw
// typeid name otherwise.
std::string describe(const ui::Window& window) {
  const auto root = window.rootViewController();
  if (!root) return "a window without a root";
  const auto& controller = *root;
  int status = 0;
  // The demangled name is malloc'd and freed below. free on the null result of a failed demangle
  // does nothing.
  char* name = abi::__cxa_demangle(typeid(controller).name(), nullptr, nullptr, &status);
  std::string text = "a window showing a " + std::string(status == 0 && name ? name : typeid(controller).name());
  std::free(name);
  return text;
}

}  // namespace

// The snapshot is taken once, when the listener is built, so every test is restored to that state
// rather than to the previous test's.
UiLeftovers::UiLeftovers(bool runWhatItPosts)
    : screenClass_(ui::Screen::main().screenClass()),
      systemVersion_(ui::Screen::main().systemVersion()),
      navigationBars_(ui::NavigationBar::appearance()),
      barButtonItems_(ui::BarButtonItem::appearance()),
      tabBars_(ui::TabBar::appearance()),
      keyboardLanguage_(ui::Keyboard::shared()->primaryLanguage()),
      advertisingIdentifier_(ui::Device::current().advertisingIdentifier()),
      identifierForVendor_(ui::Device::current().identifierForVendor()),
      runWhatItPosts_(runWhatItPosts) {}

void UiLeftovers::OnTestEnd(const ::testing::TestInfo& test) {
  auto& app = ui::Application::shared();
  // The delegate is the process's, like the application: the windows only it holds go with it
  // and are no leftover of the test.
  app.setDelegate(nullptr);
  ui::AlertView::dismissAll();
  app.endEditing(true);
  if (ui::Keyboard::shared()->isVisible()) ui::Keyboard::shared()->inputDidEndEditing();
  // The keyboard's own window goes at the end of its slide, on the clock.
  const auto keyboardWindow = ui::Keyboard::shared()->window();
  // Each window left showing is hidden so its taps and frames stay out of the next test.
  for (const auto& window : app.windows()) {
    // The keyboard's window belongs to the keyboard, not to the test, so it is hidden without a
    // report.
    if (window == keyboardWindow) {
      window->setHidden(true);
      continue;
    }
    std::cout << "[ LEFTOVER ] " << test.test_suite_name() << "." << test.name() << " left "
              << describe(*window) << " on screen, held by something that outlives it\n";
    window->setHidden(true);
  }
  while (app.isIgnoringInteractionEvents()) app.endIgnoringInteractionEvents();
  app.setStatusBarHidden(false);
  app.setStatusBarStyle(ui::StatusBarStyle::Default);
  app.setNetworkActivityIndicatorVisible(false);
  app.setIdleTimerDisabled(false);
  app.setApplicationIconBadgeNumber(0);
  // setMain is called only when the screen class differs from the snapshot.
  if (ui::Screen::main().screenClass() != screenClass_) ui::Screen::setMain(screenClass_);
  ui::Screen::main().setSystemVersion(systemVersion_);
  ui::NavigationBar::appearance() = navigationBars_;
  ui::BarButtonItem::appearance() = barButtonItems_;
  ui::TabBar::appearance() = tabBars_;
  ui::Keyboard::shared()->setPrimaryLanguage(keyboardLanguage_);
  auto& device = ui::Device::current();
  // The hardware machine, the interface list and the record permission go back to fixed defaults
  // rather than to snapshot values.
  device.setHardwareMachine(std::nullopt);
  ui::DeviceTestAccess::forgetInterfaceAddresses(device);
  device.setAdvertisingIdentifier(advertisingIdentifier_);
  device.setIdentifierForVendor(identifierForVendor_);
  device.setRecordPermissionGranted(true);
  if (runWhatItPosts_) fnd::RunLoop::main().runUntilIdle();
}

// The foundation checks go in first. gtest's listener list takes ownership of the appended
// UiLeftovers and deletes it.
void installUiLeftoverChecks(bool runWhatItPosts) {
  installFoundationLeftoverChecks();
  ::testing::UnitTest::GetInstance()->listeners().Append(new UiLeftovers(runWhatItPosts));
}

}  // namespace qltest
