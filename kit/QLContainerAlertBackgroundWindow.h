#pragma once
#include <memory>
#include <string>

#include "ui/Window.h"

// The dim window shared by every alert container: half-transparent black over the app,
// one level below the alert windows so each alert sits on top of it.
class QLContainerAlertBackgroundWindow : public ui::Window {
 public:
  // With its root controller, whose clear view fills it.
  static std::shared_ptr<QLContainerAlertBackgroundWindow> make(const gfx::Rect& frame);
  explicit QLContainerAlertBackgroundWindow(const gfx::Rect& frame);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "QLContainerAlertBackgroundWindow"; }
};
