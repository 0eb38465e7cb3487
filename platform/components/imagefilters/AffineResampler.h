#pragma once
#include "gfx/Geometry.h"
#include "imagefilters/ArgbBuffer.h"

namespace imagefilters {

// The picture moved by an affine transform of its pixel coordinates (y down; pixel (i, j)
// covers [i, i + 1) × [j, j + 1)), resampled bilinearly at a 32nd of a pixel. Pixels beyond
// the picture count as transparent, so its edges fade out over half a pixel. The result is
// the bounding box of the transformed picture, its corners outside the picture transparent;
// where the box starts does not matter, only its size. Box edges
// within a millionth of a pixel of a whole number are taken as that number, so quarter turns
// keep exact sizes despite the rounding of sines and cosines.
ArgbBuffer transformPicture(const ArgbBuffer& picture, const gfx::AffineTransform& transform);

}  // namespace imagefilters
