#pragma once
#include <optional>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/CollectionViewLayout.h"

// A paged grid: as many columns and rows of itemSize as fit the bounds make a page; items
// fill a page row by row, left to right, and pages follow each other to the right. An
// item larger than the bounds still gets one column and one row per page.
class QLHorizontalCollectionViewLayout : public ui::CollectionViewLayout {
 public:
  gfx::Size itemSize() const { return itemSize_; }
  void setItemSize(gfx::Size size);
  long cellCount() const { return cellCount_; }
  gfx::Size boundsSize() const { return boundsSize_; }

  void prepareLayout() override;
  gfx::Size collectionViewContentSize() const override;
  std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect) const override;
  std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
      ui::IndexPath indexPath) const override;
  bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect&, const gfx::Rect&) const override { return true; }

 private:
  long columns() const;
  long rows() const;

  gfx::Size itemSize_;
  long cellCount_ = 0;
  gfx::Size boundsSize_;
};
