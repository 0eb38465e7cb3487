#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "features/charts/RenderViewDataSource.h"
#include "features/charts/RenderViewDelegate.h"
#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/View.h"

class PieChartViewDelegate;
class RenderView;

// The class report's pie: a renderer that the view feeds and turns as a whole. Once the
// slices have grown, the middle of the largest slice turns to the bottom and is chosen
// without popping out; a tapped slice turns to the bottom in a one-second turn and an exact
// 0.42 s correction, then pops out. The delegate hears of each choice as the correction
// starts.
//
// Angles are radians, 0 pointing right, growing clockwise; slice angles are measured in the
// view's own (turned) coordinates, and the bottom is the screen direction π/2.
//
// Touches count only while the pie is at rest: from `reloadChart` until the first choice
// has settled, and from a tap until its correction and pop-out have ended, they are
// ignored. A pie whose values are all 0 has no slice angles: it never turns and ignores taps.
// Main thread only; make it with initWithFrame.
class PieChartView : public ui::View, public RenderViewDataSource, public RenderViewDelegate {
 public:
  // Values and letters have one entry per slice; colours may be fewer (the rest are white).
  static std::shared_ptr<PieChartView> initWithFrame(const gfx::Rect& frame, std::vector<double> values,
                                                     std::vector<gfx::Color> colors,
                                                     std::vector<std::string> letters);
  PieChartView(const gfx::Rect& frame, std::vector<double> values, std::vector<gfx::Color> colors,
               std::vector<std::string> letters);

  std::weak_ptr<PieChartViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<PieChartViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<RenderView>& pieChart() const { return pieChart_; }

  std::ptrdiff_t selectedIndex() const { return selectedIndex_; }
  const std::vector<double>& valueArr() const { return valueArr_; }
  const std::vector<gfx::Color>& colorArr() const { return colorArr_; }
  const std::vector<std::string>& letterArr() const { return letterArr_; }
  // Each slice's end angle, in single precision; the last lies just above 2π, so every
  // angle of a touch falls in some slice. Empty when the values add up to 0.
  const std::vector<float>& thetaArr() const { return thetaArr_; }
  // Radians per unit of value; 0 when the values add up to 0.
  double fracValue() const { return fracValue_; }
  double zeroAngle() const { return zeroAngle_; }
  bool isAutoRotation() const { return isAutoRotation_; }
  bool canLayerOpen() const { return canLayerOpen_; }
  // False: no slice pops out any more; taps still turn the pie and reach the delegate.
  void setCanLayerOpen(bool open) { canLayerOpen_ = open; }
  bool isFirstShow() const { return isFirstShow_; }
  bool isCloseOutPie() const { return isCloseOutPie_; }
  // The angle of the last touch, then the middle of the slice it chose.
  double relativeTheta() const { return relativeTheta_; }
  void setRelativeTheta(double theta) { relativeTheta_ = theta; }

  void reloadChart();
  // Drops the chosen slice back into the pie; it stays chosen.
  void closeOutPie();

  // Angle of the point (from the centre of the bounds) clockwise from the right, in [0, 2π).
  double thetaForX(double x, double y) const;
  double thetaForTouch(const ui::Touch& touch, const ui::View* view) const;
  // The rotation that brings `relativeTheta` to `newTheta`.
  double rotationThetaForNewTheta(double newTheta) const { return newTheta - relativeTheta_; }
  // The slice that holds `relativeTheta`.
  std::size_t touchIndex() const;

  std::size_t numberOfSlicesInPieChart(RenderView& pieChart) override;
  double pieChartValueForSliceAtIndex(RenderView& pieChart, std::size_t index) override;
  std::optional<gfx::Color> pieChartColorForSliceAtIndex(RenderView& pieChart, std::size_t index) override;
  std::optional<std::string> pieChartLetterForSliceAtIndex(RenderView& pieChart, std::size_t index) override;
  void animateFinish(RenderView& pieChart) override;

  void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;

  std::string className() const override { return "PieChartView"; }

 private:
  void setupPieChartView();
  void prepareAngles();
  void startedAnimate();
  void tapStopped();
  void turnEnded();
  void delayAnimate(bool afterTap);
  void delayAnimateStop(std::size_t index, bool needDisplayPie);
  void outPie(bool needDisplayPie);
  float valueSum() const;

  std::weak_ptr<PieChartViewDelegate> delegate_;
  std::shared_ptr<RenderView> pieChart_;
  std::ptrdiff_t selectedIndex_ = 0;
  std::vector<double> valueArr_;
  std::vector<gfx::Color> colorArr_;
  std::vector<std::string> letterArr_;
  std::vector<float> thetaArr_;
  double fracValue_ = 0;
  double zeroAngle_ = 0;
  bool isAutoRotation_ = false;
  bool canLayerOpen_ = true;
  bool isFirstShow_ = true;
  bool isCloseOutPie_ = false;
  double relativeTheta_ = 0;
};
