/*
 * Draws a filled and stroked path, and lets the path, colours, line width and stroke range take
 * part in key-path animation. Each animatable setter goes through changeProperty under a key name,
 * and hasImplicitAnimation lists the same names. valueForKeyPath and setValueForKeyPath read and
 * write those keys as AnimationValue variants, handing any other key to Layer. drawContent fills
 * the whole path and strokes only the part strokedPath cuts out between strokeStart and strokeEnd.
 * copyProperties builds a new layer through copyShapePropertiesInto, which subclasses can reuse.
 */
#include "ui/ShapeLayer.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"

namespace ui {

void ShapeLayer::setPath(gfx::Path p) { changeProperty(path_, p, "path"); }

void ShapeLayer::setFillColor(gfx::Color c) { changeProperty(fillColor_, c, "fillColor"); }

void ShapeLayer::setStrokeColor(gfx::Color c) { changeProperty(strokeColor_, c, "strokeColor"); }

void ShapeLayer::setLineWidth(double w) { changeProperty(lineWidth_, w, "lineWidth"); }

void ShapeLayer::setStrokeStart(double s) { changeProperty(strokeStart_, s, "strokeStart"); }

void ShapeLayer::setStrokeEnd(double e) { changeProperty(strokeEnd_, e, "strokeEnd"); }

// The keys listed here must match the names the setters pass to changeProperty, or that property
// changes without an implicit animation.
bool ShapeLayer::hasImplicitAnimation(const std::string& key) const {
  return key == "path" || key == "strokeStart" || key == "strokeEnd" || key == "lineWidth" || key == "fillColor" ||
         key == "strokeColor" || Layer::hasImplicitAnimation(key);
}

gfx::Path ShapeLayer::strokedPath() const {
  // Out-of-range ends are clamped, so strokeEnd 1.4 acts as 1. An inverted range (start at or
  // after end) gives an empty path.
  double from = std::clamp(strokeStart_, 0.0, 1.0), to = std::clamp(strokeEnd_, 0.0, 1.0);
  // The full range returns the path as it is, so curves keep their exact shape; only a trimmed
  // stroke is flattened to straight segments.
  if (from == 0 && to == 1) return path_;
  gfx::Path out;
  if (to <= from) return out;
  auto polylines = path_.flattened();
  double total = 0;
  for (const auto& line : polylines) {
    for (std::size_t i = 1; i < line.size(); ++i) total += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
  }
  // A path with no length, such as a single point, has nothing to trim.
  if (total <= 0) return out;
  // `walked` runs on across all subpaths, so the fractions cover the whole path in drawing order.
  // For two 10-point segments (total 20) with the range 0.25 to 0.75, start is 5 and end is 15.
  // The first segment is drawn from its midpoint to its end, and the second from its start to its
  // midpoint.
  double start = from * total, end = to * total, walked = 0;
  for (const auto& line : polylines) {
    bool drawing = false;
    gfx::Point last;
    for (std::size_t i = 1; i < line.size(); ++i) {
      gfx::Point a = line[i - 1], b = line[i];
      double len = std::hypot(b.x - a.x, b.y - a.y);
      double s0 = walked, s1 = walked + len;
      walked = s1;
      // Zero-length segments are skipped so that `at` never divides by zero.
      if (len == 0 || s1 <= start || s0 >= end) continue;
      auto at = [&](double s) {
        double t = (s - s0) / len;
        return gfx::Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      };
      gfx::Point p0 = s0 < start ? at(start) : a;
      gfx::Point p1 = s1 > end ? at(end) : b;
      // A new subpath begins at each polyline's first drawn segment and wherever drawing does not
      // continue from the last point. Segments that join stay one connected line, so line joins
      // apply.
      if (!drawing || !(p0 == last)) out.moveTo(p0);
      out.lineTo(p1);
      last = p1;
      drawing = true;
    }
  }
  return out;
}

void ShapeLayer::drawContent(gfx::Context& context) const {
  if (path_.isEmpty()) return;
  // save/restore keeps this layer's colours, width, caps and dash from leaking into later drawing
  // on the same context.
  context.save();
  // The fill is drawn before the stroke, so the stroke lies on top of it.
  if (!fillColor_.isClear()) {
    context.setFillColor(fillColor_);
    context.fillPath(path_, fillRule_);
  }
  if (!strokeColor_.isClear() && lineWidth_ > 0) {
    gfx::Path stroke = strokedPath();
    if (!stroke.isEmpty()) {
      context.setStrokeColor(strokeColor_);
      context.setLineWidth(lineWidth_);
      context.setLineCap(lineCap_);
      context.setLineJoin(lineJoin_);
      context.setMiterLimit(miterLimit_);
      if (!dash_.empty()) context.setLineDash(0, dash_);
      context.strokePath(stroke);
    }
  }
  context.restore();
}

std::optional<AnimationValue> ShapeLayer::valueForKeyPath(const std::string& k) const {
  if (k == "path") return path_;
  if (k == "strokeStart") return strokeStart_;
  if (k == "strokeEnd") return strokeEnd_;
  if (k == "lineWidth") return lineWidth_;
  if (k == "fillColor") return fillColor_;
  if (k == "strokeColor") return strokeColor_;
  return Layer::valueForKeyPath(k);
}

// A key paired with a value of the wrong variant type falls through to Layer rather than being
// dropped here.
bool ShapeLayer::setValueForKeyPath(const std::string& k, const AnimationValue& v) {
  const double* d = std::get_if<double>(&v);
  const gfx::Color* c = std::get_if<gfx::Color>(&v);
  if (const gfx::Path* p = std::get_if<gfx::Path>(&v); k == "path" && p) return setPath(*p), true;
  if (k == "strokeStart" && d) return setStrokeStart(*d), true;
  if (k == "strokeEnd" && d) return setStrokeEnd(*d), true;
  if (k == "lineWidth" && d) return setLineWidth(*d), true;
  if (k == "fillColor" && c) return setFillColor(*c), true;
  if (k == "strokeColor" && c) return setStrokeColor(*c), true;
  return Layer::setValueForKeyPath(k, v);
}

std::shared_ptr<Layer> ShapeLayer::copyProperties() const {
  auto copy = std::make_shared<ShapeLayer>();
  copyShapePropertiesInto(*copy);
  return copy;
}

void ShapeLayer::copyShapePropertiesInto(ShapeLayer& copy) const {
  // The base layer's properties are copied first, then the shape's own.
  copyPropertiesInto(copy);
  copy.path_ = path_;
  copy.fillColor_ = fillColor_;
  copy.strokeColor_ = strokeColor_;
  copy.lineWidth_ = lineWidth_;
  copy.strokeStart_ = strokeStart_;
  copy.strokeEnd_ = strokeEnd_;
  copy.lineCap_ = lineCap_;
  copy.lineJoin_ = lineJoin_;
  copy.miterLimit_ = miterLimit_;
  copy.fillRule_ = fillRule_;
  copy.dash_ = dash_;
}

}  // namespace ui
