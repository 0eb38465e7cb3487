/*
 * Keeps a recognizer's target-action list, enabled flag, failure requirements and touch positions,
 * and sends every state request through the shared GestureArbiter, which decides whether the state
 * is taken. sendActions calls the targets. reset returns the recognizer to Possible and drops the
 * deferred state and the tracked touches. locationInView averages the tracked touches, and once
 * they are gone it falls back to the last location recorded in the window.
 */
#include "ui/GestureRecognizer.h"

#include "ui/GestureArbiter.h"
#include "ui/Touch.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

GestureRecognizer::GestureRecognizer(GestureAction action) {
  // An empty action adds no target, so a recognizer built without one starts with an empty targets
  // list.
  if (action) addTarget(std::move(action));
}

void GestureRecognizer::addTarget(GestureAction action, std::string name) {
  // Anonymous targets have hasTarget false. sendActions never skips them, and removeTarget with a
  // non-null pointer never matches them.
  targets_.push_back({{}, false, std::move(name), std::move(action)});
}

void GestureRecognizer::addTarget(std::weak_ptr<const void> target, GestureAction action, std::string name) {
  targets_.push_back({std::move(target), true, std::move(name), std::move(action)});
}

void GestureRecognizer::removeTarget(const void* target) {
  // A null target clears every target, anonymous ones included.
  if (!target) {
    targets_.clear();
    return;
  }
  // Entries are matched by the owner's address. An expired owner locks to null, which never equals
  // a non-null target, so its entries stay.
  std::erase_if(targets_, [&](const GestureTarget& t) { return t.hasTarget && t.target.lock().get() == target; });
}

void GestureRecognizer::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Disabling in Began or Changed sets Cancelled directly, without the arbiter, tells the targets
  // and resets to Possible. In any other state only the flag changes.
  if (!enabled && (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed)) {
    state_ = GestureRecognizerState::Cancelled;
    sendActions();
    reset();
  }
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
  // Null and self are ignored. Duplicates are not checked, so requiring the same recognizer twice
  // stores it twice.
  if (other && other.get() != this) failureRequirements_.push_back(other);
}

gfx::Point GestureRecognizer::locationInView(const View* view) const {
  // With no tracked touches this returns the last window location, converted into `view` unless
  // `view` is null or the window itself.
  if (touches_.empty()) {
    auto window = lastWindow_.lock();
    if (!view || view == window.get()) return lastLocationInWindow_;
    return view->convertPointFrom(lastLocationInWindow_, window.get());
  }
  // This is the centroid: touches at (100,100) and (200,300) in `view` give (150,200).
  double x = 0, y = 0;
  for (const auto& t : touches_) {
    gfx::Point p = t->locationInView(view);
    x += p.x;
    y += p.y;
  }
  double n = static_cast<double>(touches_.size());
  return {x / n, y / n};
}

gfx::Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const {
  // An index past the tracked touches falls back to the centroid, or to the last location, instead
  // of failing.
  if (index >= touches_.size()) return locationInView(view);
  return touches_[index]->locationInView(view);
}

void GestureRecognizer::reset() {
  state_ = GestureRecognizerState::Possible;
  deferred_.reset();
  touches_.clear();
}

// The state is not assigned here; the arbiter decides, and may fail the recognizer instead.
void GestureRecognizer::setState(GestureRecognizerState s) { GestureArbiter::shared().requestState(*this, s); }

void GestureRecognizer::sendActions() {
  // Keeps the recognizer alive while its actions run, even if one drops the last outside
  // reference. The recognizer must be owned by a shared_ptr.
  auto keep = shared_from_this();
  // Iterates over a copy, so actions may add or remove targets mid-loop. Targets whose owner has
  // expired are skipped.
  for (const auto& t : std::vector(targets_)) {
    if (t.hasTarget && t.target.expired()) continue;
    if (t.action) t.action(*this);
  }
}

}  // namespace ui
