#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "gfx/Color.h"
#include "gfx/DrawOperation.h"
#include "gfx/Geometry.h"
#include "gfx/Gradient.h"
#include "gfx/Path.h"
#include "gfx/PixelBuffer.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class AttributedString;
class Image;

// How pictures drawn at another size are resampled. Default: bilinear, as the phone's layers
// draw their contents: Cairo's good filter is bilinear for shrinks to no less than three
// quarters, and from there on, where it averages at tens of milliseconds a frame for a phone
// photo in a cell, bilinear is asked for (from four fifths, clear of that edge). High:
// averaging from three quarters on, for a copy made once.
enum class InterpolationQuality { Default, High };

// A drawing context over a new bitmap of a size in points at a scale, with the phone's
// coordinates (origin top-left, y down, one unit one point). It draws with Cairo and
// records every drawing operation in order (operations()).
class Context {
 public:
  // An opaque context starts black; otherwise transparent.
  Context(Size size, double scale = 1, bool opaque = false);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  Size size() const { return size_; }
  double scale() const { return scale_; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  bool isOpaque() const { return opaque_; }

  void save();
  void restore();

  void translate(double dx, double dy);
  void rotate(double angle);
  void scale(double sx, double sy);
  void concat(const AffineTransform& t);
  // User space → points.
  AffineTransform transform() const;

  void clip(const Path& path, FillRule rule = FillRule::NonZero);
  void clipToRect(const Rect& rect);

  void setFillColor(Color c);
  void setStrokeColor(Color c);
  Color fillColor() const;
  Color strokeColor() const;
  void setLineWidth(double width);
  void setLineCap(LineCap cap);
  void setLineJoin(LineJoin join);
  void setMiterLimit(double limit);
  // Lengths in user units, on and off in turn; empty = solid.
  void setLineDash(double phase, std::vector<double> lengths);
  const StrokeStyle& strokeStyle() const;
  void setAlpha(double alpha);
  void setAntialias(bool on);
  void setInterpolationQuality(InterpolationQuality quality);
  // Clear ignores colour, alpha and shadow: each fill, stroke, image or text leaves its
  // area transparent, as an eraser would.
  void setBlendMode(BlendMode mode);
  BlendMode blendMode() const;
  // A clear colour turns the shadow off.
  void setShadow(Size offset, double blur, Color color = Color::black().withAlpha(1.0 / 3.0));

  void fillPath(const Path& path, FillRule rule = FillRule::NonZero);
  void strokePath(const Path& path);
  void fillRect(const Rect& rect);
  void strokeRect(const Rect& rect);
  void fillEllipse(const Rect& rect);
  void strokeEllipse(const Rect& rect);
  // Makes the rect transparent (whatever the alpha and shadow).
  void clearRect(const Rect& rect);

  void drawLinearGradient(const Gradient& gradient, Point start, Point end, unsigned options = 0);
  void drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius,
                          Point endCenter, double endRadius, unsigned options = 0);

  // The image upright (its orientation applied) in the rect; a resizable image keeps its
  // caps and stretches or tiles the middle. Nothing for nullptr.
  void drawImage(const std::shared_ptr<const Image>& image, const Rect& rect, double alpha = 1);
  // The image at its own size at the point.
  void drawImage(const std::shared_ptr<const Image>& image, Point point);

  // Text through TextLayout: at a point on unlimited lines, or laid out in a rect.
  void drawText(const AttributedString& text, Point point);
  void drawText(const AttributedString& text, const Rect& rect);

  const std::vector<DrawOperation>& operations() const { return *operations_; }
  // A snapshot of the pixels (and of the operations so far) as an image at this scale;
  // nullptr for an empty size.
  std::shared_ptr<Image> takeImage() const&;
  // The same without a copy, for a context that is done: the image takes over the pixels
  // and the operations, and the context is left with nothing to draw into.
  std::shared_ptr<Image> takeImage() &&;

  // An image of `size` at `scale` that `draw` paints into a clear context the first time its
  // pixels are asked for, on that thread, or never if nobody asks: for pictures made ahead
  // that may not show. `draw` must only use what it holds (no views or other main-thread
  // state), and leaves the image's drawing() empty.
  static std::shared_ptr<Image> drawnOnDemand(Size size, double scale, std::function<void(Context&)> draw);

  // For drawing services of this library (text) and the renderer.
  cairo_t* cairo() const { return cr_; }
  void record(DrawOperation op);
  // The state an operation made now would carry.
  DrawOperation currentOperation(DrawOperation::Kind kind) const;

 private:
  // The pixels of a context that is done, which is left with nothing to draw into.
  PixelBuffer takePixels() &&;
  struct State;
  State& state();
  const State& state() const;
  template <class Paint> void withShadow(Paint paint);
  void fillOrStroke(const Path& path, DrawOperation::Kind kind, FillRule rule);

  Size size_;
  double scale_ = 1;
  bool opaque_ = false;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  // The surface draws into these words, so a finished context hands them over as they are.
  PixelBuffer pixels_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::vector<State> states_;
  std::shared_ptr<std::vector<DrawOperation>> operations_;
};

}  // namespace gfx
