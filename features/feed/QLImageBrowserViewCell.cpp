/*
 * Lazily builds the page's clipping zoom view and relays its single tap to the cell's quit block.
 */
#include "features/feed/QLImageBrowserViewCell.h"

#include "features/feed/QLImageBrowserZoomImageView.h"
#include "fnd/WeakCall.h"

QLImageBrowserViewCell::QLImageBrowserViewCell(const gfx::Rect& frame)
    : ui::CollectionViewCell(frame, kReuseIdentifier) {}

const std::shared_ptr<QLImageBrowserZoomImageView>& QLImageBrowserViewCell::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<QLImageBrowserZoomImageView>();
    imageView_->setClipsToBounds(true);
    contentView()->addSubview(imageView_);
    // weakCall keeps the zoom view's block from retaining the cell that owns it; an unset quit
    // block ignores the tap.
    imageView_->setDidClickToQuitBlock(fnd::weakCall(*this, [](QLImageBrowserViewCell& cell) {
      if (cell.didClickToQuitBlock_) cell.didClickToQuitBlock_(cell);
    }));
  }
  return imageView_;
}
