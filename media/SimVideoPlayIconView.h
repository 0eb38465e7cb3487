#pragma once
#include <string>

#include "gfx/Color.h"
#include "ui/View.h"

// The small film-camera mark of a video's duration strip: a rounded body with the lens, a
// triangle, on its right, both filled in the icon colour.
class SimVideoPlayIconView : public ui::View {
 public:
  explicit SimVideoPlayIconView(const gfx::Rect& frame = {});

  gfx::Color iconColor() const { return iconColor_; }
  void setIconColor(gfx::Color color);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "SimVideoPlayIconView"; }

 private:
  gfx::Color iconColor_ = gfx::Color::whiteColor();
};
