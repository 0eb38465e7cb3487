#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "gfx/Gradient.h"
#include "gfx/Path.h"

namespace gfx {

class Image;

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
// How what is drawn meets what is there: painted over it, or punching it out to transparent
// wherever the shape covers (partly, at antialiased edges).
enum class BlendMode { Normal, Clear };

struct StrokeStyle {
  double width = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  double miterLimit = 10;
  std::vector<double> dash;  // empty = solid
  double dashPhase = 0;
  bool operator==(const StrokeStyle&) const = default;
};

// A shadow with an offset in points that the context's transform does not turn.
struct Shadow {
  Size offset;
  double blur = 0;
  Color color = Color::black().withAlpha(1.0 / 3.0);
  bool operator==(const Shadow&) const = default;
};

// One thing a Context did, with the state it was done in, so tests can read a drawing.
struct DrawOperation {
  enum class Kind { Fill, Stroke, Clip, Clear, LinearGradient, RadialGradient, Image, Text };
  Kind kind = Kind::Fill;

  Path path;                  // Fill, Stroke, Clip, Clear (a rect path)
  FillRule fillRule = FillRule::NonZero;
  Color color;                // fill or stroke colour; text colour of the first run
  StrokeStyle stroke;         // Stroke
  AffineTransform transform;  // user space → points at the time
  double alpha = 1;
  bool antialias = true;
  std::optional<Shadow> shadow;
  BlendMode blendMode = BlendMode::Normal;

  Rect rect;                  // Image: destination; Text: the laid-out box
  std::shared_ptr<const Image> image;
  std::string text;
  Font font;                  // Text: font of the first run

  Gradient gradient;
  Point startPoint, endPoint;
  double startRadius = 0, endRadius = 0;
  unsigned gradientOptions = 0;
};

// One line such as "fill M0,0 L10,0 L10,10 L0,10 Z rgba(1.000, 0.000, 0.000, 1.000)";
// only state that differs from the defaults is written.
std::string toString(const DrawOperation& op);

}  // namespace gfx
