#pragma once
#include <vector>

#include "gfx/DrawOperation.h"
#include "gfx/Path.h"
#include "ui/Layer.h"

namespace ui {

// A layer that fills and strokes a path. Stroke start and end (0..1 of the path's length)
// draw part of the stroke; when the layer stands alone they, the path, the line width and
// the colours animate implicitly.
class ShapeLayer : public Layer {
 public:
  const gfx::Path& path() const { return path_; }
  void setPath(gfx::Path p);
  // Clear means none.
  gfx::Color fillColor() const { return fillColor_; }
  void setFillColor(gfx::Color c);
  gfx::Color strokeColor() const { return strokeColor_; }
  void setStrokeColor(gfx::Color c);
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double w);
  double strokeStart() const { return strokeStart_; }
  void setStrokeStart(double s);
  double strokeEnd() const { return strokeEnd_; }
  void setStrokeEnd(double e);
  gfx::LineCap lineCap() const { return lineCap_; }
  void setLineCap(gfx::LineCap c) { lineCap_ = c; }
  gfx::LineJoin lineJoin() const { return lineJoin_; }
  void setLineJoin(gfx::LineJoin j) { lineJoin_ = j; }
  double miterLimit() const { return miterLimit_; }
  void setMiterLimit(double m) { miterLimit_ = m; }
  gfx::FillRule fillRule() const { return fillRule_; }
  void setFillRule(gfx::FillRule r) { fillRule_ = r; }
  const std::vector<double>& lineDashPattern() const { return dash_; }
  void setLineDashPattern(std::vector<double> d) { dash_ = std::move(d); }

  // The part of the path between stroke start and end.
  gfx::Path strokedPath() const;

  void drawContent(gfx::Context& context) const override;
  std::optional<gfx::Rect> contentExtent() const override { return std::nullopt; }
  std::optional<AnimationValue> valueForKeyPath(const std::string& keyPath) const override;
  bool setValueForKeyPath(const std::string& keyPath, const AnimationValue& value) override;
  std::shared_ptr<Layer> copyProperties() const override;

 protected:
  bool hasImplicitAnimation(const std::string& key) const override;
  // Copies the base and shape properties into `copy` (used by copyProperties overrides).
  void copyShapePropertiesInto(ShapeLayer& copy) const;

 private:
  gfx::Path path_;
  gfx::Color fillColor_ = gfx::Color::black();
  gfx::Color strokeColor_ = gfx::Color::clear();
  double lineWidth_ = 1;
  double strokeStart_ = 0;
  double strokeEnd_ = 1;
  gfx::LineCap lineCap_ = gfx::LineCap::Butt;
  gfx::LineJoin lineJoin_ = gfx::LineJoin::Miter;
  double miterLimit_ = 10;
  gfx::FillRule fillRule_ = gfx::FillRule::NonZero;
  std::vector<double> dash_;
};

}  // namespace ui
