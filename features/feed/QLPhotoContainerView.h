#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class ImageView;
}  // namespace ui

// The picture band of a status: the picture filling the band, cropped to it.
class QLPhotoContainerView : public ui::View {
 public:
  explicit QLPhotoContainerView(const gfx::Rect& frame = {});

  const std::shared_ptr<ui::ImageView>& imageView() {
    makeSubviews();
    return imageView_;
  }
  // Loads the picture of `url` (grey until it arrives). Every call first stops the load
  // before it, so a reused cell never shows the picture of the status it showed last.
  // An empty address loads nothing.
  void setThumbnailPicURL(const std::string& url);

  void layoutSubviews() override;
  std::string className() const override { return "QLPhotoContainerView"; }

 private:
  void makeSubviews();
  std::shared_ptr<ui::ImageView> imageView_;
  bool madeSubviews_ = false;
};
