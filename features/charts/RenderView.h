#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "gfx/Path.h"
#include "ui/LayerAnimation.h"
#include "ui/View.h"

namespace fnd {
class Timer;
}  // namespace fnd

class RenderViewDataSource;
class RenderViewDelegate;
class SliceLayer;

// Draws a pie of labelled slices and animates it. A reload moves every slice from the
// angles it shows to its new ones (the first reload grows them all out of `startPieAngle`);
// the animation system interpolates each slice's angles, and while any angle animation
// runs a 60-a-second timer rebuilds every wedge from the angles on screen. A selected
// slice pops out from the centre. Angles are radians, 0 pointing right, growing clockwise.
//
// One reload runs at a time: a reload asked for before the last one's animation has ended,
// even in the same turn, does nothing. Main thread only; make it with initWithFrame.
class RenderView : public ui::View, public ui::AnimationDelegate {
 public:
  // The geometry follows from the frame: radius half the shorter side, centred, a pop-out
  // scale of a tenth of the radius (at least 10) and labels 1.7 pop-out scales inside the rim.
  static std::shared_ptr<RenderView> initWithFrame(const gfx::Rect& frame);
  explicit RenderView(const gfx::Rect& frame);
  ~RenderView() override;

  std::weak_ptr<RenderViewDataSource> dataSource() const { return dataSource_; }
  void setDataSource(std::weak_ptr<RenderViewDataSource> d) { dataSource_ = std::move(d); }
  std::weak_ptr<RenderViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<RenderViewDelegate> d) { delegate_ = std::move(d); }

  double startPieAngle() const { return startPieAngle_; }
  void setStartPieAngle(double a) { startPieAngle_ = a; }
  // Length of a reload's animation, in seconds.
  double animationSpeed() const { return animationSpeed_; }
  void setAnimationSpeed(double s) { animationSpeed_ = s; }
  // Outline of the slice under the finger.
  double selectedSliceStroke() const { return selectedSliceStroke_; }
  void setSelectedSliceStroke(double w) { selectedSliceStroke_ = w; }
  // Selection does nothing unless this is positive.
  double selectedSliceOffsetRadius() const { return selectedSliceOffsetRadius_; }
  void setSelectedSliceOffsetRadius(double r) { selectedSliceOffsetRadius_ = r; }
  double pieRadius() const { return pieRadius_; }
  double labelRadius() const { return labelRadius_; }
  gfx::Point pieCenter() const { return pieCenter_; }
  // Its layer holds the slices, in slice order.
  const std::shared_ptr<ui::View>& pieView() const { return pieView_; }
  // The redraw timer; null while no angle animation runs.
  const std::shared_ptr<fnd::Timer>& animationTimer() const { return animationTimer_; }
  // −1 for none.
  std::ptrdiff_t selectedSliceIndex() const { return selectedSliceIndex_; }
  // True from the start of a reload until its animation has ended.
  bool isReloading() const { return reloading_; }
  // The slices in slice order (the layers still leaving after a reload follow them).
  std::vector<std::shared_ptr<SliceLayer>> sliceLayers() const;

  void reloadData();
  // Toggles the slice at the index when it is the selected one, otherwise moves the
  // selection to it; popped out when `needDisplayPie`, only marked otherwise.
  void pieSelected(std::ptrdiff_t index, bool needDisplayPie);
  // Drops the slice back into the pie, leaving it marked selected.
  void pieUnSelected(std::ptrdiff_t index);
  // Counter-turns every label by the angle, so labels stay upright in a view turned by it.
  void updateLabelAngle(double angle);

  void setSliceSelectedAtIndex(std::ptrdiff_t index, bool needDisplay);
  void setSliceDeselectedAtIndex(std::ptrdiff_t index);
  void notifyDelegateOfSelectionChangeFrom(std::ptrdiff_t previous, std::ptrdiff_t current,
                                           bool needDisplayPie);
  // The slice whose wedge holds the point of `pieView` (the last one that does; −1 for
  // none), outlined and raised above the others.
  std::ptrdiff_t getCurrentSelectedOnTouch(gfx::Point point);
  std::shared_ptr<SliceLayer> createSliceLayer(const std::optional<std::string>& letter);
  // One redraw: every wedge and label from the angles shown now.
  void updateTimerFired();

  // The wedge from the centre between the angles, along growing angles.
  gfx::Path wedge(double radius, double startAngle, double endAngle) const;

  void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchList& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
  void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

  void animationDidStart(ui::LayerAnimation& animation) override;
  void animationDidStop(ui::LayerAnimation& animation, bool finished) override;

  std::string className() const override { return "RenderView"; }

 private:
  std::shared_ptr<SliceLayer> sliceAt(std::ptrdiff_t index) const;
  void resetSliceHighlights();
  std::weak_ptr<ui::AnimationDelegate> weakAnimationDelegate();
  void reloadFinished(const std::vector<std::shared_ptr<SliceLayer>>& leftOver);

  std::weak_ptr<RenderViewDataSource> dataSource_;
  std::weak_ptr<RenderViewDelegate> delegate_;
  double startPieAngle_ = 0;
  double animationSpeed_ = 0.5;
  std::shared_ptr<ui::View> pieView_;
  std::vector<const ui::LayerAnimation*> animations_;
  double selectedSliceStroke_ = 0;
  double selectedSliceOffsetRadius_ = 0;
  double pieRadius_ = 0;
  double labelRadius_ = 0;
  gfx::Point pieCenter_;
  std::shared_ptr<fnd::Timer> animationTimer_;
  std::ptrdiff_t selectedSliceIndex_ = -1;
  bool reloading_ = false;
};
