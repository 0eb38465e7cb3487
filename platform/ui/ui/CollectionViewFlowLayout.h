#pragma once
#include <optional>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/CollectionViewLayout.h"

namespace ui {

enum class CollectionViewScrollDirection { Vertical, Horizontal };

// Items in lines, sections one after another. Scrolling vertically, a line runs across the
// width left inside the content insets and the section insets, as many items as fit with
// the inter-item spacing between them, and lines follow each other down with the line
// spacing between them; scrolling horizontally the same turned a quarter: lines are
// columns running down, following each other to the right. A line that is not its
// section's last spreads its items over the whole line, the spare room shared evenly
// between them; the last line keeps the inter-item spacing from its start. Each item is
// centred across its line's depth. Sizes come from the delegate's sizeForItem, else
// itemSize.
class CollectionViewFlowLayout : public CollectionViewLayout {
 public:
  CollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
  void setScrollDirection(CollectionViewScrollDirection d);
  gfx::Size itemSize() const { return itemSize_; }
  void setItemSize(gfx::Size s);
  double minimumLineSpacing() const { return lineSpacing_; }
  void setMinimumLineSpacing(double s);
  double minimumInteritemSpacing() const { return interitemSpacing_; }
  void setMinimumInteritemSpacing(double s);
  gfx::EdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(gfx::EdgeInsets e);

  void prepareLayout() override;
  gfx::Size collectionViewContentSize() const override { return contentSize_; }
  std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect) const override;
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(IndexPath indexPath) const override;

 private:
  gfx::Size sizeForItem(IndexPath indexPath) const;

  CollectionViewScrollDirection scrollDirection_ = CollectionViewScrollDirection::Vertical;
  // The phone's defaults.
  gfx::Size itemSize_{50, 50};
  double lineSpacing_ = 10;
  double interitemSpacing_ = 10;
  gfx::EdgeInsets sectionInset_;
  std::vector<std::vector<CollectionViewLayoutAttributes>> sections_;
  gfx::Size contentSize_;
};

}  // namespace ui
