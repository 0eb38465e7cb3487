/*
 * Lays cells out in pages one bounds-width wide. Within a page, items fill columns left to right
 * and then rows downward. Once a page holds columns × rows items, the next item starts one
 * page-width further right. `prepareLayout` caches the item count and bounds size that the other
 * methods read, so their results match the state at the last preparation.
 */
#include "features/account/QLHorizontalCollectionViewLayout.h"

#include <algorithm>
#include <cmath>

#include "ui/CollectionView.h"

namespace {

// Rounded down in single precision, as the grid's arithmetic is defined; at least 1, so a
// too large item never divides by zero.
long guideLayoutFit(double bounds, double item) {
  if (item <= 0) return 1;
  // A 200 width with 100-wide items fits 2; with 400-wide items 0.5 rounds to 0 and is raised to
  // 1.
  return std::max(1L, static_cast<long>(std::floor(static_cast<float>(bounds / item))));
}

}  // namespace

void QLHorizontalCollectionViewLayout::setItemSize(gfx::Size size) {
  itemSize_ = size;
  invalidateLayout();
}

void QLHorizontalCollectionViewLayout::prepareLayout() {
  auto* view = collectionView();
  // With no view attached, the layout has no items and zero bounds.
  cellCount_ = view ? static_cast<long>(view->numberOfItems(0)) : 0;
  boundsSize_ = view ? view->bounds().size : gfx::Size{};
}

long QLHorizontalCollectionViewLayout::columns() const { return guideLayoutFit(boundsSize_.width, itemSize_.width); }

long QLHorizontalCollectionViewLayout::rows() const { return guideLayoutFit(boundsSize_.height, itemSize_.height); }

gfx::Size QLHorizontalCollectionViewLayout::collectionViewContentSize() const {
  double perPage = static_cast<double>(rows() * columns());
  // Five items at four per page give ceil(1.25) = 2 pages, so 400 wide on 200-wide bounds; zero
  // items give a width of zero.
  double pages = std::ceil(static_cast<float>(static_cast<double>(cellCount_) / perPage));
  return {pages * boundsSize_.width, boundsSize_.height};
}

std::vector<ui::CollectionViewLayoutAttributes> QLHorizontalCollectionViewLayout::layoutAttributesForElementsInRect(
    const gfx::Rect&) const {
  std::vector<ui::CollectionViewLayoutAttributes> all;
  // The rect is ignored: every item's attributes are returned, in order.
  for (long i = 0; i < cellCount_; ++i) {
    all.push_back(*layoutAttributesForItemAtIndexPath(ui::IndexPath::forRow(static_cast<std::size_t>(i), 0)));
  }
  return all;
}

std::optional<ui::CollectionViewLayoutAttributes> QLHorizontalCollectionViewLayout::layoutAttributesForItemAtIndexPath(
    ui::IndexPath indexPath) const {
  auto* view = collectionView();
  // Uses the live width when attached, so the page offset follows the view even between
  // preparations.
  double pageWidth = view ? view->bounds().size.width : boundsSize_.width;
  long c = columns();
  long r = rows();
  long i = static_cast<long>(indexPath.row);
  // With two columns and two rows, item 4 gets x = 100 × (4 % 2) + 200 × (4 / 4) = 200 and y = 50
  // × ((4 / 2) % 2) = 0, the top left of page two.
  double x = itemSize_.width * static_cast<double>(i % c) + pageWidth * static_cast<double>(i / (r * c));
  double y = itemSize_.height * static_cast<double>((i / c) % r);
  return ui::CollectionViewLayoutAttributes{indexPath, {x, y, itemSize_.width, itemSize_.height}};
}
