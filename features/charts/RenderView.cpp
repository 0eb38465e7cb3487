/*
 * Draws a pie whose slices are `SliceLayer` sublayers of `pieView_`'s layer. `reloadData` asks the
 * data source for the values, reuses or creates slice layers, and animates their start and end
 * angles in one transaction with this view as the animation delegate. While any of those
 * animations runs, a repeating timer calls `updateTimerFired`, which rebuilds each wedge and label
 * from the angles on screen. The transaction's completion calls `reloadFinished`, which drops
 * departed layers, re-enables touch and clears `reloading_`. Touches raise and outline the slice
 * under the finger; lifting the finger moves the selection through
 * `notifyDelegateOfSelectionChangeFrom`, which brackets each change with the delegate's will and
 * did calls.
 */
#include "features/charts/RenderView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "features/charts/RenderViewDataSource.h"
#include "features/charts/RenderViewDelegate.h"
#include "features/charts/SliceLayer.h"
#include "fnd/Timer.h"
#include "gfx/AttributedString.h"
#include "gfx/Font.h"
#include "gfx/TextLayout.h"
#include "ui/Event.h"
#include "ui/Screen.h"
#include "ui/TextLayer.h"
#include "ui/Touch.h"
#include "ui/Transaction.h"

namespace {
// Depth of the slices at rest, and of the one under the finger (the largest float).
constexpr double kRestingDepth = 100;
constexpr double kTouchedDepth = std::numeric_limits<float>::max();

// Saturation steps through 8 values with the index, and hue moves on every 8 slices over 20 hues.
// E.g. index 0 gives hue 0.02 and saturation 0.3, index 9 gives hue 0.07 and saturation 0.4, and
// index 160 wraps back to hue 0.02.
gfx::Color defaultSliceColor(std::size_t index) {
  double hue = static_cast<double>((index / 8) % 20) / 20.0 + 0.02;
  double saturation = static_cast<double>(index % 8 + 3) / 10.0;
  return gfx::Color::hsb(hue, saturation, 0.91, 1);
}
}  // namespace

std::shared_ptr<RenderView> RenderView::initWithFrame(const gfx::Rect& frame) {
  auto view = std::make_shared<RenderView>(frame);
  // `pieView_` joins the view tree here, not in the constructor, so a view built with the
  // constructor alone has its pie view outside the hierarchy.
  view->addSubview(view->pieView_);
  return view;
}

RenderView::RenderView(const gfx::Rect& frame) : ui::View(frame) {
  pieView_ = std::make_shared<ui::View>(frame);
  pieView_->setBackgroundColor(gfx::Color::clear());
  double w = frame.width(), h = frame.height();
  // E.g. a 300×200 frame gives radius 100, centre (150, 100), pop-out scale 10 and label radius
  // 100 − 17 = 83. An 80×80 frame gives radius 40 with the pop-out scale held at 10, so the label
  // radius is 23.
  pieRadius_ = std::min(w / 2, h / 2);
  // The centre is in `pieView_`'s coordinates; wedge paths and touch locations use those same
  // coordinates.
  pieCenter_ = {w / 2, h / 2};
  selectedSliceOffsetRadius_ = std::max(pieRadius_ / 10, 10.0);
  labelRadius_ = pieRadius_ - 1.7 * selectedSliceOffsetRadius_;
}

RenderView::~RenderView() {
  // Stops the repeating timer; its closure holds only a weak reference to the view.
  if (animationTimer_) animationTimer_->invalidate();
}

std::vector<std::shared_ptr<SliceLayer>> RenderView::sliceLayers() const {
  std::vector<std::shared_ptr<SliceLayer>> slices;
  // Non-slice sublayers are skipped, so the indices used everywhere count slices only, in sublayer
  // order.
  for (const auto& layer : pieView_->layer()->sublayers()) {
    if (auto slice = std::dynamic_pointer_cast<SliceLayer>(layer)) slices.push_back(std::move(slice));
  }
  return slices;
}

std::shared_ptr<SliceLayer> RenderView::sliceAt(std::ptrdiff_t index) const {
  auto slices = sliceLayers();
  // −1 and indices past the end give null, and every caller returns early on null.
  if (index < 0 || static_cast<std::size_t>(index) >= slices.size()) return nullptr;
  return slices[static_cast<std::size_t>(index)];
}

gfx::Path RenderView::wedge(double radius, double startAngle, double endAngle) const {
  gfx::Path path;
  path.moveTo(pieCenter_);
  // When start equals end the wedge is empty; this is how a slice grows from, or collapses to,
  // `startPieAngle_`.
  path.addArc(pieCenter_, radius, startAngle, endAngle, true);
  path.close();
  return path;
}

std::weak_ptr<ui::AnimationDelegate> RenderView::weakAnimationDelegate() {
  // Upcast so slice animations can hold a weak reference to this view as their delegate.
  return std::static_pointer_cast<ui::AnimationDelegate>(sharedAs<RenderView>());
}

std::shared_ptr<SliceLayer> RenderView::createSliceLayer(const std::optional<std::string>& letter) {
  auto slice = std::make_shared<SliceLayer>();
  auto label = std::make_shared<ui::TextLayer>();
  label->setFontSize(gfx::Font::systemFont(16).pointSize());
  label->setFont(gfx::Font::boldSystemFont(16));
  label->setContentsScale(ui::Screen::main().scale());
  label->setForegroundColor(gfx::Color::whiteColor());
  label->setBackgroundColor(gfx::Color::clear());
  // "N" marks a class without learnt points; its slice carries no letter.
  std::string text = letter && *letter != "N" ? *letter : "";
  label->setString(text);
  gfx::TextAttributes measuring;
  measuring.font = gfx::Font::systemFont(18);
  gfx::Size size = gfx::TextLayout::lineSize(gfx::AttributedString(text, measuring));
  // The frame is sized from an 18-point measurement of the text, while the text is drawn at 16
  // points.
  label->setFrame({0, 0, size.width, size.height});
  // This starting spot lies on angle 0; `updateTimerFired` moves the label to the slice's middle
  // angle on each frame.
  label->setPosition({pieCenter_.x + labelRadius_, pieCenter_.y});
  slice->addSublayer(label);
  return slice;
}

void RenderView::reloadData() {
  auto source = dataSource_.lock();
  // `reloading_` is cleared only in `reloadFinished`, so a reload asked for before the previous
  // completion has run returns here.
  if (!source || reloading_) return;
  reloading_ = true;

  auto layers = sliceLayers();
  // Any popped-out slice is put back and unmarked before the angles change.
  selectedSliceIndex_ = -1;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i]->isSelected()) setSliceDeselectedAtIndex(static_cast<std::ptrdiff_t>(i));
  }

  std::size_t count = source->numberOfSlicesInPieChart(*this);
  std::vector<double> values(count);
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    values[i] = source->pieChartValueForSliceAtIndex(*this, i);
    sum += values[i];
  }
  // Each slice gets its share of 2π, e.g. values 1, 1, 2 sum to 4 and give π/2, π/2 and π; a zero
  // sum gives 0 instead of dividing by zero.
  auto angleOf = [&](std::size_t i) { return sum == 0 ? 0.0 : 2 * std::numbers::pi * values[i] / sum; };

  ui::Transaction::begin();
  // Every animation created below shares this duration and the one completion block.
  ui::Transaction::setAnimationDuration(fnd::Seconds(animationSpeed_));
  // Touch stays off until `reloadFinished`, so no selection happens mid-animation.
  pieView_->setUserInteractionEnabled(false);
  auto delegate = weakAnimationDelegate();
  std::weak_ptr<RenderView> weak = sharedAs<RenderView>();

  // With nothing to show, every existing slice collapses to `startPieAngle_`, and all of them are
  // removed when the animation completes.
  if (!layers.empty() && (count == 0 || sum <= 0)) {
    for (const auto& layer : layers) {
      layer->createArcAnimationForKey("startAngle", startPieAngle_, startPieAngle_, delegate);
      layer->createArcAnimationForKey("endAngle", startPieAngle_, startPieAngle_, delegate);
    }
    ui::Transaction::setCompletionBlock([weak, layers] {
      // The layers are captured by value, so they stay alive until `reloadFinished` removes them.
      if (auto self = weak.lock()) self->reloadFinished(layers);
    });
    ui::Transaction::commit();
    return;
  }

  std::vector<std::shared_ptr<SliceLayer>> kept;
  const auto& pieLayer = pieView_->layer();
  double s = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double e = s + angleOf(i);
    std::optional<std::string> letter = source->pieChartLetterForSliceAtIndex(*this, i);
    double fromStart = startPieAngle_ + s, fromEnd = startPieAngle_ + e;
    std::shared_ptr<SliceLayer> layer;
    // The layer at the same index is reused when the slice count is unchanged, or else only when
    // its value is unchanged. E.g. going from 3 slices to 4 keeps slice i only if its value
    // matches; unused old layers become leftovers.
    if (i < layers.size() && (count == layers.size() || layers[i]->value() == values[i])) {
      layer = layers[i];
    } else {
      layer = createSliceLayer(letter);
      // On the first reload, new slices start with zero width at `startPieAngle_` and grow out. A
      // slice added later starts already at its target angles, so it appears without sweeping.
      if (layers.empty()) fromStart = fromEnd = startPieAngle_;
    }
    layer->setValue(values[i]);
    layer->setPercentage(sum == 0 ? 0 : values[i] / sum);
    auto color = source->pieChartColorForSliceAtIndex(*this, i);
    // A new layer takes its colour before it joins the pie, so it shows in it from the start.
    layer->setFillColor(color.value_or(defaultSliceColor(i)));
    // Inserting at i keeps slices 0 to count−1 first, in slice order, ahead of any leftovers.
    pieLayer->insertSublayer(layer, i);
    layer->createArcAnimationForKey("startAngle", fromStart, startPieAngle_ + s, delegate);
    layer->createArcAnimationForKey("endAngle", fromEnd, startPieAngle_ + e, delegate);
    kept.push_back(layer);
    s = e;
  }

  std::vector<std::shared_ptr<SliceLayer>> leftOver;
  for (const auto& layer : layers) {
    if (std::find(kept.begin(), kept.end(), layer) == kept.end()) leftOver.push_back(layer);
  }
  // Leftovers take the background colour and depth 0 at once, without implicit animation, so they
  // vanish beneath the new slices while staying in the tree until completion.
  ui::Transaction::withoutActions([&] {
    for (const auto& layer : leftOver) {
      layer->setFillColor(backgroundColor());
      layer->setZPosition(0);
    }
  });
  ui::Transaction::setCompletionBlock([weak, leftOver] {
    if (auto self = weak.lock()) self->reloadFinished(leftOver);
  });
  ui::Transaction::commit();
}

// Called only from a transaction's completion block. Leftovers are removed before depths are
// reset, so only live slices return to `kRestingDepth`; `reloading_` is cleared last, before the
// delegate hears of it.
void RenderView::reloadFinished(const std::vector<std::shared_ptr<SliceLayer>>& leftOver) {
  for (const auto& layer : leftOver) layer->removeFromSuperlayer();
  for (const auto& layer : sliceLayers()) layer->setZPosition(kRestingDepth);
  pieView_->setUserInteractionEnabled(true);
  reloading_ = false;
  if (auto d = delegate_.lock()) d->animateFinish(*this);
}

void RenderView::animationDidStart(ui::LayerAnimation& animation) {
  // One timer serves every running animation: it is created on the first start and reused while
  // others run.
  if (!animationTimer_) {
    std::weak_ptr<RenderView> weak = sharedAs<RenderView>();
    animationTimer_ = fnd::Timer::scheduled(fnd::Seconds(static_cast<float>(1.0 / 60.0)), true,
                                            [weak](fnd::Timer&) {
                                              if (auto self = weak.lock()) self->updateTimerFired();
                                            });
  }
  // The pointer is kept only to match it again in `animationDidStop`.
  animations_.push_back(&animation);
}

void RenderView::animationDidStop(ui::LayerAnimation& animation, bool) {
  animations_.erase(std::remove(animations_.begin(), animations_.end(), &animation), animations_.end());
  // When the last tracked animation stops, the timer is stopped and reset to null, so a null timer
  // means no angle animation is running.
  if (animations_.empty() && animationTimer_) {
    animationTimer_->invalidate();
    animationTimer_ = nullptr;
  }
}

void RenderView::updateTimerFired() {
  for (const auto& layer : sliceLayers()) {
    // The presentation layer holds the angles interpolated for this frame; the model layer already
    // holds the final ones.
    auto shown = std::static_pointer_cast<SliceLayer>(layer->presentationLayer());
    double start = shown->startAngle(), end = shown->endAngle();
    layer->setPath(wedge(pieRadius_, start, end));
    if (auto label = layer->label()) {
      double middle = (start + end) / 2;
      // Without actions, the label jumps straight to the new spot each frame instead of starting
      // an animation of its own that would lag behind.
      ui::Transaction::withoutActions([&] {
        label->setPosition({pieCenter_.x + labelRadius_ * std::cos(middle),
                            pieCenter_.y + labelRadius_ * std::sin(middle)});
      });
    }
  }
}

void RenderView::pieSelected(std::ptrdiff_t index, bool needDisplayPie) {
  // Passing the current selection as the previous one makes a repeat of the same index toggle that
  // slice.
  notifyDelegateOfSelectionChangeFrom(selectedSliceIndex_, index, needDisplayPie);
  resetSliceHighlights();
}

void RenderView::pieUnSelected(std::ptrdiff_t index) {
  // The slice keeps its selected mark, and `selectedSliceIndex_` is unchanged.
  if (selectedSliceOffsetRadius_ <= 0) return;
  auto layer = sliceAt(index);
  if (!layer) return;
  layer->setPosition({0, 0});
  layer->setPath(wedge(pieRadius_, layer->startAngle(), layer->endAngle()));
}

void RenderView::updateLabelAngle(double angle) {
  for (const auto& layer : sliceLayers()) {
    if (auto label = layer->label()) label->setTransform(gfx::AffineTransform::rotation(-angle));
  }
}

void RenderView::setSliceSelectedAtIndex(std::ptrdiff_t index, bool needDisplay) {
  if (selectedSliceOffsetRadius_ <= 0) return;
  auto layer = sliceAt(index);
  if (!layer) return;
  if (needDisplay) {
    double middle = (layer->startAngle() + layer->endAngle()) / 2;
    // The slice moves by 0.2 of the pop-out scale along its middle angle. E.g. with a scale of 10
    // and a slice from 0 to π/2, it moves by about (1.41, 1.41); its radius also grows by 3.
    double shift = static_cast<double>(0.2f) * selectedSliceOffsetRadius_;
    gfx::Point at = layer->position();
    layer->setPosition({at.x + shift * std::cos(middle), at.y + shift * std::sin(middle)});
    layer->setPath(wedge(pieRadius_ + 3, layer->startAngle(), layer->endAngle()));
  }
  // The slice is marked even when it is not popped out, so a later toggle on it deselects it.
  layer->setIsSelected(true);
}

void RenderView::setSliceDeselectedAtIndex(std::ptrdiff_t index) {
  if (selectedSliceOffsetRadius_ <= 0) return;
  auto layer = sliceAt(index);
  if (!layer) return;
  // Position (0, 0) undoes any pop-out shift, and the path returns to the plain radius.
  layer->setPosition({0, 0});
  layer->setPath(wedge(pieRadius_, layer->startAngle(), layer->endAngle()));
  layer->setIsSelected(false);
}

void RenderView::notifyDelegateOfSelectionChangeFrom(std::ptrdiff_t previous, std::ptrdiff_t current,
                                                     bool needDisplayPie) {
  auto delegate = delegate_.lock();
  auto index = [](std::ptrdiff_t i) { return static_cast<std::size_t>(i); };
  // Same index: toggle that slice and leave `selectedSliceIndex_` as it is; −1 to −1 does nothing.
  if (previous == current) {
    if (current == -1 || selectedSliceOffsetRadius_ <= 0) return;
    auto layer = sliceAt(current);
    if (!layer) return;
    if (layer->isSelected()) {
      if (delegate) delegate->pieChartWillDeselectSliceAtIndex(*this, index(current));
      setSliceDeselectedAtIndex(current);
      if (delegate) delegate->pieChartDidDeselectSliceAtIndex(*this, index(current));
    } else {
      if (delegate) delegate->pieChartWillSelectSliceAtIndex(*this, index(current));
      setSliceSelectedAtIndex(current, needDisplayPie);
      if (delegate) delegate->pieChartDidSelectSliceAtIndex(*this, index(current));
    }
    return;
  }
  if (previous != -1) {
    if (delegate) delegate->pieChartWillDeselectSliceAtIndex(*this, index(previous));
    setSliceDeselectedAtIndex(previous);
    if (delegate) delegate->pieChartDidDeselectSliceAtIndex(*this, index(previous));
  }
  // The index is recorded even when a non-positive pop-out scale makes the select and deselect
  // calls do nothing.
  selectedSliceIndex_ = current;
  if (current != -1) {
    if (delegate) delegate->pieChartWillSelectSliceAtIndex(*this, index(current));
    setSliceSelectedAtIndex(current, needDisplayPie);
    if (delegate) delegate->pieChartDidSelectSliceAtIndex(*this, index(current));
  }
}

std::ptrdiff_t RenderView::getCurrentSelectedOnTouch(gfx::Point point) {
  std::ptrdiff_t found = -1;
  auto slices = sliceLayers();
  for (std::size_t i = 0; i < slices.size(); ++i) {
    const auto& layer = slices[i];
    // The point must be in `pieView_`'s coordinates, as the touch handlers supply it. The loop
    // never stops early, so every wedge holding the point is outlined, and the last one's index is
    // returned.
    if (layer->path().contains(point, gfx::FillRule::NonZero)) {
      layer->setLineWidth(selectedSliceStroke_);
      layer->setStrokeColor(gfx::Color::whiteColor());
      layer->setLineJoin(gfx::LineJoin::Bevel);
      layer->setZPosition(kTouchedDepth);
      found = static_cast<std::ptrdiff_t>(i);
    } else {
      layer->setZPosition(kRestingDepth);
      layer->setLineWidth(0);
    }
  }
  return found;
}

void RenderView::resetSliceHighlights() {
  for (const auto& layer : sliceLayers()) {
    layer->setZPosition(kRestingDepth);
    layer->setLineWidth(0);
  }
}

void RenderView::touchesBegan(const ui::TouchList& touches, const ui::Event& event) {
  // A touch beginning is handled like a move: it only highlights the slice under the finger.
  touchesMoved(touches, event);
}

void RenderView::touchesMoved(const ui::TouchList& touches, const ui::Event&) {
  if (touches.empty()) return;
  getCurrentSelectedOnTouch(touches.front()->locationInView(pieView_.get()));
}

void RenderView::touchesEnded(const ui::TouchList& touches, const ui::Event& event) {
  if (!touches.empty()) {
    std::ptrdiff_t touched = getCurrentSelectedOnTouch(touches.front()->locationInView(pieView_.get()));
    // Only lifting the finger changes the selection; the highlight is then cleared through
    // `touchesCancelled`.
    notifyDelegateOfSelectionChangeFrom(selectedSliceIndex_, touched, true);
  }
  touchesCancelled(touches, event);
}

void RenderView::touchesCancelled(const ui::TouchList&, const ui::Event&) { resetSliceHighlights(); }
