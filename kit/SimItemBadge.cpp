/*
 * Draws a tab item's text badge. Changing the value or the font resizes the view through
 * updateDisplay and asks for a redraw. draw then fills and strokes a pill inset from the bounds,
 * writes the value inside the padding and lays a clipped white gradient over the top as a gloss.
 * roundedPath builds both the pill and the gloss's clip shape.
 */
#include "kit/SimItemBadge.h"

#include <algorithm>

#include "core/util/String+QLSize.h"
#include "gfx/AttributedString.h"
#include "gfx/Context.h"
#include "gfx/Gradient.h"
#include "gfx/Path.h"

SimItemBadge::SimItemBadge(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
}

void SimItemBadge::setBadgeValue(const std::string& value) {
  // An equal value returns early, so nothing is resized or redrawn.
  if (value == badgeValue_) return;
  badgeValue_ = value;
  updateDisplay();
}

void SimItemBadge::setFont(const gfx::Font& font) {
  if (font == font_) return;
  font_ = font;
  updateDisplay();
}

void SimItemBadge::updateDisplay() {
  // An empty value keeps the last frame, and draw paints nothing for it.
  if (badgeValue_.empty()) return;
  gfx::Size text = ql_sizeWithFont(badgeValue_, font_);
  // Pads the text 6 points on each side and 3 above and below, and moves the view to origin 0, 0:
  // text of 20 × 13 gives a 32 × 19 frame.
  setFrame({0, 0, text.width + 12, text.height + 6});
  setNeedsDisplay();
}

gfx::Path SimItemBadge::roundedPath(const gfx::Rect& r, double upper, double lower) {
  const double midX = r.minX() + r.width() / 2, midY = r.minY() + r.height() / 2;
  gfx::Path path;
  path.moveTo({r.minX(), midY});
  path.addArcToPoint({r.minX(), r.minY()}, {midX, r.minY()}, upper);
  path.addArcToPoint({r.maxX(), r.minY()}, {r.maxX(), midY}, upper);
  path.addArcToPoint({r.maxX(), r.maxY()}, {midX, r.maxY()}, lower);
  path.addArcToPoint({r.minX(), r.maxY()}, {r.minX(), midY}, lower);
  path.close();
  return path;
}

void SimItemBadge::draw(gfx::Context& context, const gfx::Rect& /*rect*/) {
  if (badgeValue_.empty()) return;
  const gfx::Rect b = bounds();

  context.save();
  context.setAntialias(true);
  context.setAlpha(1);
  context.setLineWidth(2);
  context.setStrokeColor(gfx::Color::whiteColor());
  context.setFillColor(gfx::Color::red());
  // The 2-point inset leaves room for the 2-point stroke, half of which lies outside the path.
  const gfx::Rect body{b.x() + 2, b.y() + 2, b.width() - 4, b.height() - 4};
  // Half the shorter side makes round ends: a 28 × 15 body gets radius 7.5.
  const double radius = std::min(body.width(), body.height()) / 2;
  const gfx::Path pill = roundedPath(body, radius, radius);
  context.fillPath(pill);
  context.strokePath(pill);
  context.restore();

  gfx::TextAttributes attributes;
  attributes.font = font_;
  attributes.color = gfx::Color::whiteColor();
  // (6, 3) is the padding updateDisplay added, so the text sits in the space it was measured for.
  context.drawText(gfx::AttributedString(badgeValue_, attributes), gfx::Point{6, 3});

  // The gloss: white fading down over the upper half.
  context.save();
  context.setAlpha(1);
  context.clip(roundedPath({2, 1, b.width() - 4, b.height() / 2}, 8, 4));
  const gfx::Color white = gfx::Color::whiteColor();
  gfx::Gradient gloss{{{0, white.withAlpha(1.0)},
                       {0.1, white.withAlpha(0.55)},
                       {0.25, white.withAlpha(0.2)},
                       {0.4, white.withAlpha(0.2)},
                       {0.45, white.withAlpha(0.15)},
                       {0.5, white.withAlpha(0.1)},
                       {0.65, white.withAlpha(0.1)},
                       {0.75, white.withAlpha(0.05)},
                       {1.0, white.withAlpha(0.05)}}};
  // The gradient runs down to 1.5 times the height, so the clip, from y 1 to 1 + h/2, shows only
  // about its first third: for h 19, up to 10.5 of 28.5.
  context.drawLinearGradient(gloss, {b.x(), b.y()}, {b.x(), 1.5 * b.height()}, 0);
  context.restore();
}
