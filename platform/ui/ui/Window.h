#pragma once
#include <memory>

#include "ui/View.h"

namespace ui {

class ViewController;

// Window levels: higher levels show above lower ones; any value in between is allowed.
using WindowLevel = double;
inline constexpr WindowLevel WindowLevelNormal = 0;
inline constexpr WindowLevel WindowLevelStatusBar = 1000;
inline constexpr WindowLevel WindowLevelAlert = 2000;

// The root of a view tree on screen. A window starts hidden; showing it (setHidden(false)
// or makeKeyAndVisible) puts it in the application's list, where the renderer and touch
// delivery find it. The application keeps windows weakly: whoever shows one keeps it.
class Window : public View {
 public:
  // The screen's bounds when no frame is given.
  explicit Window(std::optional<gfx::Rect> frame = std::nullopt);
  ~Window() override;

  WindowLevel windowLevel() const { return level_; }
  void setWindowLevel(WindowLevel level) { level_ = level; }

  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  // Told when this window gains or loses key status.
  virtual void becomeKeyWindow() {}
  virtual void resignKeyWindow() {}

  // The controller whose view fills the window. Setting it puts its view in the window
  // (filling the bounds, stretching with it) in place of the previous root's view; the
  // controller is told of its appearance when the window is visible.
  std::shared_ptr<ViewController> rootViewController() const { return root_; }
  void setRootViewController(std::shared_ptr<ViewController> controller);

  // The first responder, when it is this window or a view in it.
  std::shared_ptr<Responder> firstResponder() const;

  void setHidden(bool hidden) override;
  std::shared_ptr<Responder> nextResponder() const override;
  std::string className() const override { return "Window"; }

  // Screen and window coordinates.
  gfx::Point convertPointFromScreen(gfx::Point p) const;
  gfx::Point convertPointToScreen(gfx::Point p) const;

 private:
  WindowLevel level_ = WindowLevelNormal;
  std::shared_ptr<ViewController> root_;
  // Set while the root hears it is appearing: a root it installs then appears as well.
  bool showing_ = false;
};

}  // namespace ui
