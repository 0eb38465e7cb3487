#pragma once
#include <memory>

#include "kit/QLUIConfiguration.h"

namespace gfx {
class Image;
}  // namespace gfx

// The bundle picture the entry names, through the shared picture cache; nullptr when there
// is no entry or no such picture.
std::shared_ptr<const gfx::Image> ql_imageWithConfig(const QLUIConfig& config);
