/*
 * Implements the shared control behaviour: flags that make up the state, actions each tied to an
 * event mask and optionally to a target, and touch handling that turns the first touch into those
 * events. The touch handlers update touchInside_ and the highlight before sending, so actions see
 * the current state. A disabled control passes touches on to View.
 */
#include "ui/Control.h"

#include <algorithm>

#include "ui/Event.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"

namespace ui {

namespace {
// How far outside its bounds a tracked finger still counts as inside.
constexpr double kTrackingAllowance = 70;
}  // namespace

Control::Control(const gfx::Rect& frame) : View(frame) {}

void Control::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  // A disabled control can't stay highlighted, so both changes reach stateDidChange in one call.
  if (!e) highlighted_ = false;
  stateDidChange();
}

void Control::setSelected(bool s) {
  if (s == selected_) return;
  selected_ = s;
  stateDidChange();
}

void Control::setHighlighted(bool h) {
  if (h == highlighted_) return;
  highlighted_ = h;
  stateDidChange();
}

unsigned Control::state() const {
  unsigned s = ControlStateNormal;
  if (highlighted_) s |= ControlStateHighlighted;
  if (!enabled_) s |= ControlStateDisabled;
  if (selected_) s |= ControlStateSelected;
  return s;
}

void Control::setContentHorizontalAlignment(ControlContentHorizontalAlignment a) {
  hAlign_ = a;
  setNeedsLayout();
}

void Control::setContentVerticalAlignment(ControlContentVerticalAlignment a) {
  vAlign_ = a;
  setNeedsLayout();
}

void Control::addTarget(std::weak_ptr<const void> target, ControlAction action, unsigned events) {
  if (!action || events == 0) return;
  actions_.push_back({std::move(target), true, std::move(action), events});
}

void Control::addTarget(ControlAction action, unsigned events) {
  if (!action || events == 0) return;
  actions_.push_back({{}, false, std::move(action), events});
}

void Control::removeTarget(const void* target, unsigned events) {
  for (auto& a : actions_) {
    // A null target clears the events from every action, with or without a target, while an
    // expired target locks to null and never matches. Removing TouchDown from an action on
    // TouchDown | TouchUpInside leaves TouchUpInside, and an action left with no events is erased.
    if (!target || (a.hasTarget && a.target.lock().get() == target)) a.events &= ~events;
  }
  std::erase_if(actions_, [](const TargetAction& a) { return a.events == 0; });
}

unsigned Control::allControlEvents() const {
  unsigned all = 0;
  for (const auto& a : actions_) all |= a.events;
  return all;
}

void Control::sendActionsForControlEvents(unsigned events, const Event* event) {
  // Holds the control alive and iterates a copy of the list, so an action may drop the last owner
  // or add and remove actions without upsetting this loop; added actions wait for the next send.
  auto keep = shared_from_this();
  for (const auto& a : std::vector(actions_)) {
    if (!(a.events & events)) continue;
    if (a.hasTarget && a.target.expired()) continue;
    a.action(*this, event);
  }
}

bool Control::isInsideForTracking(gfx::Point p) const {
  return bounds().insetBy(-kTrackingAllowance, -kTrackingAllowance).contains(p);
}

void Control::touchesBegan(const TouchList& touches, const Event& event) {
  if (!enabled_ || touches.empty()) return View::touchesBegan(touches, event);
  const Touch& t = *touches.front();
  // Only the first touch is tracked; a false from beginTracking stops the later continue and end
  // calls, not the events.
  tracking_ = beginTracking(t, &event);
  touchInside_ = true;
  setHighlighted(true);
  unsigned events = ControlEventTouchDown;
  if (t.tapCount() > 1) events |= ControlEventTouchDownRepeat;
  sendActionsForControlEvents(events, &event);
}

void Control::touchesMoved(const TouchList& touches, const Event& event) {
  if (!enabled_ || touches.empty()) return View::touchesMoved(touches, event);
  const Touch& t = *touches.front();
  bool inside = isInsideForTracking(t.locationInView(this));
  bool wasInside = touchInside_;
  touchInside_ = inside;
  setHighlighted(inside);
  if (tracking_) tracking_ = continueTracking(t, &event);
  unsigned events = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
  // Enter and exit go only on a crossing, in the same send as the drag event, so moving out sends
  // DragOutside | DragExit.
  if (inside && !wasInside) events |= ControlEventTouchDragEnter;
  if (!inside && wasInside) events |= ControlEventTouchDragExit;
  sendActionsForControlEvents(events, &event);
}

void Control::touchesEnded(const TouchList& touches, const Event& event) {
  if (!enabled_ || touches.empty()) return View::touchesEnded(touches, event);
  const Touch& t = *touches.front();
  bool inside = isInsideForTracking(t.locationInView(this));
  touchInside_ = inside;
  if (tracking_) endTracking(&t, &event);
  tracking_ = false;
  // The highlight is cleared before the up event, while touchInside_ keeps the final answer until
  // the actions have run.
  setHighlighted(false);
  sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside, &event);
  touchInside_ = false;
}

void Control::touchesCancelled(const TouchList& touches, const Event& event) {
  if (!enabled_) return View::touchesCancelled(touches, event);
  if (tracking_) cancelTracking(&event);
  tracking_ = false;
  touchInside_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(ControlEventTouchCancel, &event);
}

bool Control::shouldAllowAncestorGesture(const GestureRecognizer& recognizer) const {
  if (!enabled_) return true;
  auto tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
  // An enabled control holds back only single-tap, single-touch tap recognizers of ancestors, so
  // its own taps aren't taken, while pans and multi-tap gestures still proceed.
  return !(tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1);
}

}  // namespace ui
