/*
 * Feeds a RenderView's slices from the value, colour and letter vectors and turns the whole view
 * so that a chosen slice's middle faces the screen's bottom. Slice end angles are built once in
 * the constructor. reloadChart hands the renderer this view as source and delegate and starts the
 * growth, whose animateFinish queues the first choice, the largest value. A tap runs through
 * touchesBegan, touchesEnded and tapStopped, a one-second turn, then turnEnded and delayAnimate,
 * which starts a correction, tells the delegate through delayAnimateStop and pops the slice out in
 * outPie once the correction ends. isAutoRotation_ is cleared only in outPie's completion or when
 * no slice can be chosen.
 */
#include "features/charts/PieChartView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "features/charts/PieChartViewDelegate.h"
#include "features/charts/RenderView.h"
#include "fnd/RunLoop.h"
#include "ui/Touch.h"
#include "ui/Transaction.h"
#include "ui/ViewAnimation.h"

namespace {
constexpr double kPi = std::numbers::pi;
// Durations in seconds: the tap's turn, the correction after it, and the turn of the renderer's
// labels.
constexpr double kTapTurn = 1.0;
constexpr double kCorrectionTurn = 0.42;
constexpr double kLabelTurn = 0.5;
}  // namespace

std::shared_ptr<PieChartView> PieChartView::initWithFrame(const gfx::Rect& frame, std::vector<double> values,
                                                          std::vector<gfx::Color> colors,
                                                          std::vector<std::string> letters) {
  auto view = std::make_shared<PieChartView>(frame, std::move(values), std::move(colors), std::move(letters));
  view->setupPieChartView();
  return view;
}

PieChartView::PieChartView(const gfx::Rect& frame, std::vector<double> values, std::vector<gfx::Color> colors,
                           std::vector<std::string> letters)
    : ui::View(frame), valueArr_(std::move(values)), colorArr_(std::move(colors)), letterArr_(std::move(letters)) {
  setBackgroundColor(gfx::Color::clear());
  // Prepared now rather than when first drawn: the renderer asks for colours before any
  // drawing, and a pie that is never drawn must still answer taps.
  prepareAngles();
}

void PieChartView::setupPieChartView() {
  pieChart_ = RenderView::initWithFrame(bounds());
  pieChart_->setStartPieAngle(0);
  pieChart_->setAnimationSpeed(1.0);
  // The renderer takes no touches, so taps on the pie reach this view's touch handlers.
  pieChart_->setUserInteractionEnabled(false);
  addSubview(pieChart_);
}

float PieChartView::valueSum() const {
  float sum = 0;
  for (double v : valueArr_) sum += static_cast<float>(v);
  return sum;
}

void PieChartView::prepareAngles() {
  // Pads with white so every value has a colour; colours beyond the values are kept.
  if (colorArr_.size() < valueArr_.size()) colorArr_.resize(valueArr_.size(), gfx::Color::whiteColor());
  thetaArr_.clear();
  float sum = valueSum();
  // Written as !(sum > 0) so a zero, negative or NaN sum leaves thetaArr_ empty and fracValue_ 0,
  // which later turns taps and the first choice into no-ops.
  if (!(sum > 0)) {
    fracValue_ = 0;
    return;
  }
  fracValue_ = 2 * kPi / sum;
  // End angles accumulate from zeroAngle_: values {2, 1, 1} sum to 4, fracValue_ is π/2 and the
  // ends are π, 1.5π and 2π, the last rounded to a float just above 2π.
  double running = zeroAngle_;
  for (double v : valueArr_) {
    running += fracValue_ * v;
    thetaArr_.push_back(static_cast<float>(running));
  }
}

void PieChartView::reloadChart() {
  // Set here rather than at creation: the renderer holds its source and delegate weakly.
  auto self = sharedAs<PieChartView>();
  pieChart_->setDataSource(std::static_pointer_cast<RenderViewDataSource>(self));
  pieChart_->setDelegate(std::static_pointer_cast<RenderViewDelegate>(self));
  // A tap while the slices grow would race the first show's turn; touches wait for it.
  isAutoRotation_ = true;
  pieChart_->reloadData();
}

void PieChartView::closeOutPie() {
  isCloseOutPie_ = true;
  pieChart_->pieUnSelected(selectedIndex_);
}

std::size_t PieChartView::numberOfSlicesInPieChart(RenderView&) { return valueArr_.size(); }

double PieChartView::pieChartValueForSliceAtIndex(RenderView&, std::size_t index) {
  // Passed through float precision; at() throws for an index past the values.
  return static_cast<float>(valueArr_.at(index));
}

std::optional<gfx::Color> PieChartView::pieChartColorForSliceAtIndex(RenderView&, std::size_t index) {
  return index < colorArr_.size() ? colorArr_[index] : gfx::Color::whiteColor();
}

std::optional<std::string> PieChartView::pieChartLetterForSliceAtIndex(RenderView&, std::size_t index) {
  if (index >= letterArr_.size()) return std::nullopt;
  return letterArr_[index];
}

void PieChartView::animateFinish(RenderView&) { startedAnimate(); }

void PieChartView::startedAnimate() {
  // The first choice counts as closed in, so tapStopped does not ignore a later tap on that same
  // slice.
  isCloseOutPie_ = true;
  std::weak_ptr<PieChartView> weak = sharedAs<PieChartView>();
  // A zero-delay post runs the first choice after the renderer's callback has returned; the weak
  // pointer skips it if the view is gone.
  fnd::mainQueue().after(fnd::Seconds(0), [weak] {
    if (auto self = weak.lock()) self->delayAnimate(false);
  });
}

double PieChartView::thetaForX(double x, double y) const {
  // Example: (1, −1) gives atan(−1) = −π/4, plus 2π = 7π/4; as screen y grows downward the angles
  // run clockwise, and (0, 0) falls in this first test, giving 0.
  if (std::fabs(y) < 1e-127) return x < 0 ? kPi : 0;
  if (x == 0) return y > 0 ? kPi / 2 : 3 * kPi / 2;
  double t = std::atan(y / x);
  if (x < 0) return t + kPi;
  if (y < 0) return t + 2 * kPi;
  return t;
}

double PieChartView::thetaForTouch(const ui::Touch& touch, const ui::View* view) const {
  gfx::Point p = touch.locationInView(view);
  // The touch handlers pass this view, whose turn lives in its transform, so the angle is in the
  // pie's own frame and compares directly with thetaArr_.
  return thetaForX(p.x - bounds().width() / 2, p.y - bounds().height() / 2);
}

std::size_t PieChartView::touchIndex() const {
  for (std::size_t i = 0; i < thetaArr_.size(); ++i) {
    // Ends ascend, so the first end above the angle names the slice: angle π with ends {π, 1.5π,
    // 2π} gives slice 1.
    if (relativeTheta_ < thetaArr_[i]) return i;
  }
  return thetaArr_.empty() ? 0 : thetaArr_.size() - 1;
}

void PieChartView::touchesBegan(const ui::TouchList& touches, const ui::Event&) {
  if (isAutoRotation_ || touches.empty()) return;
  relativeTheta_ = thetaForTouch(*touches.front(), this);
}

void PieChartView::touchesEnded(const ui::TouchList&, const ui::Event&) {
  if (isAutoRotation_) return;
  tapStopped();
}

void PieChartView::tapStopped() {
  if (thetaArr_.empty()) return;
  std::size_t a = touchIndex();
  // Replaces the touch angle with the chosen slice's middle: a tap at 1.25π in {2, 1, 1} chooses
  // slice 1 and keeps (π + 1.5π) / 2 = 1.25π.
  relativeTheta_ = a == 0 ? thetaArr_[0] / 2.0f : (thetaArr_[a - 1] + thetaArr_[a]) / 2.0f;
  auto chosen = static_cast<std::ptrdiff_t>(a);
  // A tap on the slice that is already chosen and popped out does nothing until closeOutPie.
  if (chosen == selectedIndex_ && !isCloseOutPie_) return;
  // The renderer toggles the slice it has selected: the chosen one drops back in.
  if (canLayerOpen_) pieChart_->pieSelected(selectedIndex_, true);
  isAutoRotation_ = true;
  // After closeOutPie the chosen slice already faces down, so the turn is skipped and the
  // correction starts at once.
  if (isCloseOutPie_ && chosen == selectedIndex_) {
    isCloseOutPie_ = false;
    turnEnded();
    return;
  }
  isCloseOutPie_ = false;
  std::weak_ptr<PieChartView> weak = sharedAs<PieChartView>();
  // An absolute rotation, not added to the current one: with relativeTheta_ 1.25π the view turns
  // to π/2 − 1.25π = −0.75π, bringing that middle to the bottom.
  double target = rotationThetaForNewTheta(kPi / 2);
  ui::ViewAnimation::animate(
      fnd::Seconds(kTapTurn), [this, target] { setTransform(gfx::AffineTransform::rotation(target)); },
      [weak](bool) {
        if (auto self = weak.lock()) self->turnEnded();
      });
}

void PieChartView::turnEnded() {
  double angle = kPi / 2 - relativeTheta_;
  ui::ViewAnimation::animate(fnd::Seconds(kLabelTurn), [this, angle] { pieChart_->updateLabelAngle(angle); });
  delayAnimate(true);
}

void PieChartView::delayAnimate(bool afterTap) {
  gfx::AffineTransform t = transform();
  // Converts the view's rotation into the pie angle now at the screen's bottom, kept in (0, 2π];
  // an unturned view gives π/2.
  auto bottom = static_cast<float>(kPi / 2 - std::atan2(t.b, t.a));
  if (bottom <= 0) bottom += static_cast<float>(2 * kPi);

  std::size_t c = thetaArr_.size();
  if (afterTap) {
    for (std::size_t i = 0; i < thetaArr_.size(); ++i) {
      if (bottom < thetaArr_[i]) {
        c = i;
        break;
      }
    }
  } else {
    // Compares whole parts only; the strict > keeps the first of equal largest values, and values
    // all below 1 leave slice 0.
    c = 0;
    std::int64_t largest = 0;
    for (std::size_t i = 0; i < valueArr_.size(); ++i) {
      auto v = static_cast<std::int64_t>(valueArr_[i]);
      if (v > largest) {
        largest = v;
        c = i;
      }
    }
  }
  // Reached with empty thetaArr_ (values summing to 0) or when no end lies above the bottom angle;
  // clearing isAutoRotation_ here is what frees touches then.
  if (c >= thetaArr_.size()) {
    isAutoRotation_ = false;
    return;
  }

  // Equals the bottom angle minus the slice's middle, so turning by e brings the middle down: {1,
  // 3, 3, 2} on first show has slice 1's middle at 5π/9, so e = π/2 − 5π/9 = −π/18.
  auto e = static_cast<float>(valueArr_[c] * fracValue_ / 2 - (thetaArr_[c] - bottom));
  if (isFirstShow_) {
    ui::ViewAnimation::animate(fnd::Seconds(kLabelTurn), [this, e] { pieChart_->updateLabelAngle(e); });
    isFirstShow_ = false;
  }
  std::weak_ptr<PieChartView> weak = sharedAs<PieChartView>();
  ui::ViewAnimation::animate(
      fnd::Seconds(kCorrectionTurn), [this, e] { setTransform(transform().rotated(e)); },
      [weak, afterTap](bool) {
        if (auto self = weak.lock()) self->outPie(afterTap);
      });
  // Runs while the correction is starting, so the delegate and selectedIndex_ change before the
  // turn settles.
  delayAnimateStop(c, afterTap);
}

void PieChartView::delayAnimateStop(std::size_t index, bool needDisplayPie) {
  float sum = valueSum();
  selectedIndex_ = static_cast<std::ptrdiff_t>(index);
  if (auto d = delegate_.lock()) {
    // Share of the total, e.g. 3 of 9 gives 1/3; the sum is above 0 here because thetaArr_ was
    // non-empty.
    d->selectedFinish(*this, selectedIndex_, static_cast<float>(valueArr_[index]) / sum, needDisplayPie);
  }
}

void PieChartView::outPie(bool needDisplayPie) {
  std::weak_ptr<PieChartView> weak = sharedAs<PieChartView>();
  // Touches wait for the pop-out too; its completion comes a turn later even without one.
  ui::Transaction::begin();
  ui::Transaction::setCompletionBlock([weak] {
    if (auto self = weak.lock()) self->isAutoRotation_ = false;
  });
  // With needDisplayPie false, as on the first show, the slice is marked selected without moving
  // out.
  if (canLayerOpen_) pieChart_->pieSelected(selectedIndex_, needDisplayPie);
  ui::Transaction::commit();
}
