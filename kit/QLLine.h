#pragma once
#include "gfx/Color.h"
#include "ui/View.h"

// The app's hairline: horizontal or vertical, solid or dotted. A frame up to 1 pt thick
// across the line becomes exactly one device pixel, so callers can write 0.5 or 1 on any
// screen; a thicker frame is kept as given.
class QLLine : public ui::View {
 public:
  static constexpr int kStyleSolid = 0;
  static constexpr int kStyleDotted = 1;
  static constexpr int kDirectionHorizontal = 0;
  static constexpr int kDirectionVertical = 1;

  // Horizontal, solid, orange, clear background.
  explicit QLLine(const gfx::Rect& frame = {});
  // The form the screens use: a zero frame and the three values.
  QLLine(int direction, int style, gfx::Color color);

  int style() const { return style_; }
  void setStyle(int style) { style_ = style; }
  int direction() const { return direction_; }
  void setDirection(int direction) { direction_ = direction; }
  // setColor stores without redrawing; setLineColor also asks for a redraw.
  gfx::Color color() const { return color_; }
  void setColor(gfx::Color color) { color_ = color; }
  gfx::Color lineColor() const { return color_; }
  void setLineColor(gfx::Color color);

  void setFrame(const gfx::Rect& frame) override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "QLLine"; }

 private:
  int style_ = kStyleSolid;
  int direction_ = kDirectionHorizontal;
  gfx::Color color_ = gfx::Color::rgb(255, 132, 0);
};
