/*
 * Passes a layout's own invalidation on to its collection view, if any.
 */
#include "ui/CollectionViewLayout.h"

#include "ui/CollectionView.h"

namespace ui {

void CollectionViewLayout::invalidateLayout() {
  if (collectionView_) collectionView_->layoutWasInvalidated();
}

}  // namespace ui
