#pragma once
#include <memory>

#include "ui/Control.h"

namespace ui {

// An on/off control, 51 × 31 whatever frame it is given. A tap flips it (animated) and
// sends ValueChanged; setOn by code sends nothing.
class Switch : public Control {
 public:
  static constexpr double kWidth = 51;
  static constexpr double kHeight = 31;
  static constexpr double kKnobSize = 27;

  explicit Switch(const gfx::Rect& frame = {});

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);
  gfx::Color onTintColor() const { return onTint_; }
  void setOnTintColor(gfx::Color c) { onTint_ = c; updateLook(false); }
  const std::shared_ptr<View>& knob();

  gfx::Size sizeThatFits(gfx::Size) const override { return {kWidth, kHeight}; }
  void layoutSubviews() override;
  void endTracking(const Touch* touch, const Event* event) override;
  void didMoveToSuperview() override { updateLook(false); }
  std::string className() const override { return "Switch"; }
  std::vector<std::string> dumpTexts() const override { return {on_ ? "on" : "off"}; }

 private:
  void updateLook(bool animated);
  gfx::Rect knobFrame() const;

  std::shared_ptr<View> knob_;
  gfx::Color onTint_ = gfx::Color::rgb(76, 217, 100);
  bool on_ = false;
};

}  // namespace ui
