#pragma once
#include <memory>
#include <string>

namespace gfx {
class Image;
}  // namespace gfx

// The app's answers to "a picture by name" and "a picture from a file": every named
// picture goes through the shared SimImageCache, caching on.
std::shared_ptr<const gfx::Image> simImageNamed(const std::string& name);
std::shared_ptr<const gfx::Image> simImageWithContentsOfFile(const std::string& path);
