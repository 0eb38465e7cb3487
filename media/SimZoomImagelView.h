#pragma once
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "core/util/QLObservedProperty.h"
#include "fnd/NotificationCenter.h"
#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

namespace gfx {
class Image;
}  // namespace gfx
namespace ui {
class GestureRecognizer;
class ImageView;
}  // namespace ui

class CircularProgressView;
class SimPhotoModel;

// One page of the photo browser: the picture of a photo model fitted into the page, which
// a pinch or a double tap zooms; a spinning circle while the model downloads and an error
// picture when it ends with nothing to show (a thumbnail shown meanwhile stays instead).
// The page listens to its own model's notifications only, and gives single taps and long
// presses to its owner through blocks. Main thread.
class SimZoomImagelView : public ui::View, public ui::ScrollViewDelegate {
 public:
  using GestureBlock = std::function<void(SimZoomImagelView& page, ui::GestureRecognizer& gesture)>;
  static constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();
  static constexpr const char* kErrorImageName = "icon_imageLoadError";
  static constexpr double kProgressSide = 40;

  // Views take subviews only once they are owned, so pages are made here.
  static std::shared_ptr<SimZoomImagelView> make(const gfx::Rect& frame = {});
  explicit SimZoomImagelView(const gfx::Rect& frame);

  std::size_t index() const { return index_; }
  void setIndex(std::size_t index) { index_ = index; }
  const std::shared_ptr<SimPhotoModel>& photo() const { return photo_; }
  // Cancels the download of the model shown before, then shows this one.
  void setPhoto(std::shared_ptr<SimPhotoModel> photo);
  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<ui::ScrollView>& zoomScrollView() const { return scrollView_; }
  // Null while not shown.
  const std::shared_ptr<CircularProgressView>& progressView() const { return progressView_; }
  const std::shared_ptr<ui::ImageView>& errorImageView() const { return errorImageView_; }
  const std::shared_ptr<ui::ImageView>& overlayImageView() const { return overlayImageView_; }

  void setSinglTap(GestureBlock block) { singlTap_ = std::move(block); }
  void setDoubleTap(GestureBlock block) { doubleTap_ = std::move(block); }
  void setLongPress(GestureBlock block) { longPress_ = std::move(block); }
  // None gives black.
  void setZoomScrollViewBgColor(std::optional<gfx::Color> color);

  // Fits the picture into the page again: its owner calls it after the page's size changed.
  void setMaxMinZoomScalesForCurrentBounds();
  void beginDisplayImage();
  void updateImage(const std::shared_ptr<const gfx::Image>& image);
  void showLoadingIndicator(bool show);
  void showImageFailure(bool show);

  void layoutSubviews() override;
  std::string className() const override { return "SimZoomImagelView"; }

  std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override { return imageViewAsView(); }
  void scrollViewDidZoom(ui::ScrollView& scrollView) override;

 private:
  void setUp();
  std::shared_ptr<ui::View> imageViewAsView() const;
  // Puts the picture in the image view; the observer of the shown picture does the rest.
  void showImage(std::shared_ptr<const gfx::Image> image);
  void centreImageView();
  void didRecognizeSingleTap(ui::GestureRecognizer& gesture);
  void didRecognizeDoubleTap(ui::GestureRecognizer& gesture);
  void didRecognizeLongPress(ui::GestureRecognizer& gesture);
  void finishLoadImage();

  std::size_t index_ = kNoIndex;
  std::shared_ptr<SimPhotoModel> photo_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<CircularProgressView> progressView_;
  std::shared_ptr<ui::ImageView> errorImageView_;
  std::shared_ptr<ui::ImageView> overlayImageView_;
  QLObservedProperty<std::shared_ptr<const gfx::Image>> shownImage_;
  GestureBlock singlTap_, doubleTap_, longPress_;
  std::vector<fnd::ObserverToken> modelTokens_;
};
