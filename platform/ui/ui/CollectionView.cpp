/*
 * Shows cells only for items whose layout frames meet the bounds. prepareIfNeeded reloads the
 * per-section counts from the data source and, when flagged, has the layout prepare again and
 * resizes the content. Then layoutItems asks the layout for the attributes in the bounds, pools
 * the cells that left and gets cells for new items from the data source. The flags countsLoaded_
 * and needsPrepare_ are the state shared by these steps. Data-source and delegate changes,
 * reloads, invalidation and bounds changes the layout asks for set them. Selection is kept by
 * index path in selected_, apart from cells, and is copied onto a cell whenever it is laid out or
 * changes.
 */
#include "ui/CollectionView.h"

#include <algorithm>

#include "fnd/Log.h"

namespace ui {

// lastBounds_ starts at the first bounds, so the first layout pass is not treated as a bounds
// change.
CollectionView::CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame), layout_(std::move(layout)), lastBounds_(bounds()) {
  // The layout gets a plain back pointer to this view and uses it to reach the counts, bounds and
  // delegate.
  if (layout_) layout_->collectionView_ = this;
}

CollectionView::~CollectionView() {
  // The pointer is cleared only if it still names this view, so a layout already handed to another
  // view keeps its link.
  if (layout_ && layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> d) {
  dataSource_ = std::move(d);
  countsLoaded_ = false;
  // Counts are read again and the layout is prepared again on the next layout pass, not now.
  needsPrepare_ = true;
  setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> d) {
  collectionDelegate_ = d;
  // The same object also serves as the scroll view's delegate. The layout is prepared again
  // because a flow layout asks this delegate for item sizes.
  ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
  needsPrepare_ = true;
  setNeedsLayout();
}

void CollectionView::registerCell(const std::string& reuseIdentifier, CellFactory factory) {
  factories_[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                                        IndexPath indexPath) {
  // The pool is last-in, first-out. A pooled cell keeps its old frame until layoutItems sets the
  // new one.
  auto& pool = pool_[reuseIdentifier];
  if (!pool.empty()) {
    auto cell = pool.back();
    pool.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  gfx::Rect frame;
  // Only a new cell gets a frame here: the layout's frame for the index path, or an empty rect if
  // the layout has none.
  if (layout_) {
    if (auto attributes = layout_->layoutAttributesForItemAtIndexPath(indexPath)) frame = attributes->frame;
  }
  if (auto it = factories_.find(reuseIdentifier); it != factories_.end()) return it->second(reuseIdentifier, frame);
  fnd::log("CollectionView: no cell registered for identifier " + reuseIdentifier);
  return std::make_shared<CollectionViewCell>(frame, reuseIdentifier);
}

void CollectionView::reloadData() {
  // All shown cells go to the pool before the counts are reread, so the data source can dequeue
  // them again while this reload lays items out.
  for (auto& [path, cell] : visible_) enqueue(cell);
  visible_.clear();
  countsLoaded_ = false;
  needsPrepare_ = true;
  layoutItems();
}

std::size_t CollectionView::numberOfItems(std::size_t section) const {
  // A section past the loaded counts reads as empty, so row checks against it drop every row.
  return section < itemCounts_.size() ? itemCounts_[section] : 0;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(IndexPath indexPath) const {
  auto it = visible_.find(indexPath);
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
  std::vector<std::shared_ptr<CollectionViewCell>> cells;
  for (const auto& [path, cell] : visible_) cells.push_back(cell);
  return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
  std::vector<IndexPath> paths;
  for (const auto& [path, cell] : visible_) paths.push_back(path);
  return paths;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
  for (const auto& [path, shown] : visible_) {
    // The cell is matched by address by a linear walk of the shown items.
    if (shown.get() == &cell) return path;
  }
  return std::nullopt;
}

void CollectionView::setAllowsSelection(bool a) {
  allowsSelection_ = a;
  if (!a) {
    // Turning selection off deselects each item and updates its cell, and the delegate is not
    // told.
    for (const auto& path : indexPathsForSelectedItems()) deselectItem(path, false);
  }
}

void CollectionView::setAllowsMultipleSelection(bool a) {
  allowsMultipleSelection_ = a;
  // Back to single selection, the phone keeps the first of the selected items.
  while (!a && selected_.size() > 1) deselectItem(*selected_.rbegin(), false);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
  return {selected_.begin(), selected_.end()};
}

void CollectionView::selectItem(IndexPath indexPath, bool animated, CollectionViewScrollPosition position) {
  // Without selection the call does nothing, and it does not scroll either.
  if (!allowsSelection_) return;
  if (!allowsMultipleSelection_) {
    for (const auto& other : indexPathsForSelectedItems()) {
      if (other != indexPath) deselectItem(other, false);
    }
  }
  selected_.insert(indexPath);
  // Only a shown cell is updated here. A cell shown later picks up the state in layoutItems.
  if (auto cell = cellForItem(indexPath)) cell->setSelected(true);
  scrollToItem(indexPath, position, animated);
}

void CollectionView::deselectItem(IndexPath indexPath, bool /*animated*/) {
  selected_.erase(indexPath);
  if (auto cell = cellForItem(indexPath)) cell->setSelected(false);
}

void CollectionView::cellWasTapped(CollectionViewCell& cell) {
  auto path = indexPathForCell(cell);
  if (!path || !allowsSelection_) return;
  // Holds a shared reference for the rest of the call, so delegate callbacks that drop the view's
  // other owners do not destroy it while it runs.
  auto keep = sharedAs<CollectionView>();
  auto d = collectionDelegate();
  // With multiple selection, tapping a selected item deselects it without asking shouldSelectItem.
  if (allowsMultipleSelection_ && selected_.count(*path)) {
    deselectItem(*path, false);
    if (d) d->didDeselectItem(*this, *path);
    return;
  }
  // A veto from the delegate leaves the selection as it was.
  if (d && !d->shouldSelectItem(*this, *path)) return;
  // A snapshot of the selection, so each item that selectItem drops (under single selection, the
  // one before) can be reported as deselected before the new selection is.
  std::vector<IndexPath> before = indexPathsForSelectedItems();
  selectItem(*path, false, CollectionViewScrollPosition::None);
  if (d) {
    for (const auto& other : before) {
      if (!selected_.count(other)) d->didDeselectItem(*this, other);
    }
    d->didSelectItem(*this, *path);
  }
}

void CollectionView::scrollToItem(IndexPath indexPath, CollectionViewScrollPosition position, bool animated) {
  if (position == CollectionViewScrollPosition::None || !layout_) return;
  // The layout is prepared first, so the frame reflects the current counts and bounds.
  prepareIfNeeded();
  auto attributes = layout_->layoutAttributesForItemAtIndexPath(indexPath);
  if (!attributes) return;
  const gfx::Rect& f = attributes->frame;
  const gfx::EdgeInsets inset = contentInset();
  const gfx::Size b = bounds().size;
  // The visible area lies inside the insets.
  const double width = b.width - inset.left - inset.right;
  const double height = b.height - inset.top - inset.bottom;
  // Each position sets one axis; the other axis keeps the current offset.
  gfx::Point o = contentOffset();
  switch (position) {
    case CollectionViewScrollPosition::Left: o.x = f.minX() - inset.left; break;
    case CollectionViewScrollPosition::CenteredHorizontally: o.x = f.midX() - width / 2 - inset.left; break;
    case CollectionViewScrollPosition::Right: o.x = f.maxX() - width - inset.left; break;
    // The offset puts the item's edge at the visible area's edge. With inset.top 20 and minY 300,
    // o.y is 280, so the area starts at 280 + 20 = 300.
    case CollectionViewScrollPosition::Top: o.y = f.minY() - inset.top; break;
    // With midY 300, height 400 and inset.top 20, o.y is 300 - 200 - 20 = 80, and the area from
    // 100 to 500 has its centre at 300.
    case CollectionViewScrollPosition::CenteredVertically: o.y = f.midY() - height / 2 - inset.top; break;
    case CollectionViewScrollPosition::Bottom: o.y = f.maxY() - height - inset.top; break;
    case CollectionViewScrollPosition::None: break;
  }
  gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
  // The offset is clamped to the scroll view's range, so items near the content's ends stop short
  // of the asked position.
  setContentOffset({std::clamp(o.x, min.x, max.x), std::clamp(o.y, min.y, max.y)}, animated);
}

void CollectionView::layoutWasInvalidated() {
  needsPrepare_ = true;
  // Preparing waits for the next layout pass, so several invalidations cost one prepareLayout.
  setNeedsLayout();
}

void CollectionView::layoutSubviews() {
  // Bounds are checked before layoutItems, so a prepare that a bounds change calls for happens in
  // this same pass.
  ScrollView::layoutSubviews();
  boundsMayHaveChanged();
  layoutItems();
}

void CollectionView::contentOffsetDidChange() {
  // Scrolling moves the bounds, so the layout is asked whether to prepare again and the shown
  // cells are chosen anew.
  boundsMayHaveChanged();
  layoutItems();
}

void CollectionView::contentInsetDidChange() { layoutWasInvalidated(); }

void CollectionView::boundsMayHaveChanged() {
  // lastBounds_ is updated even when the layout declines, so the next comparison starts from the
  // current bounds.
  if (bounds() == lastBounds_) return;
  gfx::Rect old = lastBounds_;
  lastBounds_ = bounds();
  if (layout_ && layout_->shouldInvalidateLayoutForBoundsChange(old, lastBounds_)) needsPrepare_ = true;
}

void CollectionView::prepareIfNeeded() {
  // Counts are loaded before prepareLayout, which reads numberOfSections and numberOfItems through
  // this view. With no data source there are zero sections.
  if (!countsLoaded_) {
    itemCounts_.clear();
    if (auto source = dataSource()) {
      std::size_t sections = source->numberOfSections(*this);
      for (std::size_t s = 0; s < sections; ++s) itemCounts_.push_back(source->numberOfItems(*this, s));
    }
    countsLoaded_ = true;
    // A selection outlives a reload only while its item still exists.
    std::erase_if(selected_, [this](const IndexPath& path) { return path.row >= numberOfItems(path.section); });
  }
  if (!needsPrepare_ || !layout_) return;
  // The flag is cleared before prepareLayout and setContentSize, so a call that comes back in
  // through a content offset change finds nothing left to prepare.
  needsPrepare_ = false;
  layout_->prepareLayout();
  setContentSize(layout_->collectionViewContentSize());
}

void CollectionView::layoutItems() {
  // Setting the content size may move the offset, which lands here again.
  if (laying_) return;
  laying_ = true;
  prepareIfNeeded();
  auto source = dataSource();
  std::vector<CollectionViewLayoutAttributes> wanted;
  if (layout_ && source) {
    for (const auto& attributes : layout_->layoutAttributesForElementsInRect(bounds())) {
      const IndexPath& path = attributes.indexPath;
      // Rows beyond the current counts and frames outside the bounds are dropped again here,
      // whatever the layout returned.
      if (path.row >= numberOfItems(path.section) || !attributes.frame.intersects(bounds())) continue;
      wanted.push_back(attributes);
    }
  }
  // Shown cells whose index path is no longer wanted go back to the pool; erase returns the next
  // entry.
  for (auto it = visible_.begin(); it != visible_.end();) {
    bool keep = std::any_of(wanted.begin(), wanted.end(), [&](const auto& a) { return a.indexPath == it->first; });
    if (keep) {
      ++it;
    } else {
      enqueue(it->second);
      it = visible_.erase(it);
    }
  }
  for (const auto& attributes : wanted) {
    // operator[] adds an empty entry for a new path, and only then is the data source asked for a
    // cell. source is set, since wanted stays empty without one.
    auto& cell = visible_[attributes.indexPath];
    if (!cell) cell = source->cellForItem(*this, attributes.indexPath);
    if (!cell) cell = std::make_shared<CollectionViewCell>();
    cell->setFrame(attributes.frame);
    const bool selected = selected_.count(attributes.indexPath) > 0;
    // setSelected is called only on a change, so subclasses see no repeated calls.
    if (cell->isSelected() != selected) cell->setSelected(selected);
    // A cell already in this view is not added again.
    if (cell->superview().get() != this) addSubview(cell);
  }
  laying_ = false;
}

void CollectionView::enqueue(const std::shared_ptr<CollectionViewCell>& cell) {
  // The cell leaves the view hierarchy and is pooled under its own reuse identifier.
  cell->removeFromSuperview();
  pool_[cell->reuseIdentifier()].push_back(cell);
}

}  // namespace ui
