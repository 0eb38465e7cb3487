/*
 * Resizes, shrinks and JPEG-encodes images. The fitting functions turn the image upright through
 * CGImageWithCorrectOrientation, measure its pixels, pick one factor for both sides and redraw at
 * scale 1 through drawImageInBounds. Proportional shrinking goes through scaleImage, which divides
 * the point size and redraws with imageWithImage; compressedDataWithQuality builds on it, and
 * compressedDataWithLimitSize calls that in a loop until the bytes fit. The resizable helpers only
 * set cap insets that leave a one-point middle.
 */
#include "core/util/Image+QLResize.h"

#include <algorithm>
#include <cmath>

#include "core/util/Image+SimCategory.h"
#include "gfx/Context.h"
#include "gfx/Image.h"

namespace {

enum class Fit { Inside, Cover };

// Each factor is target over upright pixels; Inside takes the smaller so both sides fit, Cover the
// larger so both reach. For 3000 × 2000 into 640 × 640, fx = 0.2133 and fy = 0.32, so Inside gives
// 640 × 427 and Cover gives 960 × 640.
std::shared_ptr<gfx::Image> resized(const std::shared_ptr<const gfx::Image>& image, gfx::Size size, Fit fit) {
  auto upright = CGImageWithCorrectOrientation(image);
  if (!upright) return nullptr;
  const double w = upright->pixelWidth();
  const double h = upright->pixelHeight();
  const double fx = size.width / w;
  const double fy = size.height / h;
  const double f = fit == Fit::Inside ? std::min(fx, fy) : std::max(fx, fy);
  return drawImageInBounds(upright, {0, 0, std::round(w * f), std::round(h * f)});
}

}  // namespace

std::shared_ptr<gfx::Image> resizableImage(const gfx::Image& image) {
  const gfx::Size s = image.size();
  // For a 20 × 30 point image: top 15, left 10, bottom 30 − 15 − 1 = 14, right 20 − 10 − 1 = 9,
  // leaving exactly one point row and column between the caps.
  const double top = std::floor(s.height / 2);
  const double left = std::floor(s.width / 2);
  return image.resizable({top, left, s.height - top - 1, s.width - left - 1});
}

std::shared_ptr<gfx::Image> verticallyResizableImage(const gfx::Image& image) {
  const double h = image.size().height;
  const double top = std::floor(h / 2);
  return image.resizable({top, 0, h - top - 1, 0});
}

std::shared_ptr<gfx::Image> horizontallyResizableImage(const gfx::Image& image) {
  const double w = image.size().width;
  const double left = std::floor(w / 2);
  return image.resizable({0, left, 0, w - left - 1});
}

std::shared_ptr<const gfx::Image> scaleImage(const std::shared_ptr<const gfx::Image>& image, float proportion) {
  // The negated test also returns the image unchanged for a NaN proportion.
  if (!image || !(proportion > 0)) return image;
  const gfx::Size s = image->size();
  // 300 × 200 with proportion 4 becomes 75 × 50 points at scale 1.
  return imageWithImage(image, {s.width / proportion, s.height / proportion});
}

std::string compressedDataWithQuality(const std::shared_ptr<const gfx::Image>& image, double quality,
                                      double scale) {
  if (!image) return {};
  if (scale <= 0) return image->encodeJPEG(1.0);
  // scaleImage divides by its proportion, so the reciprocal is passed: scale 0.5 gives proportion
  // 2 and half the size.
  auto scaled = scaleImage(image, static_cast<float>(1 / scale));
  return scaled ? scaled->encodeJPEG(quality) : std::string();
}

std::optional<std::string> compressedDataWithLimitSize(const std::shared_ptr<const gfx::Image>& image,
                                                       std::size_t limit) {
  if (!image) return std::nullopt;
  std::string full = image->encodeJPEG(1.0);
  // The test is strict: a limit equal to the full length goes on to the shrinking loop.
  if (limit > full.size()) return full;
  // Shrinking by the square root of the wanted ratio aims at the limit in area; the margin
  // and the steps below it make up for JPEG not shrinking in proportion.
  const double start = 0.9 * std::sqrt(static_cast<double>(limit) / static_cast<double>(full.size()));
  // A limit a quarter of the full size gives 0.9 × sqrt(0.25) = 0.45 as the first scale; each
  // scale is tried from quality 1.0 down in steps of 0.2 before the scale drops by 0.05.
  for (double scale = start; scale > 0; scale -= 0.05) {
    for (double quality = 1.0; quality > 0; quality -= 0.2) {
      std::string data = compressedDataWithQuality(image, quality, scale);
      // An empty encoding is skipped so a failed encode never passes as fitting.
      if (!data.empty() && data.size() < limit) return data;
    }
  }
  return std::nullopt;
}

double getScaleSizeWithMaxWidth(const gfx::Image& image, float maxWidth, float maxHeight) {
  const gfx::Size s = image.size();
  // Keeps the ratios below free of division by zero and negative sides.
  if (s.width <= 0 || s.height <= 0 || maxWidth <= 0 || maxHeight <= 0) return 1;
  // 300 × 200 within 150 × 50 gives max(2, 4) = 4; a result below 1 makes scaleImage enlarge the
  // image.
  return std::max(s.width / maxWidth, s.height / maxHeight);
}

std::shared_ptr<const gfx::Image> getScaledImageWithMaxWidth(const std::shared_ptr<const gfx::Image>& image,
                                                             float maxWidth, float maxHeight) {
  if (!image) return nullptr;
  return scaleImage(image, static_cast<float>(getScaleSizeWithMaxWidth(*image, maxWidth, maxHeight)));
}

std::shared_ptr<const gfx::Image> CGImageWithCorrectOrientation(const std::shared_ptr<const gfx::Image>& image) {
  return correctedOrientationImage(image);
}

std::shared_ptr<gfx::Image> resizedImageWithMaximumSize(const std::shared_ptr<const gfx::Image>& image,
                                                        gfx::Size size) {
  return resized(image, size, Fit::Inside);
}

std::shared_ptr<gfx::Image> resizedImageWithMinimumSize(const std::shared_ptr<const gfx::Image>& image,
                                                        gfx::Size size) {
  return resized(image, size, Fit::Cover);
}

std::shared_ptr<gfx::Image> drawImageInBounds(const std::shared_ptr<const gfx::Image>& image,
                                              const gfx::Rect& bounds) {
  if (!image || bounds.size.isEmpty()) return nullptr;
  // At scale 1 the result has as many pixels as the bounds have points.
  gfx::Context context(bounds.size, 1);
  context.drawImage(image, bounds);
  return context.takeImage();
}
