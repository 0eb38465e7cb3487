/*
 * Draws a one-point grey hairline across the top of the sideways-scrolling button strip while the
 * flag is on, and nothing while it is off.
 */
#include "kit/QLAlertButtonContainerView.h"

#include "gfx/Context.h"
#include "gfx/Path.h"

QLAlertButtonContainerView::QLAlertButtonContainerView(const gfx::Rect& frame) : ui::ScrollView(frame) {}

void QLAlertButtonContainerView::setDefaultTopLineVisible(bool visible) {
  // An unchanged flag skips the redraw.
  if (visible == defaultTopLineVisible_) return;
  defaultTopLineVisible_ = visible;
  setNeedsDisplay();
}

void QLAlertButtonContainerView::draw(gfx::Context& context, const gfx::Rect&) {
  if (!defaultTopLineVisible_) return;
  context.setStrokeColor(kTopLineColor);
  context.setLineWidth(1);
  gfx::Path path;
  path.moveTo({0, 0});
  path.lineTo({bounds().width(), 0});
  context.strokePath(path);
}
