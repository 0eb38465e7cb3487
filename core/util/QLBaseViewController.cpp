/*
 * Gives the app's screens their shared behaviour. viewDidLoad sets the grey page and adds a back
 * button for pushed screens while a user is available, backButton makes that button once, and
 * viewDidAppear runs whatever tellWhenShown queued while the screen was hidden. Sign-in handling
 * keeps at most one pending retry, with the kind of load it repeats, and a login observer that
 * runs the retry once if the user service reports her return. The paging helpers link the
 * pull-to-refresh and load-more areas through a shared pair of weak pointers. After each page they
 * run in order: stopLoadingMoreWithoutMore, the reload, then offerNextPage.
 */
#include "core/util/QLBaseViewController.h"

#include <utility>

#include "core/net/SimRequest.h"
#include "core/services/QLUserService.h"
#include "core/util/SimImageCache.h"
#include "gfx/Color.h"
#include "kit/QLInfiniteIndicator.h"
#include "kit/QLPullToRefresh.h"
#include "kit/SimButton.h"
#include "pulltorefresh/BackgroundView.h"
#include "pulltorefresh/InfiniteScrollingView.h"
#include "pulltorefresh/PullToRefreshView.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/View.h"

void QLBaseViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->setBackgroundColor(gfx::Color::rgb(230, 230, 230));
  setEdgesForExtendedLayout(ui::RectEdgeAll);
  setExtendedLayoutIncludesOpaqueBars(true);
  auto& users = QLUserService::sharedUserService();
  // Without a parent signed in the pan still goes back; the button comes with a sign-in.
  auto navigation = navigationController();
  // The root of a stack gets no button, and neither does any screen while no user is available.
  if (navigation && navigation->viewControllers().size() > 1 && users.userAvailable()) {
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(backButton()));
  }
}

void QLBaseViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  // Taking the queue out first empties the member before any tell runs, so each queued tell runs
  // once, in the order it was added.
  auto waiting = std::exchange(toldWhenShown_, {});
  for (auto& tell : waiting) tell();
}

void QLBaseViewController::tellWhenShown(std::function<void()> tell) {
  // If isAppeared() is true, the tell runs now and nothing is queued.
  if (isAppeared()) return tell();
  toldWhenShown_.push_back(std::move(tell));
}

const std::shared_ptr<SimButton>& QLBaseViewController::backButton() {
  if (!backButton_) {
    // Captured weakly, so a tap after the controller is gone does nothing.
    std::weak_ptr<QLBaseViewController> weak = sharedAs<QLBaseViewController>();
    backButton_ = ql_navigationBackButton([weak] {
      if (auto self = weak.lock()) self->didClickBackButton();
    });
  }
  return backButton_;
}

std::shared_ptr<SimButton> ql_navigationBackButton(std::function<void()> tapped) {
  auto button = std::make_shared<SimButton>(gfx::Rect{15, 20, 40, 48});
  button->setImage(SimImageCache::imageNamed("icon_navigation_back", true));
  button->setImageEdgeInsets({0, -25, 0, 0});
  button->addTarget([tapped = std::move(tapped)](ui::Control&, const ui::Event*) { tapped(); },
                    ui::ControlEventTouchUpInside);
  return button;
}

void QLBaseViewController::didClickBackButton() {
  auto navigation = navigationController();
  if (!navigation || navigation->viewControllers().size() < 2) {
    dismissViewController(true);
    return;
  }
  navigation->popViewController(true);
}

void QLBaseViewController::followSignIns() {
  std::weak_ptr<QLBaseViewController> weak = sharedAs<QLBaseViewController>();
  auto& center = fnd::NotificationCenter::defaultCenter();
  // The tokens are kept in members, and each closure checks that the controller still exists
  // before calling the hook.
  didLogoutObserver_ = center.addObserver(kQLUserDidLogoutNotification, nullptr, [weak](const fnd::Notification&) {
    if (auto self = weak.lock()) self->parentDidSignOut();
  });
  didLoginObserver_ = center.addObserver(kQLUserDidLoginNotification, nullptr, [weak](const fnd::Notification&) {
    if (auto self = weak.lock()) self->parentDidSignIn();
  });
}

void QLBaseViewController::askAgainAtHerReturn(QLPageLoad load, std::function<void()> askAgain) {
  auto& users = QLUserService::sharedUserService();
  // The cancellation comes with the answer, which may be later than her return. A sign-in of
  // anyone else popped the screen.
  if (users.userAvailable()) {
    // Already signed in: the retry runs only when the service reports her return, and nothing is
    // kept for later.
    if (users.isHerReturn()) askAgain();
    return;
  }
  // A waiting first page is not displaced by a next page. With Refresh waiting, a NextPage cut-off
  // is dropped; with NextPage waiting, a Refresh takes its place.
  if (askAgain_ && askAgainLoad_ == QLPageLoad::Refresh && load == QLPageLoad::NextPage) return;
  askAgain_ = std::move(askAgain);
  askAgainLoad_ = load;
  std::weak_ptr<QLBaseViewController> weak = sharedAs<QLBaseViewController>();
  // The observer's token is kept in returnObserver_, which the observer clears when it fires.
  returnObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      kQLUserDidLoginNotification, nullptr, [weak](const fnd::Notification&) {
        auto self = weak.lock();
        if (!self) return;
        // Taken out before it runs, so the retry runs at most once; if this login is not her
        // return, the retry is dropped.
        auto again = std::exchange(self->askAgain_, nullptr);
        self->returnObserver_ = {};
        if (again && QLUserService::sharedUserService().isHerReturn()) again();
      });
}

bool QLBaseViewController::askAgainIfCutOff(const fnd::Error& error, QLPageLoad load, std::function<void()> askAgain) {
  // Any other error returns false and stores no retry, leaving the caller to show the error.
  if (!SimRequest::isCancellation(error)) return false;
  askAgainAtHerReturn(load, std::move(askAgain));
  return true;
}

std::shared_ptr<QLPullToRefresh> QLBaseViewController::pullToRefreshViewFromCurrentStyle() const {
  return std::make_shared<QLPullToRefresh>(gfx::Rect{0, 0, 24, 24});
}

std::shared_ptr<QLInfiniteIndicator> QLBaseViewController::infinityIndicatorViewFromCurrentStyle()
    const {
  return std::make_shared<QLInfiniteIndicator>(gfx::Rect{0, 0, 24, 24});
}

std::string ql_classNameOf(const ui::ViewController* controller) {
  // A null controller, or one that is not a QLNamedScreen, gives an empty string.
  auto screen = dynamic_cast<const QLNamedScreen*>(controller);
  return screen ? screen->className() : std::string();
}

void QLBaseViewController::addRefreshAndLoadMore(ui::ScrollView& scrollView, double triggerHeight,
                                                 std::function<void()> refresh,
                                                 std::function<void()> loadMore) const {
  // Each area is made before the other can be known to it.
  auto areas = std::make_shared<std::pair<std::weak_ptr<pulltorefresh::PullToRefreshView>,
                                          std::weak_ptr<pulltorefresh::InfiniteScrollingView>>>();
  // Both closures capture areas, a pair that is filled only after both areas exist, so each
  // closure can reach the other; the pointers are weak, so the closures hold no ownership of
  // either area.
  auto pullArea = pulltorefresh::PullToRefreshView::add(scrollView, triggerHeight, [areas, refresh = std::move(refresh)] {
    // The load-more under way asked for the page after a list that the pull replaces.
    if (auto more = areas->second.lock()) more->endLoadingMore();
    refresh();
  });
  auto moreArea = pulltorefresh::InfiniteScrollingView::add(scrollView, triggerHeight, [areas, loadMore = std::move(loadMore)] {
    auto pull = areas->first.lock();
    if (pull && pull->state() == pulltorefresh::PullToRefreshView::StateLoading) {
      // The list is being replaced: the page after its last item would follow nothing shown.
      if (auto more = areas->second.lock()) more->endLoadingMore();
      return;
    }
    loadMore();
  });
  *areas = {pullArea, moreArea};
  moreArea->setEnabled(false);
  auto indicator = infinityIndicatorViewFromCurrentStyle();
  moreArea->backgroundView()->addSubview(indicator);
  indicator->startAnimating();
  auto pull = pullToRefreshViewFromCurrentStyle();
  // The pull indicator serves both as the area's delegate and as the view shown in its background.
  pullArea->setDelegate(pull);
  pullArea->backgroundView()->addSubview(pull);
}

void QLBaseViewController::endRefreshOrLoadMore(ui::ScrollView& scrollView, long long loadType) {
  // Any non-zero load type counts as load-more, so 1 and 2 both end the load-more animation; only
  // 0 ends the refresh.
  if (loadType != 0) {
    pulltorefresh::InfiniteScrollingView::of(scrollView)->endLoadingMore();
  } else {
    pulltorefresh::PullToRefreshView::of(scrollView)->endRefreshing();
  }
}

void QLBaseViewController::stopLoadingMoreWithoutMore(ui::ScrollView& scrollView, bool hasMore) {
  // Only switches load-more off; turning it back on is left to offerNextPage.
  if (!hasMore) pulltorefresh::InfiniteScrollingView::of(scrollView)->setEnabled(false);
}

void QLBaseViewController::offerNextPage(ui::ScrollView& scrollView, bool hasMore) {
  auto& more = *pulltorefresh::InfiniteScrollingView::of(scrollView);
  more.setEnabled(hasMore);
  const gfx::EdgeInsets inset = scrollView.contentInset();
  // Example: a height of 600 with insets of 64 and 49 leaves 487 points shown. Content 300 high
  // with more pages asks for the next page now, while content 900 high waits for a drag.
  const double shown = scrollView.bounds().size.height - inset.top - inset.bottom;
  if (hasMore && scrollView.contentSize().height < shown) more.startLoadingMore();
}

void QLBaseViewController::reloadPagedTable(ui::TableView& table, bool hasMore) {
  stopLoadingMoreWithoutMore(table, hasMore);
  table.reloadData();
  offerNextPage(table, hasMore);
}

std::shared_ptr<ui::TableView> QLBaseViewController::pagedTable(const gfx::Rect& frame,
                                                                std::weak_ptr<ui::TableViewDelegate> delegate,
                                                                std::weak_ptr<ui::TableViewDataSource> dataSource) {
  auto table = std::make_shared<ui::TableView>(frame, ui::TableViewStyle::Plain);
  table->setBackgroundColor(gfx::Color::whiteColor());
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  table->setDelegate(std::move(delegate));
  table->setDataSource(std::move(dataSource));
  return table;
}
