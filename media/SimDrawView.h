#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "media/SimDrawViewModel.h"
#include "ui/ImageView.h"

class InnerDrawView;
namespace gfx {
class Image;
}

// A freehand drawing over a background picture (the view's own image), with undo, redo and
// clear. The owner feeds the points of each stroke (addPoint, then finishPoint); the view
// collects no touches itself. A clear can be undone once; a new stroke after it makes it
// final. Stroke colour, width and clip take effect at the next redraw (the width at the next
// stroke).
class SimDrawView : public ui::ImageView {
 public:
  // With its inner view over the bounds (which needs the view owned first).
  static std::shared_ptr<SimDrawView> make(const gfx::Rect& frame);
  explicit SimDrawView(const gfx::Rect& frame);

  std::shared_ptr<SimDrawViewModel> drawModel() const { return drawModel_; }
  void setDrawModel(std::shared_ptr<SimDrawViewModel> model);
  gfx::Color strokeColor() const { return strokeColor_; }
  void setStrokeColor(gfx::Color color) { strokeColor_ = color; }
  double strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(double width) { strokeWidth_ = width; }
  gfx::Rect clipRect() const { return clipRect_; }
  void setClipRect(const gfx::Rect& rect) { clipRect_ = rect; }
  void setViewDidUpdate(std::function<void()> block) { viewDidUpdate_ = std::move(block); }
  std::shared_ptr<InnerDrawView> innerView() const { return innerView_; }

  void addPoint(gfx::Point point);
  void finishPoint();
  void clear();
  // Undo and redo.
  void revocation();
  void reform();
  bool canClear() const;
  bool canRevocation() const;
  bool canReform() const;
  // Flattens background and strokes into the background picture at the scale of `image`,
  // over `clipRect` (its origin moved to 0, 0) or the bounds when it is empty. The strokes
  // stay in the model. Nothing without strokes.
  void mergeImageForImage(const gfx::Image& image);
  void updateDraw();

  std::string className() const override { return "SimDrawView"; }

 private:
  void didUpdate();

  std::shared_ptr<SimDrawViewModel> drawModel_;
  gfx::Color strokeColor_ = gfx::Color::black();
  double strokeWidth_ = 2;
  gfx::Rect clipRect_;
  std::function<void()> viewDidUpdate_;
  std::shared_ptr<SimDrawViewModel::Stroke> currentStroke_;
  std::shared_ptr<InnerDrawView> innerView_;
};
