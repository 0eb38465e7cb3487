#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ui {

// One album as the picker lists it.
struct ImagePickerAlbum {
  std::string name;
  std::vector<std::filesystem::path> pictures;  // in the library's order
};

// The device's photo library as the picker's library sources read it. The photo library
// is a component above this layer, so it installs itself with
// ImagePickerController::setLibrary(); without one the sources show the photo folder's
// own files.
class ImagePickerLibrary {
 public:
  virtual ~ImagePickerLibrary() = default;
  // The user's privacy switch: false while access to the photos is refused.
  virtual bool isAccessible() const = 0;
  // Later, on the main queue: the albums, the saved photos first; none without access.
  virtual void readAlbums(std::function<void(std::vector<ImagePickerAlbum>)> done) = 0;
};

}  // namespace ui
