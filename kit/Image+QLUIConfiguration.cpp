/*
 * Treats the config entry as an image name and skips the cache lookup when the entry is empty.
 */
#include "kit/Image+QLUIConfiguration.h"

#include "core/util/SimImageCache.h"

std::shared_ptr<const gfx::Image> ql_imageWithConfig(const QLUIConfig& config) {
  std::string name = ql_configEntry(config);
  return name.empty() ? nullptr : SimImageCache::imageNamed(name, true);
}
