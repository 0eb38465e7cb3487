#pragma once
#include <vector>

#include "imagefilters/ArgbBuffer.h"
#include "imagefilters/PerspectiveWarp.h"

namespace imagefilters {

// Finds document-like rectangles in a picture. This platform has no detector, so it finds
// none: an honest "not available here" rather than a guess. Callers treat an empty answer as
// "no rectangle in the picture".
class RectangleDetector {
 public:
  std::vector<Quadrilateral> detect(const ArgbBuffer& picture) const;
};

}  // namespace imagefilters
