/*
 * Tracks one touch sequence and judges it a swipe. touchesBegan records where and when it started.
 * touchesMoved checks the displacement against each allowed direction once the required number of
 * fingers is down. touchesEnded makes a last check and fails anything still undecided. A new
 * touchesBegan resets the start point and time, so a second finger landing restarts both.
 */
#include "ui/SwipeGestureRecognizer.h"

#include <cmath>

#include "ui/Event.h"

namespace ui {

namespace {
// Least travel along the swipe's axis.
constexpr double kMinimumDistance = 50;
// Seconds from the last touchesBegan after which a move fails the gesture.
constexpr double kMaximumDuration = 0.5;
}  // namespace

void SwipeGestureRecognizer::touchesBegan(const TouchList&, const Event& event) {
  // Fails as soon as more fingers land than the gesture requires; fewer only wait.
  if (numberOfTouches() > static_cast<std::size_t>(touchesRequired_)) return setState(GestureRecognizerState::Failed);
  start_ = locationInView(nullptr);
  startTime_ = event.timestamp();
}

void SwipeGestureRecognizer::touchesMoved(const TouchList&, const Event& event) {
  if (state() != GestureRecognizerState::Possible) return;
  if ((event.timestamp() - startTime_).count() > kMaximumDuration) return setState(GestureRecognizerState::Failed);
  if (numberOfTouches() != static_cast<std::size_t>(touchesRequired_)) return;
  gfx::Point p = locationInView(nullptr);
  double dx = p.x - start_.x, dy = p.y - start_.y;
  // Each row views the displacement along one direction. For dx = 60, dy = −20 the Right row has
  // along 60 ≥ 50 and |−20| < 60, so it recognizes; the Left row has along −60.
  struct Axis {
    unsigned dir;
    double along, across;
  } axes[] = {{SwipeDirectionRight, dx, dy}, {SwipeDirectionLeft, -dx, dy},
              {SwipeDirectionDown, dy, dx}, {SwipeDirectionUp, -dy, dx}};
  for (const auto& a : axes) {
    if ((direction_ & a.dir) && a.along >= kMinimumDistance && std::fabs(a.across) < a.along) {
      return setState(GestureRecognizerStateRecognized);
    }
  }
}

void SwipeGestureRecognizer::touchesEnded(const TouchList& touches, const Event& event) {
  // Judges the final position as one more move, so a stroke that reaches 50 points only on lift
  // still counts.
  touchesMoved(touches, event);
  if (state() == GestureRecognizerState::Possible) setState(GestureRecognizerState::Failed);
}

void SwipeGestureRecognizer::touchesCancelled(const TouchList&, const Event&) {
  setState(GestureRecognizerState::Failed);
}

}  // namespace ui
