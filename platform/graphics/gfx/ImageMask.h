#pragma once
#include <memory>
#include <vector>

namespace gfx {

class Image;

// A mask made from a picture's bitmap: each pixel says how much of a masked image shows
// there, fully where the mask is black, nothing where it is white, in between for greys.
// Transparent mask pixels count as white (over a white sheet), so an empty mask hides all.
// The mask is stretched over the masked image, pixel by pixel.
class ImageMask {
 public:
  explicit ImageMask(const Image& mask);

  int width() const { return width_; }
  int height() const { return height_; }
  // How much shows at a mask pixel, 0 to 1.
  double coverage(int x, int y) const;

  // The image with its pixels scaled by the coverage; same size, scale and orientation.
  std::shared_ptr<Image> apply(const Image& image) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<double> coverage_;
};

}  // namespace gfx
