/*
 * Crops the editor's picture. setup holds the editor's zoom and lays a clipping panel over the
 * scroll view at the image view's frame. executeWithCompletionBlock divides the panel's rectangle
 * by the current zoom to get picture points and crops. cleanup resets the zoom and removes the
 * panel. pushedRotateBtn turns each ratio item in the menu scroll view and asks the panel to
 * re-fit a fixed ratio.
 */
#include "media/PixClippingTool.h"


#include <nlohmann/json.hpp>

#include "gfx/Image.h"
#include "media/PixClassList.h"
#include "media/Image+Utility.h"
#include "media/PixClippingPanel.h"
#include "media/PixRatioMenuItem.h"
#include "media/SimImageEditorVC.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

void PixClippingTool::load() { PixClassList::registerClass(toolClass()); }

PixToolClass PixClippingTool::toolClass() {
  return PixToolClass{kClassName, PixImageToolBase::kClassName, "编辑", true,
                      [](std::weak_ptr<SimImageEditorVC> editor) {
                        return std::make_shared<PixClippingTool>(std::move(editor));
                      }};
}

void PixClippingTool::setup() {
  auto owner = editor();
  if (!owner) return;
  owner->holdZoomForTool();
  gridView_ = PixClippingPanel::initWithSuperview(owner->scrollView(), owner->imageView()->frame());
  gridView_->setBackgroundColor(gfx::Color::clear());
  gridView_->setBgColor(owner->view()->backgroundColor().withAlpha(0.8));
  gridView_->setGridColor(gfx::Color::darkGray().withAlpha(0.8));
  gridView_->setClipsToBounds(false);
}

void PixClippingTool::executeWithCompletionBlock(Completion completion) {
  auto owner = editor();
  // Without an editor or a completion nothing is cropped and nothing is called back.
  if (!owner || !completion) return;
  auto image = owner->imageView()->image();
  const double z = owner->scrollView()->zoomScale();
  // With no panel the rectangle is empty.
  const gfx::Rect r = gridView_ ? gridView_->clippingRect() : gfx::Rect();
  std::shared_ptr<const gfx::Image> part;
  // The screen rectangle is divided by the zoom to get picture points: at zoom 0.5, (50, 20, 100,
  // 80) becomes (100, 40, 200, 160). With no image or a zoom of 0 nothing is cropped, and the
  // completion gets a null picture.
  if (image && z > 0) part = crop(*image, gfx::Rect(r.x() / z, r.y() / z, r.width() / z, r.height() / z));
  completion(std::move(part), std::nullopt, fnd::Json());
}

void PixClippingTool::cleanup() {
  if (auto owner = editor()) owner->resetZoomScaleWithAnimate(true);
  if (gridView_) gridView_->removeFromSuperview();
}

void PixClippingTool::pushedRotateBtn() {
  if (menuScroll_) {
    for (const auto& view : menuScroll_->subviews()) {
      if (auto item = std::dynamic_pointer_cast<PixRatioMenuItem>(view)) item->changeOrientation();
    }
  }
  if (!gridView_ || !gridView_->clippingRatio()) return;
  const double ratio = gridView_->clippingRatio()->ratio();
  // A ratio of 0 is free, and 1 is square; `PixRatio::ratio` gives 1 for equal sides in either
  // orientation. Turning either changes nothing, so only other ratios are re-fitted.
  if (ratio != 0 && ratio != 1) gridView_->clippingRatioDidChange();
}
