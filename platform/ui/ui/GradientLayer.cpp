/*
 * Draws a linear gradient across the layer's bounds, clipped to them, and copies the gradient
 * properties into new layers in copyProperties.
 */
#include "ui/GradientLayer.h"

#include "gfx/Context.h"
#include "gfx/Gradient.h"

namespace ui {

void GradientLayer::drawContent(gfx::Context& context) const {
  if (colors_.empty()) return;
  gfx::Gradient gradient;
  // Explicit locations are used only when there is exactly one per colour; any other count spreads
  // the colours evenly.
  if (locations_.size() == colors_.size()) {
    for (std::size_t i = 0; i < colors_.size(); ++i) gradient.stops.push_back({locations_[i], colors_[i]});
  } else {
    gradient = gfx::Gradient::evenly(colors_);
  }
  gfx::Rect b = bounds();
  // Unit points scale to the bounds: bounds (0,0,200,100) with the default start (0.5,0) and end
  // (0.5,1) give s=(100,0) and e=(100,100).
  gfx::Point s{b.x() + start_.x * b.width(), b.y() + start_.y * b.height()};
  gfx::Point e{b.x() + end_.x * b.width(), b.y() + end_.y * b.height()};
  // Save and restore keep the clip from leaking into later drawing on the context.
  context.save();
  context.clipToRect(b);
  context.drawLinearGradient(gradient, s, e, gfx::kGradientDrawsBeforeStart | gfx::kGradientDrawsAfterEnd);
  context.restore();
}

std::shared_ptr<Layer> GradientLayer::copyProperties() const {
  auto copy = std::make_shared<GradientLayer>();
  copyPropertiesInto(*copy);
  copy->colors_ = colors_;
  copy->locations_ = locations_;
  copy->start_ = start_;
  copy->end_ = end_;
  return copy;
}

}  // namespace ui
