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
  ui::View::setContentMode(mode);
  setNeedsDisplay();
}

void RoundedCornerView::draw(gfx::Context& context, const gfx::Rect& /*rect*/) {
  const gfx::Rect b = bounds();
  context.save();
  context.clip(gfx::Path::roundedRect(b, cornerRadius_));
  if (!fillColor_.isClear()) {
    context.setFillColor(fillColor_);
    context.fillRect(b);
  }
  if (image_) context.drawImage(image_, ui::contentsRect(b, image_->size(), ui::contentsGravity(contentMode())));
  context.restore();
  if (borderColor_ && borderWidth_ > 0) {
    const double half = borderWidth_ / 2;
    context.setStrokeColor(*borderColor_);
    context.setLineWidth(borderWidth_);
    context.strokePath(gfx::Path::roundedRect(b.insetBy(half, half), std::max(0.0, cornerRadius_ - half)));
  }
}

}  // namespace roundedcorners
