#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/util/QLBaseViewController.h"
#include "ui/TableView.h"

namespace ui {
class Label;
}  // namespace ui

// The about screen: the app's logo over four fixed rows (the installed version, the
// hotline, the service e-mail and the official account) and the maker's legal notice near
// the foot. Nothing on it opens anything.
class QLAboutViewController : public QLBaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 49;
  static constexpr double kHeaderHeight = 124;

  void viewDidLoad() override;

  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::Label>& copyrightLabel() const { return copyrightLabel_; }

  std::string className() const override { return "QLAboutViewController"; }

 private:
  void setupAboutTableView();
  std::shared_ptr<ui::View> setupTableHeaderView();
  static std::shared_ptr<ui::Label> copyrightLab();

  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Label> copyrightLabel_;
};
