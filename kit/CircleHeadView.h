#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageView.h"

namespace ui {
class TapGestureRecognizer;
}  // namespace ui

// An avatar clipped to a circle (half the width as corner radius at every frame change)
// with an optional border. A border width of 0 and a missing colour mean "leave the
// layer's own", so a caller can set either alone without undoing the other.
class CircleHeadView : public ui::ImageView {
 public:
  explicit CircleHeadView(const gfx::Rect& frame = {});

  void setFrame(const gfx::Rect& frame) override;

  const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }
  // Replaces the recognizer of an earlier call. Taps arrive only once the caller enables
  // user interaction, which an image view starts without.
  void addTapTarget(std::weak_ptr<const void> target, ui::GestureAction action);

  double headBorderWidth() const { return headBorderWidth_; }
  void setHeadBorderWidth(double width);
  std::optional<gfx::Color> headBorderColor() const { return headBorderColor_; }
  void setHeadBorderColor(std::optional<gfx::Color> color);

  std::string className() const override { return "CircleHeadView"; }

 private:
  std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
  double headBorderWidth_ = 0;
  std::optional<gfx::Color> headBorderColor_;
};
