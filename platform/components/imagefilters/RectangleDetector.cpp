#include "imagefilters/RectangleDetector.h"

namespace imagefilters {

std::vector<Quadrilateral> RectangleDetector::detect(const ArgbBuffer&) const { return {}; }

}  // namespace imagefilters
