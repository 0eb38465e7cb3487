#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "core/util/QLBaseViewController.h"
#include "ui/TableView.h"

class QLFeedPraiseListService;

// "点赞用户": the parents who liked one status, refreshed by pulling and extended by
// scrolling to the end. The opener sets `fragmentID` before the view loads. A page that the
// end of the parent's sign-in cut off is asked for again at her return.
//
// Loading more goes on from the last like's id. A like without an id gives no place to go on
// from, and "0" would fetch the first page again and append it twice: loading more is then
// switched off until the next refresh.
class QLPraiseListViewController : public QLBaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
 public:
  QLPraiseListViewController();

  const std::string& fragmentID() const { return fragmentID_; }
  void setFragmentID(const std::string& id) { fragmentID_ = id; }

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  const std::shared_ptr<ui::TableView>& praiseListTableView();
  const std::shared_ptr<QLFeedPraiseListService>& praiseListService();

  void refreshPraiseList();
  void loadMorePraiseList();
  void fetchPraiseListWithMinPraiseID(const std::string& minPraiseID);

  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath indexPath) override;

  std::string className() const override { return "QLPraiseListViewController"; }

 private:
  std::string fragmentID_;
  std::shared_ptr<ui::TableView> praiseListTableView_;
  std::shared_ptr<QLFeedPraiseListService> praiseListService_;
};
