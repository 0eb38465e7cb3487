#pragma once
#include <memory>

namespace ui {
class Window;
}  // namespace ui

// The topmost shown window at the normal level or the levels just above it (up to 2 from
// system 9 on, 0 before), ignoring alert and keyboard windows.
std::shared_ptr<ui::Window> getTopWindow();
