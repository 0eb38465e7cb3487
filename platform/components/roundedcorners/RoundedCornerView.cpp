/*
 * Draws a view whose corners are rounded in its own content. Each setter stores its value and asks
 * for a redisplay, and draw() hands the current fields to drawRounded, which roundedCornerImage
 * also uses to make images outside a view.
 */
#include "roundedcorners/RoundedCornerView.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Path.h"
#include "ui/Layer.h"

namespace roundedcorners {

RoundedCornerView::RoundedCornerView(const gfx::Rect& frame) : ui::View(frame) {}

void RoundedCornerView::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  setNeedsDisplay();
}

void RoundedCornerView::setBorderColor(std::optional<gfx::Color> color) {
  borderColor_ = color;
  setNeedsDisplay();
}

void RoundedCornerView::setBorderWidth(double width) {
  borderWidth_ = width;
  setNeedsDisplay();
}

void RoundedCornerView::setFillColor(gfx::Color color) {
  fillColor_ = color;
  setNeedsDisplay();
}

void RoundedCornerView::setImage(std::shared_ptr<const gfx::Image> image) {
  image_ = std::move(image);
  setNeedsDisplay();
}

void RoundedCornerView::setContentMode(ui::ContentMode mode) {
  // The base class keeps the mode; the redisplay is needed because the image's placement depends
  // on it.
  ui::View::setContentMode(mode);
  setNeedsDisplay();
}

void RoundedCornerView::draw(gfx::Context& context, const gfx::Rect& /*rect*/) {
  // The dirty rect is ignored: the whole bounds are repainted.
  drawRounded(context, bounds(), cornerRadius_, fillColor_, image_, contentMode(), borderColor_, borderWidth_);
}

void RoundedCornerView::drawRounded(gfx::Context& context, const gfx::Rect& bounds, double cornerRadius,
                                    gfx::Color fillColor, const std::shared_ptr<const gfx::Image>& image,
                                    ui::ContentMode contentMode, std::optional<gfx::Color> borderColor,
                                    double borderWidth) {
  // The clip lasts only until restore, so the border is stroked outside it.
  context.save();
  context.clip(gfx::Path::roundedRect(bounds, cornerRadius));
  // A clear fill is skipped rather than painted.
  if (!fillColor.isClear()) {
    context.setFillColor(fillColor);
    context.fillRect(bounds);
  }
  // The image is placed by the gravity matching the content mode, inside the clip.
  if (image) context.drawImage(image, ui::contentsRect(bounds, image->size(), ui::contentsGravity(contentMode)));
  context.restore();
  if (borderColor && borderWidth > 0) {
    // Insetting by half the width puts the stroke's outer edge on the bounds: width 2 and radius 8
    // stroke a path inset by 1 with radius 7, whose outer curve has radius 8, like the clip.
    const double half = borderWidth / 2;
    context.setStrokeColor(*borderColor);
    context.setLineWidth(borderWidth);
    // The max keeps the radius from going negative, e.g. radius 1 and width 4 give 0, not -1.
    context.strokePath(gfx::Path::roundedRect(bounds.insetBy(half, half), std::max(0.0, cornerRadius - half)));
  }
}

}  // namespace roundedcorners
