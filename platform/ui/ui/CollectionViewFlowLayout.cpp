/*
 * A flow layout places items in lines across the scroll direction and starts a new line when an
 * item no longer fits. The setters store a value and invalidate, and prepareLayout works out each
 * section's frames into sections_ and the content size into contentSize_. The two attribute
 * queries then read only from those, so they reflect the last prepare.
 */
#include "ui/CollectionViewFlowLayout.h"

#include <algorithm>

#include "ui/CollectionView.h"

namespace ui {

namespace {

// Sums of item sizes that fit a line exactly may come out a hair over it.
constexpr double kFitTolerance = 1e-9;

}  // namespace

void CollectionViewFlowLayout::setScrollDirection(CollectionViewScrollDirection d) {
  scrollDirection_ = d;
  invalidateLayout();
}

void CollectionViewFlowLayout::setItemSize(gfx::Size s) {
  itemSize_ = s;
  invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(double s) {
  lineSpacing_ = s;
  invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(double s) {
  interitemSpacing_ = s;
  invalidateLayout();
}

void CollectionViewFlowLayout::setSectionInset(gfx::EdgeInsets e) {
  sectionInset_ = e;
  invalidateLayout();
}

gfx::Size CollectionViewFlowLayout::sizeForItem(IndexPath indexPath) const {
  CollectionView* view = collectionView();
  auto d = view ? view->collectionDelegate() : nullptr;
  if (d) {
    // A delegate size overrides the shared item size item by item. The cast is needed because the
    // delegate takes a non-const layout.
    if (auto size = d->sizeForItem(*view, const_cast<CollectionViewFlowLayout&>(*this), indexPath)) return *size;
  }
  return itemSize_;
}

void CollectionViewFlowLayout::prepareLayout() {
  // Results are cleared first, so without a view the layout has no items and a zero content size.
  sections_.clear();
  contentSize_ = {};
  CollectionView* view = collectionView();
  if (!view) return;
  // Worked out along the lines' advance ("depth") and across them ("span"), then turned
  // into x and y for the direction.
  const bool vertical = scrollDirection_ == CollectionViewScrollDirection::Vertical;
  const gfx::Size bounds = view->bounds().size;
  const gfx::EdgeInsets content = view->contentInset();
  const gfx::EdgeInsets& section = sectionInset_;
  // For a vertical layout 320 wide, with no content insets and section insets of 10 on the left
  // and right, span is 320 and spanInside is 300.
  const double span = vertical ? bounds.width - content.left - content.right
                               : bounds.height - content.top - content.bottom;
  const double spanStart = vertical ? section.left : section.top;
  const double spanInside = span - (vertical ? section.left + section.right : section.top + section.bottom);
  auto spanOf = [vertical](gfx::Size s) { return vertical ? s.width : s.height; };
  auto depthOf = [vertical](gfx::Size s) { return vertical ? s.height : s.width; };
  auto frameAt = [vertical](double depth, double across, gfx::Size s) {
    return vertical ? gfx::Rect{across, depth, s.width, s.height} : gfx::Rect{depth, across, s.width, s.height};
  };

  double depth = 0;
  for (std::size_t s = 0; s < view->numberOfSections(); ++s) {
    depth += vertical ? section.top : section.left;
    const std::size_t count = view->numberOfItems(s);
    std::vector<gfx::Size> sizes;
    for (std::size_t i = 0; i < count; ++i) sizes.push_back(sizeForItem(IndexPath::forRow(i, s)));
    // Lines as [first, end) ranges of items.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    double used = 0;
    for (std::size_t i = 0; i < count; ++i) {
      // Lines fill greedily, and the first item always starts a line, so an item wider than
      // spanInside gets a line to itself. With spanInside 300, spacing 10 and items 100 wide, the
      // running widths are 100 and 210, then 320 > 300, so lines hold two items.
      const bool startsLine = lines.empty() || used + interitemSpacing_ + spanOf(sizes[i]) > spanInside + kFitTolerance;
      if (startsLine) {
        lines.push_back({i, i + 1});
        used = spanOf(sizes[i]);
      } else {
        lines.back().second = i + 1;
        used += interitemSpacing_ + spanOf(sizes[i]);
      }
    }
    std::vector<CollectionViewLayoutAttributes> items;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      auto [first, end] = lines[l];
      double lineDepth = 0, itemsSpan = 0;
      for (std::size_t i = first; i < end; ++i) {
        lineDepth = std::max(lineDepth, depthOf(sizes[i]));
        itemsSpan += spanOf(sizes[i]);
      }
      double gap = interitemSpacing_;
      const std::size_t n = end - first;
      // Lines other than the last spread their items to fill spanInside: two items of 100 in 300
      // leave a gap of 100. The last line keeps the minimum spacing.
      if (l + 1 < lines.size() && n > 1) gap = (spanInside - itemsSpan) / static_cast<double>(n - 1);
      double across = spanStart;
      for (std::size_t i = first; i < end; ++i) {
        double inLine = (lineDepth - depthOf(sizes[i])) / 2;
        items.push_back({IndexPath::forRow(i, s), frameAt(depth + inLine, across, sizes[i])});
        across += spanOf(sizes[i]) + gap;
      }
      depth += lineDepth;
      // Line spacing goes only between lines, not after the last one.
      if (l + 1 < lines.size()) depth += lineSpacing_;
    }
    // Section insets add depth before and after each section, and depth keeps running across
    // sections.
    depth += vertical ? section.bottom : section.right;
    sections_.push_back(std::move(items));
  }
  // Across the lines the content is as wide as the visible area inside the content insets.
  contentSize_ = vertical ? gfx::Size{span, depth} : gfx::Size{depth, span};
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const gfx::Rect& rect) const {
  // Every item of every section is tested in turn.
  std::vector<CollectionViewLayoutAttributes> found;
  for (const auto& items : sections_) {
    for (const auto& attributes : items) {
      if (attributes.frame.intersects(rect)) found.push_back(attributes);
    }
  }
  return found;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    IndexPath indexPath) const {
  // An index path outside the prepared sections gives no attributes, so the collection view uses
  // an empty frame or does not scroll.
  if (indexPath.section >= sections_.size() || indexPath.row >= sections_[indexPath.section].size()) {
    return std::nullopt;
  }
  return sections_[indexPath.section][indexPath.row];
}

}  // namespace ui
