/*
 * Draws the switch as a rounded frame with a white knob subview. setOn and taps both go through
 * updateLook, which places the knob by knobFrame and sets the colours, animated or not.
 * layoutSubviews places the knob again, except while an animation runs.
 */
#include "ui/Switch.h"

#include "ui/Layer.h"
#include "ui/ViewAnimation.h"

namespace ui {

namespace {
constexpr double kKnobInset = 2;
constexpr double kFlipDuration = 0.25;
}  // namespace

Switch::Switch(const gfx::Rect& frame) : Control({frame.origin, {kWidth, kHeight}}) {
  // Half the height as corner radius makes the ends fully round.
  layer()->setCornerRadius(kHeight / 2);
  layer()->setBorderColor(gfx::Color::white(0.9, 1));
}

const std::shared_ptr<View>& Switch::knob() {
  if (!knob_) {
    knob_ = std::make_shared<View>(knobFrame());
    knob_->setBackgroundColor(gfx::Color::whiteColor());
    knob_->layer()->setCornerRadius(kKnobSize / 2);
    knob_->layer()->setShadowOpacity(0.25);
    // Touches pass through the knob to the switch, which tracks them.
    knob_->setUserInteractionEnabled(false);
    addSubview(knob_);
  }
  return knob_;
}

gfx::Rect Switch::knobFrame() const {
  // Off puts the knob at x 2; on puts it at 51 − 2 − 27 = 22, so its right edge is at 49.
  double x = on_ ? kWidth - kKnobInset - kKnobSize : kKnobInset;
  return {x, kKnobInset, kKnobSize, kKnobSize};
}

void Switch::setOn(bool on, bool animated) {
  // Setting the same value does nothing, so no animation restarts.
  if (on == on_) return;
  on_ = on;
  updateLook(animated);
}

void Switch::updateLook(bool animated) {
  auto apply = [this] {
    knob()->setFrame(knobFrame());
    setBackgroundColor(on_ ? onTint_ : gfx::Color::whiteColor());
  };
  // The border width changes outside the animation block, so it switches at once.
  layer()->setBorderWidth(on_ ? 0 : 1.5);
  if (animated) ViewAnimation::animate(fnd::Seconds(kFlipDuration), apply);
  else ViewAnimation::performWithoutAnimation(apply);
}

void Switch::layoutSubviews() {
  // Skipped mid-flip, so a layout pass cannot snap the knob to its end frame before the animation
  // does.
  if (!layer()->hasRunningAnimations()) knob()->setFrame(knobFrame());
}

void Switch::endTracking(const Touch* touch, const Event* event) {
  // A null touch ends tracking without a flip, as does a lift outside the switch.
  if (!touch || !isTouchInside()) return;
  setOn(!on_, true);
  sendActionsForControlEvents(ControlEventValueChanged, event);
}

}  // namespace ui
