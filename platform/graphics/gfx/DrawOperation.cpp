/*
 * Writes one DrawOperation as one line of text: a word for its kind with its main data, then
 * stroke details, transform, alpha, antialiasing, blend mode and shadow. Each of those is written
 * only when it differs from its default, so test logs stay short. The private helpers write
 * numbers, points and gradients in the same compact style that paths use.
 */
#include "gfx/DrawOperation.h"

#include <cstdio>

#include "gfx/Image.h"

namespace gfx {

namespace {

// %g drops trailing zeros and keeps six significant digits: 2 gives "2", 0.5 gives "0.5", and 1/3
// gives "0.333333".
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// There is no space after the comma, matching path text such as "M0,0".
std::string point(Point p) { return number(p.x) + "," + number(p.y); }

std::string gradientText(const Gradient& g) {
  std::string out = "[";
  for (const auto& stop : g.stops) {
    // Anything past "[" means a stop was already written, so each stop but the first gets a
    // separator; no stops give "[]".
    if (out.size() > 1) out += ", ";
    out += number(stop.location) + " " + toString(stop.color);
  }
  return out + "]";
}

}  // namespace

std::string toString(const DrawOperation& op) {
  using Kind = DrawOperation::Kind;
  std::string out;
  switch (op.kind) {
    case Kind::Fill: out = "fill " + toString(op.path) + " " + toString(op.color); break;
    case Kind::Stroke: out = "stroke " + toString(op.path) + " " + toString(op.color); break;
    case Kind::Clip: out = "clip " + toString(op.path); break;
    case Kind::Clear: out = "clear " + toString(op.path); break;
    case Kind::LinearGradient:
      out = "linear-gradient " + point(op.startPoint) + " " + point(op.endPoint) + " " + gradientText(op.gradient);
      break;
    case Kind::RadialGradient:
      out = "radial-gradient " + point(op.startPoint) + " r" + number(op.startRadius) + " " +
            point(op.endPoint) + " r" + number(op.endRadius) + " " + gradientText(op.gradient);
      break;
    case Kind::Image:
      out = "image " + (op.image ? toString(op.image->size()) + "@" + number(op.image->scale()) : "none") +
            " in " + toString(op.rect);
      break;
    case Kind::Text:
      out = "text \"" + op.text + "\" " + toString(op.font) + " " + toString(op.color) + " in " + toString(op.rect);
      break;
  }
  // Only Fill and Clip fill their path, so only they can mention the even-odd rule.
  if ((op.kind == Kind::Fill || op.kind == Kind::Clip) && op.fillRule == FillRule::EvenOdd) out += " even-odd";
  if (op.kind == Kind::Stroke) {
    // The defaults of width 1, butt caps and miter joins are skipped; the miter limit is never
    // written.
    if (op.stroke.width != 1) out += " width " + number(op.stroke.width);
    if (op.stroke.cap != LineCap::Butt) out += op.stroke.cap == LineCap::Round ? " cap round" : " cap square";
    if (op.stroke.join != LineJoin::Miter) out += op.stroke.join == LineJoin::Round ? " join round" : " join bevel";
    if (!op.stroke.dash.empty()) {
      out += " dash";
      for (double d : op.stroke.dash) out += " " + number(d);
      // A phase is written only after a dash, since it means nothing on a solid line.
      if (op.stroke.dashPhase != 0) out += " phase " + number(op.stroke.dashPhase);
    }
  }
  // A clip returns early, with a bare "transformed" in place of the matrix and none of the later
  // state.
  if (op.kind == Kind::Clip) return out + (op.transform.isIdentity() ? "" : " transformed");
  if (!op.transform.isIdentity()) {
    const auto& t = op.transform;
    // The matrix is written as a b c d tx ty, so translate(5, 0) reads "[1 0 0 1 5 0]".
    out += " transform [" + number(t.a) + " " + number(t.b) + " " + number(t.c) + " " + number(t.d) + " " +
           number(t.tx) + " " + number(t.ty) + "]";
  }
  if (op.alpha != 1) out += " alpha " + number(op.alpha);
  if (!op.antialias) out += " aliased";
  if (op.blendMode == BlendMode::Clear) out += " blend clear";
  if (op.shadow) {
    out += " shadow " + toString(op.shadow->offset) + " blur " + number(op.shadow->blur) + " " +
           toString(op.shadow->color);
  }
  return out;
}

}  // namespace gfx
