#include "features/feed/QLFeedStatusViewController.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/portal/QLRootTabBarController.h"
#include "core/portal/QLTabRootLink.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/SimImageCache.h"
#include "core/util/String+QLURL.h"
#include "core/util/View+QLTap.h"
#include "features/account/QLAssociateView.h"
#include "features/feed/QLCommentListViewController.h"
#include "features/feed/QLFeedStatusCell.h"
#include "features/feed/QLFeedStatusService.h"
#include "features/feed/QLImageBrowserModel.h"
#include "features/feed/QLImageBrowserViewController.h"
#include "features/feed/QLNewMessageViewController.h"
#include "features/feed/QLPraiseListViewController.h"
#include "fnd/RunLoop.h"
#include "kit/QLEmptyView.h"
#include "kit/QLNavigationController.h"
#include "pulltorefresh/InfiniteScrollingView.h"
#include "pulltorefresh/PullToRefreshView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {
constexpr double kFeedTriggerHeight = 30;
// A praised row shows its new count once the button's bounce has begun.
constexpr fnd::Seconds kPraiseReloadDelay{0.2};
}  // namespace

QLFeedStatusViewController::QLFeedStatusViewController() { setTitle("班群动态"); }

void QLFeedStatusViewController::load() {
  static std::once_flag once;
  std::call_once(once, [] {
    ql_registerTabRootLink(
        "/feedstatus",
        [](QLRootTabBarController& root) -> std::shared_ptr<ui::NavigationController> {
          return root.classNewsNavigationController();
        },
        1);
  });
}

void QLFeedStatusViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  view()->setBackgroundColor(gfx::Color::rgb(246, 246, 248));
  // The screen keeps the table's top inset itself, the navigation bar's part included, and
  // the bar of new replies adds its own: automatic insets would come on top of them.
  setAutomaticallyAdjustsScrollViewInsets(false);
  view()->addSubview(feedListView());
  // The next parent must never see the class page of the one before.
  followSignIns();
  showContentOrPrompt();
}

void QLFeedStatusViewController::showContentOrPrompt() {
  auto user = QLUserService::sharedUserService().user();
  if (user && user->hasAssociate()) {
    refreshFeedList();
    return;
  }
  std::weak_ptr<QLFeedStatusViewController> weak = sharedAs<QLFeedStatusViewController>();
  QLAssociateView::showInView(view(), [weak] {
    if (auto self = weak.lock()) self->refreshFeedList();
  });
}

void QLFeedStatusViewController::clearFeed() {
  statusService_ = nullptr;  // a new list; replies to the old one find no service
  unReadCount_ = 0;
  layOutSubViewWithNewMessateView(false);
  if (emptyView_) emptyView_->removeFromSuperview();
  if (feedListView_) feedListView_->reloadData();
  // The next parent may have a child: the prompt is this one's.
  if (isViewLoaded()) QLAssociateView::removeFromView(view());
}

const std::shared_ptr<ui::TableView>& QLFeedStatusViewController::feedListView() {
  if (feedListView_) return feedListView_;
  const gfx::Rect screen = ui::Screen::main().bounds();
  feedListView_ = std::make_shared<ui::TableView>(gfx::Rect{0, 0, screen.width(), screen.height()},
                                                  ui::TableViewStyle::Plain);
  feedListView_->setBackgroundColor(gfx::Color::clear());
  // Below the navigation bar until the bar of new replies says else.
  feedListView_->setContentInset({kNavigationBarBottom, 0, 0, 0});
  feedListView_->setScrollIndicatorInsets({kNavigationBarBottom, 0, 0, 0});
  feedListView_->setContentOffset({0, -kNavigationBarBottom});
  feedListView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  auto self = sharedAs<QLFeedStatusViewController>();
  feedListView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  feedListView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  feedListView_->registerCell(QLFeedStatusCell::kReuseIdentifier, [](const std::string& identifier) {
    return SimCommonCell::initWithStyle<QLFeedStatusCell>(ui::TableViewCellStyle::Default, identifier);
  });
  std::weak_ptr<QLFeedStatusViewController> weak = self;
  addRefreshAndLoadMore(
      *feedListView_, kFeedTriggerHeight,
      [weak] {
        if (auto s = weak.lock()) s->refreshFeedList();
      },
      [weak] {
        if (auto s = weak.lock()) s->loadMoreFeedList();
      });
  return feedListView_;
}

const std::shared_ptr<ui::View>& QLFeedStatusViewController::headerView() {
  if (!headerView_) {
    headerView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, ui::Screen::main().bounds().width(), 0});
    headerView_->setBackgroundColor(gfx::Color::clear());
  }
  return headerView_;
}

const std::shared_ptr<ui::Label>& QLFeedStatusViewController::messageLabel() {
  if (!messageLabel_) {
    messageLabel_ = std::make_shared<ui::Label>(gfx::Rect{25, 0, 120, 12});
    messageLabel_->setTextColor(gfx::Color::whiteColor());
    messageLabel_->setFont(gfx::Font::systemFont(13));
  }
  return messageLabel_;
}

const std::shared_ptr<ui::View>& QLFeedStatusViewController::messageView() {
  if (messageView_) return messageView_;
  const gfx::Rect header = headerView()->frame();
  messageView_ = std::make_shared<ui::View>(gfx::Rect{0, header.maxY(), header.width(), kMessageViewHeight});
  messageView_->setBackgroundColor(gfx::Color::rgb(39, 184, 244));
  messageIcon_ = std::make_shared<ui::ImageView>(SimImageCache::imageNamed("icon_new_message", true));
  messageArrow_ = std::make_shared<ui::ImageView>(SimImageCache::imageNamed("icon_right_arrow", true));
  messageView_->addSubview(messageIcon_);
  messageView_->addSubview(messageLabel());
  messageView_->addSubview(messageArrow_);
  std::weak_ptr<QLFeedStatusViewController> weak = sharedAs<QLFeedStatusViewController>();
  messageText_.subscribe(weak, [weak](const std::string& text) {
    auto self = weak.lock();
    if (!self) return;
    self->messageLabel_->setText(text);
    self->layOutMessageBar();
  });
  ql_addTapAction(*messageView_, [weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->didTapNewMessageView();
  }, weak);
  return messageView_;
}

void QLFeedStatusViewController::layOutMessageBar() {
  const double middle = kMessageViewHeight / 2;
  // Sized for the text alone: fitted within the width the last count left, a longer count
  // would be cut short.
  const gfx::Size text = messageLabel_->sizeThatFits({0, 0});
  const double barWidth = messageView_->bounds().width();
  messageLabel_->setFrame({(barWidth - text.width) / 2, middle - text.height / 2, text.width, text.height});
  const gfx::Rect label = messageLabel_->frame();
  const gfx::Rect icon = messageIcon_->frame();
  messageIcon_->setFrame({label.x() - 6 - icon.width(), middle - icon.height() / 2, icon.width(), icon.height()});
  const gfx::Rect arrow = messageArrow_->frame();
  messageArrow_->setFrame({label.maxX() + 4, middle - arrow.height() / 2, arrow.width(), arrow.height()});
}

const std::shared_ptr<QLEmptyView>& QLFeedStatusViewController::emptyView() {
  if (!emptyView_) {
    emptyView_ = std::make_shared<QLEmptyView>(gfx::Rect{0, 0, view()->bounds().width(), view()->bounds().height()});
    emptyView_->setIconImage(SimImageCache::imageNamed("icon_status_empty", true));
    emptyView_->setTip("暂无老师发布动态");
  }
  return emptyView_;
}

const std::shared_ptr<QLFeedStatusService>& QLFeedStatusViewController::statusService() {
  if (!statusService_) {
    statusService_ = std::make_shared<QLFeedStatusService>();
    statusService_->loadParameters().setInView(view());
  }
  return statusService_;
}

void QLFeedStatusViewController::refreshFeedList() {
  auto& service = statusService();
  service->loadParameters().setRequestType(service->layoutItems().empty() ? 1 : 0);
  service->loadParameters().setLoadType(0);
  fetchStatusListWithMinFragmentID("0");
}

void QLFeedStatusViewController::loadMoreFeedList() {
  auto& service = statusService();
  service->loadParameters().setRequestType(0);
  service->loadParameters().setLoadType(1);
  fetchStatusListWithMinFragmentID(service->nextCursor());
}

void QLFeedStatusViewController::fetchStatusListWithMinFragmentID(const std::string& minFragmentID) {
  std::weak_ptr<QLFeedStatusViewController> weak = sharedAs<QLFeedStatusViewController>();
  auto service = statusService();
  const long long loadType = service->loadParameters().loadType();
  service->fetchFeedStatusWithClassID(
      "", minFragmentID,
      [weak, service, loadType](const fnd::OptionalError& error, long long unreadCount, bool applied) {
        auto self = weak.lock();
        if (!self) return;
        // Each request ends the indicator that started it, before its page lands: a page that
        // leaves the list short asks for the next one at once, which no pull may be loading.
        auto& table = self->feedListView();
        if (loadType != 0) {
          pulltorefresh::InfiniteScrollingView::of(*table)->endLoadingMore();
        } else {
          pulltorefresh::PullToRefreshView::of(*table)->endRefreshing();
        }
        if (error) {
          QLCommonRequest::showCommonErrorInfo(*error);
          return;
        }
        if (!applied || service != self->statusService_) return;
        stopLoadingMoreWithoutMore(*table, service->hasMore());
        self->unReadCount_ = unreadCount;
        if (unreadCount <= 0) {
          self->layOutSubViewWithNewMessateView(false);
        } else {
          self->layOutSubViewWithNewMessateView(true);
          self->messageText_.setValue("您有" + std::to_string(unreadCount) + "条新消息");
        }
        self->emptyView()->removeFromSuperview();
        if (service->layoutItems().empty()) self->headerView()->addSubview(self->emptyView());
        table->setTableHeaderView(self->headerView());
        reloadPagedTable(*table, service->hasMore());
      });
}

void QLFeedStatusViewController::layOutSubViewWithNewMessateView(bool show) {
  if (!isViewLoaded()) return;
  auto& bar = messageView();
  const bool shown = bar->superview() == view();
  if (show == shown) return;
  auto& table = feedListView();
  // The table keeps the view's whole height: the bar lies over it and the insets keep the
  // content below the bar (a table 36 points shorter left a blank band above the tab bar).
  table->setFrame(view()->bounds());
  auto inset = table->contentInset();
  const bool atTop = table->contentOffset().y == -inset.top;
  // The bar's room is added and taken away, never set whole: a pull loading meanwhile has its
  // own room in the top inset and takes it away when it ends.
  if (show) {
    bar->setFrame({0, kNavigationBarBottom, bar->frame().width(), kMessageViewHeight});
    view()->addSubview(bar);
    inset.top += kMessageViewHeight;
    table->setScrollIndicatorInsets({kNavigationBarBottom + kMessageViewHeight, 0, 0, 0});
  } else {
    bar->removeFromSuperview();
    inset.top -= kMessageViewHeight;
    table->setScrollIndicatorInsets({});
  }
  table->setContentInset(inset);
  // A list resting at its top stays there, its first row below the bar rather than under it.
  if (atTop) table->setContentOffset({0, -table->contentInset().top});
}

void QLFeedStatusViewController::didTapNewMessageView() {
  UMengAnalyticsService::eventWithType(kEventNewMessage);
  if (auto navigation = navigationController()) {
    navigation->pushViewController(std::make_shared<QLNewMessageViewController>(), true);
  }
  layOutSubViewWithNewMessateView(false);
}

std::size_t QLFeedStatusViewController::numberOfRows(ui::TableView&, std::size_t) {
  return statusService_ ? statusService_->layoutItems().size() : 0;
}

std::optional<double> QLFeedStatusViewController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
  if (!statusService_ || indexPath.row >= statusService_->layoutItems().size()) return 0.0;
  return statusService_->layoutItems()[indexPath.row]->height();
}

std::shared_ptr<ui::TableViewCell> QLFeedStatusViewController::cellForRow(ui::TableView& tableView,
                                                                           ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QLFeedStatusCell>(
      tableView.dequeueReusableCell(QLFeedStatusCell::kReuseIdentifier, indexPath));
  cell->setDelegate(std::static_pointer_cast<QLFeedStatusCellOprationDelegate>(
      sharedAs<QLFeedStatusViewController>()));
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  if (statusService_ && indexPath.row < statusService_->layoutItems().size()) {
    cell->setLayout(statusService_->layoutItems()[indexPath.row]);
    cell->setLineOffX(0);
    cell->setBShowTopDivideLine(indexPath.row != 0);
  }
  return cell;
}

void QLFeedStatusViewController::didClickPraiseButton(const std::shared_ptr<QLFeedStatusModel>& status) {
  auto service = statusService();
  if (service->indexOfStatusWithStatusID(status->fragmentID()) == QLFeedStatusService::kNotFound) return;
  std::weak_ptr<QLFeedStatusViewController> weak = sharedAs<QLFeedStatusViewController>();
  std::weak_ptr<QLFeedStatusService> praised = service;
  service->togglePraise(
      status, status->fragmentID(),
      [weak, praised](const std::shared_ptr<QLFeedStatusModel>& changed) {
        auto self = weak.lock();
        // A list since emptied by a sign-out shows nothing of it.
        if (self && praised.lock() == self->statusService_) self->showPraise(changed);
      },
      [weak](const fnd::Error& error) {
        if (weak.lock()) QLCommonRequest::showCommonErrorInfo(error);
      });
}

void QLFeedStatusViewController::showPraise(const std::shared_ptr<QLFeedStatusModel>& status) {
  UMengAnalyticsService::eventWithType(status->isLike() ? kEventPraise : kEventUnpraise);
  const std::size_t index = statusService_->indexOfStatusWithStatusID(status->fragmentID());
  if (index == QLFeedStatusService::kNotFound) return;
  std::weak_ptr<QLFeedStatusViewController> weak = sharedAs<QLFeedStatusViewController>();
  const std::string id = status->fragmentID();
  statusService_->updateLayout(statusService_->layoutItems()[index], [weak, id](const auto&) {
    fnd::mainQueue().after(kPraiseReloadDelay, [weak, id] {
      if (auto self = weak.lock()) self->reloadRowOfStatus(id);
    });
  });
}

void QLFeedStatusViewController::reloadRowOfStatus(const std::string& fragmentID) {
  if (!statusService_ || !feedListView_) return;
  const std::size_t index = statusService_->indexOfStatusWithStatusID(fragmentID);
  if (index == QLFeedStatusService::kNotFound || index >= feedListView_->numberOfRows(0)) return;
  feedListView_->reloadRows({ui::IndexPath{0, index}}, ui::TableViewRowAnimation::None);
}

void QLFeedStatusViewController::didClickPraiseView(const std::shared_ptr<QLFeedStatusModel>& status) {
  if (statusService()->indexOfStatusWithStatusID(status->fragmentID()) == QLFeedStatusService::kNotFound) return;
  auto praisers = std::make_shared<QLPraiseListViewController>();
  praisers->setFragmentID(status->fragmentID());
  if (auto navigation = navigationController()) navigation->pushViewController(praisers, true);
}

void QLFeedStatusViewController::didClickCommentButton(const std::shared_ptr<QLFeedStatusModel>& status) {
  if (statusService()->indexOfStatusWithStatusID(status->fragmentID()) == QLFeedStatusService::kNotFound) return;
  UMengAnalyticsService::eventWithType(kEventCommentButton);
  pushToCommentListAtIndex(status, true);
}

void QLFeedStatusViewController::didClickCommentView(const std::shared_ptr<QLFeedStatusModel>& status) {
  if (statusService()->indexOfStatusWithStatusID(status->fragmentID()) == QLFeedStatusService::kNotFound) return;
  UMengAnalyticsService::eventWithType(kEventCommentView);
  pushToCommentListAtIndex(status, false);
}

void QLFeedStatusViewController::pushToCommentListAtIndex(const std::shared_ptr<QLFeedStatusModel>& status,
                                                          bool needShowKeyboardDefault) {
  auto comments = std::make_shared<QLCommentListViewController>();
  comments->setNeedShowKeyboardDefault(needShowKeyboardDefault);
  comments->setFragmentID(status->fragmentID());
  std::weak_ptr<QLFeedStatusViewController> weak = sharedAs<QLFeedStatusViewController>();
  comments->setNotifyToUpdateBlock(
      [weak, id = status->fragmentID()](const QLFeedStatusModel::Comments& handedBack, std::int64_t countChange) {
        if (auto self = weak.lock()) self->takeHandedBackComments(id, handedBack, countChange);
      });
  if (auto navigation = navigationController()) navigation->pushViewController(comments, true);
}

void QLFeedStatusViewController::takeHandedBackComments(const std::string& fragmentID,
                                                        const QLFeedStatusModel::Comments& comments,
                                                        std::int64_t countChange) {
  // The row is reloaded by the id once the layout is done: a refresh may move it meanwhile.
  // After a sign-out there is no list: comments sent before it find no status.
  if (!statusService_) return;
  const std::size_t index = statusService_->takeHandedBackComments(fragmentID, comments, countChange);
  if (index == QLFeedStatusService::kNotFound) return;
  std::weak_ptr<QLFeedStatusViewController> weak = sharedAs<QLFeedStatusViewController>();
  statusService_->updateLayout(statusService_->layoutItems()[index], [weak, fragmentID](const auto&) {
    if (auto self = weak.lock()) self->reloadRowOfStatus(fragmentID);
  });
}

void QLFeedStatusViewController::didClickBrowsePhoto(const std::shared_ptr<QLFeedStatusModel>& status) {
  const std::size_t index = statusService()->indexOfStatusWithStatusID(status->fragmentID());
  if (index == QLFeedStatusService::kNotFound) return;
  UMengAnalyticsService::eventWithType(kEventBrowsePhoto);
  auto item = std::make_shared<QLImageBrowserModel>();
  item->setLargeImageURL(ql_toURL(status->picture()));
  if (auto cell = std::dynamic_pointer_cast<QLFeedStatusCell>(feedListView()->cellForRow(ui::IndexPath{0, index}))) {
    item->setSourceThumbImageView(cell->photoImageView());
  }
  auto browser = std::make_shared<QLImageBrowserViewController>(
      std::vector<std::shared_ptr<QLImageBrowserModel>>{item}, 0);
  browser->setSaveEnable(true);
  browser->showBrowserInCurrentViewController(sharedAs<ui::ViewController>());
}
