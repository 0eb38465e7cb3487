/*
 * Gives an alert button a white fill, a one-point grey border with rounded, clipped corners, and a
 * grey fill while pressed.
 */
#include "kit/QLAlertButtonItem.h"

#include "ui/Layer.h"

QLAlertButtonItem::QLAlertButtonItem(const gfx::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {
  setBackgroundColor(gfx::Color::whiteColor());
  layer()->setCornerRadius(kCornerRadius);
  layer()->setBorderColor(kBorderColor);
  layer()->setBorderWidth(1);
  setClipsToBounds(true);
}

void QLAlertButtonItem::setHighlighted(bool highlighted) {
  ui::Button::setHighlighted(highlighted);
  // Runs after the base call; releasing the button restores the white fill.
  setBackgroundColor(highlighted ? kHighlightedBackground : gfx::Color::whiteColor());
}

void QLAlertButtonItem::setTitle(std::string t) {
  title_ = std::move(t);
  ui::Button::setTitle(title_, ui::ControlStateNormal);
}
