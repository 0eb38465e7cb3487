/*
 * Provides the dimming window placed behind alerts. It is transparent, resizes with the screen,
 * has a root controller with a clear view, and draws its whole bounds as black at half opacity.
 */
#include "kit/QLContainerAlertBackgroundWindow.h"

#include <memory>

#include "gfx/Context.h"
#include "kit/QLTempContainerViewController.h"

QLContainerAlertBackgroundWindow::QLContainerAlertBackgroundWindow(const gfx::Rect& frame) : ui::Window(frame) {
  setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  setOpaque(false);
  // One level below the alert level, so alert windows at that level stay above the dimming.
  setWindowLevel(ui::WindowLevelAlert - 1);
}

std::shared_ptr<QLContainerAlertBackgroundWindow> QLContainerAlertBackgroundWindow::make(const gfx::Rect& frame) {
  auto window = std::make_shared<QLContainerAlertBackgroundWindow>(frame);
  auto controller = std::make_shared<QLTempContainerViewController>();
  controller->view()->setBackgroundColor(gfx::Color::clear());
  window->setRootViewController(controller);
  return window;
}

void QLContainerAlertBackgroundWindow::draw(gfx::Context& context, const gfx::Rect&) {
  context.setFillColor(gfx::Color::white(0, 0.5));
  context.fillRect(bounds());
}
