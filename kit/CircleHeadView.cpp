/*
 * Keeps an image view's layer clipped to a rounded shape whose corner radius is half the width.
 * The radius is set again on every frame change, together with any stored border. Stored border
 * values reach the layer only when they are non-zero or present, so 0 and nullopt leave whatever
 * the layer already has.
 */
#include "kit/CircleHeadView.h"

#include "ui/Layer.h"
#include "ui/TapGestureRecognizer.h"

CircleHeadView::CircleHeadView(const gfx::Rect& frame) : ui::ImageView(frame) {
  setBackgroundColor(gfx::Color::clear());
  setContentMode(ui::ContentMode::ScaleAspectFill);
  // A 60-wide frame gives radius 30. A frame that is not square gives a rounded rectangle instead
  // of a circle.
  layer()->setCornerRadius(frame.size.width / 2);
  layer()->setMasksToBounds(true);
}

void CircleHeadView::setFrame(const gfx::Rect& frame) {
  ui::ImageView::setFrame(frame);
  layer()->setCornerRadius(frame.size.width / 2);
  if (headBorderColor_) layer()->setBorderColor(*headBorderColor_);
  if (headBorderWidth_ != 0) layer()->setBorderWidth(headBorderWidth_);
}

void CircleHeadView::addTapTarget(std::weak_ptr<const void> target, ui::GestureAction action) {
  // Removing the earlier recognizer first keeps at most one tap recognizer from this method on the
  // view.
  if (tapGesture_) removeGestureRecognizer(tapGesture_.get());
  tapGesture_ = std::make_shared<ui::TapGestureRecognizer>();
  tapGesture_->addTarget(std::move(target), std::move(action));
  addGestureRecognizer(tapGesture_);
}

void CircleHeadView::setHeadBorderWidth(double width) {
  headBorderWidth_ = width;
  if (width != 0) layer()->setBorderWidth(width);
}

void CircleHeadView::setHeadBorderColor(std::optional<gfx::Color> color) {
  headBorderColor_ = color;
  if (color) layer()->setBorderColor(*color);
}
