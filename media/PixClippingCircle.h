#pragma once
#include <string>

#include "gfx/Color.h"
#include "ui/View.h"

// A corner handle of the crop overlay: a large clear touch area with a filled dot of a third
// of its size at its centre.
class PixClippingCircle : public ui::View {
 public:
  using ui::View::View;

  gfx::Color bgColor() const { return bgColor_; }
  void setBgColor(gfx::Color color);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "PixClippingCircle"; }

 private:
  gfx::Color bgColor_ = gfx::Color::black();
};
