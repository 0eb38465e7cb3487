/*
 * Redraws only when the stroke width changes; drawing strokes a white ellipse whose rect is inset
 * on every side by that width.
 */
#include "kit/HeaderCircleView.h"

#include "gfx/Context.h"

void HeaderCircleView::setLineWidth(std::int32_t width) {
  if (width == lineWidth_) return;
  lineWidth_ = width;
  setNeedsDisplay();
}

void HeaderCircleView::draw(gfx::Context& context, const gfx::Rect& rect) {
  double w = lineWidth_;
  context.setStrokeColor(gfx::Color::whiteColor());
  context.setLineWidth(w);
  context.strokeEllipse({rect.origin.x + w, rect.origin.y + w, rect.size.width - 2 * w, rect.size.height - 2 * w});
}
