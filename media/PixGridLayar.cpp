/*
 * Draws and animates the crop overlay layer. Each setter stores its value and schedules a redraw.
 * clippingRect also goes through changeProperty under its key, and the key-path accessors let
 * animations read and write it. drawContent fills the bounds, erases the crop rectangle and
 * strokes thirds lines across it.
 */
#include "media/PixGridLayar.h"

#include "gfx/Context.h"
#include "gfx/Path.h"

void PixGridLayar::setClippingRect(const gfx::Rect& rect) {
  changeProperty(clippingRect_, rect, kClippingRectKey);
  setNeedsDisplay();
}

void PixGridLayar::setBgColor(gfx::Color color) {
  bgColor_ = color;
  setNeedsDisplay();
}

void PixGridLayar::setGridColor(gfx::Color color) {
  gridColor_ = color;
  setNeedsDisplay();
}

bool PixGridLayar::needsDisplayForKey(const std::string& key) const {
  // Answering true for the rectangle's key makes every animation step of the rectangle redraw the
  // layer.
  return key == kClippingRectKey || ui::Layer::needsDisplayForKey(key);
}

void PixGridLayar::drawContent(gfx::Context& context) const {
  const gfx::Rect r = clippingRect_;
  context.save();
  context.setFillColor(bgColor_);
  context.fillRect(bounds());
  // The rectangle is erased after the fill, so only the crop area is left transparent.
  context.clearRect(r);
  context.setLineWidth(1);
  context.setStrokeColor(gfx::Color::clear());
  gfx::Path lines;
  // Four lines each way include both edges: a rectangle at x 0 and 90 wide gives verticals at 0,
  // 30, 60 and 90.
  for (int i = 0; i < 4; ++i) {
    const double x = r.x() + r.width() * i / 3;
    lines.moveTo({x, r.y()});
    lines.lineTo({x, r.maxY()});
    const double y = r.y() + r.height() * i / 3;
    lines.moveTo({r.x(), y});
    lines.lineTo({r.maxX(), y});
  }
  context.strokePath(lines);
  context.restore();
}

std::optional<ui::AnimationValue> PixGridLayar::valueForKeyPath(const std::string& keyPath) const {
  if (keyPath == kClippingRectKey) return clippingRect_;
  return ui::Layer::valueForKeyPath(keyPath);
}

bool PixGridLayar::setValueForKeyPath(const std::string& keyPath, const ui::AnimationValue& value) {
  if (keyPath == kClippingRectKey) {
    const gfx::Rect* rect = std::get_if<gfx::Rect>(&value);
    // A value of any other type is refused: false is returned and the rectangle stays as it was.
    if (!rect) return false;
    setClippingRect(*rect);
    return true;
  }
  return ui::Layer::setValueForKeyPath(keyPath, value);
}

std::shared_ptr<ui::Layer> PixGridLayar::copyProperties() const {
  auto copy = std::make_shared<PixGridLayar>();
  copyPropertiesInto(*copy);
  // The layer's own three fields are set after the base state, so the copy draws the same overlay.
  copy->clippingRect_ = clippingRect_;
  copy->bgColor_ = bgColor_;
  copy->gridColor_ = gridColor_;
  return copy;
}
