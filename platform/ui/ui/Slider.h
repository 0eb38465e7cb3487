#pragma once
#include <map>
#include <memory>
#include <optional>

#include "ui/Control.h"

namespace gfx {
class Image;
}

namespace ui {

class ImageView;

// A value between a minimum and a maximum chosen by dragging along a track. The thumb's
// centre runs from half a thumb in from the left to half a thumb in from the right; a
// touch anywhere on the slider moves the value there. Continuous sliders send
// ValueChanged as the finger moves, others once when it lifts. A thumb image replaces the
// round default thumb and gives the thumb its size.
class Slider : public Control {
 public:
  static constexpr double kThumbSize = 28;
  static constexpr double kTrackHeight = 2;

  explicit Slider(const gfx::Rect& frame = {});

  float value() const { return value_; }
  void setValue(float v, bool animated = false);
  float minimumValue() const { return min_; }
  void setMinimumValue(float v);
  float maximumValue() const { return max_; }
  void setMaximumValue(float v);
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool c) { continuous_ = c; }
  gfx::Color minimumTrackTintColor() const { return minTint_.value_or(tintColor()); }
  void setMinimumTrackTintColor(std::optional<gfx::Color> c) { minTint_ = c; setNeedsLayout(); }
  gfx::Color maximumTrackTintColor() const { return maxTint_; }
  void setMaximumTrackTintColor(gfx::Color c) { maxTint_ = c; setNeedsLayout(); }

  // Per control state, falling back to the normal state's image like a button's images.
  void setThumbImage(std::shared_ptr<const gfx::Image> image, unsigned state = ControlStateNormal);
  std::shared_ptr<const gfx::Image> thumbImageForState(unsigned state) const;
  std::shared_ptr<const gfx::Image> currentThumbImage() const { return thumbImageForState(state()); }

  gfx::Rect thumbRect() const;
  float valueAtX(double x) const;

  gfx::Size sizeThatFits(gfx::Size size) const override { return {size.width, 31}; }
  void layoutSubviews() override;
  bool beginTracking(const Touch& touch, const Event* event) override;
  bool continueTracking(const Touch& touch, const Event* event) override;
  void endTracking(const Touch* touch, const Event* event) override;
  std::string className() const override { return "Slider"; }

 private:
  void track(const Touch& touch, const Event* event);
  void ensureParts();
  gfx::Size thumbSize() const;
  void stateDidChange() override { setNeedsLayout(); }

  std::shared_ptr<View> minTrack_;
  std::shared_ptr<View> maxTrack_;
  std::shared_ptr<ImageView> thumb_;
  std::map<unsigned, std::shared_ptr<const gfx::Image>> thumbImages_;
  std::optional<gfx::Color> minTint_;
  gfx::Color maxTint_ = gfx::Color::rgb(183, 183, 183);
  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
  bool continuous_ = true;
};

}  // namespace ui
