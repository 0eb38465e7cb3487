/*
 * Runs one picker column as a scroll view whose content is rows × 32 points high. The content is
 * inset at top and bottom by the band inset, so that row 0 and the last row can both reach the
 * middle band. reload and layoutSubviews set the insets and the offset. Each change of offset
 * places views for the rows in sight, got from the picker. The drag callbacks snap the resting
 * point to a row and tell the picker when the row has changed.
 */
#include "ui/PickerWheel.h"

#include <algorithm>
#include <cmath>

#include "ui/PickerView.h"

namespace ui {

PickerWheel::PickerWheel(std::weak_ptr<PickerView> picker, std::size_t component)
    : picker_(std::move(picker)), component_(component) {
  setShowsVerticalScrollIndicator(false);
  setShowsHorizontalScrollIndicator(false);
  setAlwaysBounceVertical(true);
}

// For a height of 216: (216 - 32) / 2 = 92, the band's top within the wheel.
double PickerWheel::bandInset() const { return (bounds().size.height - PickerView::kRowHeight) / 2; }

// Row 0 needs an offset of -92, which the top inset allows.
double PickerWheel::offsetForRow(std::size_t row) const {
  return static_cast<double>(row) * PickerView::kRowHeight - bandInset();
}

std::size_t PickerWheel::rowAtOffset(double y) const {
  if (rows_ == 0) return 0;
  // With an inset of 92, y 568 gives 660 / 32 = 20.6, which rounds to row 21. Results past either
  // end are clamped, and a wheel with no rows yields 0.
  double row = std::round((y + bandInset()) / PickerView::kRowHeight);
  return static_cast<std::size_t>(std::clamp(row, 0.0, static_cast<double>(rows_ - 1)));
}

void PickerWheel::reload(std::size_t rows) {
  rows_ = rows;
  // For 28 rows, a selection of 30 becomes 27.
  if (rows_ == 0) selected_ = 0;
  else selected_ = std::min(selected_, rows_ - 1);
  // Every shown view goes back to the pool, so layoutRows asks the picker for every row in sight
  // again.
  for (auto& [row, view] : shown_) {
    view->removeFromSuperview();
    pool_.push_back(view);
  }
  shown_.clear();
  double inset = bandInset();
  setContentInset({inset, 0, inset, 0});
  setContentSize({bounds().size.width, static_cast<double>(rows_) * PickerView::kRowHeight});
  setContentOffset({0, offsetForRow(selected_)});
  layoutRows();
}

void PickerWheel::select(std::size_t row, bool animated) {
  if (row >= rows_) return;
  selected_ = row;
  setContentOffset({0, offsetForRow(row)}, animated);
}

std::shared_ptr<View> PickerWheel::viewForRow(std::size_t row) const {
  auto it = shown_.find(row);
  return it == shown_.end() ? nullptr : it->second;
}

void PickerWheel::layoutSubviews() {
  // A new height moves the band; keep the selected row in it.
  double inset = bandInset();
  // reload sets the top inset to this value, so a later pass at the same height does nothing.
  if (contentInset().top != inset) reload(rows_);
}

void PickerWheel::layoutRows() {
  if (rows_ == 0) return;
  gfx::Rect visible = bounds();
  double h = PickerView::kRowHeight;
  // bounds().origin is the content offset, so these are the rows that overlap the visible span,
  // clamped to 0 through rows - 1. A negative offset near row 0 starts at row 0.
  long first = std::max(0L, static_cast<long>(std::floor(visible.origin.y / h)));
  long last = std::min(static_cast<long>(rows_) - 1,
                       static_cast<long>(std::ceil((visible.origin.y + visible.size.height) / h)) - 1);
  // Views of rows that have left sight go to the pool for reuse.
  for (auto it = shown_.begin(); it != shown_.end();) {
    long row = static_cast<long>(it->first);
    if (row < first || row > last) {
      it->second->removeFromSuperview();
      pool_.push_back(it->second);
      it = shown_.erase(it);
    } else {
      ++it;
    }
  }
  for (long row = first; row <= last; ++row) {
    auto index = static_cast<std::size_t>(row);
    if (shown_.count(index)) continue;
    std::shared_ptr<View> reusing;
    // A pooled view is offered to the picker as `reusing`; the picker may fill it in or return
    // another view.
    if (!pool_.empty()) {
      reusing = pool_.back();
      pool_.pop_back();
    }
    auto picker = picker_.lock();
    if (!picker) return;
    auto view = picker->rowView(index, component_, reusing);
    // A row with no view stays unshown, and the picker is asked for it again at the next pass.
    if (!view) continue;
    view->setFrame({0, static_cast<double>(row) * h, visible.size.width, h});
    addSubview(view);
    shown_[index] = view;
  }
}

// The deceleration target moves to the nearest row's offset, so a fling comes to rest with a row
// in the band.
void PickerWheel::scrollViewWillEndDragging(ScrollView&, gfx::Point, gfx::Point& target) {
  target.y = offsetForRow(rowAtOffset(target.y));
}

void PickerWheel::scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {
  // With momentum, settling waits for scrollViewDidEndDecelerating.
  if (!willDecelerate) settled();
}

void PickerWheel::scrollViewDidEndDecelerating(ScrollView&) { settled(); }

void PickerWheel::settled() {
  std::size_t row = rowAtOffset(contentOffset().y);
  // select() updates selected_ itself, so only a row changed by a drag reaches the picker.
  if (rows_ == 0 || row == selected_) return;
  selected_ = row;
  if (auto picker = picker_.lock()) picker->wheelDidSettle(*this);
}

}  // namespace ui
