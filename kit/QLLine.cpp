/*
 * Draws a one-device-pixel hairline. setFrame narrows the thickness across the line to one device
 * pixel whenever it is 1 pt or less. draw strokes a 1-pt aliased line along the top or left edge
 * of the given rect, dashed when the style is dotted.
 */
#include "kit/QLLine.h"

#include "gfx/Context.h"
#include "gfx/Path.h"
#include "ui/Screen.h"

QLLine::QLLine(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
  // Sends the first frame through the thin-frame rule. At this point direction_ is still
  // horizontal, so the three-value constructor's zero frame comes out 0.5 pt tall on a 2x screen.
  setFrame(frame);
}

QLLine::QLLine(int direction, int style, gfx::Color color) : QLLine(gfx::Rect{}) {
  direction_ = direction;
  style_ = style;
  color_ = color;
}

void QLLine::setLineColor(gfx::Color color) {
  color_ = color;
  setNeedsDisplay();
}

void QLLine::setFrame(const gfx::Rect& frame) {
  const double pixel = 1.0 / ui::Screen::main().scale();
  gfx::Rect f = frame;
  if (direction_ == kDirectionHorizontal && f.height() <= 1) {
    f.size.height = pixel;
  } else if (direction_ != kDirectionHorizontal && f.width() <= 1) {
    f.size.width = pixel;
  }
  ui::View::setFrame(f);
}

void QLLine::draw(gfx::Context& context, const gfx::Rect& rect) {
  context.setStrokeColor(color_);
  context.setAntialias(false);
  if (style_ == kStyleDotted) context.setLineDash(0, {1});
  context.setLineWidth(1);
  gfx::Path path;
  path.moveTo({rect.minX(), rect.minY()});
  if (direction_ != kDirectionHorizontal) {
    path.lineTo({rect.minX(), rect.height()});
  } else {
    path.lineTo({rect.width(), rect.minY()});
  }
  context.strokePath(path);
}
