/*
 * A cell is a view that makes its content view on first use and reports a tap to its collection
 * view, which decides what selection follows.
 */
#include "ui/CollectionViewCell.h"

#include "ui/CollectionView.h"
#include "ui/Touch.h"

namespace ui {

CollectionViewCell::CollectionViewCell(const gfx::Rect& frame, std::string reuseIdentifier)
    : View(frame), reuseIdentifier_(std::move(reuseIdentifier)) {}

const std::shared_ptr<View>& CollectionViewCell::contentView() {
  if (!contentView_) {
    // The content view starts at the cell's bounds size, and the flexible width and height mask
    // keep it filling the cell when the cell is resized.
    contentView_ = std::make_shared<View>(gfx::Rect{{0, 0}, bounds().size});
    contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(contentView_);
  }
  return contentView_;
}

void CollectionViewCell::touchesEnded(const TouchList& touches, const Event& /*event*/) {
  // Only a cell whose superview is a collection view reports taps.
  auto collection = std::dynamic_pointer_cast<CollectionView>(superview());
  if (!collection || touches.empty()) return;
  // Only the first touch is checked; one that ended outside the cell does not select.
  if (!pointInside(touches.front()->locationInView(this), nullptr)) return;
  collection->cellWasTapped(*this);
}

}  // namespace ui
