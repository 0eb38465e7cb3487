/*
 * Strokes the header's dashed line as one two-point path, using the view's current colour, width
 * and dash settings.
 */
#include "kit/SimDashLineView.h"

#include "gfx/Context.h"
#include "gfx/Path.h"

SimDashLineView::SimDashLineView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
}

void SimDashLineView::draw(gfx::Context& context, const gfx::Rect& rect) {
  context.setLineWidth(lineWidth_);
  context.setStrokeColor(lineColor_);
  // Phase 0, so a dash starts right at the origin.
  context.setLineDash(0, {dashWidth_, dashGap_});
  gfx::Path path;
  path.moveTo({0, 0});
  // The end point comes from the rect passed in, not from the view's bounds.
  path.lineTo(vertical_ ? gfx::Point{0, rect.height()} : gfx::Point{rect.width(), 0});
  context.strokePath(path);
}
