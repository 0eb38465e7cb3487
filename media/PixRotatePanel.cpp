/*
 * Creates the rotate tool's outline view at its superview's bounds and adds it there. draw strokes
 * the border of gridRect; each drawing setter schedules a redraw.
 */
#include "media/PixRotatePanel.h"

#include "gfx/Context.h"

std::shared_ptr<PixRotatePanel> PixRotatePanel::initWithSuperview(const std::shared_ptr<ui::View>& superview,
                                                                  const gfx::Rect& gridRect) {
  // The panel covers the whole superview, so the outline can be drawn anywhere over the picture.
  auto panel = std::make_shared<PixRotatePanel>(superview->bounds());
  panel->gridRect_ = gridRect;
  superview->addSubview(panel);
  return panel;
}

void PixRotatePanel::setGridRect(const gfx::Rect& rect) {
  gridRect_ = rect;
  setNeedsDisplay();
}

void PixRotatePanel::setGridColor(gfx::Color color) {
  gridColor_ = color;
  setNeedsDisplay();
}

void PixRotatePanel::draw(gfx::Context& context, const gfx::Rect&) {
  context.setStrokeColor(gridColor_);
  context.setLineWidth(1);
  // Only the border is stroked; the panel fills nothing.
  context.strokeRect(gridRect_);
}
