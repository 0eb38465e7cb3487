/*
 * Recognizes a drag. Touch-down stores an origin and a first sample, both in window coordinates.
 * Each move adds a sample, and the gesture begins once the fingers are 10 points from the origin,
 * then reports Changed on later moves. Velocity comes from the samples inside a 0.1-second window.
 * Translation and velocity are converted to a view's coordinates on request.
 */
#include "ui/PanGestureRecognizer.h"

#include <cmath>

#include "ui/Event.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

namespace {
constexpr double kHysteresis = 10;
constexpr double kVelocityWindow = 0.1;
}  // namespace

// Converts both ends of the vector into the view and subtracts them, so the view's position
// cancels and only its scale and rotation apply.
gfx::Point PanGestureRecognizer::vectorInView(gfx::Point v, const View* view) const {
  if (!view) return v;
  auto window = view->window();
  gfx::Point a = view->convertPointFrom({0, 0}, window.get());
  gfx::Point b = view->convertPointFrom(v, window.get());
  return {b.x - a.x, b.y - a.y};
}

gfx::Point PanGestureRecognizer::translationInView(const View* view) const {
  gfx::Point now = locationInView(nullptr);
  return vectorInView({now.x - origin_.x, now.y - origin_.y}, view);
}

// Moves the origin so that translationInView(view) returns translation from now on.
void PanGestureRecognizer::setTranslation(gfx::Point translation, const View* view) {
  gfx::Point inWindow = vectorInView({1, 0}, view);
  // Views are not expected to rotate under a pan; scale back the view's units.
  double unit = std::hypot(inWindow.x, inWindow.y);
  // unit is the length, in view units, of one window point, so dividing by it turns view units
  // back into window points. For example, a unit of 0.5 gives s = 2, and a translation of 10
  // places the origin 20 points back.
  double s = unit > 0 ? 1 / unit : 1;
  gfx::Point now = locationInView(nullptr);
  origin_ = {now.x - translation.x * s, now.y - translation.y * s};
}

gfx::Point PanGestureRecognizer::velocityInView(const View* view) const { return vectorInView(velocity_, view); }

void PanGestureRecognizer::addSample(const Event& event) {
  samples_.push_back({event.timestamp(), locationInView(nullptr)});
  // Keeps at least two samples and drops the oldest while the span exceeds 0.1 s. For example,
  // samples at 0.00 s (x 0), 0.05 s (x 10) and 0.15 s (x 30) lose the first, giving (30 − 10) /
  // 0.1 = 200 points per second.
  while (samples_.size() > 2 && (samples_.back().time - samples_.front().time).count() > kVelocityWindow) {
    samples_.pop_front();
  }
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  double dt = (last.time - first.time).count();
  // When the span is zero, the previous velocity stays.
  if (dt > 0) velocity_ = {(last.location.x - first.location.x) / dt, (last.location.y - first.location.y) / dt};
}

void PanGestureRecognizer::touchesBegan(const TouchList&, const Event& event) {
  if (state() == GestureRecognizerState::Possible) {
    // Too many fingers fail the gesture. Otherwise the origin, the samples and the velocity start
    // over at this point.
    if (numberOfTouches() > maxTouches_) return setState(GestureRecognizerState::Failed);
    origin_ = locationInView(nullptr);
    samples_.clear();
    velocity_ = {};
    addSample(event);
  }
}

void PanGestureRecognizer::touchesMoved(const TouchList&, const Event& event) {
  // Samples are added even before the gesture begins, so velocity is ready at Began.
  addSample(event);
  if (state() == GestureRecognizerState::Possible) {
    // Below the minimum finger count the gesture neither begins nor fails.
    if (numberOfTouches() < minTouches_) return;
    gfx::Point t = translationInView(nullptr);
    if (std::hypot(t.x, t.y) >= kHysteresis) setState(GestureRecognizerState::Began);
  } else {
    setState(GestureRecognizerState::Changed);
  }
}

void PanGestureRecognizer::touchesEnded(const TouchList&, const Event& event) {
  // A lift at the same instant as the last move keeps the velocity it had.
  if (samples_.empty() || event.timestamp() > samples_.back().time) addSample(event);
  // While other fingers remain down, the state is left as it is.
  if (numberOfTouches() > 1) return;
  // A lift before the 10-point threshold was crossed fails the gesture instead of ending it.
  setState(state() == GestureRecognizerState::Possible ? GestureRecognizerState::Failed
                                                       : GestureRecognizerState::Ended);
}

void PanGestureRecognizer::touchesCancelled(const TouchList&, const Event&) {
  setState(state() == GestureRecognizerState::Possible ? GestureRecognizerState::Failed
                                                       : GestureRecognizerState::Cancelled);
}

void PanGestureRecognizer::reset() {
  // origin_ and velocity_ are not cleared here; the next touchesBegan resets them.
  samples_.clear();
  GestureRecognizer::reset();
}

}  // namespace ui
