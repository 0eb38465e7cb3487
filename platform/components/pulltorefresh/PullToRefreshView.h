#pragma once
#include <functional>
#include <memory>

#include "pulltorefresh/PullToRefreshViewDelegate.h"
#include "ui/View.h"

namespace ui {
class ScrollView;
}  // namespace ui

namespace pulltorefresh {

class BackgroundView;

// The header above a scroll view's content that refreshes it. Pulling the content down by
// the header's height triggers it; letting go while triggered starts loading: the header
// stays in view (the top inset grows by its height) and the handler runs once. The owner
// calls endRefreshing() when the new content is in. Main thread.
//
// The top inset is shared: the header adds its height when loading starts and takes away
// exactly that when it ends, and never saves or puts back a whole inset. An owner that moves
// its own part of the top while the header loads (a bar shown or hidden above the content)
// adds or takes away that part likewise, and its change stands after the header ends: a
// saved inset would put back the top from before the change.
class PullToRefreshView : public ui::View {
 public:
  enum State : unsigned { StateNone = 0, StateTriggered = 1, StateLoading = 2 };

  // Adds the header to `scrollView` (replacing none: one per scroll view) and returns it.
  static std::shared_ptr<PullToRefreshView> add(ui::ScrollView& scrollView, double height,
                                                std::function<void()> handler);
  // The header of `scrollView`, if it has one.
  static std::shared_ptr<PullToRefreshView> of(const ui::ScrollView& scrollView);

  unsigned state() const { return state_; }
  double triggerProgress() const { return progress_; }
  // Where the app puts its indicator views.
  const std::shared_ptr<BackgroundView>& backgroundView() const { return background_; }
  std::shared_ptr<PullToRefreshViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PullToRefreshViewDelegate> d) { delegate_ = std::move(d); }

  // Back to rest: the header's room goes and the content returns to the top.
  void endRefreshing();

  std::string className() const override { return "PullToRefreshView"; }

  PullToRefreshView(double height, std::function<void()> handler);

 private:
  void scrollViewDidScroll(ui::ScrollView& scrollView);
  void scrollViewWillEndDragging(ui::ScrollView& scrollView);
  void setState(State state);
  void setProgress(double progress);
  std::shared_ptr<ui::ScrollView> scrollView() const;

  double height_;
  std::function<void()> handler_;
  std::shared_ptr<BackgroundView> background_;
  std::weak_ptr<PullToRefreshViewDelegate> delegate_;
  State state_ = StateNone;
  double progress_ = 0;
};

}  // namespace pulltorefresh
