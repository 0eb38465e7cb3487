#include "photolibrary/Asset.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "ui/Screen.h"
#include "videoplayer/MovieThumbnail.h"

namespace photolibrary {
namespace {

// A movie that does not open within this is taken as having no picture.
constexpr double kMovieTimeoutSeconds = 5;

// The picture's upright size in pixels, whatever its scale.
gfx::Size pixelSize(const gfx::Image& image) {
  return {image.size().width * image.scale(), image.size().height * image.scale()};
}

// A new picture of width × height pixels at scale 1 that the area `from` (in the source's
// upright pixels) fills.
std::shared_ptr<gfx::Image> redrawn(const std::shared_ptr<gfx::Image>& source, gfx::Rect from, int width, int height) {
  if (!source || width <= 0 || height <= 0 || from.size.width <= 0 || from.size.height <= 0) return nullptr;
  gfx::Context context({static_cast<double>(width), static_cast<double>(height)}, 1);
  const double sx = width / from.size.width, sy = height / from.size.height;
  const gfx::Size full = pixelSize(*source);
  context.drawImage(source, {-from.origin.x * sx, -from.origin.y * sy, full.width * sx, full.height * sy});
  return std::move(context).takeImage();
}

}  // namespace

Asset::Asset(std::shared_ptr<PhotoLibrary> library, AssetEntry entry)
    : library_(std::move(library)), entry_(std::move(entry)) {}

std::shared_ptr<gfx::Image> Asset::decoded(gfx::Size fitPixels) const {
  if (entry_.type == AssetType::Video) {
    // The movie reader sizes in points of the main screen.
    const double scale = ui::Screen::main().scale();
    auto frame = videoplayer::localMovie(entry_.file, {fitPixels.width / scale, fitPixels.height / scale},
                                         kMovieTimeoutSeconds)
                     .thumbnail;
    return frame;
  }
  return gfx::Image::decodeFile(entry_.file.string(), 1, fitPixels);
}

std::shared_ptr<gfx::Image> Asset::thumbnail() const {
  std::lock_guard lock(readMutex_);
  if (!thumbnail_) thumbnail_ = readThumbnail();
  return *thumbnail_;
}

std::shared_ptr<gfx::Image> Asset::readThumbnail() const {
  // A movie's frame is read large enough for the square's short side to be covered.
  auto picture = decoded({4.0 * kThumbnailSide, 4.0 * kThumbnailSide});
  if (!picture) return nullptr;
  const gfx::Size size = pixelSize(*picture);
  const double side = std::min(size.width, size.height);
  const gfx::Rect middle{(size.width - side) / 2, (size.height - side) / 2, side, side};
  return redrawn(picture, middle, kThumbnailSide, kThumbnailSide);
}

std::shared_ptr<gfx::Image> Asset::fullScreenImage() const {
  const ui::Screen& screen = ui::Screen::main();
  const gfx::Size screenPixels{screen.bounds().size.width * screen.scale(), screen.bounds().size.height * screen.scale()};
  auto picture = decoded(screenPixels);
  if (!picture) return nullptr;
  const gfx::Size size = pixelSize(*picture);
  const double fit = std::min({1.0, screenPixels.width / size.width, screenPixels.height / size.height});
  if (fit >= 1 && picture->scale() == 1) return picture;
  const int width = std::max(1, static_cast<int>(std::lround(size.width * fit)));
  const int height = std::max(1, static_cast<int>(std::lround(size.height * fit)));
  return redrawn(picture, {0, 0, size.width, size.height}, width, height);
}

double Asset::duration() const {
  if (entry_.type != AssetType::Video) return 0;
  std::lock_guard lock(readMutex_);
  if (!duration_) duration_ = videoplayer::localMovie(entry_.file, {0, 0}, kMovieTimeoutSeconds).duration;
  return *duration_;
}

}  // namespace photolibrary
