#pragma once
#include <memory>
#include <optional>
#include <string>

#include "fnd/Url.h"

namespace ui {
class ImageView;
}  // namespace ui

// One picture of the picture browser: the large picture's address and the thumbnail on the
// opening screen that the browser zooms out of and back into. The thumbnail is held weakly:
// the opening screen may reuse or drop it while the browser shows.
class QLImageBrowserModel {
 public:
  const std::optional<fnd::Url>& largeImageURL() const { return largeImageURL_; }
  void setLargeImageURL(std::optional<fnd::Url> url) { largeImageURL_ = std::move(url); }
  // The image-cache key of the large picture; "" without an address.
  std::string largeImageKey() const { return largeImageURL_ ? largeImageURL_->absoluteString() : std::string(); }

  std::shared_ptr<ui::ImageView> sourceThumbImageView() const { return sourceThumbImageView_.lock(); }
  void setSourceThumbImageView(std::weak_ptr<ui::ImageView> view) { sourceThumbImageView_ = std::move(view); }

 private:
  std::optional<fnd::Url> largeImageURL_;
  std::weak_ptr<ui::ImageView> sourceThumbImageView_;
};
