#pragma once
#include <memory>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/View.h"

// The rotate tool's outline: the border of `gridRect` in `gridColor`, one point wide, over
// its superview's bounds. `bgColor` is kept for the owner; nothing is filled.
class PixRotatePanel : public ui::View {
 public:
  static std::shared_ptr<PixRotatePanel> initWithSuperview(const std::shared_ptr<ui::View>& superview,
                                                           const gfx::Rect& gridRect);
  using ui::View::View;

  gfx::Rect gridRect() const { return gridRect_; }
  void setGridRect(const gfx::Rect& rect);
  gfx::Color gridColor() const { return gridColor_; }
  void setGridColor(gfx::Color color);
  gfx::Color bgColor() const { return bgColor_; }
  void setBgColor(gfx::Color color) { bgColor_ = color; }

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "PixRotatePanel"; }

 private:
  gfx::Rect gridRect_;
  gfx::Color gridColor_ = gfx::Color::black();
  gfx::Color bgColor_ = gfx::Color::clear();
};
