#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ui/AnimationValue.h"
#include "ui/ShapeLayer.h"

namespace ui {
class AnimationDelegate;
class TextLayer;
}  // namespace ui

// One slice of the pie: a shape layer whose start and end angles (radians, 0 pointing
// right, growing clockwise on screen) are animatable under the keys "startAngle" and
// "endAngle", so the animation system interpolates them and presentation copies carry them.
// Changes of the angles, and each step of their animations, mark the layer for display;
// the wedge itself is rebuilt by the layer's owner. Its only sublayer is its label.
class SliceLayer : public ui::ShapeLayer {
 public:
  double value() const { return value_; }
  void setValue(double v) { value_ = v; }
  // The value's share of all values; 0 when they add up to 0.
  double percentage() const { return percentage_; }
  void setPercentage(double p) { percentage_ = p; }
  double startAngle() const { return startAngle_.value_or(0); }
  void setStartAngle(double a) { setAngle(startAngle_, a, "startAngle"); }
  double endAngle() const { return endAngle_.value_or(0); }
  void setEndAngle(double a) { setAngle(endAngle_, a, "endAngle"); }
  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool s) { isSelected_ = s; }
  // The label, the sublayer at index 0; null before one is added.
  std::shared_ptr<ui::TextLayer> label() const;

  // Animates "startAngle" or "endAngle" to `to` and then sets the model value there. The
  // animation starts where the angle shows now; a layer whose angle was never set shows
  // none yet and starts at `from`. It runs on the default curve for the open transaction's
  // duration, since explicit animations take no duration of their own here.
  void createArcAnimationForKey(const std::string& key, double from, double to,
                                std::weak_ptr<ui::AnimationDelegate> delegate);

  bool needsDisplayForKey(const std::string& key) const override;
  std::optional<ui::AnimationValue> valueForKeyPath(const std::string& keyPath) const override;
  bool setValueForKeyPath(const std::string& keyPath, const ui::AnimationValue& value) override;
  std::shared_ptr<ui::Layer> copyProperties() const override;

 private:
  void setAngle(std::optional<double>& field, double angle, const std::string& key);

  double value_ = 0;
  double percentage_ = 0;
  std::optional<double> startAngle_;
  std::optional<double> endAngle_;
  bool isSelected_ = false;
};
