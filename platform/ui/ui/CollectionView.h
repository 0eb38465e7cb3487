#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewLayout.h"
#include "ui/IndexPath.h"
#include "ui/ScrollView.h"

namespace ui {

class CollectionView;

// Held weakly. The items and their cells.
class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;
  virtual std::size_t numberOfSections(CollectionView&) { return 1; }
  virtual std::size_t numberOfItems(CollectionView&, std::size_t section) = 0;
  virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, IndexPath indexPath) = 0;
};

// A scroll view of items placed by a layout object. The content size and every item's
// frame come from the layout, prepared again after each invalidation. A cell exists only
// while its item meets the bounds: items that scroll out give their cells to a reuse pool
// by identifier, and dequeueReusableCell hands those out again before making new ones.
// The scroll delegate (ScrollView::setDelegate) hears the scrolling.
class CollectionView : public ScrollView {
 public:
  // Makes a cell in the frame the layout gives its first item, as the phone does, so a
  // cell can lay its views out once when it is made.
  using CellFactory =
      std::function<std::shared_ptr<CollectionViewCell>(const std::string& reuseIdentifier, const gfx::Rect& frame)>;

  CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
  ~CollectionView() override;

  const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
  std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<CollectionViewDataSource> d);

  void registerCell(const std::string& reuseIdentifier, CellFactory factory);
  // A pooled cell (prepared for reuse), else a new one from the factory; a missing factory
  // is a programming error: a bare cell is made and it is logged.
  std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier, IndexPath indexPath);

  // Asks the data source again and lays the items out at once.
  void reloadData();
  std::size_t numberOfSections() const { return itemCounts_.size(); }
  std::size_t numberOfItems(std::size_t section) const;

  // Visible items only.
  std::shared_ptr<CollectionViewCell> cellForItem(IndexPath indexPath) const;
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleItems() const;

  // From the layout's invalidateLayout().
  void layoutWasInvalidated();

  void layoutSubviews() override;
  std::string className() const override { return "CollectionView"; }

 protected:
  void contentOffsetDidChange() override;

 private:
  void boundsMayHaveChanged();
  void prepareIfNeeded();
  void layoutItems();
  void enqueue(const std::shared_ptr<CollectionViewCell>& cell);

  std::shared_ptr<CollectionViewLayout> layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  std::map<std::string, CellFactory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> pool_;
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
  std::vector<std::size_t> itemCounts_;
  gfx::Rect lastBounds_;
  bool needsPrepare_ = true;
  bool countsLoaded_ = false;
  bool laying_ = false;
};

}  // namespace ui
