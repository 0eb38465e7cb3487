#pragma once
#include <vector>

#include "imagefilters/ArgbBuffer.h"
#include "imagefilters/PerspectiveWarp.h"

namespace imagefilters {

// Finds document-like rectangles in a picture: outlines with four corners, convex, covering at
// least a tenth of the picture, whose sides run along edges of the picture or along its frame
// (a sheet partly out of the picture is found by its part inside). A picture that is the
// sheet all over has no outline inside it and gives none.
//
// The search runs on a grey copy reduced to at most 640 pixels on its longer side, blurred, its
// edges found (Canny) and thickened so that small gaps close; outlines of the edges become
// polygons (the convex hull, simplified to within 2% of its length). High accuracy: each corner
// away from the frame is then measured again on the picture at full size, to a fraction of a
// pixel where the two sides meet, rather than taken from the reduced search.
//
// Corners are in the picture's pixel coordinates (y down); the top-left corner is the one
// whose side to the next corner clockwise points most nearly to the right, so a sheet turned
// by less than 45° keeps its own top-left. Largest rectangles first; an empty answer means
// no rectangle in the picture.
class RectangleDetector {
 public:
  std::vector<Quadrilateral> detect(const ArgbBuffer& picture) const;
};

}  // namespace imagefilters
