/*
 * Adds vertical placement and a long-press Copy menu to a label. setMenuEnabled creates the
 * recognizer once and afterwards only switches it on or off, together with user interaction. A
 * long press that begins makes the label first responder and shows the shared menu over the
 * label's frame. Choosing Copy calls copy, which writes the custom block's string, or the text
 * when there is no block, to the general pasteboard.
 */
#include "kit/QLLabel.h"

#include "ui/LongPressGestureRecognizer.h"
#include "ui/MenuController.h"
#include "ui/Pasteboard.h"

void QLLabel::setVerticalAlignment(int alignment) {
  verticalAlignment_ = alignment;
  setNeedsDisplay();
}

void QLLabel::setMenuEnabled(bool enabled) {
  menuEnabled_ = enabled;
  if (!longPress_) {
    longPress_ = std::make_shared<ui::LongPressGestureRecognizer>();
    // The label must already be owned by a shared_ptr here. The capture is weak because the label
    // owns the recognizer, so a strong capture would form a cycle.
    std::weak_ptr<QLLabel> weakSelf = sharedAs<QLLabel>();
    longPress_->addTarget([weakSelf](ui::GestureRecognizer& recognizer) {
      auto self = weakSelf.lock();
      if (self && recognizer.state() == ui::GestureRecognizerState::Began) self->didLongPressSelf();
    });
    longPress_->setMinimumPressDuration(fnd::Seconds(1.0));
    addGestureRecognizer(longPress_);
  }
  longPress_->setEnabled(enabled);
  setUserInteractionEnabled(enabled);
}

void QLLabel::didLongPressSelf() {
  becomeFirstResponder();
  auto& menu = ui::MenuController::shared();
  menu.setTargetRect(frame(), superview());
  menu.setMenuVisible(true, true);
}

void QLLabel::copy() {
  ui::Pasteboard::general().setString(didSelectCopyMenu_ ? didSelectCopyMenu_() : text());
}

void QLLabel::draw(gfx::Context& context, const gfx::Rect& rect) {
  if (verticalAlignment_ == kNone) {
    ui::Label::draw(context, rect);
    return;
  }
  // Draws the text at its fitted size, shifted inside the bounds: with bounds 100 tall and fitted
  // text 20 tall, kBottom draws at y 80, kMiddle at y 40 and kTop keeps y 0.
  gfx::Rect area = bounds();
  gfx::Size fitted = sizeThatFits(area.size);
  double x = area.x();
  if (textAlignment() == gfx::TextAlignment::Right) x += area.width() - fitted.width;
  else if (textAlignment() == gfx::TextAlignment::Center) x += (area.width() - fitted.width) / 2;
  double y = area.y();
  if (verticalAlignment_ == kBottom) y += area.height() - fitted.height;
  else if (verticalAlignment_ == kMiddle) y += (area.height() - fitted.height) / 2;
  drawTextInRect(context, {x, y, fitted.width, fitted.height});
}
