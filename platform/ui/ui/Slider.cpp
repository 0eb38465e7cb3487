/*
 * A horizontal slider control whose thumb position and value map onto each other across the
 * bounds, less the thumb's width. Touch tracking turns each touch x into a value through valueAtX
 * and re-lays out the parts. It sends value-changed either on every change or once when tracking
 * ends, depending on continuous_. The track and thumb views are made on the first layout and
 * coloured and placed there.
 */
#include "ui/Slider.h"

#include <algorithm>

#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/Touch.h"
#include "ui/ViewAnimation.h"

namespace ui {

Slider::Slider(const gfx::Rect& frame) : Control(frame) {}

void Slider::setValue(float v, bool animated) {
  // The value is clamped, so a value set before the limits change is brought back inside them by
  // setMinimumValue and setMaximumValue.
  value_ = std::clamp(v, min_, max_);
  // An animated change runs layout inside a 0.2 s view animation, so the thumb and tracks move to
  // their new frames on the clock.
  if (animated) ViewAnimation::animate(fnd::Seconds(0.2), [this] { layoutSubviews(); });
  else setNeedsLayout();
}

void Slider::setMinimumValue(float v) {
  min_ = v;
  // Raising the minimum above the maximum pulls the maximum up with it, keeping min_ ≤ max_.
  max_ = std::max(max_, v);
  setValue(value_);
}

void Slider::setMaximumValue(float v) {
  max_ = v;
  min_ = std::min(min_, v);
  setValue(value_);
}

void Slider::setThumbImage(std::shared_ptr<const gfx::Image> image, unsigned state) {
  if (image) thumbImages_[state] = std::move(image);
  else thumbImages_.erase(state);
  setNeedsLayout();
}

std::shared_ptr<const gfx::Image> Slider::thumbImageForState(unsigned state) const {
  if (auto it = thumbImages_.find(state); it != thumbImages_.end()) return it->second;
  // A state with no image of its own falls back to the normal-state image.
  if (auto it = thumbImages_.find(ControlStateNormal); it != thumbImages_.end()) return it->second;
  return nullptr;
}

gfx::Size Slider::thumbSize() const {
  if (auto image = currentThumbImage()) return image->size();
  return {kThumbSize, kThumbSize};
}

gfx::Rect Slider::thumbRect() const {
  gfx::Rect b = bounds();
  gfx::Size t = thumbSize();
  double span = std::max(0.0, b.width() - t.width);
  // The value's fraction of the range places the thumb. With bounds width 200 and a 30-wide thumb,
  // the span is 170, and 0.5 on 0..1 puts the thumb's left edge at 85. Equal limits give 0.
  double fraction = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
  return {b.x() + span * fraction, b.y() + (b.height() - t.height) / 2, t.width, t.height};
}

float Slider::valueAtX(double x) const {
  double thumbWidth = thumbSize().width;
  double span = bounds().width() - thumbWidth;
  if (span <= 0) return min_;
  // This is the inverse of thumbRect, measured from the thumb's centre: with the same numbers, x =
  // 100 gives (100 − 15) / 170 = 0.5.
  double fraction = std::clamp((x - bounds().x() - thumbWidth / 2) / span, 0.0, 1.0);
  return static_cast<float>(min_ + fraction * (max_ - min_));
}

void Slider::ensureParts() {
  // The parts are made once. Interaction is turned off on each so that touches reach the slider's
  // own tracking.
  if (thumb_) return;
  minTrack_ = std::make_shared<View>();
  maxTrack_ = std::make_shared<View>();
  thumb_ = std::make_shared<ImageView>();
  for (const std::shared_ptr<View>& v : {minTrack_, maxTrack_, std::static_pointer_cast<View>(thumb_)}) {
    v->setUserInteractionEnabled(false);
    addSubview(v);
  }
}

void Slider::layoutSubviews() {
  ensureParts();
  gfx::Rect b = bounds();
  gfx::Rect t = thumbRect();
  double y = b.y() + (b.height() - kTrackHeight) / 2;
  // The two tracks meet at the thumb's centre and stop 2 points short of each end.
  minTrack_->setFrame({b.x() + 2, y, std::max(0.0, t.midX() - b.x() - 2), kTrackHeight});
  maxTrack_->setFrame({t.midX(), y, std::max(0.0, b.maxX() - 2 - t.midX()), kTrackHeight});
  minTrack_->setBackgroundColor(minimumTrackTintColor());
  maxTrack_->setBackgroundColor(maxTint_);
  thumb_->setFrame(t);
  auto image = currentThumbImage();
  thumb_->setImage(image);
  thumb_->setBackgroundColor(image ? gfx::Color::clear() : gfx::Color::whiteColor());
  thumb_->layer()->setCornerRadius(image ? 0 : kThumbSize / 2);
  thumb_->layer()->setBorderWidth(image ? 0 : 0.5);
  thumb_->layer()->setBorderColor(gfx::Color::black().withAlpha(0.15));
}

void Slider::track(const Touch& touch, const Event* event) {
  float v = valueAtX(touch.locationInView(this).x);
  // An unchanged value neither re-lays out nor sends an event, so holding still fires nothing.
  if (v == value_) return;
  value_ = v;
  layoutSubviews();
  if (continuous_) sendActionsForControlEvents(ControlEventValueChanged, event);
}

bool Slider::beginTracking(const Touch& touch, const Event* event) {
  // The value jumps to the touch point on touch-down. Returning true keeps tracking the touch.
  track(touch, event);
  return true;
}

bool Slider::continueTracking(const Touch& touch, const Event* event) {
  track(touch, event);
  return true;
}

void Slider::endTracking(const Touch* /*touch*/, const Event* event) {
  // A non-continuous slider reports the final value once here instead of on every move.
  if (!continuous_) sendActionsForControlEvents(ControlEventValueChanged, event);
}

}  // namespace ui
