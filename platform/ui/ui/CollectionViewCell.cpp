#include "ui/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(const gfx::Rect& frame, std::string reuseIdentifier)
    : View(frame), reuseIdentifier_(std::move(reuseIdentifier)) {}

const std::shared_ptr<View>& CollectionViewCell::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<View>(gfx::Rect{{0, 0}, bounds().size});
    contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(contentView_);
  }
  return contentView_;
}

}  // namespace ui
