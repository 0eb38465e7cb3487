/*
 * Runs the children tab's screen: two tables side by side in a horizontal paging scroll view, with
 * study records on the left and behaviour records on the right, under a title switch and a
 * date-range button. Views are built lazily by their accessors. Both tables use this controller as
 * data source and delegate, and take their rows from the shared QLChildActivityManager's lists.
 * requestList asks the manager for one list's page; a reply marked current refreshes that table,
 * its header or empty view and its load-more footer, and an overtaken reply only ends a load-more
 * spinner. A sign-out clears the records and headers, and a sign-in restores the returning
 * parent's date range and reloads. load registers a "/behavior" link that opens the tab and picks
 * a page.
 */
#include "features/child/QLChildActivityViewController.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/portal/QLRootTabBarController.h"
#include "core/portal/QLTabRootLink.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/Screen+QLScale.h"
#include "core/util/SimImageCache.h"
#include "features/account/QLAssociateView.h"
#include "features/child/QLActivityNavButtonView.h"
#include "features/child/QLActivityTableHeaderView.h"
#include "features/child/QLChildActivityManager.h"
#include "features/child/QLChildActivityTagCell.h"
#include "fnd/Error.h"
#include "kit/QLActionSheet.h"
#include "kit/QLEmptyView.h"
#include "kit/QLInfiniteIndicator.h"
#include "kit/QLNavigationController.h"
#include "kit/QLPullToRefresh.h"
#include "pulltorefresh/BackgroundView.h"
#include "pulltorefresh/InfiniteScrollingView.h"
#include "pulltorefresh/PullToRefreshView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

// Position of the children tab in the root tab bar, used when the link opens it.
constexpr std::size_t kQLChildrenTabIndex = 0;
// Each table's height is the screen's height minus this.
constexpr double kChildActivityTabBarHeight = 49;
constexpr double kChildActivityRefreshHeight = 20;
constexpr double kChildActivityLoadMoreHeight = 30;

// The "tab" of a link's query as an integer: leading digits, 0 when missing or not a number.
long childActivityTabOf(const fnd::Url& url) {
  // The first "tab" key decides; strtol reads leading digits, so "1x" gives 1, and "abc" or a key
  // without a value gives 0.
  for (const auto& [key, value] : url.queryItems()) {
    if (key == "tab") return value ? std::strtol(value->c_str(), nullptr, 10) : 0;
  }
  return 0;
}

double childActivityScreenWidth() { return ui::Screen::main().bounds().size.width; }

QLActivityListType childActivityListOf(QLActivityPageIndex page) {
  // Page and list numbers are opposite, so page StudyRecord (0) must become list StudyRecord (1).
  return page == QLActivityPageIndex::StudyRecord ? QLActivityListType::StudyRecord : QLActivityListType::Behaviour;
}

}  // namespace

void QLChildActivityViewController::load() {
  // The link is registered once however often load runs.
  static std::once_flag once;
  std::call_once(once, [] {
    ql_registerTabRootLink(
        "/behavior",
        [](QLRootTabBarController& root) -> std::shared_ptr<ui::NavigationController> {
          return root.childActivityNavigationController();
        },
        kQLChildrenTabIndex,
        [](const fnd::Url& url, const std::shared_ptr<ui::ViewController>& target) {
          if (auto screen = std::dynamic_pointer_cast<QLChildActivityViewController>(target)) {
            // The pages exist once the view has loaded; a link may come before the tab shows.
            screen->view();
            screen->showSubPage(childActivityTabOf(url));
          }
        });
  });
}

void QLChildActivityViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  // A new parent is checked for a linked child too: without one the previous child's
  // records would stay on screen. The first load and each sign-in are all the loads there
  // are: the configuration that lands just after either rebuilds the tabs around this same
  // screen, and asking again then fetched the first pages and their pictures twice.
  followSignIns();
  // Callbacks kept by views and the manager hold only a weak reference, so they do not keep the
  // screen alive.
  std::weak_ptr<QLChildActivityViewController> weak = sharedAs<QLChildActivityViewController>();
  // The tables take the bars' room as insets of their own.
  setAutomaticallyAdjustsScrollViewInsets(false);

  navigationItem()->setTitleView(navBtnView());
  // The switch scrolls to page index times screen width, e.g. 375 for the right-hand page on
  // iPhone 6.
  navBtnView()->setClickBlock([weak](long index) {
    if (auto self = weak.lock()) {
      self->backScrollView()->setContentOffset({static_cast<double>(index) * childActivityScreenWidth(), 0}, true);
    }
  });
  navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(dateButton()));
  view()->addSubview(backScrollView());
  // The lists are asked for once the pages exist, or the associate prompt is shown instead.
  reloadChildData();
}

const std::shared_ptr<QLActivityNavButtonView>& QLChildActivityViewController::navBtnView() {
  // The switch is s(165) wide and 44 high.
  if (!navBtnView_) navBtnView_ = QLActivityNavButtonView::initWithFrame({0, 0, ql_scaled(165), 44});
  return navBtnView_;
}

const std::shared_ptr<ui::Button>& QLChildActivityViewController::dateButton() {
  if (!dateButton_) {
    const double side = ql_scaled(24);
    dateButton_ = ui::Button::make(ui::ButtonType::Custom, {0, 0, side, side});
    dateButton_->setBackgroundImage(SimImageCache::imageNamed("childActivity_date", false));
    std::weak_ptr<QLChildActivityViewController> weak = sharedAs<QLChildActivityViewController>();
    dateButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event*) {
          if (auto self = weak.lock()) self->didClickRightNavBtn();
        },
        ui::ControlEventTouchUpInside);
  }
  return dateButton_;
}

const std::shared_ptr<ui::ScrollView>& QLChildActivityViewController::backScrollView() {
  // Loading the view may make the pages itself.
  const gfx::Rect bounds = view()->bounds();
  if (!backScrollView_) {
    backScrollView_ = std::make_shared<ui::ScrollView>(bounds);
    backScrollView_->setPagingEnabled(true);
    backScrollView_->setBounces(false);
    backScrollView_->setShowsHorizontalScrollIndicator(true);
    backScrollView_->setShowsVerticalScrollIndicator(true);
    backScrollView_->setDelegate(sharedAs<QLChildActivityViewController>());
    backScrollView_->addSubview(recordTable());
    auto behaviourFrame = behaviourTable()->frame();
    // The behaviour table starts where the record table ends, and the content is two screens wide
    // with zero height, so the pager scrolls only sideways.
    behaviourFrame.origin.x = recordTable()->frame().maxX();
    behaviourTable()->setFrame(behaviourFrame);
    backScrollView_->addSubview(behaviourTable());
    backScrollView_->setContentSize({2 * bounds.size.width, 0});
  }
  return backScrollView_;
}

const std::shared_ptr<ui::TableView>& QLChildActivityViewController::recordTable() {
  // The view is loaded first for the same reason as in backScrollView, since makeTable needs its
  // bounds.
  view();
  if (!recordTable_) recordTable_ = makeTable(QLActivityPageIndex::StudyRecord);
  return recordTable_;
}

const std::shared_ptr<ui::TableView>& QLChildActivityViewController::behaviourTable() {
  view();
  if (!behaviourTable_) behaviourTable_ = makeTable(QLActivityPageIndex::Behaviour);
  return behaviourTable_;
}

std::shared_ptr<ui::TableView> QLChildActivityViewController::makeTable(QLActivityPageIndex page) {
  gfx::Rect frame = view()->bounds();
  // The tables are screen-high minus the tab bar, not the view's height.
  frame.size.height = ui::Screen::main().bounds().size.height - kChildActivityTabBarHeight;
  auto table = std::make_shared<ui::TableView>(frame, ui::TableViewStyle::Plain);
  table->setBackgroundColor(gfx::Color::whiteColor());
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  auto self = sharedAs<QLChildActivityViewController>();
  table->setDataSource(self);
  table->setDelegate(self);
  const bool records = page == QLActivityPageIndex::StudyRecord;
  table->setTableHeaderView(records ? recordHeaderView() : behaviourHeaderView());
  // The pages lie under the navigation bar; their rows start below it.
  double barBottom = 0;
  // Without a navigation controller the inset is 0. Otherwise the table scrolls to −barBottom so
  // its first row shows right under the bar.
  if (auto navigation = navigationController()) barBottom = navigation->shownNavigationBarFrame().maxY();
  table->setContentInset({barBottom, 0, 0, 0});
  table->setScrollIndicatorInsets({barBottom, 0, 0, 0});
  table->setContentOffset({0, -barBottom});

  std::weak_ptr<QLChildActivityViewController> weak = self;
  // Each table refreshes and extends its own list, whichever page the title switch marks.
  auto pull = pulltorefresh::PullToRefreshView::add(*table, kChildActivityRefreshHeight, [weak, page] {
    if (auto screen = weak.lock()) screen->requestList(page, false);
  });
  auto refreshIndicator = pullToRefreshViewFromCurrentStyle();
  pull->setDelegate(refreshIndicator);
  pull->backgroundView()->addSubview(refreshIndicator);

  auto more = pulltorefresh::InfiniteScrollingView::add(*table, kChildActivityLoadMoreHeight, [weak, page] {
    if (auto screen = weak.lock()) screen->requestList(page, true);
  });
  // The footer stays off until a reply reports more rows.
  more->setEnabled(false);
  auto moreIndicator = infinityIndicatorViewFromCurrentStyle();
  more->backgroundView()->addSubview(moreIndicator);
  moreIndicator->startIndicatorAnimation();
  return table;
}

const std::shared_ptr<QLActivityTableHeaderView>& QLChildActivityViewController::recordHeaderView() {
  if (!recordHeaderView_) {
    // Each summary header is screen-wide and s(250) tall.
    recordHeaderView_ = QLActivityTableHeaderView::make({0, 0, childActivityScreenWidth(), ql_scaled(250)},
                                                        QLActivityCountType::StudyRecord);
  }
  return recordHeaderView_;
}

const std::shared_ptr<QLActivityTableHeaderView>& QLChildActivityViewController::behaviourHeaderView() {
  if (!behaviourHeaderView_) {
    behaviourHeaderView_ = QLActivityTableHeaderView::make({0, 0, childActivityScreenWidth(), ql_scaled(250)},
                                                           QLActivityCountType::Behaviour);
  }
  return behaviourHeaderView_;
}

namespace {

std::shared_ptr<QLEmptyView> makeChildActivityEmptyView(const gfx::Rect& frame, const std::string& tip) {
  auto empty = std::make_shared<QLEmptyView>(frame);
  empty->setIconImage(SimImageCache::imageNamed("no_activity", true));
  empty->setBackgroundColor(gfx::Color::rgb(253, 253, 253));
  empty->setTip(tip);
  return empty;
}

}  // namespace

const std::shared_ptr<QLEmptyView>& QLChildActivityViewController::recordEmptyView() {
  if (!recordEmptyView_) recordEmptyView_ = makeChildActivityEmptyView(behaviourTable()->bounds(), "暂无学习记录");
  return recordEmptyView_;
}

const std::shared_ptr<QLEmptyView>& QLChildActivityViewController::behaviourEmptyView() {
  if (!behaviourEmptyView_) {
    behaviourEmptyView_ = makeChildActivityEmptyView(behaviourTable()->bounds(), "暂无学校表现");
  }
  return behaviourEmptyView_;
}

QLChildActivityManager& QLChildActivityViewController::requestManger() const {
  // All screens share one manager, so its lists and date range outlive this controller.
  return *QLChildActivityManager::shareManager();
}

void QLChildActivityViewController::showSubPage(long index) {
  // Any other index, such as one from a link, changes nothing.
  if (index != 0 && index != 1) return;
  navBtnView()->selectButtonIndex(index);
  backScrollView()->setContentOffset({childActivityScreenWidth() * static_cast<double>(index), 0}, true);
}

void QLChildActivityViewController::reloadChildData() {
  auto user = QLUserService::sharedUserService().user();
  // Signed out (an expired sign-in, say) there is nobody whose child could be unlinked: the
  // records are already cleared and the next sign-in reloads.
  if (!user) return;
  // With a linked child the pages show and both lists load at once.
  if (user->hasAssociate()) {
    backScrollView()->setHidden(false);
    reloadChildBehaviourAndRecord();
    return;
  }
  // Without a linked child the pages are hidden behind the associate prompt, which reloads once a
  // child is linked.
  backScrollView()->setHidden(true);
  std::weak_ptr<QLChildActivityViewController> weak = sharedAs<QLChildActivityViewController>();
  QLAssociateView::showInView(view(), [weak] {
    if (auto self = weak.lock()) {
      self->backScrollView()->setHidden(false);
      self->reloadChildBehaviourAndRecord();
    }
  });
}

void QLChildActivityViewController::reloadChildBehaviourAndRecord() {
  // A first page of each list, replacing what is shown.
  requestChildBehaviourLoadMore(false);
  requestChildRecordLoadMore(false);
}

void QLChildActivityViewController::requestChildBehaviourLoadMore(bool loadMore) {
  requestList(QLActivityPageIndex::Behaviour, loadMore);
}

void QLChildActivityViewController::requestChildRecordLoadMore(bool loadMore) {
  requestList(QLActivityPageIndex::StudyRecord, loadMore);
}

void QLChildActivityViewController::requestList(QLActivityPageIndex page, bool loadMore) {
  std::weak_ptr<QLChildActivityViewController> weak = sharedAs<QLChildActivityViewController>();
  requestManger().managerRequestWithType(
      childActivityListOf(page), loadMore, view(),
      [weak, page, loadMore](const fnd::Json& data, bool current) {
        auto self = weak.lock();
        if (!self) return;
        if (current) {
          self->dealWithInfoDic(page, data, loadMore);
        } else {
          self->endOvertakenIndicator(page, loadMore);
        }
      },
      [weak, page, loadMore](const fnd::Error& error, bool current) {
        auto self = weak.lock();
        if (!self) return;
        if (current) {
          self->endIndicator(page, loadMore);
        } else {
          self->endOvertakenIndicator(page, loadMore);
        }
        // Errors are shown whether the request was current or overtaken.
        QLCommonRequest::showCommonErrorInfo(error);
      });
}

void QLChildActivityViewController::dealWithInfoDic(QLActivityPageIndex page, const fnd::Json& data,
                                                    bool loadMore) {
  const bool records = page == QLActivityPageIndex::StudyRecord;
  auto& table = records ? recordTable() : behaviourTable();
  // Read after the manager has stored the reply, so it reflects the page just received.
  const bool more = requestManger().hasMore(childActivityListOf(page));
  stopLoadingMoreWithoutMore(*table, more);
  table->reloadData();
  endIndicator(page, loadMore);
  // With rows the summary header gets the reply's data; with none the empty view takes the
  // header's place.
  const bool hasRows = records ? !requestManger().recoderArr().empty() : !requestManger().behaviourArr().empty();
  if (hasRows) {
    auto& header = records ? recordHeaderView() : behaviourHeaderView();
    header->setDataDic(data);
    table->setTableHeaderView(header);
  } else {
    table->setTableHeaderView(records ? recordEmptyView() : behaviourEmptyView());
  }
  // Last, so the load-more footer is placed under the rows and header it now follows.
  offerNextPage(*table, more);
}

void QLChildActivityViewController::endIndicator(QLActivityPageIndex page, bool loadMore) {
  auto& table = page == QLActivityPageIndex::StudyRecord ? recordTable() : behaviourTable();
  // A load-more ends the footer's spinner, and a first page ends the pull's spinner.
  if (loadMore) {
    pulltorefresh::InfiniteScrollingView::of(*table)->endLoadingMore();
  } else {
    pulltorefresh::PullToRefreshView::of(*table)->endRefreshing();
  }
}

void QLChildActivityViewController::endOvertakenIndicator(QLActivityPageIndex page, bool loadMore) {
  // The pull's spinner now stands for the newer first page (a pull, then another range), which
  // ends it with its own reply; a load-more overtaken by a first page ends its footer, which no
  // first page does.
  if (loadMore) endIndicator(page, loadMore);
}

void QLChildActivityViewController::parentDidSignOut() {
  // Her values are still there while the sign-out is announced; the next sign-in renews them.
  leftTimeType_ = requestManger().timeType();
  requestManger().removeAllRecords();
  // The next parent may have a child: the prompt is this one's.
  QLAssociateView::removeFromView(view());
  backScrollView()->setHidden(false);
  const gfx::Rect headerFrame = recordHeaderView()->frame();
  // Fresh headers at the old frame keep the previous parent's summaries off screen.
  recordHeaderView_ = QLActivityTableHeaderView::make(headerFrame, QLActivityCountType::StudyRecord);
  behaviourHeaderView_ = QLActivityTableHeaderView::make(headerFrame, QLActivityCountType::Behaviour);
  for (auto page : {QLActivityPageIndex::StudyRecord, QLActivityPageIndex::Behaviour}) {
    const bool records = page == QLActivityPageIndex::StudyRecord;
    auto& table = records ? recordTable() : behaviourTable();
    // With the lists emptied there is no next page to offer until the next reply.
    pulltorefresh::InfiniteScrollingView::of(*table)->setEnabled(false);
    // Her first pages on their way are outdated and end no spinner of theirs.
    pulltorefresh::PullToRefreshView::of(*table)->endRefreshing();
    table->setTableHeaderView(records ? recordHeaderView() : behaviourHeaderView());
    table->reloadData();
  }
}

void QLChildActivityViewController::parentDidSignIn() {
  // Kept for the sign-in right after her sign-out alone: a later one is not hers to restore.
  const auto left = std::exchange(leftTimeType_, std::nullopt);
  // The range comes back only when the user service's isHerReturn holds.
  if (left && QLUserService::sharedUserService().isHerReturn()) requestManger().setTimeType(*left);
  reloadChildData();
}

void QLChildActivityViewController::didClickRightNavBtn() {
  UMengAnalyticsService::eventWithType(kQLEventChildrenTimeSelection);
  std::weak_ptr<QLChildActivityViewController> weak = sharedAs<QLChildActivityViewController>();
  QLActionSheet::showWithItemBlock(
      [weak](QLActionSheetItemsProtocol& items) {
        auto self = weak.lock();
        if (!self) return;
        items.addItemsTitle("时间周期筛选");
        // The item whose days equal the manager's range gets style 3, the others 0; with a 7-day
        // range only "近7日" is marked.
        items.addItemWithLabelText("今日", self->getItemStyleWith(1), true);
        items.addItemWithLabelText("近7日", self->getItemStyleWith(7), true);
        items.addItemWithLabelText("近30日", self->getItemStyleWith(30), true);
      },
      [weak](long index) {
        auto self = weak.lock();
        if (!self) return;
        struct Choice {
          unsigned long days;
          QLAnalyticsEventType event;
        };
        static constexpr Choice kChoices[] = {{1, kQLEventChildrenTodaySelection},
                                              {7, kQLEventChildren7DaysSelection},
                                              {30, kQLEventChildren30DaysSelection}};
        // An index outside 0–2 keeps the range, but both lists still reload.
        if (index >= 0 && index < 3) {
          self->requestManger().setTimeType(kChoices[index].days);
          UMengAnalyticsService::eventWithType(kChoices[index].event);
        }
        self->reloadChildBehaviourAndRecord();
      });
}

unsigned QLChildActivityViewController::getItemStyleWith(unsigned long days) const {
  return days == requestManger().timeType() ? 3 : 0;
}

std::size_t QLChildActivityViewController::numberOfRows(ui::TableView& table, std::size_t) {
  // Tables are told apart by identity; any other table has no rows.
  if (&table == recordTable_.get()) return requestManger().recoderArr().size();
  if (&table == behaviourTable_.get()) return requestManger().behaviourArr().size();
  return 0;
}

std::shared_ptr<ui::TableViewCell> QLChildActivityViewController::cellForRow(ui::TableView& table,
                                                                             ui::IndexPath indexPath) {
  const bool records = &table == recordTable_.get();
  // Separate identifiers keep each table's reused cells within that table.
  const std::string identifier = records ? kRecordCellIdentifier : kBehaviourCellIdentifier;
  auto cell = std::dynamic_pointer_cast<QLChildActivityTagCell>(table.dequeueReusableCell(identifier));
  if (!cell) cell = QLChildActivityTagCell::make(identifier);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  if (records) {
    const auto& list = requestManger().recoderArr();
    // A row beyond the list leaves the cell showing whatever model it last had.
    if (indexPath.row < list.size()) cell->setDataModel(list[indexPath.row]);
  } else {
    const auto& list = requestManger().behaviourArr();
    if (indexPath.row < list.size()) cell->setDataModel(list[indexPath.row]);
  }
  return cell;
}

std::optional<double> QLChildActivityViewController::heightForRow(ui::TableView&, ui::IndexPath) {
  // Matches the s(68) row the cell's layout is built for.
  return ql_scaled(68);
}

void QLChildActivityViewController::didSelectRow(ui::TableView& table, ui::IndexPath indexPath) {
  // Rows only show records, so a tap is undone at once.
  table.deselectRow(indexPath, false);
}

void QLChildActivityViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  if (&scrollView != backScrollView_.get()) return;
  // The page is the offset over the screen width, floored: 375 on iPhone 6 selects page 1 and 0
  // selects page 0.
  navBtnView()->selectButtonIndex(
      static_cast<long>(std::floor(scrollView.contentOffset().x / childActivityScreenWidth())));
}
