#pragma once
#include <memory>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {
class View;
}  // namespace ui

// A 1 × 1 point image (scale 1) of one colour, stretched by whoever draws it; its descriptor
// is {"kind": "color", "color": "rgba(...)"} so tests can tell backgrounds apart.
std::shared_ptr<gfx::Image> imageWithColor(gfx::Color color);

// The view and what it holds as it shows now, at its bounds' size and the screen's scale;
// transparent where nothing is drawn.
std::shared_ptr<gfx::Image> imageFromView(const ui::View& view);
// The same, drawn into `size` when that differs from the view's size.
std::shared_ptr<gfx::Image> imageFromView(const ui::View& view, gfx::Size size);
// The image drawn to fill `size`, at scale 1.
std::shared_ptr<gfx::Image> imageWithImage(const std::shared_ptr<const gfx::Image>& image, gfx::Size size);
// The image drawn to fill `size`, at the image's own scale.
std::shared_ptr<gfx::Image> scaledToSize(const std::shared_ptr<const gfx::Image>& image, gfx::Size size);

// Stretchable copies that keep the caps and stretch what lies between them.
std::shared_ptr<gfx::Image> stretchableImageWithEdgeInsets(const gfx::Image& image, gfx::EdgeInsets insets);
// Stretches only the point's row and column: caps of (y − 1, x − 1, height − y, width − x).
std::shared_ptr<gfx::Image> stretchableImageWithPoint(const gfx::Image& image, gfx::Point point);
// stretchableImageWithPoint at the middle of the image.
std::shared_ptr<gfx::Image> stretchableImageWithCenter(const gfx::Image& image);
// Stretches around the middle column only (caps of (width − 1) / 2 left and right).
std::shared_ptr<gfx::Image> hStretchedImage(const gfx::Image& image);
// Stretches around the middle row only.
std::shared_ptr<gfx::Image> vStretchedImage(const gfx::Image& image);

// The image showing only where the mask picture is dark (see gfx::ImageMask).
std::shared_ptr<gfx::Image> maskImageWithMask(const gfx::Image& image, const gfx::Image& mask);

// The image as a full-quality JPEG in Base64, on one line.
std::string base64String(const gfx::Image& image);

// An upright copy with the "up" orientation: the pixels turned and mirrored as the
// orientation says, width and height swapped for the sideways ones. An upright image is
// returned itself.
std::shared_ptr<const gfx::Image> correctedOrientationImage(const std::shared_ptr<const gfx::Image>& image);
// The upright image when it fits within `maxSize`; otherwise drawn, in proportion, as large
// as fits (one side at its maximum) at the screen's scale.
std::shared_ptr<const gfx::Image> compressWithMaxSize(const std::shared_ptr<const gfx::Image>& image,
                                                      gfx::Size maxSize);
