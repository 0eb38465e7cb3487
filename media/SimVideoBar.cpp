/*
 * Builds the strip shown at the foot of a video thumbnail. The constructor creates the gradient
 * layer, icon and label. make then calls setUp, which styles those three and attaches them,
 * because subviews can only be added once the bar is owned. layoutSubviews stretches the gradient
 * over the bounds, centres the icon vertically at the left, and gives the label the rest of the
 * width.
 */
#include "media/SimVideoBar.h"

#include <algorithm>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "media/SimVideoPlayIconView.h"
#include "ui/GradientLayer.h"
#include "ui/Label.h"

namespace {
// Sizes in points within the bar's own coordinates.
constexpr double kIconLeft = 5;
constexpr double kIconWidth = 14;
constexpr double kIconHeight = 8;
constexpr double kLabelGap = 5;
}  // namespace

SimVideoBar::SimVideoBar(const gfx::Rect& frame)
    : ui::View(frame),
      gradient_(std::make_shared<ui::GradientLayer>()),
      iconView_(std::make_shared<SimVideoPlayIconView>(gfx::Rect{0, 0, kIconWidth, kIconHeight})),
      timeLabel_(std::make_shared<ui::Label>()) {}

std::shared_ptr<SimVideoBar> SimVideoBar::make(const gfx::Rect& frame) {
  auto bar = std::make_shared<SimVideoBar>(frame);
  bar->setUp();
  return bar;
}

void SimVideoBar::setUp() {
  setBackgroundColor(gfx::Color::clear());
  // A vertical gradient, from clear at the top to black at 60% opacity at the bottom.
  gradient_->setColors({gfx::Color::clear(), gfx::Color::black().withAlpha(0.6)});
  gradient_->setStartPoint({0.5, 0});
  gradient_->setEndPoint({0.5, 1});
  // Inserted at index 0, so the gradient sits below every other sublayer, including those of the
  // icon and label.
  layer()->insertSublayer(gradient_, 0);
  timeLabel_->setFont(gfx::Font::systemFont(12));
  timeLabel_->setTextColor(gfx::Color::whiteColor());
  timeLabel_->setBackgroundColor(gfx::Color::clear());
  addSubview(iconView_);
  addSubview(timeLabel_);
}

void SimVideoBar::layoutSubviews() {
  gfx::Rect b = bounds();
  gradient_->setFrame(b);
  // With the bar's height of 20, the icon's top is (20 - 8) / 2 = 6.
  iconView_->setFrame({kIconLeft, (b.height() - kIconHeight) / 2, kIconWidth, kIconHeight});
  // The label starts at 5 + 14 + 5 = 24. On a 100-point bar it is 76 wide; max keeps the width at
  // 0 when the bar is narrower than 24.
  double labelLeft = kIconLeft + kIconWidth + kLabelGap;
  timeLabel_->setFrame({labelLeft, 0, std::max(0.0, b.width() - labelLeft), b.height()});
}
