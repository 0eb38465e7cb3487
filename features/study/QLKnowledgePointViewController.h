#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/util/QLBaseViewController.h"
#include "fnd/Json.h"
#include "ui/TableView.h"

class QLKnowledgePointSectionModel;

// Every knowledge point of one grade by chapter, with the class's right rate on each; a
// point opens its class rank. The opener sets `gradeName` (the grade's request name) before
// the view loads. The list is asked for once: a failure leaves it empty with a tip, and a
// payload that is not an array of chapters gives an empty list.
class QLKnowledgePointViewController : public QLBaseViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 40;
  static constexpr double kFooterHeight = 20;
  static constexpr double kRowHeight = 50;

  QLKnowledgePointViewController();

  const std::string& gradeName() const { return gradeName_; }
  void setGradeName(std::string name) { gradeName_ = std::move(name); }

  void viewDidLoad() override;
  void dealWithJsonDic(const fnd::Json& payload);

  std::size_t numberOfSections(ui::TableView&) override;
  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override;
  std::optional<double> heightForHeader(ui::TableView&, std::size_t section) override;
  std::optional<double> heightForFooter(ui::TableView&, std::size_t section) override;
  std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::View> viewForFooter(ui::TableView& tableView, std::size_t section) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

  const std::vector<std::shared_ptr<QLKnowledgePointSectionModel>>& dataArray() const { return dataArray_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

  std::string className() const override { return "QLKnowledgePointViewController"; }

 private:
  void initTableView();
  void requestKnowledgeDetail();

  std::string gradeName_;
  std::vector<std::shared_ptr<QLKnowledgePointSectionModel>> dataArray_;
  std::shared_ptr<ui::TableView> tableView_;
};
