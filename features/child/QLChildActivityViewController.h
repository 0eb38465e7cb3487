#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/portal/QLPortalable.h"
#include "core/util/QLBaseViewController.h"
#include "features/child/QLChildActivityTypes.h"
#include "fnd/Json.h"
#include "ui/TableView.h"

class QLActivityNavButtonView;
class QLActivityTableHeaderView;
class QLChildActivityManager;
class QLEmptyView;

namespace fnd {
struct Error;
}  // namespace fnd

namespace ui {
class Button;
}  // namespace ui

// The root of the children tab: the child's study records (page 0) and behaviour records
// (page 1) side by side, switched by the title switch or by swiping, each a table that
// pulls to refresh and loads more of its own list. A date button chooses the time range of
// both lists. Without a linked child the link prompt covers the pages. Reachable by the
// "/behavior" link, whose "tab" picks the page.
class QLChildActivityViewController : public QLBaseViewController,
                                      public QLPortalable,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
 public:
  static constexpr const char* kBehaviourCellIdentifier = "activityCellIdenti";
  static constexpr const char* kRecordCellIdentifier = "recordCellIdenti";

  // Registers the "/behavior" link with the portal; later calls change nothing.
  static void load();

  void viewDidLoad() override;

  // Each made on first read and kept.
  const std::shared_ptr<QLActivityNavButtonView>& navBtnView();
  const std::shared_ptr<ui::ScrollView>& backScrollView();
  const std::shared_ptr<ui::TableView>& recordTable();
  const std::shared_ptr<ui::TableView>& behaviourTable();
  const std::shared_ptr<QLActivityTableHeaderView>& recordHeaderView();
  const std::shared_ptr<QLActivityTableHeaderView>& behaviourHeaderView();
  const std::shared_ptr<QLEmptyView>& recordEmptyView();
  const std::shared_ptr<QLEmptyView>& behaviourEmptyView();
  // The date button on the right of the navigation bar.
  const std::shared_ptr<ui::Button>& dateButton();

  // Selects page 0 or 1 on the title switch and scrolls there, animated; another index
  // leaves the page as it is.
  void showSubPage(long index);

  // With a linked child both lists load; without one the prompt covers the pages until a
  // child is linked.
  void reloadChildData();
  // The first page of both lists.
  void reloadChildBehaviourAndRecord();
  void requestChildBehaviourLoadMore(bool loadMore);
  void requestChildRecordLoadMore(bool loadMore);
  // Opens the sheet of time ranges.
  void didClickRightNavBtn();
  // The sheet's style for a range: marked (3) for the current one, else plain (0).
  unsigned getItemStyleWith(unsigned long days) const;

  std::size_t numberOfRows(ui::TableView& table, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  std::string rootViewControllerClassName() const override { return className(); }
  bool needSignIn() const override { return true; }
  std::string className() const override { return "QLChildActivityViewController"; }

 private:
  std::shared_ptr<ui::TableView> makeTable(QLActivityPageIndex page);
  void requestList(QLActivityPageIndex page, bool loadMore);
  void dealWithInfoDic(QLActivityPageIndex page, const fnd::Json& data, bool loadMore);
  void endIndicator(QLActivityPageIndex page, bool loadMore);
  // For a reply that a newer request of its list overtook.
  void endOvertakenIndicator(QLActivityPageIndex page, bool loadMore);
  // Empties both lists, puts the headers back as made, ends the pulls and takes the prompt
  // away: the next parent starts blank. Her choice of days is kept for her return.
  void parentDidSignOut() override;
  // Gives the parent back the days she chose when she is back after her expiry (her sign-in
  // renewed her values), and loads.
  void parentDidSignIn() override;
  QLChildActivityManager& requestManger() const;

  std::shared_ptr<QLActivityNavButtonView> navBtnView_;
  std::shared_ptr<ui::ScrollView> backScrollView_;
  std::shared_ptr<ui::TableView> recordTable_;
  std::shared_ptr<ui::TableView> behaviourTable_;
  std::shared_ptr<QLActivityTableHeaderView> recordHeaderView_;
  std::shared_ptr<QLActivityTableHeaderView> behaviourHeaderView_;
  std::shared_ptr<QLEmptyView> recordEmptyView_;
  std::shared_ptr<QLEmptyView> behaviourEmptyView_;
  std::shared_ptr<ui::Button> dateButton_;
  // The days chosen by the parent signed out last, until the next sign-in.
  std::optional<unsigned long> leftTimeType_;
};
