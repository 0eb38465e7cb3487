#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/ScrollView.h"

namespace ui {

class TableView;
class TableViewCell;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class TableViewRowAnimation { None, Fade, Automatic };

// Held weakly. The rows and their cells.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual std::size_t numberOfSections(TableView&) { return 1; }
  virtual std::size_t numberOfRows(TableView&, std::size_t section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath indexPath) = 0;
  virtual std::optional<std::string> titleForHeader(TableView&, std::size_t /*section*/) { return std::nullopt; }
  virtual std::optional<std::string> titleForFooter(TableView&, std::size_t /*section*/) { return std::nullopt; }
};

// Held weakly. Sizes, section views and selection; an empty answer means "not implemented".
class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual std::optional<double> heightForRow(TableView&, IndexPath) { return std::nullopt; }
  virtual std::optional<double> heightForHeader(TableView&, std::size_t /*section*/) { return std::nullopt; }
  virtual std::optional<double> heightForFooter(TableView&, std::size_t /*section*/) { return std::nullopt; }
  virtual std::shared_ptr<View> viewForHeader(TableView&, std::size_t /*section*/) { return nullptr; }
  virtual std::shared_ptr<View> viewForFooter(TableView&, std::size_t /*section*/) { return nullptr; }
  virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
  // May redirect the selection (another row) or veto it (none).
  virtual std::optional<IndexPath> willSelectRow(TableView&, IndexPath indexPath) { return indexPath; }
  virtual void didSelectRow(TableView&, IndexPath) {}
  virtual void didDeselectRow(TableView&, IndexPath) {}
  // A finger went down on the row; then it was lifted or taken away (told before the
  // selection that a lift may make).
  virtual void didHighlightRow(TableView&, IndexPath) {}
  virtual void didUnhighlightRow(TableView&, IndexPath) {}
};

// A scroll view of rows in sections, with a header and footer per section and for the
// table. Rows are laid out top to bottom from the heights the delegate gives (rowHeight
// otherwise); a cell exists only while its row is visible: rows that scroll out give
// their cells to a reuse pool by identifier, and dequeueReusableCell hands those out
// again before making new ones (from the registered factory).
// Section header and footer heights: the delegate's; else, plain: sectionHeaderHeight
// (22) when the section has a title or view, else 0; grouped: sectionHeaderHeight and
// sectionFooterHeight (18 each) always.
// A section view from the delegate spans the table's width; a title is inset by the cell
// margin. In a plain table a section's header sticks to the top of the visible area (below
// the content inset) while its rows scroll under it, and is pushed up by the section's end,
// so the next header takes its place; grouped headers scroll with their rows.
class TableView : public ScrollView {
 public:
  static constexpr double kDefaultRowHeight = 44;
  using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;

  explicit TableView(const gfx::Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);

  TableViewStyle style() const { return style_; }
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<TableViewDataSource> d);
  std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
  // Also the scroll view's delegate.
  void setDelegate(std::weak_ptr<TableViewDelegate> d);

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double h) { rowHeight_ = h; reloadData(); }
  double sectionHeaderHeight() const { return headerHeight_; }
  void setSectionHeaderHeight(double h) { headerHeight_ = h; reloadData(); }
  double sectionFooterHeight() const { return footerHeight_; }
  void setSectionFooterHeight(double h) { footerHeight_ = h; reloadData(); }
  const std::shared_ptr<View>& tableHeaderView() const { return tableHeader_; }
  void setTableHeaderView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& tableFooterView() const { return tableFooter_; }
  void setTableFooterView(std::shared_ptr<View> v);
  TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewCellSeparatorStyle s) { separatorStyle_ = s; }
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool a) { allowsSelection_ = a; }

  // Reuse.
  void registerCell(const std::string& reuseIdentifier, CellFactory factory);
  // A pooled cell (prepared for reuse), else a new one from the factory; null when
  // neither is there.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);
  // As above, but a missing factory is a programming error: a default-style cell is made.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier, IndexPath indexPath);

  // Asks the data source again and lays the visible rows out at once.
  void reloadData();
  // The data source must already answer with the new counts; a mismatch is logged and
  // the table reloads from the data source. reloadRows asks only the reloaded rows' heights
  // again, unless the counts changed.
  void insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
  void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
  void reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
  // Inserts and deletes between these are checked and applied together at the outermost
  // endUpdates, so a data source may change several rows before the table looks again.
  // Deletes name rows as they were before the batch, inserts rows as they are after it.
  void beginUpdates();
  void endUpdates();

  std::size_t numberOfSections() const { return sections_.size(); }
  std::size_t numberOfRows(std::size_t section) const;
  gfx::Rect rectForRow(IndexPath indexPath) const;
  gfx::Rect rectForHeader(std::size_t section) const;
  gfx::Rect rectForFooter(std::size_t section) const;
  // The section's header view as placed now (a title's label, or the delegate's view); null
  // when it has none.
  std::shared_ptr<View> headerViewForSection(std::size_t section) const;
  std::optional<IndexPath> indexPathForRowAt(gfx::Point point) const;
  // Visible rows only.
  std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath) const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  // Brings the row into the area the content insets leave uncovered (under a bar, above a
  // keyboard or a footer): Top puts its top at the inset top, Bottom its bottom at the inset
  // bottom, Middle its centre halfway between them; None moves least, only when the row is
  // not wholly inside, and a row taller than the area shows its top. The offset stays
  // within the scrollable range, insets included. A row of no height moves nothing.
  void scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated);

  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  void selectRow(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position);
  void deselectRow(IndexPath indexPath, bool animated);

  // A tap on a cell, and a finger going down on it or away (from the cell's own touch handling).
  void cellWasTapped(TableViewCell& cell);
  void cellHighlightChanged(TableViewCell& cell, bool highlighted);

  void layoutSubviews() override;
  std::string className() const override { return "TableView"; }

 protected:
  void contentOffsetDidChange() override { layoutRows(); }

 private:
  struct Section {
    double headerY = 0, headerHeight = 0;
    double footerY = 0, footerHeight = 0;
    std::vector<double> rowY;
    std::vector<double> rowHeight;
    std::shared_ptr<View> headerView;
    std::shared_ptr<View> footerView;
    bool headerIsTitle = false;  // made from the data source's title, not the delegate's view
    bool footerIsTitle = false;
  };
  void computeGeometry();
  void layoutRows();
  // Moves the headers of a plain table to their sticky places for the current offset.
  void pinSectionHeaders();
  void enqueue(const std::shared_ptr<TableViewCell>& cell);
  std::shared_ptr<View> makeSectionView(const std::optional<std::string>& title, bool header);
  bool checkCounts(std::ptrdiff_t expectedChange);
  void applyRowUpdates(const std::vector<IndexPath>& deleted, const std::vector<IndexPath>& inserted);
  // Re-asks the heights of the reloaded rows only and moves what lies below them; false
  // when the counts changed or a row is gone, and the whole geometry must be asked again.
  bool shiftForReloadedRows(const std::vector<IndexPath>& indexPaths);

  TableViewStyle style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> tableDelegate_;
  double rowHeight_ = kDefaultRowHeight;
  double headerHeight_;
  double footerHeight_;
  std::shared_ptr<View> tableHeader_;
  std::shared_ptr<View> tableFooter_;
  TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
  bool allowsSelection_ = true;
  std::vector<Section> sections_;
  std::map<std::string, CellFactory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  std::optional<IndexPath> selected_;
  bool layingOut_ = false;
  int updateDepth_ = 0;
  std::vector<IndexPath> batchDeleted_;
  std::vector<IndexPath> batchInserted_;
};

}  // namespace ui
