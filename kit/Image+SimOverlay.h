#pragma once
#include <memory>

#include "gfx/Color.h"

namespace gfx {
class Image;
}  // namespace gfx

// A new image of the receiver's size and scale painted in `color` wherever the receiver
// covers: each pixel takes the colour at the receiver's own coverage (its alpha), so a
// glyph or icon keeps its shape and edges in the new colour. The stored bitmap is the mask,
// stretched over the whole size. nullptr when memory cannot hold the new pixels.
std::shared_ptr<gfx::Image> maskImageWithColor(const gfx::Image& image, gfx::Color color);
