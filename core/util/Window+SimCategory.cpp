/*
 * Picks the shown window with the highest level that is not above the cap. When levels are equal,
 * the later window in the application's list wins.
 */
#include "core/util/Window+SimCategory.h"

#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

std::shared_ptr<ui::Window> getTopWindow() {
  const double highest = ui::Screen::main().systemMajorVersion() >= 9 ? 2 : 0;
  std::shared_ptr<ui::Window> top;
  for (const auto& window : ui::Application::shared().windows()) {
    if (window->isHidden() || window->windowLevel() > highest) continue;
    if (!top || window->windowLevel() >= top->windowLevel()) top = window;
  }
  return top;
}
