#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Geometry.h"

namespace gfx {

enum class FillRule { NonZero, EvenOdd };

// Corners of a rectangle, as bit flags with the phone's values.
enum RectCorner : unsigned {
  kRectCornerTopLeft = 1 << 0,
  kRectCornerTopRight = 1 << 1,
  kRectCornerBottomLeft = 1 << 2,
  kRectCornerBottomRight = 1 << 3,
  kRectCornerAll = 0xf,
};

struct PathElement {
  enum class Type { MoveTo, LineTo, QuadCurveTo, CurveTo, Close };
  Type type = Type::MoveTo;
  // MoveTo/LineTo use points[0]; QuadCurveTo control, end; CurveTo control 1, control 2, end.
  std::array<Point, 3> points{};
  bool operator==(const PathElement&) const = default;
};

// A vector path in points. Arcs are stored as cubic curves, as the phone stores them.
class Path {
 public:
  static Path rect(const Rect& r);
  // Corner radius clamped to half the shorter side.
  static Path roundedRect(const Rect& r, double cornerRadius);
  static Path roundedRect(const Rect& r, unsigned corners, Size radii);
  static Path oval(const Rect& r);
  static Path arc(Point center, double radius, double startAngle, double endAngle, bool clockwise);

  void moveTo(Point p);
  void lineTo(Point p);
  // Angles in radians from the +x axis; clockwise is the visual direction on screen
  // (growing angles, since y grows downwards). Joins the current point with a line.
  void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  // The arc of the radius tangent to the lines current→p1 and p1→p2.
  void addArcToPoint(Point p1, Point p2, double radius);
  void addQuadCurve(Point control, Point end);
  void addCurve(Point control1, Point control2, Point end);
  void close();
  void addRect(const Rect& r);
  void addRoundedRect(const Rect& r, double cornerRadius);
  void addRoundedRect(const Rect& r, unsigned corners, Size radii);
  void addEllipse(const Rect& r);
  void addPath(const Path& other);

  bool isEmpty() const { return elements_.empty(); }
  std::optional<Point> currentPoint() const;
  // Tight bounds of the drawn outline (control points excluded); empty rect when empty.
  Rect bounds() const;
  bool contains(Point p, FillRule rule = FillRule::NonZero) const;
  Path transformed(const AffineTransform& t) const;
  const std::vector<PathElement>& elements() const { return elements_; }

  // The outline as polygons, curves flattened to within the tolerance (in points).
  std::vector<std::vector<Point>> flattened(double tolerance = 0.05) const;

  bool operator==(const Path&) const = default;

 private:
  std::vector<PathElement> elements_;
  std::optional<Point> current_;
  std::optional<Point> subpathStart_;
};

// "M0,0 L10,0 C… Z", for test messages and operation logs.
std::string toString(const Path& p);

}  // namespace gfx
