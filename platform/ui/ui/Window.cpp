#include "ui/Window.h"

#include "fnd/MainThread.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

namespace ui {

Window::Window(std::optional<gfx::Rect> frame) : View(frame.value_or(Screen::main().bounds())) {
  View::setHidden(true);
}

Window::~Window() = default;

void Window::makeKeyAndVisible() {
  FND_ASSERT_MAIN_THREAD();
  makeKeyWindow();
  setHidden(false);
}

void Window::makeKeyWindow() { Application::shared().setKeyWindow(sharedAs<Window>()); }

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::setHidden(bool hidden) {
  if (hidden == isHidden()) return;
  auto& app = Application::shared();
  // Listed before the root hears of its appearance, so a window that the root shows
  // meanwhile (a first-run guide) comes in front of this one, as the later shown does.
  if (!hidden) app.windowDidShow(sharedAs<Window>());
  showing_ = !hidden;
  if (root_) root_->beginAppearanceTransition(!hidden, false);
  showing_ = false;
  View::setHidden(hidden);
  if (hidden) {
    app.windowDidHide(this);
  } else {
    setNeedsLayout();
  }
  if (root_) root_->endAppearanceTransition();
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (controller == root_) return;
  // A root replaced from the appearing root's viewWillAppear (the launch screen installing the
  // tabs) must hear of its appearance, or its screens never learn they are shown.
  bool visible = !isHidden() || showing_;
  if (auto old = root_) {
    if (visible) old->beginAppearanceTransition(false, false);
    if (auto v = old->viewIfLoaded(); v && v->superview().get() == this) v->removeFromSuperview();
    root_ = nullptr;
    if (visible) old->endAppearanceTransition();
  }
  root_ = std::move(controller);
  if (!root_) return;
  auto v = root_->view();
  v->setFrame(bounds());
  v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  if (visible) root_->beginAppearanceTransition(true, false);
  addSubview(v);
  if (visible) root_->endAppearanceTransition();
}

std::shared_ptr<Responder> Window::firstResponder() const {
  auto fr = Application::shared().firstResponder();
  auto view = std::dynamic_pointer_cast<View>(fr);
  if (view && view->isDescendantOf(this)) return fr;
  return nullptr;
}

std::shared_ptr<Responder> Window::nextResponder() const {
  return Application::shared().sharedAs<Application>();
}

gfx::Point Window::convertPointFromScreen(gfx::Point p) const { return convertPointFrom(p, nullptr); }
gfx::Point Window::convertPointToScreen(gfx::Point p) const { return convertPoint(p, nullptr); }

}  // namespace ui
