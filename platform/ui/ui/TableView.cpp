/*
 * Lays out a scrolling list of rows grouped in sections. computeGeometry asks the data source and
 * delegate for counts, heights and section views, and stores each section's running y offsets in
 * sections_. layoutRows then uses those offsets to keep cells only for rows that meet the bounds:
 * it takes new cells from the data source and returns departed ones to pool_ by reuse identifier.
 * reloadData chains the two, and row inserts, deletes and reloads either wait inside
 * beginUpdates/endUpdates or rebuild at once. Selection is an index path in selected_, adjusted
 * across updates and pushed to visible cells; taps and highlights arrive from the cells.
 */
#include "ui/TableView.h"

#include <algorithm>
#include <utility>

#include "fnd/Log.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/ViewAnimation.h"

namespace ui {

TableView::TableView(const gfx::Rect& frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      headerHeight_(style == TableViewStyle::Plain ? 22 : 18),
      footerHeight_(style == TableViewStyle::Plain ? 22 : 18) {
  setAlwaysBounceVertical(true);
  setBackgroundColor(style == TableViewStyle::Plain ? gfx::Color::whiteColor()
                                                   : gfx::Color::groupTableViewBackground());
}

// Only marks layout. layoutSubviews computes geometry only while none exists, so a table that
// already has sections needs reloadData to pick up the new source.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> d) {
  dataSource_ = std::move(d);
  setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
  tableDelegate_ = d;
  // The same object also becomes the scroll view's delegate, as a weak pointer made from a locked
  // copy. If the delegate is already gone, the lock gives null and the scroll view gets an empty
  // pointer.
  ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
  setNeedsLayout();
}

// The old view is detached and the new one added. The table then reloads, because the header's own
// frame height moves every section down; only its width is reset to the table's.
void TableView::setTableHeaderView(std::shared_ptr<View> v) {
  if (tableHeader_) tableHeader_->removeFromSuperview();
  tableHeader_ = std::move(v);
  if (tableHeader_) addSubview(tableHeader_);
  reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
  if (tableFooter_) tableFooter_->removeFromSuperview();
  tableFooter_ = std::move(v);
  if (tableFooter_) addSubview(tableFooter_);
  reloadData();
}

// A second registration under the same identifier replaces the first factory.
void TableView::registerCell(const std::string& reuseIdentifier, CellFactory factory) {
  factories_[reuseIdentifier] = std::move(factory);
}

// operator[] creates an empty pool for an unknown identifier. Pooled cells come out last in, first
// out and are reset through prepareForReuse; cells from the factory are new and are not reset.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier) {
  auto& pool = pool_[reuseIdentifier];
  if (!pool.empty()) {
    auto cell = pool.back();
    pool.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  if (auto it = factories_.find(reuseIdentifier); it != factories_.end()) return it->second(reuseIdentifier);
  return nullptr;
}

// Never returns null. With no pooled cell and no factory it logs and builds a Default-style cell
// carrying the identifier, so the data source still gets a cell. The index path is not used.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                              IndexPath /*indexPath*/) {
  if (auto cell = dequeueReusableCell(reuseIdentifier)) return cell;
  fnd::log("TableView: no cell registered for identifier " + reuseIdentifier);
  return std::make_shared<TableViewCell>(TableViewCellStyle::Default, reuseIdentifier);
}

// Detached before pooling so it no longer shows; the pool keeps it alive by shared ownership until
// it is dequeued again.
void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
  cell->removeFromSuperview();
  pool_[cell->reuseIdentifier()].push_back(cell);
}

// Null when the data source gave no title, which leaves the section without a view. Plain tables
// get 14-point black text and grouped ones 13-point text in a fixed colour; the header flag does
// not change the look.
std::shared_ptr<View> TableView::makeSectionView(const std::optional<std::string>& title, bool header) {
  if (!title) return nullptr;
  auto label = std::make_shared<Label>();
  label->setText(*title);
  label->setFont(gfx::Font::systemFont(style_ == TableViewStyle::Plain ? 14 : 13));
  label->setTextColor(style_ == TableViewStyle::Plain ? gfx::Color::black() : gfx::Color::rgb(109, 109, 114));
  (void)header;
  return label;
}

// Rebuilds sections_ from scratch; old section views are detached first because the new ones may
// be different objects. y then runs down from 0 through the table header, each section's header,
// rows and footer, and the table footer, and the total becomes the content height. Example, plain,
// no table header, one titled section with two 44-point rows: header 0 to 22, rows at 22 and 66,
// footer of height 0 at 110, content height 110.
void TableView::computeGeometry() {
  for (auto& s : sections_) {
    if (s.headerView) s.headerView->removeFromSuperview();
    if (s.footerView) s.footerView->removeFromSuperview();
  }
  sections_.clear();
  auto source = dataSource();
  auto d = tableDelegate();
  double y = 0;
  if (tableHeader_) {
    gfx::Rect f = tableHeader_->frame();
    tableHeader_->setFrame({0, 0, bounds().width(), f.height()});
    y += f.height();
  }
  // With no data source the count is 0 and the loop never dereferences the null source.
  std::size_t count = source ? source->numberOfSections(*this) : 0;
  for (std::size_t s = 0; s < count; ++s) {
    Section sec;
    sec.headerView = d ? d->viewForHeader(*this, s) : nullptr;
    // A delegate view wins over a data-source title; only the title path sets headerIsTitle, which
    // later insets the label by the cell margin.
    if (!sec.headerView) {
      sec.headerView = makeSectionView(source->titleForHeader(*this, s), true);
      sec.headerIsTitle = sec.headerView != nullptr;
    }
    sec.footerView = d ? d->viewForFooter(*this, s) : nullptr;
    if (!sec.footerView) {
      sec.footerView = makeSectionView(source->titleForFooter(*this, s), false);
      sec.footerIsTitle = sec.footerView != nullptr;
    }
    auto h = d ? d->heightForHeader(*this, s) : std::nullopt;
    // The delegate's height wins even when there is no view. Without it, grouped sections always
    // reserve the default height and plain ones only when a view exists.
    sec.headerHeight = h ? *h : (style_ == TableViewStyle::Grouped || sec.headerView ? headerHeight_ : 0);
    auto f = d ? d->heightForFooter(*this, s) : std::nullopt;
    sec.footerHeight = f ? *f : (style_ == TableViewStyle::Grouped || sec.footerView ? footerHeight_ : 0);
    sec.headerY = y;
    y += sec.headerHeight;
    std::size_t rows = source->numberOfRows(*this, s);
    for (std::size_t r = 0; r < rows; ++r) {
      auto rh = d ? d->heightForRow(*this, {s, r}) : std::nullopt;
      // rowY and rowHeight grow in step, one entry per row. With non-negative heights rowY rises
      // with the row index, which the binary searches in layoutRows and indexPathForRowAt need.
      sec.rowY.push_back(y);
      sec.rowHeight.push_back(rh ? *rh : rowHeight_);
      y += sec.rowHeight.back();
    }
    sec.footerY = y;
    y += sec.footerHeight;
    sections_.push_back(std::move(sec));
  }
  if (tableFooter_) {
    gfx::Rect f = tableFooter_->frame();
    tableFooter_->setFrame({0, y, bounds().width(), f.height()});
    y += f.height();
  }
  setContentSize({bounds().width(), y});
  for (auto& sec : sections_) {
    // Views are added only with a positive height; a zero-height header stays detached and is
    // skipped by pinning.
    if (sec.headerView && sec.headerHeight > 0) {
      const double inset = sec.headerIsTitle ? TableViewCell::kMargin : 0;
      sec.headerView->setFrame({inset, sec.headerY, bounds().width() - 2 * inset, sec.headerHeight});
      addSubview(sec.headerView);
    }
    if (sec.footerView && sec.footerHeight > 0) {
      const double inset = sec.footerIsTitle ? TableViewCell::kMargin : 0;
      sec.footerView->setFrame({inset, sec.footerY, bounds().width() - 2 * inset, sec.footerHeight});
      addSubview(sec.footerView);
    }
  }
  // Applied at once, so a plain table's headers start in their sticky places for the current
  // offset rather than their natural ones.
  pinSectionHeaders();
}

// Each header is clamped between its natural y and the y where its bottom meets its section's end.
// Example: header at 0, height 22, section ending at 200. A top of 50 gives 50; a top of 190 gives
// min(190, 178) = 178, so the header is pushed up; a top of -10 gives 0.
void TableView::pinSectionHeaders() {
  if (style_ != TableViewStyle::Plain) return;
  const double top = contentOffset().y + contentInset().top;
  for (auto& sec : sections_) {
    if (!sec.headerView || sec.headerHeight <= 0) continue;
    const double sectionEnd = sec.footerY + sec.footerHeight;
    const double y = std::max(sec.headerY, std::min(top, sectionEnd - sec.headerHeight));
    gfx::Rect frame = sec.headerView->frame();
    // Unchanged frames are skipped; changed ones are set without animation, so a header tracks the
    // offset at once.
    if (frame.origin.y == y) continue;
    frame.origin.y = y;
    ViewAnimation::performWithoutAnimation([&] { sec.headerView->setFrame(frame); });
  }
}

void TableView::reloadData() {
  // All visible cells go back to the pool before the geometry is rebuilt, so the data source can
  // dequeue them again for the new rows.
  for (auto& [path, cell] : visible_) enqueue(cell);
  visible_.clear();
  computeGeometry();
  // A selection pointing past the new sections or rows is dropped.
  if (selected_ && (selected_->section >= sections_.size() || selected_->row >= sections_[selected_->section].rowY.size()))
    selected_.reset();
  // Rows past the new end pull the offset back within the content.
  gfx::Point o = contentOffset();
  gfx::Point max = maximumContentOffset();
  // Example: the content shrinks so the maximum offset y is 300 while the offset is 500; the
  // offset becomes 300.
  if (o.y > max.y) setContentOffset({o.x, max.y});
  layoutRows();
}

std::size_t TableView::numberOfRows(std::size_t section) const {
  // Counts come from the computed geometry, not the data source, so they match what is laid out.
  return section < sections_.size() ? sections_[section].rowY.size() : 0;
}

gfx::Rect TableView::rectForRow(IndexPath p) const {
  // An empty rect for paths outside the geometry; scrollToRow takes an empty rect as the signal to
  // do nothing.
  if (p.section >= sections_.size() || p.row >= sections_[p.section].rowY.size()) return {};
  auto& s = sections_[p.section];
  return {0, s.rowY[p.row], bounds().width(), s.rowHeight[p.row]};
}

gfx::Rect TableView::rectForHeader(std::size_t section) const {
  if (section >= sections_.size()) return {};
  return {0, sections_[section].headerY, bounds().width(), sections_[section].headerHeight};
}

gfx::Rect TableView::rectForFooter(std::size_t section) const {
  if (section >= sections_.size()) return {};
  return {0, sections_[section].footerY, bounds().width(), sections_[section].footerHeight};
}

std::shared_ptr<View> TableView::headerViewForSection(std::size_t section) const {
  return section < sections_.size() ? sections_[section].headerView : nullptr;
}

std::optional<IndexPath> TableView::indexPathForRowAt(gfx::Point point) const {
  if (point.x < 0 || point.x >= bounds().width()) return std::nullopt;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const auto& rows = sections_[s].rowY;
    // The last row starting at or above the point; rows of no height before it are passed.
    auto after = std::upper_bound(rows.begin(), rows.end(), point.y);
    if (after == rows.begin()) continue;
    const std::size_t r = static_cast<std::size_t>(after - rows.begin()) - 1;
    // Example: rows at 22 and 66, each 44 high. y = 70 finds upper_bound at the end, so r = 1 and
    // 70 < 110 gives row 1. y = 10 finds the first entry, so that section has no row there.
    if (point.y < rows[r] + sections_[s].rowHeight[r]) return IndexPath{s, r};
  }
  return std::nullopt;
}

void TableView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // Geometry is computed here only while none exists, which covers the first layout; later changes
  // go through reloadData.
  if (sections_.empty() && visible_.empty()) {
    computeGeometry();
  }
  layoutRows();
}

void TableView::layoutRows() {
  // layingOut_ makes a nested call return at once. A call reached from inside this pass, such as
  // through the data source or delegate, therefore cannot rebuild visible_ while it is being
  // replaced.
  if (layingOut_) return;
  auto source = dataSource();
  if (!source) return;
  layingOut_ = true;
  // The bounds are compared directly with content y offsets below, so they stand for the visible
  // range of the content.
  gfx::Rect visibleRect = bounds();
  std::map<IndexPath, std::shared_ptr<TableViewCell>> now;
  std::vector<IndexPath> wanted;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    auto& sec = sections_[s];
    // Rows are found by a search over their running offsets, so a long list costs the rows
    // on screen, not all of them, at every offset change.
    auto first = std::upper_bound(sec.rowY.begin(), sec.rowY.end(), visibleRect.minY());
    // upper_bound finds the first row starting below minY; the row before it may still overlap the
    // top edge, so the scan starts there. Example: rows at 0, 44 and 88 with minY 50: upper_bound
    // points at 88, and the scan starts at row 1.
    std::size_t r = first == sec.rowY.begin() ? 0 : static_cast<std::size_t>(first - sec.rowY.begin()) - 1;
    for (; r < sec.rowY.size() && sec.rowY[r] < visibleRect.maxY(); ++r) {
      // Zero-height rows get no cell. A row ending exactly at the top edge is not wanted.
      if (sec.rowHeight[r] <= 0) continue;
      if (sec.rowY[r] + sec.rowHeight[r] > visibleRect.minY()) wanted.push_back({s, r});
    }
  }
  // Cells that left the screen go back to the pool first, so the new rows can take them.
  for (auto& [path, cell] : visible_)
    if (std::find(wanted.begin(), wanted.end(), path) == wanted.end()) enqueue(cell);
  auto d = tableDelegate();
  for (auto& path : wanted) {
    std::shared_ptr<TableViewCell> cell;
    // Rows already on screen keep their cell; new rows ask the data source, which may dequeue
    // cells pooled just above.
    if (auto it = visible_.find(path); it != visible_.end()) {
      cell = it->second;
    } else {
      cell = source->cellForRow(*this, path);
      // A null from the data source gets a blank cell, so the row is not left empty.
      if (!cell) cell = std::make_shared<TableViewCell>();
      // Set on every fresh cell, since a reused cell comes back unselected from prepareForReuse.
      cell->setSelected(selected_ == path);
      ViewAnimation::performWithoutAnimation([&] { cell->setFrame(rectForRow(path)); });
      // Index 0 keeps cells beneath section headers, so sticky headers draw over rows scrolling
      // under them.
      insertSubview(cell, 0);
      if (d) d->willDisplayCell(*this, *cell, path);
    }
    // Every wanted cell is placed again, so kept cells whose rect moved, for example after
    // reloadRows shifted them, follow their row.
    ViewAnimation::performWithoutAnimation([&] { cell->setFrame(rectForRow(path)); });
    now[path] = cell;
  }
  visible_ = std::move(now);
  pinSectionHeaders();
  layingOut_ = false;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath p) const {
  auto it = visible_.find(p);
  return it == visible_.end() ? nullptr : it->second;
}

// Linear search by address over visible cells; a pooled cell has no path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (auto& [path, c] : visible_)
    if (c.get() == &cell) return path;
  return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> cells;
  // In the map's key order for IndexPath.
  for (auto& [path, c] : visible_) cells.push_back(c);
  return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> paths;
  for (auto& [path, c] : visible_) paths.push_back(path);
  return paths;
}

// Compares the row total in the current geometry with the data source's new total; only the sum
// over all sections is checked. Example: 10 rows laid out, 2 inserted and 1 deleted gives
// expectedChange 1, so the source must now report 11.
bool TableView::checkCounts(std::ptrdiff_t expectedChange) {
  auto source = dataSource();
  if (!source) return false;
  std::ptrdiff_t before = 0, after = 0;
  for (auto& s : sections_) before += static_cast<std::ptrdiff_t>(s.rowY.size());
  std::size_t sections = source->numberOfSections(*this);
  for (std::size_t s = 0; s < sections; ++s) after += static_cast<std::ptrdiff_t>(source->numberOfRows(*this, s));
  if (after - before != expectedChange) {
    fnd::log("TableView: row update does not match the data source; reloading");
    return false;
  }
  return true;
}

void TableView::insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation /*animation*/) {
  // Inside a batch the paths are only recorded; outside, the change is applied at once. The
  // animation argument is not used.
  if (updateDepth_ > 0) {
    batchInserted_.insert(batchInserted_.end(), indexPaths.begin(), indexPaths.end());
    return;
  }
  applyRowUpdates({}, indexPaths);
}

void TableView::deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation /*animation*/) {
  if (updateDepth_ > 0) {
    batchDeleted_.insert(batchDeleted_.end(), indexPaths.begin(), indexPaths.end());
    return;
  }
  applyRowUpdates(indexPaths, {});
}

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
  // endUpdates without a matching begin does nothing, and nested pairs apply only when the
  // outermost one closes. std::exchange empties the batch lists before they are applied.
  if (updateDepth_ == 0 || --updateDepth_ > 0) return;
  applyRowUpdates(std::exchange(batchDeleted_, {}), std::exchange(batchInserted_, {}));
}

void TableView::applyRowUpdates(const std::vector<IndexPath>& deleted, const std::vector<IndexPath>& inserted) {
  // The table reloads in full whatever the check finds; a mismatch is only logged. Example:
  // selected row 5, deletes at rows 1 and 7, insert at row 0. 5 - 1 = 4, then 0 <= 4 adds 1,
  // giving 5.
  checkCounts(static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(deleted.size()));
  if (selected_) {
    if (std::find(deleted.begin(), deleted.end(), *selected_) != deleted.end()) {
      selected_.reset();
    } else {
      std::size_t shift = 0;
      for (auto& p : deleted)
        if (p.section == selected_->section && p.row < selected_->row) ++shift;
      selected_->row -= shift;
      // The selection follows its row down past the inserted ones.
      shift = 0;
      for (auto& p : inserted)
        if (p.section == selected_->section && p.row <= selected_->row + shift) ++shift;
      selected_->row += shift;
    }
  }
  reloadData();
}

void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation /*animation*/) {
  // The reloaded rows' cells are pooled and dropped from visible_, so layoutRows asks the data
  // source for fresh ones. When the counts no longer match, the whole geometry is recomputed
  // instead of shifted.
  for (auto& p : indexPaths)
    if (auto it = visible_.find(p); it != visible_.end()) {
      enqueue(it->second);
      visible_.erase(it);
    }
  if (!shiftForReloadedRows(indexPaths)) computeGeometry();
  layoutRows();
}

bool TableView::shiftForReloadedRows(const std::vector<IndexPath>& indexPaths) {
  auto source = dataSource();
  if (!source || source->numberOfSections(*this) != sections_.size()) return false;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    if (source->numberOfRows(*this, s) != sections_[s].rowY.size()) return false;
  }
  for (auto& p : indexPaths) {
    if (p.section >= sections_.size() || p.row >= sections_[p.section].rowY.size()) return false;
  }
  auto d = tableDelegate();
  for (auto& p : indexPaths) {
    auto& sec = sections_[p.section];
    auto asked = d ? d->heightForRow(*this, p) : std::nullopt;
    const double height = asked ? *asked : rowHeight_;
    // Example: row 2 grows from 44 to 60. delta is 16, so rows 3 onward, the footer, every later
    // section and the table footer move down 16, and the content height grows by 16.
    const double delta = height - sec.rowHeight[p.row];
    if (delta == 0) continue;
    sec.rowHeight[p.row] = height;
    // Everything below the row moves by the change.
    for (std::size_t r = p.row + 1; r < sec.rowY.size(); ++r) sec.rowY[r] += delta;
    sec.footerY += delta;
    for (std::size_t s = p.section + 1; s < sections_.size(); ++s) {
      auto& later = sections_[s];
      later.headerY += delta;
      for (double& y : later.rowY) y += delta;
      later.footerY += delta;
    }
    if (tableFooter_) {
      gfx::Rect f = tableFooter_->frame();
      tableFooter_->setFrame({f.x(), f.y() + delta, f.width(), f.height()});
    }
    setContentSize({contentSize().width, contentSize().height + delta});
  }
  // Section views on the table move to their new y. Pinned plain headers thus return to their
  // natural place until layoutRows pins them again.
  for (auto& sec : sections_) {
    if (sec.headerView && sec.headerView->superview().get() == this) {
      gfx::Rect f = sec.headerView->frame();
      sec.headerView->setFrame({f.x(), sec.headerY, f.width(), f.height()});
    }
    if (sec.footerView && sec.footerView->superview().get() == this) {
      gfx::Rect f = sec.footerView->frame();
      sec.footerView->setFrame({f.x(), sec.footerY, f.width(), f.height()});
    }
  }
  return true;
}

void TableView::scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated) {
  gfx::Rect r = rectForRow(indexPath);
  if (r.isEmpty()) return;
  // What lies within the insets is under a bar: the row goes into the area between them.
  const double areaTop = contentInset().top;
  const double areaBottom = bounds().height() - contentInset().bottom;
  double y = contentOffset().y;
  switch (position) {
    case TableViewScrollPosition::Top: y = r.minY() - areaTop; break;
    // Example: inset top 64, bounds height 568, inset bottom 0. The area runs 64 to 568 with its
    // centre at 316, so a row with midY 1000 gives 684 before clamping.
    case TableViewScrollPosition::Middle: y = r.midY() - (areaTop + areaBottom) / 2; break;
    case TableViewScrollPosition::Bottom: y = r.maxY() - areaBottom; break;
    case TableViewScrollPosition::None:
      if (r.maxY() > y + areaBottom) y = r.maxY() - areaBottom;
      // The top check runs second, so a row taller than the area ends with its top at the inset
      // top.
      if (r.minY() < y + areaTop) y = r.minY() - areaTop;
      break;
  }
  y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
  setContentOffset({contentOffset().x, y}, animated);
}

void TableView::selectRow(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position) {
  // Only a visible old cell is told to deselect. The selection itself is kept even for rows with
  // no cell, and layoutRows applies it when their cell appears. None clears it without scrolling.
  if (selected_ && selected_ != indexPath)
    if (auto c = cellForRow(*selected_)) c->setSelected(false, animated);
  selected_ = indexPath;
  if (!indexPath) return;
  if (auto c = cellForRow(*indexPath)) c->setSelected(true, animated);
  if (position != TableViewScrollPosition::None) scrollToRow(*indexPath, position, animated);
}

void TableView::deselectRow(IndexPath indexPath, bool animated) {
  // Any path other than the selected one is ignored.
  if (selected_ != indexPath) return;
  selected_.reset();
  if (auto c = cellForRow(indexPath)) c->setSelected(false, animated);
}

void TableView::cellHighlightChanged(TableViewCell& cell, bool highlighted) {
  auto path = indexPathForCell(cell);
  auto d = tableDelegate();
  // Ignored for cells not in visible_ or when there is no delegate.
  if (!path || !d) return;
  if (highlighted) {
    d->didHighlightRow(*this, *path);
  } else {
    d->didUnhighlightRow(*this, *path);
  }
}

void TableView::cellWasTapped(TableViewCell& cell) {
  if (!allowsSelection_) return;
  auto path = indexPathForCell(cell);
  if (!path) return;
  auto d = tableDelegate();
  // willSelectRow may veto the tap or redirect it. The previous selection is deselected and
  // reported before the new one is selected and reported. Tapping the selected row again skips the
  // deselect and calls didSelectRow again.
  std::optional<IndexPath> target = d ? d->willSelectRow(*this, *path) : path;
  if (!target) return;
  if (selected_ && selected_ != target) {
    auto old = *selected_;
    deselectRow(old, false);
    if (d) d->didDeselectRow(*this, old);
  }
  // A tap neither scrolls nor animates.
  selectRow(target, false, TableViewScrollPosition::None);
  if (d) d->didSelectRow(*this, *target);
}

}  // namespace ui
