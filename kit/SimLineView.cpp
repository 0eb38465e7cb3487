/*
 * Holds the optional default line colour and the half-point separator views that fill themselves
 * with their colour; the two factories fix one side and let the other stretch with the superview.
 */
#include "kit/SimLineView.h"

#include <optional>

#include "gfx/Context.h"

namespace {

std::optional<gfx::Color>& defaultLineColor() {
  // Function-local, so it is built on first use, whatever order other statics start in.
  static std::optional<gfx::Color> color;
  return color;
}

}  // namespace

void SimLineViewSetDefaultLineColor(gfx::Color color) { defaultLineColor() = color; }

SimLineView::SimLineView()
    : ui::View({0, 0, 0.5, 0.5}), lineColor_(defaultLineColor().value_or(gfx::Color::rgb(230, 230, 230))) {
  setBackgroundColor(gfx::Color::clear());
}

// The width comes from the argument; the height keeps the constructor's 0.5.
std::shared_ptr<SimLineView> SimLineView::initWithWidth(double width) {
  auto line = std::make_shared<SimLineView>();
  line->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
  gfx::Rect f = line->frame();
  line->setFrame({f.x(), f.y(), width, f.height()});
  return line;
}

std::shared_ptr<SimLineView> SimLineView::initWithHeight(double height) {
  auto line = std::make_shared<SimLineView>();
  line->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
  gfx::Rect f = line->frame();
  line->setFrame({f.x(), f.y(), f.width(), height});
  return line;
}

void SimLineView::draw(gfx::Context& context, const gfx::Rect& rect) {
  context.setFillColor(lineColor_);
  context.fillRect(rect);
}
