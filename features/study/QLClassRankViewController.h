#pragma once
#include <memory>
#include <string>

#include "core/util/QLBaseViewController.h"
#include "fnd/Json.h"
#include "ui/TableView.h"

class QLClassRankHeaderView;
class QLClassRankModel;
class QLLineSpacingLabel;
namespace ui {
class Label;
}  // namespace ui

// How the pupils of the child's class rank on one knowledge point: the child's card, the
// classmates in rank order and the class's size under them. The opener sets the title to the
// point's name and `courseSectionID` before pushing. The ranking is asked for once; a failed
// request leaves the screen empty with a tip, and a point without a ranking shows a message
// instead of rows and does not scroll.
class QLClassRankViewController : public QLBaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 60;

  QLClassRankViewController();

  const std::string& courseSectionID() const { return courseSectionID_; }
  void setCourseSectionID(std::string id) { courseSectionID_ = std::move(id); }

  void viewDidLoad() override;
  // Takes the ranking's payload.
  void dealWithJsonDic(const fnd::Json& payload);

  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

  const std::shared_ptr<QLClassRankModel>& rankModel() const { return rankModel_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<QLClassRankHeaderView>& headerView() const { return headerView_; }
  const std::shared_ptr<ui::Label>& footerLabel() const { return footerLabel_; }
  const std::shared_ptr<QLLineSpacingLabel>& errorLabel() const { return errorLabel_; }

  std::string className() const override { return "QLClassRankViewController"; }

 private:
  void initTableView();
  void requestKnowledgeDetail();
  void showErrorView(const std::string& text);

  std::string courseSectionID_;
  std::shared_ptr<QLClassRankModel> rankModel_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<QLClassRankHeaderView> headerView_;
  std::shared_ptr<ui::Label> footerLabel_;
  std::shared_ptr<QLLineSpacingLabel> errorLabel_;
};
