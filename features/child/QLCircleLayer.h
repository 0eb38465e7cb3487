#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ui/Layer.h"

// A progress ring: a light full circle with a green arc over it that starts at the top and
// runs clockwise for `progress` of the turn. Progress outside 0…1 draws as the nearer end,
// so a bad percentage never wraps round or shows a nearly full ring for a negative one.
// "progress" is animatable; the ring is drawn from the presented value.
class QLCircleLayer : public ui::Layer {
 public:
  double progress() const { return progress_; }
  // Stores the value and marks the ring for drawing.
  void setProgress(double progress);

  // "progress": the ring is drawn anew at each step of its fill.
  bool needsDisplayForKey(const std::string& key) const override;
  void drawContent(gfx::Context& context) const override;
  std::optional<ui::AnimationValue> valueForKeyPath(const std::string& keyPath) const override;
  bool setValueForKeyPath(const std::string& keyPath, const ui::AnimationValue& value) override;
  std::shared_ptr<ui::Layer> copyProperties() const override;

 private:
  double progress_ = 0;
};
