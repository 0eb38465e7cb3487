#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/TableView.h"
#include "ui/View.h"

namespace ui {
class ImageView;
}  // namespace ui

// The panel the class report's grade is picked from: an arrow pointing up at the grade
// button over a rounded list of the six grades, the current one coloured. It never scrolls:
// six rows of 50 points fill its 300. A tapped row, coloured or not, goes to the block.
class QLSelectGradeView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kWidth = 290;
  static constexpr double kListHeight = 300;

  static std::shared_ptr<QLSelectGradeView> init();
  using ui::View::View;

  // Row of the current grade (grade number − 1); one outside 0 … 5 colours no row.
  std::int64_t gradeIndex() const { return gradeIndex_; }
  void setGradeIndex(std::int64_t index);
  // Gets the tapped row, 0 … 5.
  void setSelectGradeBlock(std::function<void(std::int64_t row)> block) { selectGradeBlock_ = std::move(block); }

  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::ImageView>& arrowImageView() const { return arrowImageView_; }

  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::string className() const override { return "QLSelectGradeView"; }

 private:
  void initTableView();

  std::int64_t gradeIndex_ = 0;
  std::function<void(std::int64_t)> selectGradeBlock_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::ImageView> arrowImageView_;
};
