#pragma once
#include <memory>

#include "gfx/Color.h"

namespace gfx {
class Image;
}  // namespace gfx

// An image of width × height points at the main screen's scale holding a line from its
// origin: along the top edge for direction 0 (as thick as the height), else along the left
// edge (as thick as the width). The stroke is centred on the edge, so half of it shows.
// Style 1 dots it with dashes and gaps as long as the line is thick.
std::shared_ptr<const gfx::Image> lineImageWithWidth(double width, double height, gfx::Color color, int style,
                                                     int direction);
