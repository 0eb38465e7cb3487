#include "ui/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cairo.h>
#include <fstream>
#include <utility>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Path.h"
#include "ui/Application.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

gfx::Rect contentsRect(const gfx::Rect& b, gfx::Size img, ContentsGravity g) {
  auto place = [&](double x, double y) { return gfx::Rect{x, y, img.width, img.height}; };
  double left = b.x(), top = b.y(), right = b.maxX() - img.width, bottom = b.maxY() - img.height;
  double cx = b.midX() - img.width / 2, cy = b.midY() - img.height / 2;
  switch (g) {
    case ContentsGravity::Resize: return b;
    case ContentsGravity::ResizeAspect:
    case ContentsGravity::ResizeAspectFill: {
      if (img.width <= 0 || img.height <= 0) return b;
      double sx = b.width() / img.width, sy = b.height() / img.height;
      double s = g == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
      double w = img.width * s, h = img.height * s;
      return {b.midX() - w / 2, b.midY() - h / 2, w, h};
    }
    case ContentsGravity::Center: return place(cx, cy);
    case ContentsGravity::Top: return place(cx, top);
    case ContentsGravity::Bottom: return place(cx, bottom);
    case ContentsGravity::Left: return place(left, cy);
    case ContentsGravity::Right: return place(right, cy);
    case ContentsGravity::TopLeft: return place(left, top);
    case ContentsGravity::TopRight: return place(right, top);
    case ContentsGravity::BottomLeft: return place(left, bottom);
    case ContentsGravity::BottomRight: return place(right, bottom);
  }
  return b;
}

namespace {
// A picture shrunk to four fifths or less, either way, is drawn from a copy of the pixels it
// covers, made once: scaled into a cell every frame, a phone photo costs tens of
// milliseconds (from a shrink to three quarters Cairo's filter averages: 19 ms a frame for a
// 1080×1440 picture in a 750-pixel square), its copy one. Only where a point is drawn as a
// point: a picture zoomed, or animated in scale, is drawn whole rather than copied at every
// step. Until the copy is there, the picture is.
std::shared_ptr<const gfx::Image> pictureToDraw(const gfx::Context& ctx, std::shared_ptr<const gfx::Image> img,
                                                const gfx::Rect& rect) {
  const gfx::AffineTransform t = ctx.transform();
  if (img->isResizable() || t.b != 0 || t.c != 0 || std::abs(std::abs(t.a) - 1) > 1e-9 ||
      std::abs(std::abs(t.d) - 1) > 1e-9) {
    return img;
  }
  const long width = std::lround(rect.width() * ctx.scale()), height = std::lround(rect.height() * ctx.scale());
  const double uprightWidth = img->size().width * img->scale(), uprightHeight = img->size().height * img->scale();
  constexpr double kShrinkCopied = 1.25;  // source pixels per device pixel
  if (width <= 0 || height <= 0 ||
      (uprightWidth < kShrinkCopied * width && uprightHeight < kShrinkCopied * height)) {
    return img;
  }
  auto copy = img->displayCopy(static_cast<int>(width), static_cast<int>(height), ctx.scale());
  return copy ? copy : img;
}

gfx::Path outline(const Layer& p) {
  return p.cornerRadius() > 0 ? gfx::Path::roundedRect(p.bounds(), p.cornerRadius()) : gfx::Path::rect(p.bounds());
}

// What the layer's tree may paint, in its bounds space; nullopt: anywhere.
std::optional<gfx::Rect> paintedExtent(const Layer& model, const Layer& p) {
  std::optional<gfx::Rect> own = p.contentExtent();
  if (!own) return std::nullopt;
  gfx::Rect extent = own->unionWith(p.bounds());
  if (auto img = p.contents(); img && !p.masksToBounds()) {
    extent = extent.unionWith(contentsRect(p.bounds(), img->size(), p.contentsGravity()));
  }
  if (p.masksToBounds()) return extent;  // contents and sublayers stay in the bounds
  for (const auto& s : model.sublayers()) {
    if (s->isHidden()) continue;
    auto sp = s->presentationLayer();
    auto sub = paintedExtent(*s, *sp);
    if (!sub) return std::nullopt;
    extent = extent.unionWith(sp->transformToSuperlayer().apply(*sub));
  }
  return extent;
}

// Clips to the device pixels that `extent` (in user space) touches, so a group pushed next
// is only as large as what will be painted into it, and edges stay as they were.
void clipToDevicePixels(cairo_t* cr, const gfx::Rect& extent) {
  double xs[4] = {extent.minX(), extent.maxX(), extent.minX(), extent.maxX()};
  double ys[4] = {extent.minY(), extent.minY(), extent.maxY(), extent.maxY()};
  double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr, &xs[i], &ys[i]);
    left = std::min(left, xs[i]);
    right = std::max(right, xs[i]);
    top = std::min(top, ys[i]);
    bottom = std::max(bottom, ys[i]);
  }
  // A pixel of antialiasing on each side.
  left = std::floor(left) - 1;
  top = std::floor(top) - 1;
  right = std::ceil(right) + 1;
  bottom = std::ceil(bottom) + 1;
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_clip(cr);
  cairo_set_matrix(cr, &saved);
}

// Draws the layer's own content and its sublayers in its bounds space.
void drawBody(gfx::Context& ctx, const Layer& model, const Layer& p) {
  gfx::Rect b = p.bounds();
  if (!p.backgroundColor().isClear()) {
    ctx.setFillColor(p.backgroundColor());
    ctx.fillPath(outline(p));
  }
  if (auto img = p.contents()) {
    ctx.save();
    if (p.masksToBounds()) ctx.clip(outline(p));
    gfx::Rect rect = contentsRect(b, img->size(), p.contentsGravity());
    ctx.drawImage(pictureToDraw(ctx, img, rect), rect);
    ctx.restore();
  }
  if (View* v = model.owningView(); v && v->overridesDraw()) {
    ctx.save();
    // What a view draws lands in a backing store of its bounds' size.
    ctx.clipToRect(b);
    v->draw(ctx, b);
    ctx.restore();
  }
  if (p.drawsInOwnStore()) {
    ctx.save();
    ctx.clipToRect(b);
    cairo_push_group(ctx.cairo());
    p.drawContent(ctx);
    cairo_pop_group_to_source(ctx.cairo());
    cairo_paint(ctx.cairo());
    ctx.restore();
  } else {
    p.drawContent(ctx);
  }
  const_cast<Layer&>(model).didDisplay();

  std::vector<const Layer*> subs;
  for (const auto& s : model.sublayers()) subs.push_back(s.get());
  std::stable_sort(subs.begin(), subs.end(), [](const Layer* a, const Layer* c) { return a->zPosition() < c->zPosition(); });
  if (!subs.empty()) {
    ctx.save();
    if (p.masksToBounds()) ctx.clip(outline(p));
    for (const Layer* s : subs) Renderer::drawLayer(ctx, *s);
    ctx.restore();
  }
  if (p.borderWidth() > 0 && !p.borderColor().isClear()) {
    double w = p.borderWidth();
    gfx::Rect inner = b.insetBy(w / 2, w / 2);
    double r = std::max(0.0, p.cornerRadius() - w / 2);
    ctx.setStrokeColor(p.borderColor());
    ctx.setLineWidth(w);
    ctx.strokePath(r > 0 ? gfx::Path::roundedRect(inner, r) : gfx::Path::rect(inner));
  }
}
}  // namespace

void Renderer::drawLayer(gfx::Context& ctx, const Layer& layer) {
  if (layer.isHidden()) return;
  auto p = layer.presentationLayer();
  if (p->opacity() <= 0) return;
  cairo_t* cr = ctx.cairo();
  ctx.save();
  ctx.concat(p->transformToSuperlayer());
  bool group = p->opacity() < 1 || p->mask();
  if (group) {
    if (auto extent = paintedExtent(layer, *p)) clipToDevicePixels(cr, *extent);
    cairo_push_group(cr);
  }
  drawBody(ctx, layer, *p);
  if (group) {
    cairo_pattern_t* content = cairo_pop_group(cr);
    if (auto mask = p->mask()) {
      cairo_push_group(cr);
      drawLayer(ctx, *mask);
      cairo_pattern_t* alpha = cairo_pop_group(cr);
      cairo_push_group(cr);
      cairo_set_source(cr, content);
      cairo_mask(cr, alpha);
      cairo_pattern_destroy(alpha);
      cairo_pattern_destroy(content);
      content = cairo_pop_group(cr);
    }
    cairo_set_source(cr, content);
    cairo_paint_with_alpha(cr, p->opacity());
    cairo_pattern_destroy(content);
  }
  ctx.restore();
}

std::shared_ptr<gfx::Image> Renderer::renderScreen() {
  auto& app = Application::shared();
  app.layoutWindows();
  const Screen& screen = Screen::main();
  // An opaque context starts black: what no window covers.
  gfx::Context ctx(screen.bounds().size, screen.scale(), true);
  for (const auto& w : app.windows()) drawLayer(ctx, *w->layer());
  return std::move(ctx).takeImage();
}

std::shared_ptr<gfx::Image> Renderer::renderView(const View& view, double scale) {
  const_cast<View&>(view).layoutIfNeeded();
  gfx::Rect b = view.bounds();
  gfx::Context ctx(b.size, scale, false);
  const Layer& layer = *view.layer();
  // Draw the view at the origin of its own bounds, whatever its place in a tree.
  ctx.translate(-b.x(), -b.y());
  auto p = layer.presentationLayer();
  ctx.concat(p->transformToSuperlayer().inverted());
  drawLayer(ctx, layer);
  return std::move(ctx).takeImage();
}

bool Renderer::writePNG(const gfx::Image& image, const std::string& path) {
  std::string bytes = image.encodePNG();
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace ui
