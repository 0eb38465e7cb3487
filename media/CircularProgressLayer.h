#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "ui/Layer.h"

// Draws a round progress indicator: a disc of the track colour with a sector of the
// progress colour from 12 o'clock clockwise, then a hole punched out of the middle, which
// leaves a ring. The hole is erased rather than painted so that whatever lies beneath the
// layer shows through it. The colours, the thickness and "progress" are animatable, and
// every step of their animations is drawn anew.
class CircularProgressLayer : public ui::Layer {
 public:
  gfx::Color trackTintColor() const { return trackTintColor_; }
  void setTrackTintColor(gfx::Color color);
  gfx::Color progressTintColor() const { return progressTintColor_; }
  void setProgressTintColor(gfx::Color color);
  // Non-zero draws round ends on the arc.
  long roundedCorners() const { return roundedCorners_; }
  void setRoundedCorners(long rounded);
  // Ring thickness as a share of the radius; callers keep it within 0 … 1.
  double thicknessRatio() const { return thicknessRatio_; }
  void setThicknessRatio(double ratio);
  // Share of the turn, 0 … 1; callers keep it within.
  double progress() const { return progress_; }
  void setProgress(double progress);

  bool needsDisplayForKey(const std::string& key) const override;
  void drawContent(gfx::Context& context) const override;
  bool drawsInOwnStore() const override { return true; }
  std::optional<ui::AnimationValue> valueForKeyPath(const std::string& keyPath) const override;
  bool setValueForKeyPath(const std::string& keyPath, const ui::AnimationValue& value) override;
  std::shared_ptr<ui::Layer> copyProperties() const override;

 private:
  gfx::Color trackTintColor_ = gfx::Color::white(0.6, 0.8);
  gfx::Color progressTintColor_ = gfx::Color::whiteColor();
  long roundedCorners_ = 1;
  double thicknessRatio_ = 0.2;
  double progress_ = 0.3;
};
