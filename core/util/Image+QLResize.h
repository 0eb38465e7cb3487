#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Geometry.h"

namespace gfx {
class Image;
}  // namespace gfx

// Resizable copies with a one-point stretchable middle: both ways, only up and down, only
// sideways.
std::shared_ptr<gfx::Image> resizableImage(const gfx::Image& image);
std::shared_ptr<gfx::Image> verticallyResizableImage(const gfx::Image& image);
std::shared_ptr<gfx::Image> horizontallyResizableImage(const gfx::Image& image);

// The image drawn at its size divided by the proportion (scale 1); a proportion of 0 or
// less returns the image itself.
std::shared_ptr<const gfx::Image> scaleImage(const std::shared_ptr<const gfx::Image>& image, float proportion);
// The JPEG of the image shrunk to `scale` of its size at `quality`; a scale of 0 or less
// encodes the image as it is at full quality, whatever the quality asks.
std::string compressedDataWithQuality(const std::shared_ptr<const gfx::Image>& image, double quality,
                                      double scale);
// A JPEG shorter than `limit` bytes: the full-quality one when it already is, else the
// first of ever smaller and rougher encodings that fits; none when even the smallest is
// too long.
std::optional<std::string> compressedDataWithLimitSize(const std::shared_ptr<const gfx::Image>& image,
                                                       std::size_t limit);
// The factor that brings the image within the maximum width and height (the larger of the
// two ratios); 1 when a side or a maximum is not positive.
double getScaleSizeWithMaxWidth(const gfx::Image& image, float maxWidth, float maxHeight);
std::shared_ptr<const gfx::Image> getScaledImageWithMaxWidth(const std::shared_ptr<const gfx::Image>& image,
                                                             float maxWidth, float maxHeight);

// The upright bitmap of the image, whatever its orientation flag; the resize functions
// below measure this one.
std::shared_ptr<const gfx::Image> CGImageWithCorrectOrientation(const std::shared_ptr<const gfx::Image>& image);
// In proportion, as large as fits inside `size` (small images grow), at scale 1, sides
// rounded to whole points.
std::shared_ptr<gfx::Image> resizedImageWithMaximumSize(const std::shared_ptr<const gfx::Image>& image,
                                                        gfx::Size size);
// In proportion, as small as covers `size`.
std::shared_ptr<gfx::Image> resizedImageWithMinimumSize(const std::shared_ptr<const gfx::Image>& image,
                                                        gfx::Size size);
// The image drawn into the bounds, in an image of the bounds' size at scale 1.
std::shared_ptr<gfx::Image> drawImageInBounds(const std::shared_ptr<const gfx::Image>& image,
                                              const gfx::Rect& bounds);
