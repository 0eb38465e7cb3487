/*
 * Wraps a CircularProgressLayer as the view's own backing layer, forwarding the appearance
 * properties to it and clamping thickness and progress before they reach it. Progress changes
 * become a "progress" layer animation. The spin is a separate rotation animation under its own
 * key, which updateLayerIndeterminate adds or removes from the flag and window membership; it runs
 * on each flag change and on each move into or out of a window.
 */
#include "media/CircularProgressView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "media/CircularProgressLayer.h"
#include "ui/LayerAnimation.h"
#include "ui/Screen.h"
#include "ui/TimingFunction.h"
#include "ui/Window.h"

namespace {

constexpr const char* kSpinKey = "indeterminateAnimation";
constexpr const char* kProgressKeyPath = "progress";

}  // namespace

CircularProgressView::CircularProgressView(const gfx::Rect& frame)
    : CircularProgressView(frame, std::make_shared<CircularProgressLayer>()) {}

// The same layer object is handed to the base class as its backing layer and kept here with its
// concrete type.
CircularProgressView::CircularProgressView(const gfx::Rect& frame, std::shared_ptr<CircularProgressLayer> layer)
    : ui::View(frame, layer), progressLayer_(std::move(layer)) {
  // A clear background lets the erased hole show what lies beneath the view.
  setBackgroundColor(gfx::Color::clear());
  progressLayer_->setNeedsDisplay();
}

gfx::Color CircularProgressView::trackTintColor() const { return progressLayer_->trackTintColor(); }
void CircularProgressView::setTrackTintColor(gfx::Color color) { progressLayer_->setTrackTintColor(color); }
gfx::Color CircularProgressView::progressTintColor() const { return progressLayer_->progressTintColor(); }
void CircularProgressView::setProgressTintColor(gfx::Color color) { progressLayer_->setProgressTintColor(color); }
long CircularProgressView::roundedCorners() const { return progressLayer_->roundedCorners(); }
void CircularProgressView::setRoundedCorners(long rounded) { progressLayer_->setRoundedCorners(rounded); }
double CircularProgressView::thicknessRatio() const { return progressLayer_->thicknessRatio(); }
void CircularProgressView::setThicknessRatio(double ratio) {
  // NaN becomes 0 explicitly, since std::clamp would pass a NaN through unchanged.
  progressLayer_->setThicknessRatio(std::isnan(ratio) ? 0 : std::clamp(ratio, 0.0, 1.0));
}

double CircularProgressView::progress() const { return progressLayer_->progress(); }

void CircularProgressView::setProgress(double progress, bool animated) {
  // Removing the previous move first means each call starts from the model value, not from a
  // half-finished presented value.
  progressLayer_->removeAnimation(kSpinKey);
  progressLayer_->removeAnimation(kProgressKeyPath);
  const double target = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
  const double current = progressLayer_->progress();
  if (animated) {
    auto move = ui::BasicAnimation::withKeyPath(kProgressKeyPath);
    move->setFromValue(current);
    move->setToValue(target);
    // The duration equals the distance, one second per turn: 0.3 → 0.8 takes 0.5 s. Equal values
    // give a zero duration.
    move->setDuration(fnd::Seconds(std::abs(current - target)));
    move->setTimingFunction(ui::TimingFunction::easeInEaseOut());
    progressLayer_->addAnimation(move, kProgressKeyPath);
  }
  // The model value is set at once; only the presented value follows the animation.
  progressLayer_->setProgress(target);
  progressLayer_->setNeedsDisplay();
}

void CircularProgressView::setIndeterminate(long indeterminate) {
  indeterminate_ = indeterminate != 0;
  updateLayerIndeterminate();
}

void CircularProgressView::updateLayerIndeterminate() {
  // An existing spin is kept rather than restarted, so an in-window indicator that is already
  // spinning does not jump.
  const bool spinning = progressLayer_->animationForKey(kSpinKey) != nullptr;
  const bool inWindow = window() != nullptr;
  if (indeterminate_ && !spinning && inWindow) {
    auto spin = ui::BasicAnimation::withKeyPath("transform.rotation.z");
    spin->setByValue(2 * std::numbers::pi);
    spin->setDuration(indeterminateDuration_);
    spin->setRepeatCount(std::numeric_limits<double>::infinity());
    progressLayer_->addAnimation(spin, kSpinKey);
  } else if (!inWindow || (!indeterminate_ && spinning)) {
    progressLayer_->removeAnimation(kSpinKey);
  }
}

void CircularProgressView::didMoveToWindow() {
  // Matching the main screen's scale keeps the redrawn content sharp on high-density screens.
  if (window()) progressLayer_->setContentsScale(ui::Screen::main().scale());
  updateLayerIndeterminate();
}
