#include "imagefilters/PerspectiveWarp.h"

#include <algorithm>
#include <cmath>

namespace imagefilters {
namespace {

double length(gfx::Point a, gfx::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The projective map of the unit square onto the quadrilateral: (0,0) → top-left,
// (1,0) → top-right, (0,1) → bottom-left, (1,1) → bottom-right.
struct SquareToQuad {
  double a, b, c, d, e, f, g, h;

  static bool make(const Quadrilateral& q, SquareToQuad& m) {
    const gfx::Point p0 = q.topLeft, p1 = q.topRight, p2 = q.bottomRight, p3 = q.bottomLeft;
    const double sx = p0.x - p1.x + p2.x - p3.x;
    const double sy = p0.y - p1.y + p2.y - p3.y;
    if (std::abs(sx) < 1e-12 && std::abs(sy) < 1e-12) {
      m = {p1.x - p0.x, p3.x - p0.x, p0.x, p1.y - p0.y, p3.y - p0.y, p0.y, 0, 0};
    } else {
      const double dx1 = p1.x - p2.x, dx2 = p3.x - p2.x, dy1 = p1.y - p2.y, dy2 = p3.y - p2.y;
      const double det = dx1 * dy2 - dx2 * dy1;
      if (std::abs(det) < 1e-12) return false;
      const double g = (sx * dy2 - dx2 * sy) / det;
      const double h = (dx1 * sy - sx * dy1) / det;
      m = {p1.x - p0.x + g * p1.x, p3.x - p0.x + h * p3.x, p0.x,
           p1.y - p0.y + g * p1.y, p3.y - p0.y + h * p3.y, p0.y, g, h};
    }
    return true;
  }

  gfx::Point apply(double u, double v) const {
    const double w = g * u + h * v + 1;
    return {(a * u + b * v + c) / w, (d * u + e * v + f) / w};
  }
};

}  // namespace

ArgbBuffer correctPerspective(const ArgbBuffer& picture, const Quadrilateral& corners) {
  const int width = static_cast<int>(std::lround(std::max(length(corners.topLeft, corners.topRight),
                                                          length(corners.bottomLeft, corners.bottomRight))));
  const int height = static_cast<int>(std::lround(std::max(length(corners.topLeft, corners.bottomLeft),
                                                           length(corners.topRight, corners.bottomRight))));
  SquareToQuad map{};
  if (width <= 0 || height <= 0 || !SquareToQuad::make(corners, map)) return ArgbBuffer();
  ArgbBuffer result(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const gfx::Point source = map.apply((x + 0.5) / width, (y + 0.5) / height);
      result.at(x, y) = picture.sampleBilinear(source.x, source.y);
    }
  }
  return result;
}

}  // namespace imagefilters
