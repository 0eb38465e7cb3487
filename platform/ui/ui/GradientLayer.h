#pragma once
#include <vector>

#include "ui/Layer.h"

namespace ui {

// An axial gradient over the bounds, from startPoint to endPoint in unit coordinates
// (top centre to bottom centre by default), extended past both ends.
class GradientLayer : public Layer {
 public:
  const std::vector<gfx::Color>& colors() const { return colors_; }
  void setColors(std::vector<gfx::Color> c) { colors_ = std::move(c); }
  // Evenly spread when empty or not one per colour.
  const std::vector<double>& locations() const { return locations_; }
  void setLocations(std::vector<double> l) { locations_ = std::move(l); }
  gfx::Point startPoint() const { return start_; }
  void setStartPoint(gfx::Point p) { start_ = p; }
  gfx::Point endPoint() const { return end_; }
  void setEndPoint(gfx::Point p) { end_ = p; }

  void drawContent(gfx::Context& context) const override;
  std::shared_ptr<Layer> copyProperties() const override;

 private:
  std::vector<gfx::Color> colors_;
  std::vector<double> locations_;
  gfx::Point start_{0.5, 0};
  gfx::Point end_{0.5, 1};
};

}  // namespace ui
