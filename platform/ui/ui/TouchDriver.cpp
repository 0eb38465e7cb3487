/*
 * Simulates gestures by sending touches with fixed finger identifiers to Application::sendTouch.
 * pass() moves time between phases and returns the timestamp the next phase carries. Each gesture
 * sends Began, any Moved steps, then Ended, and the tap helpers return the view hit at Began.
 */
#include "ui/TouchDriver.h"

#include <algorithm>

#include "fnd/RunLoop.h"
#include "ui/Application.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

namespace {
constexpr double kTapHold = 0.05;
// The gap runs from the first lift to the next touch-down, so with the 0.05 s hold the two taps
// start 0.15 s apart.
constexpr double kDoubleTapGap = 0.1;
constexpr int kFinger = 1;
constexpr int kSecondFinger = 2;

// Moves time forward: the manual clock advances (running due work); otherwise the run loop
// runs for the real interval. Returns the new timestamp.
fnd::Seconds pass(fnd::Seconds from, fnd::Seconds d) {
  auto& clock = fnd::Clock::current();
  if (clock.isManual()) {
    static_cast<fnd::ManualClock&>(clock).advance(d);
    return clock.now();
  }
  fnd::RunLoop::main().runUntil([] { return false; }, d);
  // Even when the clock reads less, the returned timestamp is at least d after `from`, so
  // successive phases never share a time.
  return std::max(clock.now(), from + d);
}
}  // namespace

gfx::Point TouchDriver::screenPoint(const View& view, gfx::Point local) {
  auto window = view.window();
  if (!window) return view.convertPoint(local, nullptr);
  if (&view == window.get()) return window->convertPointToScreen(local);
  return window->convertPointToScreen(view.convertPoint(local, window.get()));
}

std::shared_ptr<View> TouchDriver::tapAt(gfx::Point p) {
  auto& app = Application::shared();
  fnd::Seconds t = fnd::Clock::current().now();
  auto hit = app.sendTouch(kFinger, TouchPhase::Began, p, t);
  t = pass(t, fnd::Seconds(kTapHold));
  app.sendTouch(kFinger, TouchPhase::Ended, p, t);
  return hit;
}

std::shared_ptr<View> TouchDriver::tap(const View& view) {
  // Layout runs first so that the view's frame, and with it the centre's screen point, is current
  // before conversion.
  Application::shared().layoutWindows();
  gfx::Rect b = view.bounds();
  return tapAt(screenPoint(view, b.center()));
}

std::shared_ptr<View> TouchDriver::doubleTapAt(gfx::Point p) {
  auto hit = tapAt(p);
  pass(fnd::Clock::current().now(), fnd::Seconds(kDoubleTapGap));
  tapAt(p);
  return hit;
}

void TouchDriver::pinch(gfx::Point centre, double fromDistance, double toDistance, int steps, fnd::Seconds duration) {
  auto& app = Application::shared();
  // At least one step keeps the per-step time and fraction from dividing by zero. Example: 100 to
  // 200 in 10 steps puts the fingers 110 apart after the first step, each 55 from the centre.
  steps = std::max(steps, 1);
  auto left = [&](double distance) { return gfx::Point{centre.x - distance / 2, centre.y}; };
  auto right = [&](double distance) { return gfx::Point{centre.x + distance / 2, centre.y}; };
  fnd::Seconds t = fnd::Clock::current().now();
  app.sendTouch(kFinger, TouchPhase::Began, left(fromDistance), t);
  app.sendTouch(kSecondFinger, TouchPhase::Began, right(fromDistance), t);
  double distance = fromDistance;
  for (int i = 1; i <= steps; ++i) {
    t = pass(t, duration / steps);
    distance = fromDistance + (toDistance - fromDistance) * static_cast<double>(i) / steps;
    app.sendTouch(kFinger, TouchPhase::Moved, left(distance), t);
    app.sendTouch(kSecondFinger, TouchPhase::Moved, right(distance), t);
  }
  // Both fingers lift at the final distance with the last move's timestamp, so no time passes
  // between the last move and the lift.
  app.sendTouch(kFinger, TouchPhase::Ended, left(distance), t);
  app.sendTouch(kSecondFinger, TouchPhase::Ended, right(distance), t);
}

void TouchDriver::drag(gfx::Point from, gfx::Point to, int steps, fnd::Seconds duration) {
  auto& app = Application::shared();
  steps = std::max(steps, 1);
  fnd::Seconds t = fnd::Clock::current().now();
  app.sendTouch(kFinger, TouchPhase::Began, from, t);
  for (int i = 1; i <= steps; ++i) {
    t = pass(t, duration / steps);
    double f = static_cast<double>(i) / steps;
    // At i = steps the fraction is 1, so the last move lands exactly on `to`.
    app.sendTouch(kFinger, TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, t);
  }
  app.sendTouch(kFinger, TouchPhase::Ended, to, t);
}

std::shared_ptr<View> TouchDriver::longPress(gfx::Point p, fnd::Seconds duration) {
  auto& app = Application::shared();
  fnd::Seconds t = fnd::Clock::current().now();
  auto hit = app.sendTouch(kFinger, TouchPhase::Began, p, t);
  t = pass(t, duration);
  app.sendTouch(kFinger, TouchPhase::Ended, p, t);
  return hit;
}

}  // namespace ui
