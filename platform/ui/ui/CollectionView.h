#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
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

// Where scrolling to an item puts it: along one axis, the item's edge at the visible
// area's edge or its centre at the area's centre; None scrolls not at all.
enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };

// Held weakly; also the scroll view's delegate. Selection by touch, and the sizes a flow
// layout asks for; an empty answer means "not implemented".
class CollectionViewDelegate : public ScrollViewDelegate {
 public:
  virtual bool shouldSelectItem(CollectionView&, IndexPath) { return true; }
  virtual void didSelectItem(CollectionView&, IndexPath) {}
  virtual void didDeselectItem(CollectionView&, IndexPath) {}
  virtual std::optional<gfx::Size> sizeForItem(CollectionView&, CollectionViewLayout&, IndexPath) {
    return std::nullopt;
  }
};

// A scroll view of items placed by a layout object. The content size and every item's
// frame come from the layout, prepared again after each invalidation. A cell exists only
// while its item meets the bounds: items that scroll out give their cells to a reuse pool
// by identifier, and dequeueReusableCell hands those out again before making new ones.
// A tap on a cell selects its item (and, with multiple selection, deselects a selected
// one); selection set in code tells the delegate nothing, as on the phone. Cells show the
// selected state of their item whenever they are shown.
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
  std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return collectionDelegate_.lock(); }
  // Also the scroll view's delegate.
  void setDelegate(std::weak_ptr<CollectionViewDelegate> d);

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
  // None for a cell that is not shown.
  std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;

  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool a);
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool a);
  // In index-path order.
  std::vector<IndexPath> indexPathsForSelectedItems() const;
  // Without multiple selection the item replaces the one selected before.
  void selectItem(IndexPath indexPath, bool animated, CollectionViewScrollPosition position);
  void deselectItem(IndexPath indexPath, bool animated);
  // Asked by a cell a touch ended in.
  void cellWasTapped(CollectionViewCell& cell);

  // The offset stays within the content (and its insets).
  void scrollToItem(IndexPath indexPath, CollectionViewScrollPosition position, bool animated);

  // From the layout's invalidateLayout().
  void layoutWasInvalidated();

  void layoutSubviews() override;
  std::string className() const override { return "CollectionView"; }

 protected:
  void contentOffsetDidChange() override;
  void contentInsetDidChange() override;

 private:
  void boundsMayHaveChanged();
  void prepareIfNeeded();
  void layoutItems();
  void enqueue(const std::shared_ptr<CollectionViewCell>& cell);

  std::shared_ptr<CollectionViewLayout> layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
  std::set<IndexPath> selected_;
  std::map<std::string, CellFactory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> pool_;
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
  std::vector<std::size_t> itemCounts_;
  gfx::Rect lastBounds_;
  bool needsPrepare_ = true;
  bool countsLoaded_ = false;
  bool laying_ = false;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;
};

}  // namespace ui
