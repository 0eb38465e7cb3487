#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace gfx {
class Image;
}  // namespace gfx
namespace ui {
class ImageView;
}  // namespace ui

// How a picture's corners are drawn: radius and an optional border inside the edge.
struct QLCornerStyle {
  double radius = 0;
  std::optional<gfx::Color> borderColor;
  double borderWidth = 0;
};

// Shows the picture of `url` in `view` with rounded corners drawn into the picture once:
// the rounded picture is kept per address, size and style, so a cell that scrolls back
// into view shows it again without drawing corners. The placeholder shows (rounded alike)
// until the picture arrives; a failed load keeps it. Main thread.
void ql_setRoundedImageWithURL(ui::ImageView& view, const std::string& url,
                               gfx::Color placeholderColor, const QLCornerStyle& style);

// `image` drawn into `size` with `style`, kept under `key` and the size and style.
std::shared_ptr<const gfx::Image> ql_roundedImage(const std::string& key,
                                                  const std::shared_ptr<const gfx::Image>& image,
                                                  gfx::Size size, const QLCornerStyle& style);

// How many rounded pictures have been drawn since the start (a kept one is not drawn again).
std::size_t ql_roundedImagesDrawn();
