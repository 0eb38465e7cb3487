#pragma once
#include <functional>
#include <vector>

#include "ui/ImagePickerLibrary.h"

namespace photolibrary {

// The photo library as the system picker's library sources read it: every album with its
// pictures (movies left out), read afresh for each picker, so a picker shows the folder as
// it is when it opens. Accessible while the library's access switch allows.
class ImagePickerPhotoLibrary : public ui::ImagePickerLibrary {
 public:
  bool isAccessible() const override;
  void readAlbums(std::function<void(std::vector<ui::ImagePickerAlbum>)> done) override;
};

}  // namespace photolibrary
