/*
 * Builds the crop overlay and turns its pans into crop rectangle changes. The factory gives the
 * panel a dimming grid layer and adds four handle views beside it in the superview, each with a
 * pan that calls dragHandle with its tag; the panel's own pan calls beginMove and moveBy. Every
 * change funnels through setClippingRect, which stores the rectangle, recentres the handles in
 * superview coordinates and hands it to the grid layer.
 */
#include "media/PixClippingPanel.h"

#include <algorithm>
#include <cmath>

#include "fnd/Clock.h"
#include "media/PixClippingCircle.h"
#include "media/PixGridLayar.h"
#include "ui/Layer.h"
#include "ui/LayerAnimation.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/ViewAnimation.h"

namespace {

constexpr double kHandleSize = 45;
constexpr fnd::Seconds kMoveDuration{0.2};

}  // namespace

PixClippingPanel::PixClippingPanel(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<PixClippingPanel> PixClippingPanel::initWithSuperview(const std::shared_ptr<ui::View>& superview,
                                                                       const gfx::Rect& frame) {
  auto panel = std::make_shared<PixClippingPanel>(frame);
  // The recognizers hold only a weak reference, so closures stored on the panel and its handles do
  // not keep it alive; each returns early once it is gone.
  std::weak_ptr<PixClippingPanel> weak = panel;
  // Added before anything is placed, so placeHandles at the end can convert corners into the
  // superview's coordinates.
  superview->addSubview(panel);
  panel->gridLayer_ = std::make_shared<PixGridLayar>();
  panel->gridLayer_->setFrame(panel->bounds());
  panel->gridLayer_->setBgColor(gfx::Color::whiteColor().withAlpha(0.6));
  panel->gridLayer_->setGridColor(gfx::Color::black().withAlpha(0.6));
  panel->layer()->addSublayer(panel->gridLayer_);
  for (int tag = 0; tag < 4; ++tag) {
    auto circle = std::make_shared<PixClippingCircle>(gfx::Rect(0, 0, kHandleSize, kHandleSize));
    circle->setBackgroundColor(gfx::Color::clear());
    circle->setBgColor(gfx::Color::black());
    circle->setTag(tag);
    circle->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>([weak, tag](ui::GestureRecognizer& g) {
      auto self = weak.lock();
      if (!self) return;
      auto& pan = static_cast<ui::PanGestureRecognizer&>(g);
      // The captured tag selects which corner moves; location and translation are both taken in
      // panel coordinates.
      self->dragHandle(tag, pan.locationInView(self.get()), pan.translationInView(self.get()));
    }));
    superview->addSubview(circle);
    panel->handles_[static_cast<std::size_t>(tag)] = circle;
  }
  panel->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
    auto self = weak.lock();
    if (!self) return;
    auto& pan = static_cast<ui::PanGestureRecognizer&>(g);
    if (pan.state() == ui::GestureRecognizerState::Began) {
      // The touch went down where the pan started: translation so far taken back.
      const gfx::Point at = pan.locationInView(self.get());
      const gfx::Point moved = pan.translationInView(self.get());
      self->beginMove({at.x - moved.x, at.y - moved.y});
    }
    // Runs for every state, Began included, right after beginMove has recorded the start
    // rectangle.
    self->moveBy(pan.translationInView(self.get()));
  }));
  panel->setClippingRect(panel->bounds());
  return panel;
}

void PixClippingPanel::setClippingRect(const gfx::Rect& rect) {
  clippingRect_ = rect;
  placeHandles(rect);
  if (gridLayer_) gridLayer_->setClippingRect(rect);
  setNeedsDisplay();
}

void PixClippingPanel::setClippingRect(const gfx::Rect& rect, bool animated) {
  if (!animated || !gridLayer_) {
    setClippingRect(rect);
    return;
  }
  // Read before anything changes; clippingRect_ keeps the old value until the stop block stores
  // the new one with the plain setter.
  const gfx::Rect from = clippingRect_;
  std::weak_ptr<PixClippingPanel> weak = std::static_pointer_cast<PixClippingPanel>(shared_from_this());
  ui::ViewAnimation::animate(kMoveDuration, [&] { placeHandles(rect); });
  auto animation = ui::BasicAnimation::withKeyPath(PixGridLayar::kClippingRectKey);
  animation->setDuration(kMoveDuration);
  animation->setFromValue(from);
  animation->setToValue(rect);
  // Weak so a pending animation does not keep the panel alive; the finished flag is ignored, so
  // the rectangle is stored however the animation stops.
  animation->setStopBlock([weak, rect](bool) {
    if (auto self = weak.lock()) self->setClippingRect(rect);
  });
  gridLayer_->addAnimation(animation, PixGridLayar::kClippingRectKey);
}

void PixClippingPanel::setClippingRatio(const std::optional<PixRatio>& ratio) {
  if (ratio == clippingRatio_) return;
  clippingRatio_ = ratio;
  clippingRatioDidChange();
}

void PixClippingPanel::clippingRatioDidChange() {
  const double W = bounds().width(), H = bounds().height();
  if (!clippingRatio_) {
    setClippingRect(bounds(), true);
    return;
  }
  const double r = clippingRatio_->ratio();
  // ratio() is height over width: start full width and shrink if too tall. E.g. 300 × 200 with
  // 9/16: h = 168.75 fits, y = 15.625; with 16/9: h = 533.3 > 200, so w = 112.5, h = 200, x =
  // 93.75.
  double w = W, h = W * r;
  if (h > H) {
    w = W * H / h;
    h = H;
  }
  setClippingRect(gfx::Rect((W - w) / 2, (H - h) / 2, w, h), true);
}

void PixClippingPanel::setBgColor(gfx::Color color) {
  if (gridLayer_) gridLayer_->setBgColor(color);
}

void PixClippingPanel::setGridColor(gfx::Color color) {
  if (gridLayer_) gridLayer_->setGridColor(color);
  for (const auto& circle : handles_) {
    if (circle) circle->setBgColor(color.withAlpha(1));
  }
}

void PixClippingPanel::placeHandles(const gfx::Rect& r) {
  auto parent = superview();
  // Order matches the tags: top-left, bottom-left, top-right, bottom-right.
  const gfx::Point corners[4] = {{r.x(), r.y()}, {r.x(), r.maxY()}, {r.maxX(), r.y()}, {r.maxX(), r.maxY()}};
  for (int tag = 0; tag < 4; ++tag) {
    const auto& circle = handles_[static_cast<std::size_t>(tag)];
    if (!circle) continue;
    // With no superview the handles are placed in panel coordinates.
    circle->setCenter(parent ? convertPoint(corners[tag], parent.get()) : corners[tag]);
  }
}

gfx::Point PixClippingPanel::ratioCorner(int tag, gfx::Point location, gfx::Point translation) const {
  const gfx::Rect r = clippingRect_;
  const double W = bounds().width(), H = bounds().height();
  const double mw = 0.1 * W, mh = 0.1 * H;
  const bool left = tag == 0 || tag == 1;
  const bool top = tag == 0 || tag == 2;
  // For tags 1 and 2 the diagonal through the dragged corner runs down-left or up-right, so the
  // slope is negated; with a rectangle already at the ratio this line passes through the opposite
  // corner, so the ratio is kept.
  double slope = clippingRatio_ ? clippingRatio_->ratio() : 0;
  if (tag == 1 || tag == 2) slope = -slope;
  const gfx::Point corner{left ? r.x() : r.maxX(), top ? r.y() : r.maxY()};
  const double lx = left ? std::max(0.0, std::min(location.x, std::max(r.maxX() - mw, mw)))
                         : std::max(std::max(r.x() + mw, mw), std::min(location.x, W));
  const double ly = top ? std::max(0.0, std::min(location.y, std::max(r.maxY() - mh, mh)))
                        : std::max(std::max(r.y() + mh, mh), std::min(location.y, H));
  // A top corner takes y from the finger when its travel lies below the line (d > 0), a bottom
  // corner when above; otherwise x is taken. E.g. tag 3 at (300, 184.375), slope 0.5625, travel
  // (−150, −84.375): d = 0, so x = 150 and y = 184.375 − 84.375 = 100.
  const double d = translation.y - slope * translation.x;
  const bool yFromFinger = slope != 0 && (top ? d > 0 : d < 0);
  double x, y;
  if (yFromFinger) {
    y = ly;
    x = corner.x + (y - corner.y) / slope;
    // If the line leaves the overlay, the coordinate is pulled to the edge and the other one
    // recomputed on the line, so the corner stays on it.
    const double clampedX = std::clamp(x, 0.0, W);
    if (clampedX != x) {
      x = clampedX;
      y = corner.y + slope * (x - corner.x);
    }
  } else {
    x = lx;
    y = corner.y + slope * (x - corner.x);
    const double clampedY = std::clamp(y, 0.0, H);
    if (clampedY != y && slope != 0) {
      y = clampedY;
      x = corner.x + (y - corner.y) / slope;
    }
  }
  return {x, y};
}

void PixClippingPanel::dragHandle(int tag, gfx::Point location, gfx::Point translation) {
  if (tag < 0 || tag > 3) return;
  const gfx::Rect r = clippingRect_;
  const double x = r.x(), y = r.y(), R = r.maxX(), B = r.maxY();
  const double W = bounds().width(), H = bounds().height();
  const double mw = 0.1 * W, mh = 0.1 * H;
  // A left or top edge stays in [0, opposite side − a tenth] but at least a tenth; a right or
  // bottom edge in [opposite side + a tenth, W or H]. E.g. 300 × 200 at full size, tag 0 finger
  // (1000, 1000): L = 270, T = 180.
  double L = std::max(0.0, std::min(location.x, std::max(R - mw, mw)));
  double T = std::max(0.0, std::min(location.y, std::max(B - mh, mh)));
  double R2 = std::max(std::max(x + mw, mw), std::min(location.x, W));
  double B2 = std::max(std::max(y + mh, mh), std::min(location.y, H));
  // With a ratio the new corner replaces both edge candidates, and the switch takes the ones its
  // tag moves.
  if (clippingRatio_ && clippingRatio_->ratio() != 0) {
    const gfx::Point corner = ratioCorner(tag, location, translation);
    L = R2 = corner.x;
    T = B2 = corner.y;
  }
  switch (tag) {
    case 0: setClippingRect(gfx::Rect(L, T, R - L, B - T)); break;
    case 1: setClippingRect(gfx::Rect(L, y, R - L, B2 - y)); break;
    case 2: setClippingRect(gfx::Rect(x, T, R2 - x, B - T)); break;
    default: setClippingRect(gfx::Rect(x, y, R2 - x, B2 - y)); break;
  }
}

void PixClippingPanel::beginMove(gfx::Point location) {
  moveBeganInside_ = clippingRect_.contains(location);
  moveStartRect_ = clippingRect_;
}

void PixClippingPanel::moveBy(gfx::Point translation) {
  // A pan that began outside the rectangle leaves it alone for its whole run.
  if (!moveBeganInside_) return;
  const double W = bounds().width(), H = bounds().height();
  const gfx::Rect r0 = moveStartRect_;
  // From the start rectangle plus the total translation, held so the rectangle stays inside the
  // overlay.
  const double x = std::min(std::max(0.0, r0.x() + translation.x), W - r0.width());
  const double y = std::min(std::max(0.0, r0.y() + translation.y), H - r0.height());
  setClippingRect(gfx::Rect(x, y, clippingRect_.width(), clippingRect_.height()));
}

void PixClippingPanel::removeFromSuperview() {
  // The handles are the superview's subviews, not the panel's, so they are removed explicitly
  // first.
  for (const auto& circle : handles_) {
    if (circle) circle->removeFromSuperview();
  }
  ui::View::removeFromSuperview();
}
