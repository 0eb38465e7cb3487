#pragma once
#include <memory>

#include "gfx/Color.h"
#include "ui/View.h"

// Sets the colour every SimLineView made from now on takes; lines already made keep theirs.
void SimLineViewSetDefaultLineColor(gfx::Color color);

// The kit's half-point separator, filled with its colour.
class SimLineView : public ui::View {
 public:
  // Frame (0, 0, 0.5, 0.5) in the default colour, or RGB 230, 230, 230 while none is set.
  SimLineView();
  // A horizontal line 0.5 pt high that stretches with its superview's width.
  static std::shared_ptr<SimLineView> initWithWidth(double width);
  // A vertical line 0.5 pt wide that stretches with its superview's height.
  static std::shared_ptr<SimLineView> initWithHeight(double height);

  gfx::Color lineColor() const { return lineColor_; }
  void setLineColor(gfx::Color color) { lineColor_ = color; }
  // Kept for callers; the drawing fills the whole view whatever it says.
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double width) { lineWidth_ = width; }

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "SimLineView"; }

 private:
  gfx::Color lineColor_;
  double lineWidth_ = 0.5;
};
