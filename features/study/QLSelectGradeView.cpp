/*
 * Builds the grade picker: six fixed titles in a rounded, non-scrolling table under an arrow
 * image. init() sizes the panel to the list, then initTableView adds the arrow and grows the panel
 * by its height. setGradeIndex reloads so that only the matching row is blue. A tap deselects the
 * row and passes its index to selectGradeBlock_ when one is set.
 */
#include "features/study/QLSelectGradeView.h"

#include <array>

#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/study/QLSelectGradeCell.h"
#include "gfx/Color.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"

namespace {

constexpr std::array<const char*, 6> kGradeTitles = {"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"};

}  // namespace

std::shared_ptr<QLSelectGradeView> QLSelectGradeView::init() {
  auto panel = std::make_shared<QLSelectGradeView>(gfx::Rect{0, 0, kWidth, kListHeight});
  panel->initTableView();
  return panel;
}

void QLSelectGradeView::initTableView() {
  arrowImageView_ = std::make_shared<ui::ImageView>(SimImageCache::imageNamed("report_grade_arrow", true));
  // The arrow is centred horizontally at the panel's top, above the list.
  setCenterX(*arrowImageView_, kWidth / 2);
  setTop(*arrowImageView_, 0);
  addSubview(arrowImageView_);
  // The panel grows by the arrow's height; the table's top is then height − kListHeight, which is
  // exactly the arrow's bottom.
  setHeight(*this, height(*arrowImageView_) + kListHeight);

  tableView_ = std::make_shared<ui::TableView>(gfx::Rect{0, height(*this) - kListHeight, kWidth, kListHeight});
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setBackgroundColor(gfx::Color::whiteColor());
  tableView_->setScrollEnabled(false);
  // The corner radius takes effect because masksToBounds clips the rows to the rounded shape.
  tableView_->layer()->setCornerRadius(5);
  tableView_->layer()->setMasksToBounds(true);
  auto self = sharedAs<QLSelectGradeView>();
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  addSubview(tableView_);
  tableView_->reloadData();
}

void QLSelectGradeView::setGradeIndex(std::int64_t index) {
  gradeIndex_ = index;
  // tableView_ is null before initTableView, so an index set that early is simply stored for the
  // first reload.
  if (tableView_) tableView_->reloadData();
}

std::size_t QLSelectGradeView::numberOfRows(ui::TableView&, std::size_t) { return kGradeTitles.size(); }

std::optional<double> QLSelectGradeView::heightForRow(ui::TableView&, ui::IndexPath) {
  return QLSelectGradeCell::kRowHeight;
}

std::shared_ptr<ui::TableViewCell> QLSelectGradeView::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QLSelectGradeCell>(
      tableView.dequeueReusableCell(QLSelectGradeCell::kReuseIdentifier));
  if (!cell) cell = QLSelectGradeCell::make();
  cell->setTitleString(kGradeTitles.at(indexPath.row));
  // Compared as a signed value, so −1 or any index past 5 highlights no row.
  cell->setIsSelected(static_cast<std::int64_t>(indexPath.row) == gradeIndex_);
  return cell;
}

void QLSelectGradeView::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRow(indexPath, true);
  // With no block set, a tap only deselects the row.
  if (selectGradeBlock_) selectGradeBlock_(static_cast<std::int64_t>(indexPath.row));
}
