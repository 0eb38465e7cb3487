#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "gfx/Geometry.h"
#include "photolibrary/PhotoLibraryScan.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace photolibrary {

class PhotoLibrary;

// One picture or movie of the photo library, a real file of the photo folder. An asset
// keeps its library alive, so it stays usable after the caller drops the library. The
// thumbnail and a movie's length are read from the file once, as a grid asks for them at
// every cell it fills on the main thread; the full-screen image is read at each call, as it
// is too large to keep. Any thread may ask.
class Asset {
 public:
  Asset(std::shared_ptr<PhotoLibrary> library, AssetEntry entry);

  AssetType type() const { return entry_.type; }
  const std::string& url() const { return entry_.url; }
  const std::filesystem::path& file() const { return entry_.file; }
  const std::shared_ptr<PhotoLibrary>& library() const { return library_; }

  // A square of the middle of the picture (a movie's first frame), scaled down to
  // kThumbnailSide pixels a side; null when the file does not decode.
  std::shared_ptr<gfx::Image> thumbnail() const;
  // The picture scaled down to fit the main screen's pixels (never up), at scale 1; a
  // movie's first frame likewise. Null when the file does not decode.
  std::shared_ptr<gfx::Image> fullScreenImage() const;
  // A movie's length in seconds; 0 for a picture and for a movie that does not tell.
  double duration() const;

  static constexpr int kThumbnailSide = 150;

 private:
  // A movie's first frame fitting `fitPixels`; a picture whole, or a JPEG reduced while both
  // its sides stay at least `fitPixels`.
  std::shared_ptr<gfx::Image> decoded(gfx::Size fitPixels) const;
  std::shared_ptr<gfx::Image> readThumbnail() const;

  std::shared_ptr<PhotoLibrary> library_;
  AssetEntry entry_;
  mutable std::mutex readMutex_;  // guards the two below
  mutable std::optional<std::shared_ptr<gfx::Image>> thumbnail_;
  mutable std::optional<double> duration_;
};

}  // namespace photolibrary
