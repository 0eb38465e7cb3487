/*
 * Fills a centred ellipse a third of the bounds each way with bgColor; setting the colour
 * schedules a redraw.
 */
#include "media/PixClippingCircle.h"

#include "gfx/Context.h"

void PixClippingCircle::setBgColor(gfx::Color color) {
  bgColor_ = color;
  setNeedsDisplay();
}

void PixClippingCircle::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect b = bounds();
  const double w = b.width(), h = b.height();
  context.setFillColor(bgColor_);
  context.fillEllipse(gfx::Rect(b.x() + w / 2 - w / 6, b.y() + h / 2 - h / 6, w / 3, h / 3));
}
