/*
 * Draws twelve spokes around the centre, one solid and the others fading behind it. Which spoke
 * leads is worked out from the clock on each draw, measured from when animation started, so no
 * frame counter is kept. The style gives the default size and colour. The view starts hidden and
 * takes no touches.
 */
#include "ui/ActivityIndicatorView.h"

#include <cmath>
#include <numbers>

#include "gfx/Context.h"
#include "gfx/Path.h"

namespace ui {

namespace {
constexpr int kSpokes = 12;

// The WhiteLarge style is 37 points square; every other style is 20.
double sideOf(ActivityIndicatorViewStyle s) { return s == ActivityIndicatorViewStyle::WhiteLarge ? 37 : 20; }
gfx::Color defaultColor(ActivityIndicatorViewStyle s) {
  return s == ActivityIndicatorViewStyle::Gray ? gfx::Color::gray() : gfx::Color::whiteColor();
}
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : View({0, 0, sideOf(style), sideOf(style)}), style_(style), color_(defaultColor(style)) {
  setUserInteractionEnabled(false);
  setHidden(true);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorViewStyle s) {
  style_ = s;
  // Changing the style replaces any colour set through setColor.
  color_ = defaultColor(s);
  setNeedsDisplay();
}

void ActivityIndicatorView::setColor(gfx::Color c) {
  color_ = c;
  setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool h) {
  hidesWhenStopped_ = h;
  // While animating, the new setting takes effect only at the next stop.
  if (!animating_) setHidden(h);
}

void ActivityIndicatorView::startAnimating() {
  if (animating_) return;
  animating_ = true;
  startTime_ = fnd::Clock::current().now();
  setHidden(false);
  setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating() {
  if (!animating_) return;
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
  setNeedsDisplay();
}

int ActivityIndicatorView::leadingSpoke() const {
  // A stopped indicator draws with spoke 0 leading.
  if (!animating_) return 0;
  // Each unit of elapsed time is one full turn. For example, 2.3 elapsed gives floor(27.6) = 27,
  // and 27 % 12 = 3.
  double turns = (fnd::Clock::current().now() - startTime_).count();
  return static_cast<int>(std::floor(turns * kSpokes)) % kSpokes;
}

gfx::Size ActivityIndicatorView::sizeThatFits(gfx::Size) const { return {sideOf(style_), sideOf(style_)}; }

void ActivityIndicatorView::draw(gfx::Context& context, const gfx::Rect&) {
  gfx::Rect b = bounds();
  // The shorter side sizes the wheel, so a non-square frame still gets a round one. A 20-point
  // side gives outer 10, inner 5.4 and line width 1.8.
  double side = std::min(b.width(), b.height());
  double outer = side / 2, inner = side * 0.27, width = side * 0.09;
  gfx::Point c = b.center();
  int lead = leadingSpoke();
  context.save();
  context.setLineWidth(width);
  context.setLineCap(gfx::LineCap::Round);
  for (int i = 0; i < kSpokes; ++i) {
    // The lead spoke is solid; those behind it fade.
    int behind = (lead - i + kSpokes) % kSpokes;
    // Alpha runs from 1 at the lead down to 0.3 at 11 behind, since 1 - 0.7 × 11 / 11 = 0.3.
    double alpha = 1.0 - 0.7 * behind / (kSpokes - 1);
    // Spoke 0 lies at -π/2, and each following spoke is 30 degrees further on.
    double angle = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / kSpokes;
    gfx::Path spoke;
    spoke.moveTo({c.x + inner * std::cos(angle), c.y + inner * std::sin(angle)});
    // The outer end is pulled in by half the line width so the round cap stays within the radius.
    spoke.lineTo({c.x + (outer - width / 2) * std::cos(angle), c.y + (outer - width / 2) * std::sin(angle)});
    // The fade multiplies the colour's own alpha, so a translucent colour stays translucent.
    context.setStrokeColor(color_.withAlpha(color_.a * alpha));
    context.strokePath(spoke);
  }
  context.restore();
}

}  // namespace ui
