#pragma once
#include <cstdint>
#include <string>

#include "ui/View.h"

// A white circle stroked inside the bounds; the line width is also the inset, so the
// stroke's outer half never reaches the edge.
class HeaderCircleView : public ui::View {
 public:
  using ui::View::View;

  std::int32_t lineWidth() const { return lineWidth_; }
  void setLineWidth(std::int32_t width);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "HeaderCircleView"; }

 private:
  std::int32_t lineWidth_ = 0;
};
