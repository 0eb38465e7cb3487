/*
 * Divides a picture by its own Gaussian blur, taking one of two paths by the blur's reduction
 * factor. A factor of 1 builds the whole blur at full size and then blends it. Otherwise a
 * ReducedGaussianBlur hands bands of rows to divideBlend through a callback, and the blend writes
 * straight into the result's words.
 */
#include "imagefilters/DivideByGaussianBlur.h"

#include <opencv2/core.hpp>
#include <utility>

#include "gfx/Image.h"
#include "gfx/PixelBuffer.h"
#include "imagefilters/DivideBlend.h"
#include "imagefilters/GaussianBlur.h"
#include "imagefilters/MatView.h"
#include "imagefilters/ReducedGaussianBlur.h"

namespace imagefilters {

std::shared_ptr<gfx::Image> divideByGaussianBlur(const gfx::Image& picture, double radius) {
  const int width = picture.pixelWidth();
  const int height = picture.pixelHeight();
  if (width <= 0 || height <= 0) return nullptr;
  const int factor = ReducedGaussianBlur::reductionFactor(radius);
  if (factor == 1) {
    // A narrow blur is made whole at full size, as gaussianBlur makes it.
    const ArgbBuffer base = ArgbBuffer::fromImage(picture);
    return divideBlend(base, gaussianBlur(base, radius)).toImage();
  }
  // The result's words are left uncleared because the blend writes each of them once; since width
  // and height are positive here, a size of 0 means the allocation failed.
  gfx::PixelBuffer words = gfx::PixelBuffer::allocate(static_cast<std::size_t>(width) * height);
  if (words.size() == 0) return nullptr;
  const cv::Mat base = matView(picture.argbPixels(), width, height);
  const ReducedGaussianBlur blur(base, radius, factor);
  divideBlend(
      base, [&blur](int first, int end, cv::Mat& values, cv::Mat& band) { blur.sampleRows(first, end, values, band); },
      matView(words.data(), width, height));
  return gfx::Image::fromPixels(width, height, 1, std::move(words));
}

}  // namespace imagefilters
