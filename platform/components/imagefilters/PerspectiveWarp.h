#pragma once
#include "gfx/Geometry.h"
#include "imagefilters/ArgbBuffer.h"

namespace imagefilters {

// Four corners of a quadrilateral in a picture's pixel coordinates (y down).
struct Quadrilateral {
  gfx::Point topLeft;
  gfx::Point topRight;
  gfx::Point bottomLeft;
  gfx::Point bottomRight;
};

// The part of the picture inside the quadrilateral, straightened into a rectangle as wide as
// the longer of its top and bottom edges and as high as the longer of its left and right
// edges (rounded to whole pixels), resampled bilinearly at a 32nd of a pixel as the affine
// transform is; transparent where the quadrilateral leaves the picture. A quadrilateral
// without area gives an empty buffer.
ArgbBuffer correctPerspective(const ArgbBuffer& picture, const Quadrilateral& corners);

}  // namespace imagefilters
