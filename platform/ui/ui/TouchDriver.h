#pragma once
#include <memory>

#include "fnd/Clock.h"
#include "gfx/Geometry.h"

namespace ui {

class View;

// Drives touches for tests and the simulator: every gesture goes through
// Application::sendTouch and hit-testing, in screen points. With the manual clock time
// moves between the steps (running what falls due); with the real clock the steps carry
// their own timestamps.
class TouchDriver {
 public:
  // A touch down and up 0.05 s later. Returns the view hit.
  static std::shared_ptr<View> tapAt(gfx::Point screenPoint);
  // Taps the centre of the view's bounds, wherever it ends up on screen.
  static std::shared_ptr<View> tap(const View& view);
  // Down at `from`, `steps` even moves to `to` over `duration`, up at `to`: the release
  // velocity is (to − from) / duration.
  static void drag(gfx::Point from, gfx::Point to, int steps = 10, fnd::Seconds duration = fnd::Seconds(0.3));
  // Two taps 0.15 s apart, each held 0.05 s: a double tap.
  static std::shared_ptr<View> doubleTapAt(gfx::Point screenPoint);
  // Two fingers side by side, centred on `centre`, from `fromDistance` apart to
  // `toDistance` in `steps` even moves over `duration`, then both lift. Each step moves the
  // first finger, then the second: the fingers are even about the centre after each step.
  static void pinch(gfx::Point centre, double fromDistance, double toDistance, int steps = 10,
                    fnd::Seconds duration = fnd::Seconds(0.3));
  // Down, held for `duration`, up.
  static std::shared_ptr<View> longPress(gfx::Point screenPoint, fnd::Seconds duration = fnd::Seconds(1.0));

  // The screen point of a point in a view's bounds space.
  static gfx::Point screenPoint(const View& view, gfx::Point local);
};

}  // namespace ui
