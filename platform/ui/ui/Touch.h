#pragma once
#include <memory>
#include <vector>

#include "fnd/Clock.h"
#include "gfx/Geometry.h"

namespace ui {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from touch-down to lift. Locations are kept in window
// coordinates and converted on request.
class Touch {
 public:
  Touch(int identifier, std::shared_ptr<Window> window, gfx::Point locationInWindow,
        fnd::Seconds timestamp);

  int identifier() const { return identifier_; }
  TouchPhase phase() const { return phase_; }
  fnd::Seconds timestamp() const { return timestamp_; }
  int tapCount() const { return tapCount_; }
  std::shared_ptr<Window> window() const { return window_.lock(); }
  // The view hit at touch-down; it keeps the touch while the finger moves.
  std::shared_ptr<View> view() const { return view_.lock(); }
  // Null view means window coordinates.
  gfx::Point locationInView(const View* view) const;
  gfx::Point previousLocationInView(const View* view) const;
  gfx::Point locationInWindow() const { return location_; }
  // The recognizers this touch is delivered to, deepest view's first.
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
    return recognizers_;
  }

  // Driven by Application as the finger moves.
  void update(TouchPhase phase, gfx::Point locationInWindow, fnd::Seconds timestamp);
  void setView(const std::shared_ptr<View>& view) { view_ = view; }
  void setTapCount(int count) { tapCount_ = count; }
  void setGestureRecognizers(std::vector<std::shared_ptr<GestureRecognizer>> r) {
    recognizers_ = std::move(r);
  }

 private:
  int identifier_;
  TouchPhase phase_ = TouchPhase::Began;
  fnd::Seconds timestamp_;
  int tapCount_ = 1;
  std::weak_ptr<Window> window_;
  std::weak_ptr<View> view_;
  gfx::Point location_;
  gfx::Point previousLocation_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

}  // namespace ui
