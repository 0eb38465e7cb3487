#pragma once
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/View.h"

class SimSegmentBar;
class SimTabBarItem;

// Builds a bar's items; every answer but the count is optional.
class SimSegmentBarDateSource {
 public:
  virtual ~SimSegmentBarDateSource() = default;
  virtual std::ptrdiff_t numberOfBarItems(SimSegmentBar& bar) = 0;
  // None: bar width / count × bar height.
  virtual std::optional<gfx::Size> unitSizeOfBarItems(SimSegmentBar&) { return std::nullopt; }
  virtual std::optional<gfx::Point> startPointOfBarItems(SimSegmentBar&) { return std::nullopt; }
  virtual std::optional<double> unitGapOfBarItems(SimSegmentBar&) { return std::nullopt; }
  // Titles, images and colours of a new item.
  virtual void segmentBarDefaultItem(SimSegmentBar&, SimTabBarItem& /*item*/, std::ptrdiff_t /*index*/) {}
  // Laid over the whole bar, behind the items.
  virtual std::shared_ptr<ui::View> backgroudViewOfSegmentBar(SimSegmentBar&) { return nullptr; }
  // Placed at the left edge of the item at `index` (1 to count − 1).
  virtual std::shared_ptr<ui::View> divideViewForSegmentBar(SimSegmentBar&, std::ptrdiff_t /*index*/) {
    return nullptr;
  }
  // Placed behind the item at `index`, with its frame.
  virtual std::shared_ptr<ui::View> backgroudViewForSegmentBar(SimSegmentBar&, std::ptrdiff_t /*index*/) {
    return nullptr;
  }
  // The control events that select an item: touch up inside unless answered.
  virtual std::optional<unsigned> selectControlEventsForSegmentBar(SimSegmentBar&) { return std::nullopt; }
  // A veto of selecting `index` over `preIndex`; once answered it alone decides, even for the
  // selected index.
  virtual std::optional<bool> segmentBarShouldSelectIndex(SimSegmentBar&, std::ptrdiff_t /*index*/,
                                                          std::ptrdiff_t /*preIndex*/) {
    return std::nullopt;
  }
  virtual bool segmentBarShouldSelectSameIndex(SimSegmentBar&) { return false; }
};

class SimSegmentBarDelegate {
 public:
  virtual ~SimSegmentBarDelegate() = default;
  virtual void segmentBarDidSelectIndex(SimSegmentBar& bar, std::ptrdiff_t index, std::ptrdiff_t preIndex) = 0;
};

// A row of item buttons built from a data source, like a table: a selection bar (barType 0)
// keeps one selected item, which it leaves untouchable unless the same index may be chosen
// again; any other barType is a row of buttons that reports every tap with previous index
// −1. A reload throws away every view the last one made; the first reload of a selection
// bar selects initIndex and tells the delegate, later ones keep the selection silently
// while it is still in range.
class SimSegmentBar : public ui::View {
 public:
  static constexpr std::ptrdiff_t kNotFound = std::numeric_limits<std::ptrdiff_t>::max();

  explicit SimSegmentBar(const gfx::Rect& frame = {});

  std::shared_ptr<SimSegmentBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SimSegmentBarDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<SimSegmentBarDateSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<SimSegmentBarDateSource> d) { dataSource_ = std::move(d); }
  // barType, divideLineColor and the data source take effect at the next reload.
  int barType() const { return barType_; }
  void setBarType(int type) { barType_ = type; }
  std::optional<gfx::Color> divideLineColor() const { return divideLineColor_; }
  void setDivideLineColor(std::optional<gfx::Color> c) { divideLineColor_ = c; }

  std::ptrdiff_t selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(std::ptrdiff_t index);
  std::ptrdiff_t initIndex() const { return initIndex_; }
  // Without a selected item, also forgets the selected index so the next reload selects this.
  void setInitIndex(std::ptrdiff_t index);

  void reloadData();
  void selectItem(const SimTabBarItem& item);
  void refreshItemState();

  // Out of range: nothing, and an empty text.
  void setBadgeValue(const std::string& value, std::ptrdiff_t index);
  std::string badgeValueForIndex(std::ptrdiff_t index) const;
  std::shared_ptr<SimTabBarItem> itemAtIndex(std::ptrdiff_t index) const;
  const std::vector<std::shared_ptr<SimTabBarItem>>& items() const { return items_; }
  const std::vector<std::shared_ptr<SimTabBarItem>>& getAllItems() const { return items_; }
  const std::vector<std::shared_ptr<ui::View>>& divideViews() const { return divideViews_; }
  std::shared_ptr<SimTabBarItem> curItem() const { return curItem_.lock(); }

  void willMoveToSuperview(ui::View* newSuperview) override;
  std::string className() const override { return "SimSegmentBar"; }

 private:
  bool inRange(std::ptrdiff_t index) const {
    return index >= 0 && index < static_cast<std::ptrdiff_t>(items_.size());
  }
  bool mayReselect();
  void addSeparators();

  std::weak_ptr<SimSegmentBarDelegate> delegate_;
  std::weak_ptr<SimSegmentBarDateSource> dataSource_;
  int barType_ = 0;
  std::ptrdiff_t selectedIndex_ = kNotFound;
  std::ptrdiff_t initIndex_ = 0;
  std::optional<gfx::Color> divideLineColor_ = gfx::Color::gray();
  std::vector<std::shared_ptr<ui::View>> divideViews_;
  std::vector<std::shared_ptr<SimTabBarItem>> items_;
  std::weak_ptr<SimTabBarItem> curItem_;
};
