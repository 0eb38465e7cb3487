/*
 * Lays out a row of SimTabBarItem controls from the data source's answers and keeps the selection.
 * reloadData removes every subview, then adds an optional background, a behind view and an item
 * for each index, and the separators. For barType 0 it then restores or makes the selection.
 * setSelectedIndex applies the data source's veto, flips the selected and touchable states and
 * tells the delegate; items call in through selectItem.
 */
#include "kit/SimSegmentBar.h"

#include <algorithm>

#include "kit/SimTabBarItem.h"
#include "ui/Control.h"

// Clears selectedIndex, so the first reload selects index 0 and reports it.
SimSegmentBar::SimSegmentBar(const gfx::Rect& frame) : ui::View(frame) { setInitIndex(0); }

void SimSegmentBar::willMoveToSuperview(ui::View* newSuperview) {
  ui::View::willMoveToSuperview(newSuperview);
  // Reloads on every move, including when the bar is being taken off its superview.
  reloadData();
}

void SimSegmentBar::reloadData() {
  curItem_.reset();
  for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(subviews())) subview->removeFromSuperview();
  auto source = dataSource();
  const std::ptrdiff_t n = source ? source->numberOfBarItems(*this) : 0;
  if (n <= 0) return;
  if (auto background = source->backgroudViewOfSegmentBar(*this)) {
    background->setFrame(bounds());
    addSubview(background);
  }

  const double W = bounds().width(), H = bounds().height();
  const std::optional<gfx::Size> unit = source->unitSizeOfBarItems(*this);
  const double w = unit ? unit->width : W / n;
  const double h = unit ? unit->height : H;
  const std::optional<gfx::Point> start = source->startPointOfBarItems(*this);
  const std::optional<double> answeredGap = source->unitGapOfBarItems(*this);
  // With W 320 and four items 60 wide: a start x of 10 and no gap gives a gap of (320 − 20 − 240)
  // / 3 = 20. A gap of 10 alone centres the row at x0 = (320 − 240 − 30) / 2 = 25. A size alone
  // gives gaps and margins of (320 − 240) / 5 = 16.
  double x0 = 0, y0 = (H - h) / 2, gap = 0;
  if (start) {
    x0 = start->x;
    y0 = start->y;
    // A single item gets no gap, which also keeps n − 1 = 0 out of the divisor.
    gap = n == 1 ? 0 : answeredGap ? *answeredGap : (W - 2 * x0 - n * w) / (n - 1);
  } else if (answeredGap) {
    gap = *answeredGap;
    x0 = (W - n * w - (n - 1) * gap) / 2;
  } else if (unit) {
    // Spread evenly, the two margins as wide as the gaps (one item centred); the default
    // size tiles the bar from x 0.
    gap = (W - n * w) / (n + 1);
    x0 = gap;
  }
  const unsigned events = source->selectControlEventsForSegmentBar(*this).value_or(ui::ControlEventTouchUpInside);

  std::vector<std::shared_ptr<SimTabBarItem>> items;
  std::weak_ptr<SimSegmentBar> weakSelf = sharedAs<SimSegmentBar>();
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const gfx::Rect frame{x0 + (w + gap) * static_cast<double>(i), y0, w, h};
    auto item = std::make_shared<SimTabBarItem>(frame);
    // The target holds the bar weakly, both as owner and in the closure, so items do not keep
    // their bar alive.
    item->addTarget(
        std::weak_ptr<const void>(weakSelf),
        [weakSelf](ui::Control& sender, const ui::Event*) {
          if (auto bar = weakSelf.lock()) bar->selectItem(static_cast<SimTabBarItem&>(sender));
        },
        events);
    source->segmentBarDefaultItem(*this, *item, i);
    item->setSelected(i == selectedIndex_);
    items.push_back(item);
    // Each behind view is added just before its item, so it lies under that item and over the
    // earlier ones.
    if (auto behind = source->backgroudViewForSegmentBar(*this, i)) {
      behind->setFrame(frame);
      addSubview(behind);
    }
    addSubview(item);
  }
  items_ = std::move(items);
  addSeparators();

  if (barType_ != 0) return;
  if (inRange(selectedIndex_)) {
    refreshItemState();
  } else {
    // This goes through setSelectedIndex, so the delegate hears of it; a kept selection is marked
    // again silently.
    setSelectedIndex(initIndex_);
  }
}

void SimSegmentBar::addSeparators() {
  auto source = dataSource();
  divideViews_.clear();
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(items_.size());
  for (std::ptrdiff_t i = 1; i < n; ++i) {
    auto divider = source->divideViewForSegmentBar(*this, i);
    if (!divider) continue;
    gfx::Rect f = divider->frame();
    // A supplied divider keeps its own y and size and moves to the left edge of item i.
    divider->setFrame({items_[i]->frame().x(), f.y(), f.width(), f.height()});
    addSubview(divider);
    divideViews_.push_back(divider);
  }
  // Plain 1-point lines, centred on each inner item edge, are drawn only when no divider was
  // supplied and a colour is set.
  if (!divideViews_.empty() || !divideLineColor_ || n < 2) return;
  for (std::ptrdiff_t i = 1; i < n; ++i) {
    const gfx::Rect item = items_[i]->frame();
    auto line = std::make_shared<ui::View>(gfx::Rect{item.x() - 0.5, 0, 1, item.height()});
    line->setBackgroundColor(*divideLineColor_);
    addSubview(line);
  }
}

bool SimSegmentBar::mayReselect() {
  auto source = dataSource();
  return source && source->segmentBarShouldSelectSameIndex(*this);
}

void SimSegmentBar::setSelectedIndex(std::ptrdiff_t index) {
  if (barType_ != 0) {
    if (auto d = delegate()) d->segmentBarDidSelectIndex(*this, index, -1);
    return;
  }
  const bool same = mayReselect();
  auto source = dataSource();
  std::optional<bool> allowed = source ? source->segmentBarShouldSelectIndex(*this, index, selectedIndex_)
                                       : std::nullopt;
  if (allowed ? !*allowed : (!same && index == selectedIndex_)) return;

  const std::ptrdiff_t previous = selectedIndex_;
  if (inRange(previous)) {
    items_[previous]->setSelected(false);
    // If reselecting is not allowed, the selected item was untouchable, so the old item is made
    // touchable again.
    if (!same) items_[previous]->setUserInteractionEnabled(true);
  }
  selectedIndex_ = index;
  // An out-of-range index, such as kNotFound from an unknown item, is stored but selects nothing
  // and tells no one.
  if (!inRange(index)) return;
  auto item = items_[index];
  curItem_ = item;
  item->setSelected(true);
  if (!same) item->setUserInteractionEnabled(false);
  // preIndex is kNotFound when nothing was selected before.
  if (auto d = delegate()) d->segmentBarDidSelectIndex(*this, index, previous);
}

void SimSegmentBar::selectItem(const SimTabBarItem& item) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i.get() == &item; });
  setSelectedIndex(it == items_.end() ? kNotFound : it - items_.begin());
}

void SimSegmentBar::refreshItemState() {
  const bool same = mayReselect();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const bool selected = static_cast<std::ptrdiff_t>(i) == selectedIndex_;
    items_[i]->setSelected(selected);
    if (!same) items_[i]->setUserInteractionEnabled(!selected);
  }
}

void SimSegmentBar::setInitIndex(std::ptrdiff_t index) {
  initIndex_ = index;
  if (!curItem()) selectedIndex_ = kNotFound;
}

void SimSegmentBar::setBadgeValue(const std::string& value, std::ptrdiff_t index) {
  if (inRange(index)) items_[index]->setBadge(value);
}

std::string SimSegmentBar::badgeValueForIndex(std::ptrdiff_t index) const {
  return inRange(index) ? items_[index]->badge() : std::string();
}

std::shared_ptr<SimTabBarItem> SimSegmentBar::itemAtIndex(std::ptrdiff_t index) const {
  return inRange(index) ? items_[index] : nullptr;
}
