#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/Layer.h"

// The crop overlay's dimming: the bounds filled with `bgColor` except the crop rectangle.
// Thirds lines are stroked in the clear colour, so no grid shows; `gridColor` is kept for the
// handles. "clippingRect" is animatable and redraws at every step.
class PixGridLayar : public ui::Layer {
 public:
  static constexpr const char* kClippingRectKey = "clippingRect";

  gfx::Rect clippingRect() const { return clippingRect_; }
  void setClippingRect(const gfx::Rect& rect);
  gfx::Color bgColor() const { return bgColor_; }
  void setBgColor(gfx::Color color);
  gfx::Color gridColor() const { return gridColor_; }
  void setGridColor(gfx::Color color);

  bool needsDisplayForKey(const std::string& key) const override;
  // The crop rectangle is erased, which must take out only this layer's dimming and leave
  // the picture beneath showing through.
  bool drawsInOwnStore() const override { return true; }
  void drawContent(gfx::Context& context) const override;
  std::optional<ui::AnimationValue> valueForKeyPath(const std::string& keyPath) const override;
  bool setValueForKeyPath(const std::string& keyPath, const ui::AnimationValue& value) override;
  std::shared_ptr<ui::Layer> copyProperties() const override;

 private:
  gfx::Rect clippingRect_;
  gfx::Color bgColor_ = gfx::Color::clear();
  gfx::Color gridColor_ = gfx::Color::clear();
};
