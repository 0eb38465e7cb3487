#pragma once
#include <memory>

namespace gfx {
class Image;
}

namespace imagefilters {

// The divide blend (DivideBlend.h) of a picture as the base by its own Gaussian blur of
// deviation `radius` (GaussianBlur.h) as the overlay: word for word what divideBlend(base,
// gaussianBlur(base, radius)) gives. The picture is its stored bitmap, orientation not
// applied; the result is an image of scale 1, orientation up; nullptr for an empty picture or
// when memory cannot hold the result.
// Made for camera-size photos, where fresh memory costs more than the arithmetic: a wide blur
// never exists whole at full size but is made a band of rows at a time, beside the blend
// that uses it, so the only full-size memory besides the picture is the result, whose words
// are each written once and never cleared first.
std::shared_ptr<gfx::Image> divideByGaussianBlur(const gfx::Image& picture, double radius);

}  // namespace imagefilters
