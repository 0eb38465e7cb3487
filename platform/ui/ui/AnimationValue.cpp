/*
 * Blends, adds and prints AnimationValue by visiting the variant and choosing the code for the
 * held type at compile time. Numbers, points, sizes, rects and colours mix or add component by
 * component. A transform is split into scale, angle and translation, those parts are mixed, and
 * the result is put back together. Paths mix point by point only when their element lists match.
 */
#include "ui/AnimationValue.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace ui {

namespace {
double mix(double a, double b, double t) { return a + (b - a) * t; }

struct Decomposed {
  double sx, sy, angle, tx, ty;
};

// sx is the length of the first column. sy is det/sx, so a mirror image shows as a negative sy.
// The angle comes from the first column. For example, a turn of π/2 scaled by 2 (a=0, b=2, c=-2,
// d=0) gives sx 2, det 4, sy 2 and angle π/2.
Decomposed decompose(const gfx::AffineTransform& m) {
  double sx = std::hypot(m.a, m.b);
  double det = m.a * m.d - m.b * m.c;
  // When the first column is zero, det/sx would divide by zero, so the length of the second column
  // is used instead.
  double sy = sx == 0 ? std::hypot(m.c, m.d) : det / sx;
  double angle = std::atan2(m.b, m.a);
  return {sx, sy, angle, m.tx, m.ty};
}

gfx::AffineTransform compose(const Decomposed& d) {
  double c = std::cos(d.angle), s = std::sin(d.angle);
  // Rebuilds a rotation matrix scaled by sx along the first column and sy along the second, with
  // translation unchanged.
  return {d.sx * c, d.sx * s, -d.sy * s, d.sy * c, d.tx, d.ty};
}

gfx::AffineTransform blend(const gfx::AffineTransform& a, const gfx::AffineTransform& b, double t) {
  Decomposed da = decompose(a), db = decompose(b);
  // Take the short way round.
  double delta = db.angle - da.angle;
  if (delta > std::numbers::pi) delta -= 2 * std::numbers::pi;
  if (delta < -std::numbers::pi) delta += 2 * std::numbers::pi;
  return compose({mix(da.sx, db.sx, t), mix(da.sy, db.sy, t), da.angle + delta * t,
                  mix(da.tx, db.tx, t), mix(da.ty, db.ty, t)});
}

gfx::Path blend(const gfx::Path& a, const gfx::Path& b, double t) {
  const auto& from = a.elements();
  const auto& to = b.elements();
  // Element lists of different lengths or kinds show the target at once, whatever t is.
  if (from.size() != to.size()) return b;
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (from[i].type != to[i].type) return b;
  }
  auto at = [t](gfx::Point p, gfx::Point q) { return gfx::Point{mix(p.x, q.x, t), mix(p.y, q.y, t)}; };
  gfx::Path out;
  for (std::size_t i = 0; i < from.size(); ++i) {
    const auto& p = from[i].points;
    const auto& q = to[i].points;
    switch (from[i].type) {
      // Each element keeps its kind, and its points are mixed in pairs. The number of points used
      // matches the kind: one for a move or a line, two for a quad curve, three for a cubic curve.
      case gfx::PathElement::Type::MoveTo: out.moveTo(at(p[0], q[0])); break;
      case gfx::PathElement::Type::LineTo: out.lineTo(at(p[0], q[0])); break;
      case gfx::PathElement::Type::QuadCurveTo: out.addQuadCurve(at(p[0], q[0]), at(p[1], q[1])); break;
      case gfx::PathElement::Type::CurveTo:
        out.addCurve(at(p[0], q[0]), at(p[1], q[1]), at(p[2], q[2]));
        break;
      case gfx::PathElement::Type::Close: out.close(); break;
    }
  }
  return out;
}
}  // namespace

AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double t) {
  // Values of different kinds cannot blend, so the start value is held for the whole animation.
  if (from.index() != to.index()) return from;
  return std::visit(
      [&](const auto& f) -> AnimationValue {
        using T = std::decay_t<decltype(f)>;
        const T& g = std::get<T>(to);
        if constexpr (std::is_same_v<T, double>) {
          return mix(f, g, t);
        } else if constexpr (std::is_same_v<T, gfx::Point>) {
          return gfx::Point{mix(f.x, g.x, t), mix(f.y, g.y, t)};
        } else if constexpr (std::is_same_v<T, gfx::Size>) {
          return gfx::Size{mix(f.width, g.width, t), mix(f.height, g.height, t)};
        } else if constexpr (std::is_same_v<T, gfx::Rect>) {
          return gfx::Rect{mix(f.x(), g.x(), t), mix(f.y(), g.y(), t), mix(f.width(), g.width(), t),
                           mix(f.height(), g.height(), t)};
        } else if constexpr (std::is_same_v<T, gfx::Color>) {
          return gfx::Color{mix(f.r, g.r, t), mix(f.g, g.g, t), mix(f.b, g.b, t), mix(f.a, g.a, t)};
        } else {
          // Only transform and path are left here, and each has its own blend overload.
          return blend(f, g, t);
        }
      },
      from);
}

AnimationValue addValues(const AnimationValue& a, const AnimationValue& b) {
  // Values of different kinds give back a unchanged.
  if (a.index() != b.index()) return a;
  return std::visit(
      [&](const auto& f) -> AnimationValue {
        using T = std::decay_t<decltype(f)>;
        const T& g = std::get<T>(b);
        if constexpr (std::is_same_v<T, double>) {
          return f + g;
        } else if constexpr (std::is_same_v<T, gfx::Point>) {
          return gfx::Point{f.x + g.x, f.y + g.y};
        } else if constexpr (std::is_same_v<T, gfx::Size>) {
          return gfx::Size{f.width + g.width, f.height + g.height};
        } else if constexpr (std::is_same_v<T, gfx::Rect>) {
          return gfx::Rect{f.x() + g.x(), f.y() + g.y(), f.width() + g.width(), f.height() + g.height()};
        } else if constexpr (std::is_same_v<T, gfx::Color>) {
          return gfx::Color{f.r + g.r, f.g + g.g, f.b + g.b, f.a + g.a};
        } else if constexpr (std::is_same_v<T, gfx::Path>) {
          // Paths have no sum, so a is returned as is.
          return f;
        } else {
          // Transforms add by concatenation, combining the by-value's matrix with a's.
          return g.concat(f);
        }
      },
      a);
}

std::string toString(const AnimationValue& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, double>) {
          std::ostringstream s;
          s << x;
          return s.str();
        } else if constexpr (std::is_same_v<T, gfx::AffineTransform>) {
          std::ostringstream s;
          s << "[" << x.a << ", " << x.b << ", " << x.c << ", " << x.d << ", " << x.tx << ", " << x.ty << "]";
          return s.str();
        } else {
          // Points, sizes, rects, colours and paths print through gfx::toString.
          return gfx::toString(x);
        }
      },
      v);
}

}  // namespace ui
