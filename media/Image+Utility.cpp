/*
 * Image helpers that redraw a picture into a fresh bitmap: decoding, resizing, aspect fit and
 * fill, cropping, masking and blurring. The resize and fill helpers turn the target context by the
 * source's orientation and then draw the pixels as if upright, so each returned bitmap is upright
 * and the orientation is applied once. The blur builds a one-dimensional Gaussian kernel sized
 * from the image and convolves a JPEG-reencoded copy horizontally and then vertically.
 */
#include "media/Image+Utility.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fnd/Log.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/ImageContext.h"
#include "gfx/ImageMask.h"
#include "imagefilters/ArgbBuffer.h"
#include "imagefilters/ImageFilterModule.h"

namespace {

// These four orientations are quarter turns, whose stored bitmaps have width and height swapped
// against the shown picture.
bool utilityIsSideways(gfx::ImageOrientation o) {
  using O = gfx::ImageOrientation;
  return o == O::Left || o == O::LeftMirrored || o == O::Right || o == O::RightMirrored;
}

// Turns the bitmap context so that the stored bitmap, drawn into (0, 0, w, h), shows upright
// over the whole context (y down: a positive angle turns clockwise on screen).
void utilityTurnForOrientation(gfx::Context& context, gfx::ImageOrientation o, double w, double h) {
  using O = gfx::ImageOrientation;
  switch (o) {
    case O::Left:
    case O::LeftMirrored:
      // For Left a stored point (x, y) lands at (y, w − x): with w = 30 the stored corner (30, 0)
      // goes to (0, 0), the top left of the context.
      context.translate(0, w);
      context.rotate(-std::numbers::pi / 2);
      break;
    case O::Right:
    case O::RightMirrored:
      context.translate(h, 0);
      context.rotate(std::numbers::pi / 2);
      break;
    case O::Down:
    case O::DownMirrored:
      context.translate(w, h);
      context.rotate(std::numbers::pi);
      break;
    case O::Up:
    case O::UpMirrored:
      break;
  }
}

std::shared_ptr<gfx::Image> utilityBitmapImage(gfx::Context&& context) {
  // takeImage consumes the context, so it cannot be drawn into afterwards.
  return std::move(context).takeImage();
}

}  // namespace

std::shared_ptr<gfx::Image> decode(const std::shared_ptr<const gfx::Image>& image) {
  if (!image) return nullptr;
  const gfx::Size size = image->size();
  // Null and empty images both yield null rather than a zero-sized context.
  if (size.width <= 0 || size.height <= 0) return nullptr;
  gfx::beginImageContext(size, false, 1);
  gfx::currentContext()->drawImage(image, gfx::Point{0, 0});
  // The image must be taken before the context is ended.
  auto decoded = gfx::imageFromCurrentImageContext();
  gfx::endImageContext();
  return decoded;
}

std::shared_ptr<gfx::Image> fastImageWithData(std::string_view data) {
  return decode(gfx::Image::decode(data));
}

std::shared_ptr<gfx::Image> fastImageWithContentsOfFile(const std::string& path) {
  return decode(gfx::Image::decodeFile(path, 1));
}

// The copy is a fresh bitmap drawn from the source, not a shared reference.
std::shared_ptr<gfx::Image> deepCopy(const std::shared_ptr<const gfx::Image>& image) { return decode(image); }

std::shared_ptr<gfx::Image> resize(const gfx::Image& image, gfx::Size size) {
  // Sizes are truncated to whole pixels, so a 0.9-wide target becomes 0 and returns null.
  const int width = static_cast<int>(size.width);
  const int height = static_cast<int>(size.height);
  if (width <= 0 || height <= 0) return nullptr;
  gfx::Context context(gfx::Size{static_cast<double>(width), static_cast<double>(height)}, 1, false);
  double w = width, h = height;
  // The stored bitmap is drawn in its own axes, so a sideways source is laid out with the target's
  // sides swapped before the turn brings it upright.
  if (utilityIsSideways(image.orientation())) std::swap(w, h);
  utilityTurnForOrientation(context, image.orientation(), w, h);
  context.drawImage(image.withOrientation(gfx::ImageOrientation::Up), gfx::Rect(0, 0, w, h));
  return utilityBitmapImage(std::move(context));
}

std::shared_ptr<gfx::Image> aspectFit(const gfx::Image& image, gfx::Size size) {
  const gfx::Size own = image.size();
  if (own.width <= 0 || own.height <= 0) return nullptr;
  // The smaller ratio fits both sides: 200 × 100 into 50 × 50 gives s = 0.25 and a 50 × 25 result.
  const double s = std::min(size.width / own.width, size.height / own.height);
  return resize(image, gfx::Size{own.width * s, own.height * s});
}

std::shared_ptr<gfx::Image> aspectFill(const gfx::Image& image, gfx::Size size, double offset) {
  const int width = static_cast<int>(size.width);
  const int height = static_cast<int>(size.height);
  const gfx::Size own = image.size();
  // Sides under 1 are refused, since flooring them to 0 would divide by zero below.
  if (width <= 0 || height <= 0 || own.width < 1 || own.height < 1) return nullptr;
  gfx::Context context(gfx::Size{static_cast<double>(width), static_cast<double>(height)}, 1, false);
  double iw = std::floor(own.width), ih = std::floor(own.height);
  long W = width, H = height;
  if (utilityIsSideways(image.orientation())) {
    std::swap(iw, ih);
    std::swap(W, H);
  }
  // The larger ratio covers both sides. For 200 × 100 into 50 × 50: k = 0.5, drawn 100 × 50, ox =
  // 25, oy = 0.
  const double k = std::max(W / iw, H / ih);
  const long dw = static_cast<long>(std::floor(iw * k));
  const long dh = static_cast<long>(std::floor(ih * k));
  // The overhang is split evenly, which centres the picture on the cropped axis.
  long ox = std::labs(dw - W) / 2;
  long oy = std::labs(dh - H) / 2;
  const long shift = static_cast<long>(offset);
  // The offset, truncated to whole pixels, moves only the cropped axis; when the aspect ratios
  // match exactly, both overhangs are 0 and the shift goes to oy.
  if (ox == 0) oy += shift;
  if (oy == 0) ox += shift;
  utilityTurnForOrientation(context, image.orientation(), static_cast<double>(W), static_cast<double>(H));
  context.drawImage(image.withOrientation(gfx::ImageOrientation::Up),
                    gfx::Rect(static_cast<double>(-ox), static_cast<double>(-oy), static_cast<double>(dw),
                              static_cast<double>(dh)));
  return utilityBitmapImage(std::move(context));
}

std::shared_ptr<gfx::Image> crop(const gfx::Image& image, const gfx::Rect& rect) {
  if (rect.width() <= 0 || rect.height() <= 0) return nullptr;
  gfx::Context context(rect.size, 1, false);
  // Drawing at the negated origin places the rectangle's corner at (0, 0) of a context the
  // rectangle's size.
  context.drawImage(std::make_shared<gfx::Image>(image), gfx::Point{-rect.x(), -rect.y()});
  return utilityBitmapImage(std::move(context));
}

std::shared_ptr<gfx::Image> maskedImage(const gfx::Image& image, const gfx::Image& mask) {
  return gfx::ImageMask(mask).apply(image);
}

std::vector<std::int16_t> gaussBlurKernel(double level, gfx::Size size) {
  level = std::clamp(level, 0.0, 1.0);
  // The width is a tenth of the shorter side at full level, truncated and then made even so that
  // there is a single centre tap. For level 1 on 100 × 200: n = 10, half = 5, σ = 5/3, g ≈ −0.18;
  // the centre weight is 255 and the outer ones floor(e^−4.5 · 255) = 2.
  int n = static_cast<int>(level * 0.1 * std::min(size.width, size.height));
  n -= n % 2;
  const int half = n / 2;
  // Below 2, n is 0 and the kernel is the single weight 255, which with a divisor of 255 leaves
  // the picture unchanged.
  const double g = n < 2 ? 0 : -1 / (2 * std::pow(half / 3.0, 2));
  std::vector<std::int16_t> kernel(static_cast<std::size_t>(n + 1));
  for (int i = 0; i <= n; ++i) {
    kernel[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::floor(std::exp(g * (i - half) * (i - half)) * 255));
  }
  return kernel;
}

std::shared_ptr<gfx::Image> gaussBlur(const gfx::Image& image, double level) {
  // A JPEG round trip at full quality yields a bitmap with no alpha channel for the ARGB buffer.
  auto reencoded = gfx::Image::decode(image.encodeJPEG(1.0));
  if (!reencoded) return nullptr;
  imagefilters::ArgbBuffer source = imagefilters::ArgbBuffer::fromImage(*reencoded);
  imagefilters::ArgbBuffer destination(source.width, source.height);
  const std::vector<std::int16_t> kernel = gaussBlurKernel(level, image.size());
  int divisor = 0;
  // Dividing by the sum of the weights keeps overall brightness unchanged.
  for (std::int16_t weight : kernel) divisor += weight;
  const int k = static_cast<int>(kernel.size());
  const auto& filters = imagefilters::imageFilterModule();
  // The horizontal pass (k × 1) writes into destination and the vertical pass (1 × k) writes back
  // into source, so source holds the result; only the second pass's error is logged.
  filters.convolve(source, destination, kernel, k, 1, divisor);
  if (auto error = filters.convolve(destination, source, kernel, 1, k, divisor)) {
    fnd::log("error from convolution " + std::to_string(error->code));
  }
  // The bitmap's fourth byte is skipped: the picture has no alpha.
  for (std::uint32_t& word : source.words) word |= 0xFF000000u;
  return source.toImage();
}
