#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "fnd/Error.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {

// The simulated device's saved-photos album: the photo folder the image picker reads. A saved
// picture becomes a new JPEG there, "IMG_NNNN.JPG" with the first free number, so nothing
// already in the album is ever overwritten; it appears whole or not at all. Encoding and
// writing run on the global queue; the completion runs on the main queue with the error, or
// none on success.
class SavedPhotosAlbum {
 public:
  using Completion = std::function<void(const fnd::OptionalError& error)>;

  static constexpr const char* kErrorDomain = "ui.SavedPhotosAlbum";
  enum ErrorCode : long {
    kErrorNoImage = 1,      // nothing to save
    kErrorNotWritable = 2,  // the folder cannot be made or written
    kErrorEncoding = 3,     // the picture does not encode
  };
  static constexpr double kJPEGQuality = 0.9;

  SavedPhotosAlbum() = delete;

  static void writeImage(std::shared_ptr<const gfx::Image> image, Completion completion);
  // Writes `bytes` as the first free "IMG_NNNN.JPG" of `folder` and sets `written` to it. The
  // bytes go aside first and take the name only when whole and only if it is still free
  // (fnd::writeNewFileAtomically), so a write cut short leaves no picture, and two saves at
  // once, or a picture copied in meanwhile, never share a name. Any thread; errors are
  // kErrorNotWritable.
  [[nodiscard]] static fnd::OptionalError writeNewFile(const std::filesystem::path& folder, const std::string& bytes,
                                         std::filesystem::path& written);
};

}  // namespace ui
