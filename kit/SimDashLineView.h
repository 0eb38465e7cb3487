/*
 * Declares a clear-backed view that strokes one dashed line. The setters only store values, and
 * draw reads them each time it runs, so a change shows at the next draw. Defaults: a horizontal
 * 2-pt pale grey line of 7-pt dashes and 3-pt gaps.
 */
#pragma once
#include "gfx/Color.h"
#include "ui/View.h"

// A dashed line from the view's origin along its top edge, or its left edge when vertical.
class SimDashLineView : public ui::View {
 public:
  explicit SimDashLineView(const gfx::Rect& frame = {});

  gfx::Color lineColor() const { return lineColor_; }
  void setLineColor(gfx::Color color) { lineColor_ = color; }
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double width) { lineWidth_ = width; }
  double dashWidth() const { return dashWidth_; }
  void setDashWidth(double width) { dashWidth_ = width; }
  double dashGap() const { return dashGap_; }
  void setDashGap(double gap) { dashGap_ = gap; }
  bool isVertical() const { return vertical_; }
  void setIsVertical(bool vertical) { vertical_ = vertical; }

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  // True, so the view's own draw is used.
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "SimDashLineView"; }

 private:
  gfx::Color lineColor_ = gfx::Color::rgb(228, 228, 228);
  double lineWidth_ = 2;
  double dashWidth_ = 7;
  double dashGap_ = 3;
  bool vertical_ = false;
};
