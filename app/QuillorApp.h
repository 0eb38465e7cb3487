#pragma once
#include <memory>

namespace ui {
class ApplicationDelegate;
}  // namespace ui

// What the phone did when the app's classes were loaded, as one explicit call: made first
// thing in main, and by test fixtures that need the app-wide hooks. Safe to call again.
void QLRegisterClassLoadHooks();

// The application delegate the app runs with.
std::shared_ptr<ui::ApplicationDelegate> QLMakeAppDelegate();
