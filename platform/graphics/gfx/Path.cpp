/*
 * Builds vector paths as a list of move, line, quadratic, cubic and close elements, together with
 * the current point and the start of the current subpath. Each builder appends elements and moves
 * the current point. A line or curve added with no current point first starts a subpath. Arcs,
 * rounded corners and ellipses are stored as cubic curves. Queries go through flattened(), which
 * turns each subpath into a polyline that bounds() and contains() then scan; transformed() maps
 * every stored point, and toString() writes the elements as letters and coordinates.
 */
#include "gfx/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace gfx {

namespace {

constexpr double kPi = std::numbers::pi;

Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

Path Path::rect(const Rect& r) {
  Path p;
  p.addRect(r);
  return p;
}

Path Path::roundedRect(const Rect& r, double cornerRadius) {
  Path p;
  p.addRoundedRect(r, cornerRadius);
  return p;
}

Path Path::roundedRect(const Rect& r, unsigned corners, Size radii) {
  Path p;
  p.addRoundedRect(r, corners, radii);
  return p;
}

Path Path::oval(const Rect& r) {
  Path p;
  p.addEllipse(r);
  return p;
}

Path Path::arc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
  Path p;
  p.addArc(center, radius, startAngle, endAngle, clockwise);
  return p;
}

void Path::moveTo(Point p) {
  elements_.push_back({PathElement::Type::MoveTo, {p}});
  current_ = p;
  subpathStart_ = p;
}

void Path::lineTo(Point p) {
  // With no current point, the first point starts a subpath instead of drawing a line from
  // nowhere.
  if (!current_) return moveTo(p);
  elements_.push_back({PathElement::Type::LineTo, {p}});
  current_ = p;
}

void Path::addQuadCurve(Point control, Point end) {
  // A curve on an empty path starts its subpath at the first control point.
  if (!current_) moveTo(control);
  elements_.push_back({PathElement::Type::QuadCurveTo, {control, end}});
  current_ = end;
}

void Path::addCurve(Point control1, Point control2, Point end) {
  if (!current_) moveTo(control1);
  elements_.push_back({PathElement::Type::CurveTo, {control1, control2, end}});
  current_ = end;
}

void Path::close() {
  // Closing an empty path adds nothing; afterwards the current point is back at the subpath start,
  // so a following lineTo draws from there.
  if (!current_) return;
  elements_.push_back({PathElement::Type::Close, {}});
  current_ = subpathStart_;
}

void Path::addArc(Point c, double radius, double startAngle, double endAngle, bool clockwise) {
  // The sweep is brought to the asked direction: clockwise from 0 to -π/2 gives -π/2 + 2π = 3π/2,
  // three quarters the long way round. A sweep beyond a full turn is clamped to ±2π.
  double sweep = endAngle - startAngle;
  if (clockwise) {
    if (sweep < 0) sweep = std::fmod(sweep, 2 * kPi) + 2 * kPi;
    sweep = std::min(sweep, 2 * kPi);
  } else {
    if (sweep > 0) sweep = std::fmod(sweep, 2 * kPi) - 2 * kPi;
    sweep = std::max(sweep, -2 * kPi);
  }
  auto at = [&](double a) { return Point{c.x + radius * std::cos(a), c.y + radius * std::sin(a)}; };
  Point start = at(startAngle);
  // Joins with a line only when the arc starts more than 1e-9 away, so chained arcs add no
  // zero-length lines.
  if (current_) {
    if (distance(*current_, start) > 1e-9) lineTo(start);
  } else {
    moveTo(start);
  }
  // With no sweep or no radius, only the move or line to the start point remains.
  if (sweep == 0 || radius == 0) return;
  // Cubic segments of at most a quarter turn each.
  int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
  double step = sweep / segments;
  // Handle length of a cubic fitting a circular arc; for a quarter turn 4/3·tan(π/8) ≈ 0.5523, the
  // constant used for rounded rects and ellipses.
  double k = 4.0 / 3.0 * std::tan(step / 4);
  double a0 = startAngle;
  for (int i = 0; i < segments; ++i) {
    double a1 = a0 + step;
    Point p0 = at(a0), p3 = at(a1);
    // Each control point lies on the circle's tangent at its end, (-sin a, cos a) scaled by
    // k·radius; a negative step makes k negative and turns the handles round.
    Point p1{p0.x - k * radius * std::sin(a0), p0.y + k * radius * std::cos(a0)};
    Point p2{p3.x + k * radius * std::sin(a1), p3.y - k * radius * std::cos(a1)};
    elements_.push_back({PathElement::Type::CurveTo, {p1, p2, p3}});
    current_ = p3;
    a0 = a1;
  }
}

void Path::addArcToPoint(Point p1, Point p2, double radius) {
  // With no current point there is no first leg, so the call only moves to p1.
  if (!current_) return moveTo(p1);
  Point p0 = *current_;
  double l1 = distance(p0, p1), l2 = distance(p1, p2);
  // Zero radius or a zero-length leg leaves just the corner line.
  if (radius <= 0 || l1 < 1e-12 || l2 < 1e-12) return lineTo(p1);
  Point v1{(p0.x - p1.x) / l1, (p0.y - p1.y) / l1};
  Point v2{(p2.x - p1.x) / l2, (p2.y - p1.y) / l2};
  double cross = v1.x * v2.y - v1.y * v2.x;
  double dot = std::clamp(v1.x * v2.x + v1.y * v2.y, -1.0, 1.0);
  if (std::abs(cross) < 1e-12) return lineTo(p1);  // the three points are on one line
  // Theta is the angle at p1 between the legs. The tangent points lie r/tan(θ/2) along each leg
  // and the centre r/sin(θ/2) along the bisector; at a right angle that is r and r·√2.
  double theta = std::acos(dot);
  double along = radius / std::tan(theta / 2);
  Point t1{p1.x + v1.x * along, p1.y + v1.y * along};
  Point t2{p1.x + v2.x * along, p1.y + v2.y * along};
  Point bisector{v1.x + v2.x, v1.y + v2.y};
  double bl = std::hypot(bisector.x, bisector.y);
  double toCenter = radius / std::sin(theta / 2);
  Point c{p1.x + bisector.x / bl * toCenter, p1.y + bisector.y / bl * toCenter};
  double a0 = std::atan2(t1.y - c.y, t1.x - c.x), a1 = std::atan2(t2.y - c.y, t2.x - c.x);
  // Remainder gives the short way round, within ±π, and its sign picks the direction: positive is
  // growing angles, which addArc calls clockwise.
  double sweep = std::remainder(a1 - a0, 2 * kPi);
  // The arc then starts at t1 itself, so addArc adds no joining line.
  lineTo(t1);
  addArc(c, radius, a0, a0 + sweep, sweep > 0);
}

void Path::addRect(const Rect& r) {
  moveTo({r.x(), r.y()});
  lineTo({r.x() + r.width(), r.y()});
  lineTo({r.x() + r.width(), r.y() + r.height()});
  lineTo({r.x(), r.y() + r.height()});
  close();
}

void Path::addRoundedRect(const Rect& r, double cornerRadius) {
  addRoundedRect(r, kRectCornerAll, {cornerRadius, cornerRadius});
}

void Path::addRoundedRect(const Rect& rect, unsigned corners, Size radii) {
  // Standardizing lets negative sizes work. Each radius is clamped to half its side, so a 10 × 4
  // rect with radius 5 gets rx 5, ry 2. A zero radius or no corner flags gives a plain rectangle.
  Rect r = rect.standardized();
  double rx = std::clamp(radii.width, 0.0, r.width() / 2);
  double ry = std::clamp(radii.height, 0.0, r.height() / 2);
  if (rx <= 0 || ry <= 0 || (corners & kRectCornerAll) == 0) return addRect(r);
  // lerp by k moves a tangent point towards the corner by this fraction to place its handle.
  double k = 0.5522847498307936;  // cubic approximation of a quarter ellipse
  double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  auto corner = [&](unsigned which, Point cornerPoint, Point from, Point to) {
    if (corners & which) {
      lineTo(from);
      addCurve(lerp(from, cornerPoint, k), lerp(to, cornerPoint, k), to);
    } else {
      lineTo(cornerPoint);
    }
  };
  // The start lies past the top-left rounding, so the last corner call ends where the path began.
  // The corners follow one another clockwise on screen.
  moveTo({x0 + ((corners & kRectCornerTopLeft) ? rx : 0), y0});
  corner(kRectCornerTopRight, {x1, y0}, {x1 - rx, y0}, {x1, y0 + ry});
  corner(kRectCornerBottomRight, {x1, y1}, {x1, y1 - ry}, {x1 - rx, y1});
  corner(kRectCornerBottomLeft, {x0, y1}, {x0 + rx, y1}, {x0, y1 - ry});
  corner(kRectCornerTopLeft, {x0, y0}, {x0, y0 + ry}, {x0 + rx, y0});
  close();
}

void Path::addEllipse(const Rect& rect) {
  Rect r = rect.standardized();
  double k = 0.5522847498307936;
  double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
  // Starts at the rightmost point and runs through bottom, left and top in four quarter cubics; y
  // grows downwards.
  moveTo({cx + rx, cy});
  addCurve({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
  addCurve({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
  addCurve({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
  addCurve({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
  close();
}

// The other path's elements are appended as they are, not joined to this path's current point; its
// current point, even an empty one, replaces this one.
void Path::addPath(const Path& other) {
  elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
  current_ = other.current_;
  subpathStart_ = other.subpathStart_;
}

std::optional<Point> Path::currentPoint() const { return current_; }

std::vector<std::vector<Point>> Path::flattened(double tolerance) const {
  std::vector<std::vector<Point>> polygons;
  Point last{}, start{};
  auto segmentsFor = [&](double controlLength) {
    // The count grows as the square root of the control polygon's length over the tolerance: a
    // length of 20 at 0.05 gives sqrt(400) = 20 segments, kept between 2 and 1000.
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(controlLength / tolerance))), 2, 1000);
  };
  for (const auto& e : elements_) {
    switch (e.type) {
      case PathElement::Type::MoveTo:
        polygons.push_back({e.points[0]});
        last = start = e.points[0];
        break;
      case PathElement::Type::LineTo:
        // A path not starting with a move begins its polyline at last.
        if (polygons.empty()) polygons.push_back({last});
        polygons.back().push_back(e.points[0]);
        last = e.points[0];
        break;
      case PathElement::Type::QuadCurveTo: {
        if (polygons.empty()) polygons.push_back({last});
        Point c = e.points[0], end = e.points[1];
        int n = segmentsFor(distance(last, c) + distance(c, end));
        for (int i = 1; i <= n; ++i) {
          double t = static_cast<double>(i) / n;
          // De Casteljau at t from 1/n to 1; the start is already in the polyline.
          polygons.back().push_back(lerp(lerp(last, c, t), lerp(c, end, t), t));
        }
        last = end;
        break;
      }
      case PathElement::Type::CurveTo: {
        if (polygons.empty()) polygons.push_back({last});
        Point c1 = e.points[0], c2 = e.points[1], end = e.points[2];
        int n = segmentsFor(distance(last, c1) + distance(c1, c2) + distance(c2, end));
        for (int i = 1; i <= n; ++i) {
          double t = static_cast<double>(i) / n;
          Point a = lerp(last, c1, t), b = lerp(c1, c2, t), c = lerp(c2, end, t);
          polygons.back().push_back(lerp(lerp(a, b, t), lerp(b, c, t), t));
        }
        last = end;
        break;
      }
      // The closed polyline gets no repeated start point, since its closing edge is implied.
      case PathElement::Type::Close:
        // A new subpath starts at the closed one's start if drawing continues.
        last = start;
        polygons.push_back({start});
        break;
    }
  }
  // Drops lone moves and the one-point polylines left after a Close when no drawing follows.
  std::erase_if(polygons, [](const auto& poly) { return poly.size() < 2; });
  return polygons;
}

Rect Path::bounds() const {
  if (elements_.empty()) return {};
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  auto add = [&](Point p) {
    if (!any) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
      any = true;
    }
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  };
  // Fine flattening keeps curve extremes within 0.001. Moves are added as well, since flattening
  // drops a lone move; a single point gives a zero-size rect.
  for (const auto& poly : flattened(0.001)) for (Point p : poly) add(p);
  for (const auto& e : elements_) {
    if (e.type == PathElement::Type::MoveTo) add(e.points[0]);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Path::contains(Point p, FillRule rule) const {
  int winding = 0, crossings = 0;
  for (const auto& poly : flattened()) {
    std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
      Point a = poly[i], b = poly[(i + 1) % n];  // every subpath closes for filling
      // Casts a ray towards +x. The half-open test counts a vertex on the ray only once, and edges
      // flat in y are skipped.
      if ((a.y <= p.y) != (b.y <= p.y)) {
        double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x > p.x) {
          ++crossings;
          // Edges going down the screen count +1 and those going up -1; even-odd uses only the
          // parity of crossings.
          winding += b.y > a.y ? 1 : -1;
        }
      }
    }
  }
  return rule == FillRule::NonZero ? winding != 0 : (crossings % 2) == 1;
}

Path Path::transformed(const AffineTransform& t) const {
  Path out = *this;
  for (auto& e : out.elements_) {
    // All three slots of each element are mapped, whether the element uses them or not.
    for (auto& pt : e.points) pt = t.apply(pt);
  }
  if (out.current_) out.current_ = t.apply(*out.current_);
  if (out.subpathStart_) out.subpathStart_ = t.apply(*out.subpathStart_);
  return out;
}

std::string toString(const Path& p) {
  std::string out;
  char buf[64];
  auto pt = [&](Point q) {
    // %g prints the shortest form, such as 10 or 0.5, without trailing zeros.
    std::snprintf(buf, sizeof buf, "%g,%g", q.x, q.y);
    out += buf;
  };
  for (const auto& e : p.elements()) {
    if (!out.empty()) out += ' ';
    switch (e.type) {
      case PathElement::Type::MoveTo: out += 'M'; pt(e.points[0]); break;
      case PathElement::Type::LineTo: out += 'L'; pt(e.points[0]); break;
      case PathElement::Type::QuadCurveTo:
        out += 'Q'; pt(e.points[0]); out += ' '; pt(e.points[1]); break;
      case PathElement::Type::CurveTo:
        out += 'C'; pt(e.points[0]); out += ' '; pt(e.points[1]); out += ' '; pt(e.points[2]); break;
      case PathElement::Type::Close: out += 'Z'; break;
    }
  }
  return out;
}

}  // namespace gfx
