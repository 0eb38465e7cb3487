#pragma once
#include <filesystem>
#include <string>

#include "gfx/Color.h"

namespace qltest {

// A photo folder for the photo library to read: pictures written straight into it are the
// album "Saved Photos", pictures in a sub-folder the album of that name. Files are named
// by the caller, since the library lists them in name order.
class PhotoFolder {
 public:
  explicit PhotoFolder(std::filesystem::path folder);

  const std::filesystem::path& path() const { return folder_; }

  // A PNG of one colour; an empty album means "Saved Photos".
  std::filesystem::path addPicture(const std::string& album, const std::string& name, int pixelWidth = 8,
                                   int pixelHeight = 8, gfx::Color color = gfx::Color::blue());
  // A file the library lists as a picture (whole by its format's end) but that decodes as
  // nothing.
  std::filesystem::path addBrokenPicture(const std::string& album, const std::string& name);

 private:
  std::filesystem::path fileFor(const std::string& album, const std::string& name) const;

  std::filesystem::path folder_;
};

}  // namespace qltest
