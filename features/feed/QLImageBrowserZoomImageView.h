#pragma once
#include <functional>
#include <memory>

#include "gfx/Geometry.h"
#include "ui/ScrollView.h"

namespace ui {
class ImageView;
class TapGestureRecognizer;
}  // namespace ui

// One picture of the browser in a scroll view that zooms it from 1× to 3×. A single tap
// asks to leave (the quit block); a double tap zooms to 3× around the tapped point, or back
// to 1× when zoomed. The single tap waits for the double tap to fail, so a double tap never
// leaves. While zoomed the picture stays centred where it is smaller than the view.
class QLImageBrowserZoomImageView : public ui::ScrollView, public ui::ScrollViewDelegate {
 public:
  static constexpr double kMinimumZoomScale = 1;
  static constexpr double kMaximumZoomScale = 3;

  explicit QLImageBrowserZoomImageView(const gfx::Rect& frame = {});

  const std::shared_ptr<ui::ImageView>& zoomImageView();
  void setDidClickToQuitBlock(std::function<void()> block) { didClickToQuitBlock_ = std::move(block); }

  // The picture's frame centred in `ownSize` where it is narrower or lower; whole points.
  static gfx::Rect centredFrame(gfx::Rect imageFrame, gfx::Size ownSize);

  // Zooming.
  std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override;
  void scrollViewDidZoom(ui::ScrollView&) override;

  void didMoveToSuperview() override;
  std::string className() const override { return "QLImageBrowserZoomImageView"; }

 private:
  void setUp();
  void handleSingleTap();
  // `point` in the picture's own coordinates.
  void handleDoubleTap(gfx::Point point);

  std::shared_ptr<ui::ImageView> zoomImageView_;
  std::shared_ptr<ui::TapGestureRecognizer> singleTap_;
  std::shared_ptr<ui::TapGestureRecognizer> doubleTap_;
  std::function<void()> didClickToQuitBlock_;
};
