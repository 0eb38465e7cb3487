/*
 * Keeps a touch's locations in window coordinates and converts them only when asked, through the
 * window it holds weakly.
 */
#include "ui/Touch.h"

#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

// Previous starts equal to current, so a touch that has not moved shows no change in location.
Touch::Touch(int identifier, std::shared_ptr<Window> window, gfx::Point locationInWindow,
             fnd::Seconds timestamp)
    : identifier_(identifier),
      timestamp_(timestamp),
      window_(window),
      location_(locationInWindow),
      previousLocation_(locationInWindow) {}

namespace {
gfx::Point fromWindow(gfx::Point p, const Window* window, const View* view) {
  // A null view, or the window itself, asks for window coordinates, which need no conversion.
  if (!view || view == window) return p;
  return view->convertPointFrom(p, window);
}
}  // namespace

gfx::Point Touch::locationInView(const View* view) const {
  return fromWindow(location_, window_.lock().get(), view);
}

gfx::Point Touch::previousLocationInView(const View* view) const {
  return fromWindow(previousLocation_, window_.lock().get(), view);
}

void Touch::update(TouchPhase phase, gfx::Point locationInWindow, fnd::Seconds timestamp) {
  phase_ = phase;
  // The old location moves to previous before the new one is stored, so previous holds the
  // location from the update before.
  previousLocation_ = location_;
  location_ = locationInWindow;
  timestamp_ = timestamp;
}

}  // namespace ui
