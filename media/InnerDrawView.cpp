/*
 * Strokes each path of the drawing model with its own line width, in one stroke colour at full
 * alpha with round caps, after clipping to a non-empty clip rectangle.
 */
#include "media/InnerDrawView.h"

#include "gfx/Context.h"
#include "media/SimDrawViewModel.h"

InnerDrawView::InnerDrawView() { setBackgroundColor(gfx::Color::clear()); }

void InnerDrawView::draw(gfx::Context& context, const gfx::Rect&) {
  // A clip of zero width or height leaves the whole view drawable.
  if (clipRect_.width() > 0 && clipRect_.height() > 0) context.clipToRect(clipRect_);
  if (!drawModel_ || drawModel_->isClear()) return;
  context.setStrokeColor(strokeColor_);
  context.setAlpha(1);
  context.setLineCap(gfx::LineCap::Round);
  context.setMiterLimit(0);
  for (const auto& stroke : drawModel_->pathArray()) {
    context.setLineWidth(stroke->lineWidth);
    context.strokePath(stroke->path);
  }
}
