#pragma once
#include <memory>
#include <string>

#include "fnd/Clock.h"
#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/View.h"

class CircularProgressLayer;

// A round progress indicator that spins endlessly while the amount of work is unknown
// (indeterminate) and otherwise shows a share of a turn. The spin is a layer animation and
// runs only while the view is in a window: it is added each time the view enters one and
// removed when it leaves, so an off-screen indicator costs nothing. Setting a progress
// stops the spin, though the flag stays set, until the view next enters a window or the
// flag is set again.
class CircularProgressView : public ui::View {
 public:
  // Spinning, a 30 % white arc on a translucent track, round ends, a ring a fifth of the
  // radius thick, one turn a second.
  explicit CircularProgressView(const gfx::Rect& frame = {});

  const std::shared_ptr<CircularProgressLayer>& progressLayer() const { return progressLayer_; }

  gfx::Color trackTintColor() const;
  void setTrackTintColor(gfx::Color color);
  gfx::Color progressTintColor() const;
  void setProgressTintColor(gfx::Color color);
  long roundedCorners() const;
  void setRoundedCorners(long rounded);
  double thicknessRatio() const;
  // Kept within 0 … 1.
  void setThicknessRatio(double ratio);

  double progress() const;
  // Stops the spin and shows the value kept within 0 … 1 (NaN reads 0, so no undefined
  // angle reaches the drawing). Animated, the arc moves there ease-in-ease-out taking a
  // second per whole turn of difference.
  void setProgress(double progress, bool animated = false);

  bool indeterminate() const { return indeterminate_; }
  void setIndeterminate(long indeterminate);
  fnd::Seconds indeterminateDuration() const { return indeterminateDuration_; }
  // Applies to the next spin that is added.
  void setIndeterminateDuration(fnd::Seconds duration) { indeterminateDuration_ = duration; }

  void didMoveToWindow() override;
  std::string className() const override { return "CircularProgressView"; }

 private:
  CircularProgressView(const gfx::Rect& frame, std::shared_ptr<CircularProgressLayer> layer);
  void updateLayerIndeterminate();

  std::shared_ptr<CircularProgressLayer> progressLayer_;
  bool indeterminate_ = true;
  fnd::Seconds indeterminateDuration_{1};
};
