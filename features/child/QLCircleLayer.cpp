/*
 * Draws the progress ring and wires its progress into the layer's animation support. setProgress
 * stores the value through changeProperty under the "progress" key and marks the layer for
 * drawing, and needsDisplayForKey makes every animated step of that key redraw. The key-path
 * getter and setter let animations read and write the value, and copyProperties gives a copy the
 * same progress, so drawContent on that copy shows the in-flight fill.
 */
#include "features/child/QLCircleLayer.h"

#include <algorithm>
#include <numbers>

#include "gfx/Context.h"
#include "gfx/Path.h"

namespace {

constexpr double kRingWidth = 5;
const gfx::Color kTrackColor = gfx::Color::rgb(242, 242, 242);
const gfx::Color kFillColor = gfx::Color::rgb(20, 207, 160);
constexpr const char* kProgressKey = "progress";

}  // namespace

void QLCircleLayer::setProgress(double progress) {
  changeProperty(progress_, progress, kProgressKey);
  setNeedsDisplay();
}

bool QLCircleLayer::needsDisplayForKey(const std::string& key) const {
  return key == kProgressKey || ui::Layer::needsDisplayForKey(key);
}

void QLCircleLayer::drawContent(gfx::Context& context) const {
  const gfx::Rect b = bounds();
  // Half the shorter side less 2.5 points: for 40×40 bounds the radius is 17.5, and with the
  // 5-point stroke the ring spans 15 to 20, its outer edge on the bounds.
  const double radius = std::min(b.size.width, b.size.height) / 2 - 2 - 0.5;
  const gfx::Point center{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
  const double top = 3 * std::numbers::pi / 2;
  // Example: 1.3 draws a full ring and -0.2 draws no arc at all.
  const double filled = std::clamp(progress_, 0.0, 1.0);

  // The saved state is restored at the end, so the width, cap and colours set here stay out of
  // later drawing in the context.
  context.save();
  context.setLineWidth(kRingWidth);
  context.setStrokeColor(kTrackColor);
  // The full track goes first so the fill arc covers it; only the fill gets round caps.
  context.strokePath(gfx::Path::arc(center, radius, 0, 2 * std::numbers::pi, true));
  context.setLineCap(gfx::LineCap::Round);
  context.setStrokeColor(kFillColor);
  context.strokePath(gfx::Path::arc(center, radius, top, top + filled * 2 * std::numbers::pi, true));
  context.restore();
}

std::optional<ui::AnimationValue> QLCircleLayer::valueForKeyPath(const std::string& keyPath) const {
  if (keyPath == kProgressKey) return progress_;
  return ui::Layer::valueForKeyPath(keyPath);
}

bool QLCircleLayer::setValueForKeyPath(const std::string& keyPath, const ui::AnimationValue& value) {
  if (keyPath == kProgressKey) {
    const double* progress = std::get_if<double>(&value);
    // A value of another type is refused and progress stays as it was.
    if (!progress) return false;
    setProgress(*progress);
    return true;
  }
  return ui::Layer::setValueForKeyPath(keyPath, value);
}

std::shared_ptr<ui::Layer> QLCircleLayer::copyProperties() const {
  auto copy = std::make_shared<QLCircleLayer>();
  copyPropertiesInto(*copy);
  copy->progress_ = progress_;
  return copy;
}
