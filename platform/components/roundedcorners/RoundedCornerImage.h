#pragma once
#include <memory>
#include <optional>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace roundedcorners {

// An image of `size` at the main screen's scale: `fill` stretched over the whole rect,
// clipped to corners of `cornerRadius`, and a border of `borderWidth` inside the edge when a
// colour is given. Drawn once, so showing it costs no clipping on every frame.
// Its descriptor records the recipe ({"kind": "roundedCorners", "size", "cornerRadius",
// "borderColor" (null when none), "borderWidth", "fill": the fill's descriptor}) so a
// caller's tests can read what a background is without looking at pixels.
std::shared_ptr<gfx::Image> roundedCornerImage(const std::shared_ptr<const gfx::Image>& fill, gfx::Size size,
                                               double cornerRadius,
                                               std::optional<gfx::Color> borderColor = std::nullopt,
                                               double borderWidth = 0);

}  // namespace roundedcorners
