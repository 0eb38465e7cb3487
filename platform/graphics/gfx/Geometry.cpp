/*
 * Formats points, sizes, rectangles and colours as text, each through one snprintf helper that
 * fills a fixed buffer.
 */
#include "gfx/Geometry.h"

#include <cstdio>

#include "gfx/Color.h"

namespace gfx {

static std::string format(const char* fmt, double a, double b, double c = 0, double d = 0) {
  char buf[128];
  // Two-value formats ignore the spare c and d; output past 127 characters is cut off.
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}

std::string toString(const Point& p) { return format("{%g, %g}", p.x, p.y); }
std::string toString(const Size& s) { return format("{%g, %g}", s.width, s.height); }
std::string toString(const Rect& r) {
  return format("{{%g, %g}, {%g, %g}}", r.origin.x, r.origin.y, r.size.width, r.size.height);
}
std::string toString(const Color& c) { return format("rgba(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a); }

}  // namespace gfx
