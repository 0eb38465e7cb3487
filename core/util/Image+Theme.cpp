/*
 * Forwards the app's picture lookups to SimImageCache: a name goes to imageNamed with true as its
 * second argument, and a path goes to imageAtFilePath.
 */
#include "core/util/Image+Theme.h"

#include "core/util/SimImageCache.h"

std::shared_ptr<const gfx::Image> simImageNamed(const std::string& name) {
  return SimImageCache::imageNamed(name, true);
}

std::shared_ptr<const gfx::Image> simImageWithContentsOfFile(const std::string& path) {
  return SimImageCache::imageAtFilePath(path);
}
