/*
 * Makes an image that RoundedCornerView::drawRounded paints on demand, with the fill image
 * stretched and no fill colour, then tags it with a descriptor of the recipe so tests can read a
 * background without sampling pixels.
 */
#include "roundedcorners/RoundedCornerImage.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "ui/Screen.h"
#include "roundedcorners/RoundedCornerView.h"

namespace roundedcorners {

std::shared_ptr<gfx::Image> roundedCornerImage(const std::shared_ptr<const gfx::Image>& fill, gfx::Size size,
                                               double cornerRadius, std::optional<gfx::Color> borderColor,
                                               double borderWidth) {
  // E.g. a width of 0 yields null rather than an image.
  if (size.isEmpty()) return nullptr;
  // The view's own drawing, so both forms draw corners and borders alike; made when first
  // shown, as buttons make backgrounds for states that may never show.
  auto image = gfx::Context::drawnOnDemand(
      size, ui::Screen::main().scale(), [fill, size, cornerRadius, borderColor, borderWidth](gfx::Context& context) {
        // A clear fill colour leaves the fill image as the only content; ScaleToFill stretches it
        // over the rect.
        RoundedCornerView::drawRounded(context, {0, 0, size.width, size.height}, cornerRadius, gfx::Color::clear(),
                                       fill, ui::ContentMode::ScaleToFill, borderColor, borderWidth);
      });
  if (!image) return nullptr;
  // A border is drawn only with a colour and a positive width, so the descriptor reports 0
  // otherwise. A colour with width 0 is still recorded as its string.
  const bool bordered = borderColor && borderWidth > 0;
  image->setDescriptor({{"kind", "roundedCorners"},
                        {"size", {size.width, size.height}},
                        {"cornerRadius", cornerRadius},
                        {"borderColor", borderColor ? fnd::Json(gfx::toString(*borderColor)) : fnd::Json()},
                        {"borderWidth", bordered ? borderWidth : 0.0},
                        {"fill", fill ? fill->descriptor() : fnd::Json()}});
  return image;
}

}  // namespace roundedcorners
