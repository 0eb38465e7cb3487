#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class GradientLayer;
class Label;
}  // namespace ui
class SimVideoPlayIconView;

// The strip along a video thumbnail's foot: the camera mark and the duration over a
// gradient from clear to dark, so white text reads on any picture.
class SimVideoBar : public ui::View {
 public:
  static constexpr double kHeight = 20;

  // Views take subviews only once owned, so bars are made here.
  static std::shared_ptr<SimVideoBar> make(const gfx::Rect& frame = {});
  explicit SimVideoBar(const gfx::Rect& frame = {});

  const std::shared_ptr<SimVideoPlayIconView>& iconView() const { return iconView_; }
  const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
  const std::shared_ptr<ui::GradientLayer>& gradientLayer() const { return gradient_; }

  void layoutSubviews() override;
  std::string className() const override { return "SimVideoBar"; }

 private:
  void setUp();

  std::shared_ptr<ui::GradientLayer> gradient_;
  std::shared_ptr<SimVideoPlayIconView> iconView_;
  std::shared_ptr<ui::Label> timeLabel_;
};
