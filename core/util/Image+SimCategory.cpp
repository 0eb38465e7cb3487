/*
 * Makes images from colours and views, redraws them at other sizes, sets stretch caps, masks,
 * encodes and turns images upright. The redrawing functions share drawn, which paints the whole
 * image into a fresh context of the given size and scale; they differ only in the scale passed: 1,
 * the image's own, or the main screen's. correctedOrientationImage feeds compressWithMaxSize and
 * is what CGImageWithCorrectOrientation in the resize helpers calls.
 */
#include "core/util/Image+SimCategory.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/util/Data+QLBase64.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/ImageMask.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/View.h"

namespace {

// The image is stretched to fill the size whatever its proportion; a missing image or an empty
// size gives null.
std::shared_ptr<gfx::Image> drawn(const std::shared_ptr<const gfx::Image>& image, gfx::Size size,
                                  double scale) {
  if (!image || size.isEmpty()) return nullptr;
  gfx::Context context(size, scale);
  context.drawImage(image, {0, 0, size.width, size.height});
  return context.takeImage();
}

}  // namespace

std::shared_ptr<gfx::Image> imageWithColor(gfx::Color color) {
  auto image = gfx::Image::filled(1, 1, 1, color);
  image->setDescriptor({{"kind", "color"}, {"color", gfx::toString(color)}});
  return image;
}

std::shared_ptr<gfx::Image> imageFromView(const ui::View& view) {
  // Every window here is on the main screen.
  return ui::Renderer::renderView(view, ui::Screen::main().scale());
}

std::shared_ptr<gfx::Image> imageFromView(const ui::View& view, gfx::Size size) {
  auto snapshot = imageFromView(view);
  // At the view's own size the screen-scale snapshot is returned as is; any other size is redrawn
  // at scale 1 through imageWithImage.
  if (!snapshot || size == view.bounds().size) return snapshot;
  return imageWithImage(snapshot, size);
}

std::shared_ptr<gfx::Image> imageWithImage(const std::shared_ptr<const gfx::Image>& image, gfx::Size size) {
  return drawn(image, size, 1);
}

std::shared_ptr<gfx::Image> scaledToSize(const std::shared_ptr<const gfx::Image>& image, gfx::Size size) {
  // Keeps the image's scale: a scale-2 image drawn into 10 × 6 points stays at scale 2.
  return image ? drawn(image, size, image->scale()) : nullptr;
}

std::shared_ptr<gfx::Image> stretchableImageWithEdgeInsets(const gfx::Image& image, gfx::EdgeInsets insets) {
  return image.resizable(insets, gfx::ImageResizingMode::Stretch);
}

std::shared_ptr<gfx::Image> stretchableImageWithPoint(const gfx::Image& image, gfx::Point point) {
  const gfx::Size s = image.size();
  // Insets are top, left, bottom, right. In a 20 × 30 point image, point (5, 8) gives {7, 4, 22,
  // 15}: 7 + 1 + 22 = 30 high and 4 + 1 + 15 = 20 wide, leaving one point at the spot.
  return stretchableImageWithEdgeInsets(image, {point.y - 1, point.x - 1, s.height - point.y, s.width - point.x});
}

std::shared_ptr<gfx::Image> stretchableImageWithCenter(const gfx::Image& image) {
  const gfx::Size s = image.size();
  // Halves without rounding, so a 21-point side puts the centre at 10.5.
  return stretchableImageWithPoint(image, {s.width / 2, s.height / 2});
}

std::shared_ptr<gfx::Image> hStretchedImage(const gfx::Image& image) {
  // Equal caps on both sides: a 20-point width gives 9.5 each and a one-point middle.
  const double cap = (image.size().width - 1) / 2;
  return image.resizable({0, cap, 0, cap});
}

std::shared_ptr<gfx::Image> vStretchedImage(const gfx::Image& image) {
  const double cap = (image.size().height - 1) / 2;
  return image.resizable({cap, 0, cap, 0});
}

std::shared_ptr<gfx::Image> maskImageWithMask(const gfx::Image& image, const gfx::Image& mask) {
  return gfx::ImageMask(mask).apply(image);
}

std::string base64String(const gfx::Image& image) { return base64Encoding(image.encodeJPEG(1.0)); }

std::shared_ptr<const gfx::Image> correctedOrientationImage(const std::shared_ptr<const gfx::Image>& image) {
  // A null image or one already Up comes back as the same pointer.
  if (!image || image->orientation() == gfx::ImageOrientation::Up) return image;
  // Drawing honours the orientation, so drawing into the upright size turns the pixels.
  return drawn(image, image->size(), image->scale());
}

std::shared_ptr<const gfx::Image> compressWithMaxSize(const std::shared_ptr<const gfx::Image>& image,
                                                      gfx::Size maxSize) {
  auto upright = correctedOrientationImage(image);
  if (!upright) return nullptr;
  const gfx::Size s = upright->size();
  if (s.height <= maxSize.height && s.width <= maxSize.width) return upright;
  const float ratio = static_cast<float>(s.width / s.height);
  const float maxRatio = static_cast<float>(maxSize.width / maxSize.height);
  gfx::Size target = maxSize;
  // Height bounds a narrower shape: 300 × 200 in 600 × 100 has ratio 1.5 < 6, so 100 × 1.5 = 150
  // by 100. Width bounds a wider one: in 150 × 150, 1.5 > 1 gives 150 by 200 × 150 / 300 = 100.
  // Equal ratios keep maxSize.
  if (ratio < maxRatio) {
    target = {static_cast<float>(maxSize.height) * ratio, maxSize.height};
  } else if (ratio > maxRatio) {
    target = {maxSize.width, static_cast<float>(s.height * maxSize.width / s.width)};
  }
  // Drawn at the main screen's scale, unlike the scale-1 resize helpers.
  return drawn(upright, target, ui::Screen::main().scale());
}
