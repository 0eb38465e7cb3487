#include "ui/CollectionView.h"

#include <algorithm>

#include "fnd/Log.h"

namespace ui {

CollectionView::CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame), layout_(std::move(layout)), lastBounds_(bounds()) {
  if (layout_) layout_->collectionView_ = this;
}

CollectionView::~CollectionView() {
  if (layout_ && layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> d) {
  dataSource_ = std::move(d);
  countsLoaded_ = false;
  needsPrepare_ = true;
  setNeedsLayout();
}

void CollectionView::registerCell(const std::string& reuseIdentifier, CellFactory factory) {
  factories_[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                                        IndexPath indexPath) {
  auto& pool = pool_[reuseIdentifier];
  if (!pool.empty()) {
    auto cell = pool.back();
    pool.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  gfx::Rect frame;
  if (layout_) {
    if (auto attributes = layout_->layoutAttributesForItemAtIndexPath(indexPath)) frame = attributes->frame;
  }
  if (auto it = factories_.find(reuseIdentifier); it != factories_.end()) return it->second(reuseIdentifier, frame);
  fnd::log("CollectionView: no cell registered for identifier " + reuseIdentifier);
  return std::make_shared<CollectionViewCell>(frame, reuseIdentifier);
}

void CollectionView::reloadData() {
  for (auto& [path, cell] : visible_) enqueue(cell);
  visible_.clear();
  countsLoaded_ = false;
  needsPrepare_ = true;
  layoutItems();
}

std::size_t CollectionView::numberOfItems(std::size_t section) const {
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

void CollectionView::layoutWasInvalidated() {
  needsPrepare_ = true;
  setNeedsLayout();
}

void CollectionView::layoutSubviews() {
  ScrollView::layoutSubviews();
  boundsMayHaveChanged();
  layoutItems();
}

void CollectionView::contentOffsetDidChange() {
  boundsMayHaveChanged();
  layoutItems();
}

void CollectionView::boundsMayHaveChanged() {
  if (bounds() == lastBounds_) return;
  gfx::Rect old = lastBounds_;
  lastBounds_ = bounds();
  if (layout_ && layout_->shouldInvalidateLayoutForBoundsChange(old, lastBounds_)) needsPrepare_ = true;
}

void CollectionView::prepareIfNeeded() {
  if (!countsLoaded_) {
    itemCounts_.clear();
    if (auto source = dataSource()) {
      std::size_t sections = source->numberOfSections(*this);
      for (std::size_t s = 0; s < sections; ++s) itemCounts_.push_back(source->numberOfItems(*this, s));
    }
    countsLoaded_ = true;
  }
  if (!needsPrepare_ || !layout_) return;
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
      if (path.row >= numberOfItems(path.section) || !attributes.frame.intersects(bounds())) continue;
      wanted.push_back(attributes);
    }
  }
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
    auto& cell = visible_[attributes.indexPath];
    if (!cell) cell = source->cellForItem(*this, attributes.indexPath);
    if (!cell) cell = std::make_shared<CollectionViewCell>();
    cell->setFrame(attributes.frame);
    if (cell->superview().get() != this) addSubview(cell);
  }
  laying_ = false;
}

void CollectionView::enqueue(const std::shared_ptr<CollectionViewCell>& cell) {
  cell->removeFromSuperview();
  pool_[cell->reuseIdentifier()].push_back(cell);
}

}  // namespace ui
