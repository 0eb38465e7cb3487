#pragma once
#include <memory>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/View.h"

class SimDrawViewModel;

// The strokes of a drawing, drawn over a clear background, clipped to `clipRect` unless it
// is empty; nothing while the drawing is cleared.
class InnerDrawView : public ui::View {
 public:
  InnerDrawView();

  std::shared_ptr<SimDrawViewModel> drawModel() const { return drawModel_; }
  void setDrawModel(std::shared_ptr<SimDrawViewModel> model) { drawModel_ = std::move(model); }
  gfx::Color strokeColor() const { return strokeColor_; }
  void setStrokeColor(gfx::Color color) { strokeColor_ = color; }
  gfx::Rect clipRect() const { return clipRect_; }
  void setClipRect(const gfx::Rect& rect) { clipRect_ = rect; }

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "InnerDrawView"; }

 private:
  std::shared_ptr<SimDrawViewModel> drawModel_;
  gfx::Color strokeColor_ = gfx::Color::black();
  gfx::Rect clipRect_;
};
