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
  if (size.isEmpty()) return nullptr;
  // The view's own drawing, so both forms draw corners and borders alike.
  auto view = std::make_shared<RoundedCornerView>(gfx::Rect{0, 0, size.width, size.height});
  view->setCornerRadius(cornerRadius);
  view->setBorderColor(borderColor);
  view->setBorderWidth(borderWidth);
  view->setImage(fill);
  gfx::Context context(size, ui::Screen::main().scale());
  view->draw(context, view->bounds());
  const bool bordered = borderColor && borderWidth > 0;
  auto image = std::move(context).takeImage();
  image->setDescriptor({{"kind", "roundedCorners"},
                        {"size", {size.width, size.height}},
                        {"cornerRadius", cornerRadius},
                        {"borderColor", borderColor ? fnd::Json(gfx::toString(*borderColor)) : fnd::Json()},
                        {"borderWidth", bordered ? borderWidth : 0.0},
                        {"fill", fill ? fill->descriptor() : fnd::Json()}});
  return image;
}

}  // namespace roundedcorners
