#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/util/QLCursorList.h"
#include "core/util/QLNamedScreen.h"
#include "fnd/Error.h"
#include "fnd/NotificationCenter.h"
#include "gfx/Geometry.h"
#include "ui/ViewController.h"

class QLInfiniteIndicator;
class QLPullToRefresh;
class SimButton;
namespace ui {
class ScrollView;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
}  // namespace ui

// The base of the app's screens: grey page under every bar, a back button of its own for
// pushed screens of a signed-in parent, and the app's refresh indicators. Subclasses that
// override viewDidLoad call it first. A pushed screen belongs to the parent signed in when its
// view loaded: it goes when another parent signs in (the root pops it), and asks again only at
// her return after an expiry, as the user service's record tells. A tab's root outlives every
// parent; the one that shows a parent's data follows the sign-ins instead (followSignIns()).
class QLBaseViewController : public ui::ViewController, public QLNamedScreen {
 public:
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // Made on first read; pops the screen, or dismisses it as the only screen of its stack.
  const std::shared_ptr<SimButton>& backButton();
  void didClickBackButton();

  // New 24 × 24 indicators for the pull-to-refresh component.
  std::shared_ptr<QLPullToRefresh> pullToRefreshViewFromCurrentStyle() const;
  std::shared_ptr<QLInfiniteIndicator> infinityIndicatorViewFromCurrentStyle() const;
  // Pull-to-refresh and load-more areas `triggerHeight` high on `scrollView`, showing the
  // indicators above. Load-more starts switched off: only a loaded page knows there is more.
  // The two are never on their way together: a pull ends a load-more under way and a
  // load-more does not start while a pull is.
  void addRefreshAndLoadMore(ui::ScrollView& scrollView, double triggerHeight,
                             std::function<void()> refresh, std::function<void()> loadMore) const;
  // After a page's reply: ends the pull-to-refresh (load type 0) or the load-more area's
  // animation, keeping the content where it is.
  static void endRefreshOrLoadMore(ui::ScrollView& scrollView, long long loadType);
  // After a page has arrived, before its rows go in: a list that has no more switches its
  // load-more off first. Putting the rows in may scroll the table (back from past its end),
  // and a load-more still on would ask for the page the reply has just said is not there.
  static void stopLoadingMoreWithoutMore(ui::ScrollView& scrollView, bool hasMore);
  // The last step of landing a page, once its rows and header are in and the indicator of
  // its request has ended: load-more follows `hasMore`, its footer going below the rows. A
  // list that has more but whose content does not fill the height between its insets asks
  // for its next page at once: on a tall screen a short page would otherwise rest with the
  // footer's spinner under its last row, and nothing would come until the parent dragged.
  // Asking goes through the footer and the list, so it stays one request at a time, none
  // after a page that said there is no more, and an empty page, which ends the paging,
  // asks for nothing more.
  static void offerNextPage(ui::ScrollView& scrollView, bool hasMore);
  // After a page has arrived: load-more stops when there is no more, the rows are reloaded,
  // then the next page is offered (above), so the footer goes below the new rows.
  static void reloadPagedTable(ui::TableView& table, bool hasMore);
  // The plain white list of a paged screen, without separators, whose rows the screen gives.
  static std::shared_ptr<ui::TableView> pagedTable(const gfx::Rect& frame, std::weak_ptr<ui::TableViewDelegate> delegate,
                                                   std::weak_ptr<ui::TableViewDataSource> dataSource);

  // The name page views are counted under.
  std::string UMengAnalyticsTitle() const { return title(); }

  // The class name the router compares with the tab roots' names; every subclass answers
  // its own.
  std::string className() const override { return "QLBaseViewController"; }

 protected:
  // For a screen that shows a parent's data and outlives her sign-out (a tab's root, or what
  // stays pushed on one, as under an expired sign-in): from this call on, every sign-out runs
  // parentDidSignOut(), which empties what the screen shows, and every sign-in
  // parentDidSignIn(), which fills it for whoever signed in. Her answers still on their way
  // through the request layer reach nobody (it cancels them); the two reach only what the
  // screen itself shows, not what it presented nor work it started elsewhere.
  void followSignIns();
  virtual void parentDidSignOut() {}
  virtual void parentDidSignIn() {}

  // For a screen pushed on a tab, which stays for its parent's return after an expiry and goes
  // when another parent signs in: called for a load that the end of her sign-in cut off (the
  // request layer answered it with its quiet cancellation; `load`: a first page, or the page
  // after the list). `askAgain` runs once, at her next sign-in, or at once when she has signed
  // in again before the cancellation came; never at another parent's, nor after a sign-out she
  // chose. A later cut-off takes
  // the place of one still waiting, except that a waiting first page outdates a next page (the
  // page would follow a list that is replaced).
  void askAgainAtHerReturn(QLPageLoad load, std::function<void()> askAgain);
  // The failure of such a load, read before anything is shown of it: true when `error` is the
  // request layer's quiet cancellation (the load was cut off, or refused, by the end of her
  // sign-in), which the screen shows nothing of; `askAgain` then runs as above.
  bool askAgainIfCutOff(const fnd::Error& error, QLPageLoad load, std::function<void()> askAgain);
  // Runs `tell` (a tip for her, and what goes with it) where she sees it: at once while the
  // screen is shown, else as it next appears. At her return the start screen is still on its
  // way out, and the sign-in's own tip comes after every observer of the sign-in; another tab
  // may be in front. What waits runs in the order it came.
  void tellWhenShown(std::function<void()> tell);

 private:
  std::shared_ptr<SimButton> backButton_;
  fnd::ObserverToken didLogoutObserver_;
  fnd::ObserverToken didLoginObserver_;
  std::function<void()> askAgain_;
  QLPageLoad askAgainLoad_ = QLPageLoad::Refresh;
  fnd::ObserverToken returnObserver_;
  std::vector<std::function<void()>> toldWhenShown_;
};

// The app's back button of a pushed screen: the back icon in a 40 × 48 button at (15, 20),
// drawn 25 pt to the left; `tapped` runs on touch-up-inside.
std::shared_ptr<SimButton> ql_navigationBackButton(std::function<void()> tapped);

// The class name of a screen of the app; empty for other controllers.
std::string ql_classNameOf(const ui::ViewController* controller);
