#pragma once
#include <memory>
#include <string>

#include "gfx/Geometry.h"

namespace ui {

class View;

// Whether a person sees a view at a point of the screen or something in front of it. What
// lies in front is what a finger lands on there: the application's own hit-testing decides,
// so "covered" means what a tap would reach. A view the finger reaches that paints nothing at
// the point (a clear control laid over a label to widen its target) covers nothing, and a
// view that takes no touches (a tip, a picture) lets the finger through to what it covers.
// For tests and the simulator; main thread only.
class CoverTest {
 public:
  // The view a finger at `screenPoint` lands on, when it lies in front of `view` and its
  // branch paints at that point; null when the finger reaches `view` itself, a view that
  // holds it or that it holds, something behind it, or nothing that paints there.
  static std::shared_ptr<View> coverAt(const View& view, gfx::Point screenPoint);
  // A covering view for a message: its class, first text, the nearest named class holding
  // it, and where it is on the screen, as in `View in SimPopKit {{0, 0}, {375, 667}}`.
  static std::string describe(const View& cover);
  // Neither hidden nor faded out; a view fading out still shows until its fade ends, though
  // its own alpha is already 0.
  static bool showsItself(const View& view);
  // The middle of the view's bounds on the screen.
  static gfx::Point screenCentre(const View& view);
};

}  // namespace ui
