#pragma once
#include <memory>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace gfx {
class Image;
}  // namespace gfx

// A transparent image of `size` at the main screen's scale holding a smooth filled ellipse
// of the colour that touches all four sides: a round dot for a square size.
std::shared_ptr<gfx::Image> imageWithColor(gfx::Color color, gfx::Size size);
