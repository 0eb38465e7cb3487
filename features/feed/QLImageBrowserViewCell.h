#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "ui/CollectionViewCell.h"

class QLImageBrowserZoomImageView;

// One page of the picture browser: the zooming picture, whose single tap asks the browser
// to leave through the quit block with this cell.
class QLImageBrowserViewCell : public ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "QLImageBrowserViewCell";

  explicit QLImageBrowserViewCell(const gfx::Rect& frame = {});

  const std::shared_ptr<QLImageBrowserZoomImageView>& imageView();
  void setDidClickToQuitBlock(std::function<void(QLImageBrowserViewCell&)> block) {
    didClickToQuitBlock_ = std::move(block);
  }

  std::string className() const override { return "QLImageBrowserViewCell"; }

 private:
  std::shared_ptr<QLImageBrowserZoomImageView> imageView_;
  std::function<void(QLImageBrowserViewCell&)> didClickToQuitBlock_;
};
