#pragma once
#include <optional>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/CollectionViewLayoutAttributes.h"
#include "ui/IndexPath.h"

namespace ui {

class CollectionView;

// Decides where the items of a collection view go. The collection view asks prepareLayout()
// before it reads sizes and attributes after every invalidation: reloadData, an
// invalidateLayout() of the layout's own (a property change), or a bounds change the
// layout says matters.
class CollectionViewLayout {
 public:
  virtual ~CollectionViewLayout() = default;

  // The collection view this layout is set on; null before and after.
  CollectionView* collectionView() const { return collectionView_; }

  virtual void prepareLayout() {}
  virtual gfx::Size collectionViewContentSize() const = 0;
  // May answer items outside the rect; the collection view shows only what meets its bounds.
  virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect) const = 0;
  virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(IndexPath indexPath) const = 0;
  // Asked after the bounds moved (scrolling) or changed size; by default only a new size
  // matters.
  virtual bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& oldBounds, const gfx::Rect& newBounds) const {
    return oldBounds.size != newBounds.size;
  }

  void invalidateLayout();

 private:
  friend class CollectionView;
  CollectionView* collectionView_ = nullptr;
};

}  // namespace ui
