/*
 * Draws with cairo into a pixel buffer the context owns, sized in points times scale. Alongside,
 * it records each drawing call with a snapshot of the drawing state as a DrawOperation. The cairo
 * matrix is set from the user transform followed by the points-to-pixels scale. A stack of State
 * entries moves in step with cairo_save and cairo_restore, so settings cairo keeps (matrix, clip,
 * antialias, operator) come back together with those only this class keeps (colours, alpha,
 * shadow). Fills, strokes, gradients and images paint through withShadow, which applies the global
 * alpha and draws the shadow. takeImage and takePixels hand the result over; their rvalue forms
 * leave the context empty.
 */
#include "gfx/Context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "gfx/AttributedString.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"

namespace gfx {

// One save level of drawing settings. transform holds only the user transform, without the device
// scale.
struct Context::State {
  Color fill = Color::black();
  Color stroke = Color::black();
  StrokeStyle strokeStyle;
  double alpha = 1;
  bool antialias = true;
  std::optional<Shadow> shadow;
  BlendMode blendMode = BlendMode::Normal;
  InterpolationQuality interpolation = InterpolationQuality::Default;
  AffineTransform transform;
};

namespace {

// The 1e-9 slack keeps floating error such as 300.0000000001 from becoming 301 pixels. Real
// fractions still round up, so 10.2 points at scale 2 gives 21 pixels. Negative sizes give 0.
int pixelsFor(double points, double scale) {
  return std::max(0, static_cast<int>(std::ceil(points * scale - 1e-9)));
}

void setSource(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void appendPath(cairo_t* cr, const Path& path) {
  // Starts a fresh path so nothing left in cairo's current path joins this one.
  cairo_new_path(cr);
  Point last{};
  for (const auto& e : path.elements()) {
    const auto& p = e.points;
    switch (e.type) {
      case PathElement::Type::MoveTo: cairo_move_to(cr, p[0].x, p[0].y); last = p[0]; break;
      case PathElement::Type::LineTo: cairo_line_to(cr, p[0].x, p[0].y); last = p[0]; break;
      case PathElement::Type::QuadCurveTo: {
        // cairo has no quadratic curves. The cubic's control points lie two thirds of the way from
        // each end toward the quad control point, which traces the same curve.
        Point c1{last.x + 2.0 / 3 * (p[0].x - last.x), last.y + 2.0 / 3 * (p[0].y - last.y)};
        Point c2{p[1].x + 2.0 / 3 * (p[0].x - p[1].x), p[1].y + 2.0 / 3 * (p[0].y - p[1].y)};
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p[1].x, p[1].y);
        last = p[1];
        break;
      }
      case PathElement::Type::CurveTo:
        cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        last = p[2];
        break;
      case PathElement::Type::Close: {
        cairo_close_path(cr);
        double x, y;
        // After closing, a following quad needs the point cairo reports as current rather than the
        // last point drawn.
        cairo_get_current_point(cr, &x, &y);
        last = {x, y};
        break;
      }
    }
  }
}

cairo_matrix_t toCairo(const AffineTransform& t) {
  cairo_matrix_t m;
  // Maps a, b, c, d, tx, ty onto cairo's xx, yx, xy, yy, x0, y0.
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  return m;
}

// Three box passes approximate a Gaussian of the given sigma (in pixels).
void blurAlpha(unsigned char* data, int width, int height, int stride, double sigma) {
  // Blurs below half a pixel are skipped.
  if (sigma < 0.5) return;
  // Box radius for the given sigma: sigma 2 gives (√17 − 1) / 2 ≈ 1.56, so radius 2 and a window
  // of 5 pixels. Small sigmas still get at least radius 1.
  int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
  // Each pass copies its row or column here first, so later reads are not affected by values
  // already written.
  std::vector<unsigned char> line(static_cast<std::size_t>(std::max(width, height)));
  auto pass = [&](unsigned char* start, int count, int step) {
    for (int i = 0; i < count; ++i) line[i] = start[i * step];
    int sum = 0, window = 2 * radius + 1;
    // Pixels outside the image count as zero, so blurred edges fade toward transparent.
    for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < count) ? line[i] : 0;
    for (int i = 0; i < count; ++i) {
      // Integer division truncates, so every pass can lose a little coverage.
      start[i * step] = static_cast<unsigned char>(sum / window);
      int out = i - radius, in = i + radius + 1;
      if (out >= 0) sum -= line[out];
      if (in < count) sum += line[in];
    }
  };
  // Each round runs a horizontal pass and then a vertical pass; three rounds of box blur stand in
  // for one Gaussian.
  for (int round = 0; round < 3; ++round) {
    for (int y = 0; y < height; ++y) pass(data + y * stride, width, 1);
    for (int x = 0; x < width; ++x) pass(data + x, height, stride);
  }
}

// How a bitmap's unit square maps from the upright picture's unit square.
AffineTransform orientationMapping(ImageOrientation o) {
  // Each mapping sends the unit square to itself, so drawImage can wrap it between the
  // destination's size and the bitmap's pixel size.
  switch (o) {
    case ImageOrientation::Up: return {1, 0, 0, 1, 0, 0};
    case ImageOrientation::Down: return {-1, 0, 0, -1, 1, 1};
    case ImageOrientation::Right: return {0, -1, 1, 0, 0, 1};
    case ImageOrientation::Left: return {0, 1, -1, 0, 1, 0};
    case ImageOrientation::UpMirrored: return {-1, 0, 0, 1, 1, 0};
    case ImageOrientation::DownMirrored: return {1, 0, 0, -1, 0, 1};
    case ImageOrientation::LeftMirrored: return {0, 1, 1, 0, 0, 0};
    case ImageOrientation::RightMirrored: return {0, -1, -1, 0, 1, 1};
  }
  // An orientation outside the enum draws as Up.
  return {};
}

}  // namespace

// Any scale of zero or less becomes 1.
Context::Context(Size size, double scale, bool opaque)
    : size_(size), scale_(scale > 0 ? scale : 1), opaque_(opaque),
      operations_(std::make_shared<std::vector<DrawOperation>>()) {
  pixelWidth_ = pixelsFor(size.width, scale_);
  pixelHeight_ = pixelsFor(size.height, scale_);
  // Words filled here once, rather than zeroed by the surface and then painted over.
  pixels_ = PixelBuffer::allocate(static_cast<std::size_t>(pixelWidth_) * pixelHeight_);
  // Without memory for its pixels the context is an empty one: it draws nothing and gives no image.
  if (pixels_.size() != static_cast<std::size_t>(pixelWidth_) * pixelHeight_) pixelWidth_ = pixelHeight_ = 0;
  // ARGB32 keeps alpha in the top byte, so an opaque context starts as solid black and any other
  // starts fully transparent.
  std::fill_n(pixels_.data(), pixels_.size(), opaque_ ? 0xff000000u : 0u);
  // Rows of 32-bit pixels need no padding.
  surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_.data()),
                                                 CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_, pixelWidth_ * 4);
  // The surface draws straight into pixels_, which must stay in place until takePixels or the
  // destructor releases the surface.
  cr_ = cairo_create(surface_);
  // The base state entry; restore never pops it.
  states_.emplace_back();
  // Drawing coordinates are in points, and this scale turns them into device pixels.
  cairo_matrix_t m = toCairo(AffineTransform::scale(scale_, scale_));
  cairo_set_matrix(cr_, &m);
}

Context::~Context() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// The current settings are the top of the stack.
Context::State& Context::state() { return states_.back(); }
const Context::State& Context::state() const { return states_.back(); }

void Context::save() {
  cairo_save(cr_);
  // The new level starts as a copy, so changes after save can be undone by restore.
  states_.push_back(states_.back());
}

void Context::restore() {
  // The pop and cairo_restore go together, keeping the state stack and cairo's stack the same
  // depth.
  if (states_.size() < 2) return;  // unbalanced restores are ignored, as on the phone
  states_.pop_back();
  cairo_restore(cr_);
}

void Context::concat(const AffineTransform& t) {
  // Only the user transform is stored. The cairo matrix is rebuilt from it and the device scale,
  // so transform() reports point-space values.
  state().transform = t.concat(state().transform);
  cairo_matrix_t m = toCairo(state().transform.concat(AffineTransform::scale(scale_, scale_)));
  cairo_set_matrix(cr_, &m);
}

void Context::translate(double dx, double dy) { concat(AffineTransform::translation(dx, dy)); }
void Context::rotate(double angle) { concat(AffineTransform::rotation(angle)); }
void Context::scale(double sx, double sy) { concat(AffineTransform::scale(sx, sy)); }
AffineTransform Context::transform() const { return state().transform; }

void Context::clip(const Path& path, FillRule rule) {
  // The clip is recorded before it is applied, in call order like every other operation.
  record([&] {
    auto op = currentOperation(DrawOperation::Kind::Clip);
    op.path = path;
    op.fillRule = rule;
    return op;
  }());
  appendPath(cr_, path);
  cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  // The clip lives in cairo's state, so restore lifts it. The fill rule set here stays on cr_
  // until the next fill sets its own.
  cairo_clip(cr_);
}

void Context::clipToRect(const Rect& rect) { clip(Path::rect(rect)); }

void Context::setFillColor(Color c) { state().fill = c; }
void Context::setStrokeColor(Color c) { state().stroke = c; }
Color Context::fillColor() const { return state().fill; }
Color Context::strokeColor() const { return state().stroke; }
void Context::setLineWidth(double width) { state().strokeStyle.width = width; }
void Context::setLineCap(LineCap cap) { state().strokeStyle.cap = cap; }
void Context::setLineJoin(LineJoin join) { state().strokeStyle.join = join; }
void Context::setMiterLimit(double limit) { state().strokeStyle.miterLimit = limit; }
void Context::setLineDash(double phase, std::vector<double> lengths) {
  state().strokeStyle.dash = std::move(lengths);
  state().strokeStyle.dashPhase = phase;
}
const StrokeStyle& Context::strokeStyle() const { return state().strokeStyle; }
// Out-of-range alpha is clamped, so 1.5 becomes 1 and -0.2 becomes 0.
void Context::setAlpha(double alpha) { state().alpha = std::clamp(alpha, 0.0, 1.0); }
void Context::setAntialias(bool on) {
  state().antialias = on;
  // Antialias also goes straight to cairo, so cairo's save and restore keep it in step with the
  // state stack.
  cairo_set_antialias(cr_, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}
void Context::setInterpolationQuality(InterpolationQuality quality) { state().interpolation = quality; }

void Context::setBlendMode(BlendMode mode) {
  state().blendMode = mode;
  // Clear maps to cairo's clear operator. Every other blend mode is recorded but draws as plain
  // source-over.
  cairo_set_operator(cr_, mode == BlendMode::Clear ? CAIRO_OPERATOR_CLEAR : CAIRO_OPERATOR_OVER);
}
BlendMode Context::blendMode() const { return state().blendMode; }
void Context::setShadow(Size offset, double blur, Color color) {
  // Setting a shadow with a clear colour removes the shadow instead of storing an invisible one.
  if (color.isClear()) {
    state().shadow.reset();
  } else {
    state().shadow = Shadow{offset, blur, color};
  }
}

DrawOperation Context::currentOperation(DrawOperation::Kind kind) const {
  DrawOperation op;
  op.kind = kind;
  // Stroke operations snapshot the stroke colour and style. All other kinds take the fill colour
  // and keep a default stroke style.
  op.color = kind == DrawOperation::Kind::Stroke ? state().stroke : state().fill;
  if (kind == DrawOperation::Kind::Stroke) op.stroke = state().strokeStyle;
  op.transform = state().transform;
  op.alpha = state().alpha;
  op.antialias = state().antialias;
  op.shadow = state().shadow;
  op.blendMode = state().blendMode;
  return op;
}

// operations_ is shared so the rvalue takeImage can give the whole record to the image without
// copying it.
void Context::record(DrawOperation op) { operations_->push_back(std::move(op)); }

// Runs paint(cr) with the global alpha and, under it, the shadow of what it paints.
template <class Paint>
void Context::withShadow(Paint paint) {
  // An eraser casts no shadow, and a faded group would only erase inside itself.
  if (state().blendMode == BlendMode::Clear) {
    paint(cr_);
    return;
  }
  // With alpha below 1, the paint and its shadow are drawn into a group and faded once together.
  // Overlapping parts therefore do not stack their transparency.
  bool fade = state().alpha < 1;
  if (fade) cairo_push_group(cr_);
  // A context without pixels skips the shadow, since a mask of zero size cannot be made.
  if (const auto& shadow = state().shadow; shadow && pixelWidth_ > 0 && pixelHeight_ > 0) {
    // The mask covers the whole device. It holds only the coverage and alpha of what paint draws,
    // so a half-transparent fill casts a lighter shadow.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, pixelWidth_, pixelHeight_);
    cairo_t* mc = cairo_create(mask);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // The mask gets the same matrix and antialiasing as the real drawing, so the shape lands on
    // the same pixels. It does not get cr_'s clip; the clip applies only when the mask is painted
    // onto cr_.
    cairo_set_matrix(mc, &m);
    cairo_set_antialias(mc, cairo_get_antialias(cr_));
    paint(mc);
    cairo_destroy(mc);
    // Flush before reading the mask's bytes directly, and mark dirty after writing them, so cairo
    // sees the blurred data.
    cairo_surface_flush(mask);
    // The blur radius in points is halved to give sigma and then scaled to pixels. A blur of 4 at
    // scale 2 gives sigma 4.
    blurAlpha(cairo_image_surface_get_data(mask), pixelWidth_, pixelHeight_,
              cairo_image_surface_get_stride(mask), shadow->blur / 2 * scale_);
    cairo_surface_mark_dirty(mask);
    cairo_save(cr_);
    // The mask is already in device pixels, so the offset is scaled by hand. It is not affected by
    // the current transform.
    cairo_identity_matrix(cr_);
    setSource(cr_, shadow->color);
    cairo_mask_surface(cr_, mask, shadow->offset.width * scale_, shadow->offset.height * scale_);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
  }
  // The shape itself is painted after its shadow, so it lies on top.
  paint(cr_);
  if (fade) {
    cairo_pop_group_to_source(cr_);
    // The group is faded by alpha only, with the shadow inside it.
    cairo_paint_with_alpha(cr_, state().alpha);
  }
}

void Context::fillOrStroke(const Path& path, DrawOperation::Kind kind, FillRule rule) {
  auto op = currentOperation(kind);
  op.path = path;
  op.fillRule = rule;
  // The operation is recorded even when the drawing adds no pixels.
  record(op);
  // Refers to the current state, which nothing changes while withShadow runs the lambda.
  const State& s = state();
  withShadow([&](cairo_t* cr) {
    appendPath(cr, path);
    if (kind == DrawOperation::Kind::Fill) {
      setSource(cr, s.fill);
      cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr);
      return;
    }
    const StrokeStyle& st = s.strokeStyle;
    setSource(cr, s.stroke);
    cairo_set_line_width(cr, st.width);
    cairo_set_line_cap(cr, st.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                           : st.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                       : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, st.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                            : st.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                         : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, st.miterLimit);
    // An empty dash list turns dashing off.
    cairo_set_dash(cr, st.dash.data(), static_cast<int>(st.dash.size()), st.dashPhase);
    cairo_stroke(cr);
  });
}

void Context::fillPath(const Path& path, FillRule rule) { fillOrStroke(path, DrawOperation::Kind::Fill, rule); }
void Context::strokePath(const Path& path) { fillOrStroke(path, DrawOperation::Kind::Stroke, FillRule::NonZero); }
void Context::fillRect(const Rect& rect) { fillPath(Path::rect(rect)); }
void Context::strokeRect(const Rect& rect) { strokePath(Path::rect(rect)); }
void Context::fillEllipse(const Rect& rect) { fillPath(Path::oval(rect)); }
void Context::strokeEllipse(const Rect& rect) { strokePath(Path::oval(rect)); }

// Erases to transparent whatever the blend mode, alpha or shadow. save and restore put back the
// operator setBlendMode chose.
void Context::clearRect(const Rect& rect) {
  auto op = currentOperation(DrawOperation::Kind::Clear);
  op.path = Path::rect(rect);
  record(op);
  cairo_save(cr_);
  appendPath(cr_, op.path);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

namespace {

// Adds the stops in the order given and returns the same pattern; the caller destroys it.
cairo_pattern_t* gradientPattern(cairo_pattern_t* pattern, const Gradient& g) {
  for (const auto& stop : g.stops) {
    cairo_pattern_add_color_stop_rgba(pattern, stop.location, stop.color.r, stop.color.g, stop.color.b,
                                      stop.color.a);
  }
  return pattern;
}

}  // namespace

void Context::drawLinearGradient(const Gradient& gradient, Point start, Point end, unsigned options) {
  auto op = currentOperation(DrawOperation::Kind::LinearGradient);
  op.gradient = gradient;
  op.startPoint = start;
  op.endPoint = end;
  op.gradientOptions = options;
  record(op);
  // Extension flags: with neither set, the gradient shows only between start and end. With both
  // set, the end colours pad outward on each side.
  bool before = options & kGradientDrawsBeforeStart, after = options & kGradientDrawsAfterEnd;
  withShadow([&](cairo_t* cr) {
    cairo_save(cr);
    cairo_pattern_t* p = gradientPattern(cairo_pattern_create_linear(start.x, start.y, end.x, end.y), gradient);
    cairo_pattern_set_extend(p, before || after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    double len = std::hypot(end.x - start.x, end.y - start.y);
    // With one flag, padding is turned on for both sides and the half-plane past the other end is
    // clipped away. If start equals end, nothing is clipped.
    if ((before != after) && len > 0) {
      // One end extends: clip away the half-plane beyond the other end.
      Point u{(end.x - start.x) / len, (end.y - start.y) / len}, n{-u.y, u.x};
      // A 2e6 × 1e6 rectangle stands in for the half-plane.
      const double far = 1e6;
      // For start (0, 0), end (100, 0) with only before set: u = (1, 0) and the edge is at x =
      // 100. The rectangle reaches from there toward −x, so only x ≤ 100 is painted.
      Point edge = before ? end : start;
      double dir = before ? -1 : 1;
      Path half;
      half.moveTo({edge.x + n.x * far, edge.y + n.y * far});
      half.lineTo({edge.x - n.x * far, edge.y - n.y * far});
      half.lineTo({edge.x - n.x * far + dir * u.x * far, edge.y - n.y * far + dir * u.y * far});
      half.lineTo({edge.x + n.x * far + dir * u.x * far, edge.y + n.y * far + dir * u.y * far});
      half.close();
      appendPath(cr, half);
      cairo_clip(cr);
    }
    cairo_set_source(cr, p);
    // With no path, paint covers the whole clip area. save and restore keep the half-plane clip
    // from outlasting this call.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  });
}

void Context::drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius,
                                 Point endCenter, double endRadius, unsigned options) {
  auto op = currentOperation(DrawOperation::Kind::RadialGradient);
  op.gradient = gradient;
  op.startPoint = startCenter;
  op.endPoint = endCenter;
  op.startRadius = startRadius;
  op.endRadius = endRadius;
  op.gradientOptions = options;
  record(op);
  withShadow([&](cairo_t* cr) {
    cairo_pattern_t* p = gradientPattern(
        cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y, endRadius),
        gradient);
    // Any non-zero options pad both circles; there is no one-sided case here.
    cairo_pattern_set_extend(p, options ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
  });
}

void Context::drawImage(const std::shared_ptr<const Image>& image, Point point) {
  if (!image) return;
  // The destination rect is the image's size in points, placed at the point.
  drawImage(image, Rect{point, image->size()});
}

void Context::drawImage(const std::shared_ptr<const Image>& image, const Rect& rect, double alpha) {
  if (!image) return;
  auto op = currentOperation(DrawOperation::Kind::Image);
  op.image = image;
  op.rect = rect;
  op.alpha *= alpha;
  // Recorded before the checks below, so an empty rect or an image without pixels still appears in
  // the operation list.
  record(op);
  Rect dst = rect.standardized();
  // No pixels: a picture that failed late where not even its clear words could be mapped.
  if (dst.isEmpty() || !image->argbPixels()) return;
  int pw = image->pixelWidth(), ph = image->pixelHeight();
  // Wraps the image's pixels without copying them. source only borrows the buffer and is destroyed
  // at the end of this call.
  cairo_surface_t* source = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image->argbPixels())), CAIRO_FORMAT_ARGB32, pw,
      ph, pw * 4);
  // Draws the source pixels `src` into `to`, stretched or tiled at the image's scale.
  auto piece = [&](cairo_t* cr, Rect src, Rect to, bool tile, const AffineTransform* mapping) {
    // Nine-slice pieces squeezed to nothing, for example when caps exceed the destination, are
    // skipped.
    if (src.width() <= 0 || src.height() <= 0 || to.width() <= 0 || to.height() <= 0) return;
    // A sub-surface sampled past its edges (padding, a filter's reach) is copied whole by
    // cairo at every fill: a phone photo's 32 MB per frame, which malloc then keeps. The
    // whole picture is drawn from its own surface.
    const bool whole = src == Rect(0, 0, pw, ph);
    // A sub-surface's origin is the corner of src, so pattern coordinates below count from that
    // corner.
    cairo_surface_t* sub = whole ? cairo_surface_reference(source)
                                 : cairo_surface_create_for_rectangle(source, src.x(), src.y(), src.width(), src.height());
    cairo_pattern_t* p = cairo_pattern_create_for_surface(sub);
    // The pattern matrix maps user space to source pixels.
    AffineTransform m;
    if (mapping) {
      m = *mapping;
    } else if (tile) {
      // When tiling, each point covers scale pixels, and tiles start at the piece's origin.
      m = AffineTransform::translation(-to.x(), -to.y()).concat(AffineTransform::scale(image->scale(), image->scale()));
    } else {
      // When stretching, a 30-pixel src drawn into a 15-point piece gives a factor of 2, so point
      // 7.5 into the piece samples pixel 15.
      m = AffineTransform::translation(-to.x(), -to.y())
              .concat(AffineTransform::scale(src.width() / to.width(), src.height() / to.height()));
    }
    cairo_matrix_t cm = toCairo(m);
    cairo_pattern_set_matrix(p, &cm);
    // Padding repeats edge pixels where sampling reaches past src, instead of fading to
    // transparent.
    cairo_pattern_set_extend(p, tile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    if (state().interpolation == InterpolationQuality::Default) {
      // Source pixels per device pixel along each axis.
      cairo_matrix_t device;
      cairo_get_matrix(cr, &device);
      double perUserX = std::hypot(cm.xx, cm.yx), perUserY = std::hypot(cm.xy, cm.yy);
      double deviceX = std::hypot(device.xx, device.yx), deviceY = std::hypot(device.xy, device.yy);
      // Bilinear filtering is used only when shrinking by at least 1.25 source pixels per device
      // pixel. For example, 3000 pixels into 300 points at scale 2 gives 10 / 2 = 5.
      if (deviceX > 0 && deviceY > 0 && std::max(perUserX / deviceX, perUserY / deviceY) >= 1.25) {
        cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
      }
    }
    cairo_set_source(cr, p);
    cairo_rectangle(cr, to.x(), to.y(), to.width(), to.height());
    cairo_fill(cr);
    // Both were referenced or created here, so each is released once.
    cairo_pattern_destroy(p);
    cairo_surface_destroy(sub);
  };
  // The call's alpha and the context alpha combine, so 0.5 with 0.8 gives 0.4, applied once by the
  // outer group.
  double total = alpha * state().alpha;
  bool fade = total < 1;
  double savedAlpha = state().alpha;
  // Setting alpha to 1 stops withShadow from opening a second faded group. The real value returns
  // after painting.
  state().alpha = 1;  // folded into `total` below
  if (fade) cairo_push_group(cr_);
  withShadow([&](cairo_t* cr) {
    EdgeInsets caps = image->capInsets();
    // A non-resizable or rotated image is drawn as one piece by mapping. The destination maps to
    // the unit square, then through the orientation, then to bitmap pixels.
    if (!image->isResizable() || image->orientation() != ImageOrientation::Up) {
      // Destination unit square → upright unit square → bitmap pixels.
      AffineTransform m = AffineTransform::translation(-dst.x(), -dst.y())
                              .concat(AffineTransform::scale(1 / dst.width(), 1 / dst.height()))
                              .concat(orientationMapping(image->orientation()))
                              .concat(AffineTransform::scale(pw, ph));
      piece(cr, Rect(0, 0, pw, ph), dst, false, &m);
      return;
    }
    // Caps are in points, so they are scaled for source pixels. For a 30-pixel image at scale 2
    // with 5-point side caps drawn 100 points wide, xs is 0, 10, 20, 30 and xd is 0, 5, 95, 100.
    double s = image->scale();
    double xs[4] = {0, caps.left * s, pw - caps.right * s, static_cast<double>(pw)};
    double ys[4] = {0, caps.top * s, ph - caps.bottom * s, static_cast<double>(ph)};
    double xd[4] = {dst.minX(), dst.minX() + caps.left, dst.maxX() - caps.right, dst.maxX()};
    double yd[4] = {dst.minY(), dst.minY() + caps.top, dst.maxY() - caps.bottom, dst.maxY()};
    bool tile = image->resizingMode() == ImageResizingMode::Tile;
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        Rect src(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
        Rect to(xd[col], yd[row], xd[col + 1] - xd[col], yd[row + 1] - yd[row]);
        // In tile mode, only the middle row and column repeat. Corners are always stretched, which
        // for equal sizes is 1:1.
        piece(cr, src, to, tile && (row == 1 || col == 1), nullptr);
      }
    }
  });
  state().alpha = savedAlpha;
  if (fade) {
    cairo_pop_group_to_source(cr_);
    // The group holds the image and its shadow, faded once by the combined alpha.
    cairo_paint_with_alpha(cr_, total);
  }
  // The pixels still belong to the image; only the borrowing surface is released.
  cairo_surface_destroy(source);
}

void Context::drawText(const AttributedString& text, Point point) { TextLayout::draw(*this, text, point); }
void Context::drawText(const AttributedString& text, const Rect& rect) { TextLayout::draw(*this, text, rect); }

std::shared_ptr<Image> Context::drawnOnDemand(Size size, double scale, std::function<void(Context&)> draw) {
  // A scale of zero or less becomes 1, as in the constructor, so the announced pixel size matches
  // what the context produces.
  const double s = scale > 0 ? scale : 1;
  // Image::made gets the pixel size up front and a closure. Each time the closure runs, it builds
  // a new context of that size, lets draw fill it and returns the pixels.
  return Image::made(pixelsFor(size.width, s), pixelsFor(size.height, s), s, [size, s, draw = std::move(draw)] {
    Context context(size, s);
    draw(context);
    return std::move(context).takePixels();
  });
}

std::shared_ptr<Image> Context::takeImage() const& {
  // An empty context, including one whose pixels were already taken, yields no image.
  if (pixelWidth_ <= 0 || pixelHeight_ <= 0) return nullptr;
  cairo_surface_flush(surface_);
  auto pixels = PixelBuffer::allocate(pixels_.size());
  // If allocation fails, the result is null rather than a partly copied image.
  if (pixels.size() != pixels_.size()) return nullptr;
  std::copy(pixels_.begin(), pixels_.end(), pixels.data());
  auto image = Image::fromPixels(pixelWidth_, pixelHeight_, scale_, std::move(pixels));
  // Copies the operation record so the context can keep drawing and recording after this call.
  image->setDrawing(std::make_shared<const std::vector<DrawOperation>>(*operations_));
  return image;
}

std::shared_ptr<Image> Context::takeImage() && {
  if (pixelWidth_ <= 0 || pixelHeight_ <= 0) return nullptr;
  // The size is read before takePixels, because takePixels sets both dimensions to zero.
  const int width = pixelWidth_, height = pixelHeight_;
  auto image = Image::fromPixels(width, height, scale_, std::move(*this).takePixels());
  // The record moves to the image. takePixels does not touch operations_, so moving it afterwards
  // is still valid.
  image->setDrawing(std::move(operations_));
  return image;
}

PixelBuffer Context::takePixels() && {
  cairo_surface_flush(surface_);
  // The cairo objects are destroyed before the buffer moves out, so no surface is left pointing
  // into it.
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  // With zero dimensions, any later takeImage returns null.
  pixelWidth_ = pixelHeight_ = 0;
  return std::move(pixels_);
}

}  // namespace gfx
