/*
 * A drawing view keeps its strokes, redo list, pending clear and taken-away background in a shared
 * model, and an inner view draws that model over the view's own image. Owners feed points with
 * addPoint and end each stroke with finishPoint; undo (revocation), redo (reform) and clear edit
 * the model, and every change goes through updateDraw, which hands the model, colour and clip to
 * the inner view and asks it to redraw. finishPoint, clear, revocation and reform then call the
 * owner's update callback, while addPoint does not. mergeImageForImage renders the view's layer
 * into a bitmap that becomes its new background.
 */
#include "media/SimDrawView.h"

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "media/InnerDrawView.h"
#include "ui/Layer.h"
#include "ui/Renderer.h"

// The inner view can only be added once the view is owned, which is why creation goes through
// here; its frame is the bounds, and updateDraw then passes it the model.
std::shared_ptr<SimDrawView> SimDrawView::make(const gfx::Rect& frame) {
  auto view = std::make_shared<SimDrawView>(frame);
  view->innerView_ = std::make_shared<InnerDrawView>();
  view->innerView_->setFrame(view->bounds());
  view->addSubview(view->innerView_);
  view->updateDraw();
  return view;
}

SimDrawView::SimDrawView(const gfx::Rect& frame)
    : ui::ImageView(frame), drawModel_(std::make_shared<SimDrawViewModel>()) {
  setUserInteractionEnabled(true);
  setBackgroundColor(gfx::Color::clear());
}

void SimDrawView::setDrawModel(std::shared_ptr<SimDrawViewModel> model) {
  // Redraws even when the same model is set again.
  if (model != drawModel_) drawModel_ = std::move(model);
  updateDraw();
}

void SimDrawView::addPoint(gfx::Point point) {
  // The first point after a clear makes the clear final: the hidden strokes are dropped, and any
  // background a clear took away is forgotten, so undo can no longer bring either back.
  if (drawModel_->isClear()) {
    drawModel_->pathArray().clear();
    drawModel_->setIsClear(false);
  }
  if (drawModel_->preImage()) drawModel_->setPreImage(nullptr);
  if (currentStroke_) {
    currentStroke_->path.lineTo(point);
  } else {
    currentStroke_ = std::make_shared<SimDrawViewModel::Stroke>();
    currentStroke_->lineWidth = strokeWidth_;
    currentStroke_->path.moveTo(point);
    drawModel_->pathArray().push_back(currentStroke_);
  }
  updateDraw();
}

void SimDrawView::finishPoint() {
  // Ending a stroke empties the redo list and drops the current stroke, so the next addPoint
  // starts a new one.
  drawModel_->deleArray().clear();
  currentStroke_ = nullptr;
  updateDraw();
  didUpdate();
}

void SimDrawView::clear() {
  // With no visible strokes the background picture is moved into the model; otherwise the strokes
  // are only hidden and the redo list emptied. With strokes over a picture, a first clear hides
  // the strokes and a second takes the picture.
  if (drawModel_->isClear() || drawModel_->pathArray().empty()) {
    if (image()) {
      drawModel_->setPreImage(image());
      setImage(nullptr);
    }
  } else {
    drawModel_->deleArray().clear();
    drawModel_->setIsClear(true);
    updateDraw();
  }
  didUpdate();
}

void SimDrawView::revocation() {
  // Undo reverses the latest kind of change first: a removed background, then a hidden stroke set,
  // then the last stroke, which moves to the redo list.
  if (auto previous = drawModel_->preImage()) {
    setImage(previous);
    drawModel_->setPreImage(nullptr);
  } else if (drawModel_->isClear()) {
    drawModel_->setIsClear(false);
  } else if (!drawModel_->pathArray().empty()) {
    drawModel_->deleArray().push_back(drawModel_->pathArray().back());
    drawModel_->pathArray().pop_back();
  }
  updateDraw();
  didUpdate();
}

void SimDrawView::reform() {
  // Puts the most recently undone stroke back at the end; with an empty redo list it only redraws
  // and notifies.
  if (!drawModel_->deleArray().empty()) {
    drawModel_->pathArray().push_back(drawModel_->deleArray().back());
    drawModel_->deleArray().pop_back();
  }
  updateDraw();
  didUpdate();
}

bool SimDrawView::canClear() const {
  return (!drawModel_->pathArray().empty() && !drawModel_->isClear()) || image() != nullptr;
}

bool SimDrawView::canRevocation() const {
  return !drawModel_->pathArray().empty() || drawModel_->isClear() || drawModel_->preImage() != nullptr;
}

bool SimDrawView::canReform() const {
  // No redo while a clear or a removed background is pending, as undo would first have to restore
  // that.
  return !drawModel_->deleArray().empty() && !drawModel_->isClear() && !drawModel_->preImage();
}

void SimDrawView::mergeImageForImage(const gfx::Image& image) {
  if (drawModel_->pathArray().empty()) return;
  // Example: a 100 × 80 view merged at scale 2 gives 200 × 160 pixels; a clip of (0, 30, 100, 20)
  // gives 200 × 40, and the shift by −30 puts a stroke at y 40 on row 20.
  const bool clipped = clipRect_.width() > 0 && clipRect_.height() > 0;
  const gfx::Rect area = clipped ? clipRect_ : bounds();
  gfx::Context context(area.size, image.scale(), false);
  // The view in its own bounds' space, as the renderer draws a view alone, moved so the
  // area's origin lands on the bitmap's.
  context.translate(-area.x(), -area.y());
  context.concat(layer()->presentationLayer()->transformToSuperlayer().inverted());
  ui::Renderer::drawLayer(context, *layer());
  setImage(std::move(context).takeImage());
}

void SimDrawView::updateDraw() {
  // While a removed background is pending, the view's image stays empty.
  if (drawModel_->preImage()) setImage(nullptr);
  // Called from the constructor before the inner view exists; make calls it again once the inner
  // view is added.
  if (!innerView_) return;
  innerView_->setDrawModel(drawModel_);
  innerView_->setStrokeColor(strokeColor_);
  innerView_->setClipRect(clipRect_);
  innerView_->setNeedsDisplay();
}

void SimDrawView::didUpdate() {
  if (viewDidUpdate_) viewDidUpdate_();
}
