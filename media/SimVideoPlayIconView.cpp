/*
 * Draws the camera mark over a clear, non-opaque background, so only the two filled shapes show,
 * both in the icon colour. Changing the colour asks for a redraw.
 */
#include "media/SimVideoPlayIconView.h"

#include "gfx/Context.h"
#include "gfx/Path.h"

SimVideoPlayIconView::SimVideoPlayIconView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
  setOpaque(false);
}

void SimVideoPlayIconView::setIconColor(gfx::Color color) {
  iconColor_ = color;
  setNeedsDisplay();
}

void SimVideoPlayIconView::draw(gfx::Context& context, const gfx::Rect& /*rect*/) {
  gfx::Rect b = bounds();
  double halfHeight = b.height() / 2;
  context.setFillColor(iconColor_);
  gfx::Path lens;
  lens.moveTo({b.width(), 0});
  lens.lineTo({b.width(), b.height()});
  // In a 14x8 view halfHeight is 4, so the lens triangle has its corners at (14,0), (14,8) and
  // (10,4). The body is 14 - 4 - 1 = 9 wide, leaving a one-point gap before the triangle's tip.
  lens.lineTo({b.width() - halfHeight, halfHeight});
  lens.close();
  context.fillPath(lens);
  context.fillPath(gfx::Path::roundedRect({0, 0, b.width() - halfHeight - 1, b.height()}, 2));
}
