#pragma once
#include <functional>
#include <memory>

#include "ui/View.h"

namespace ui {
class ScrollView;
}  // namespace ui

namespace pulltorefresh {

class BackgroundView;

// The footer below a scroll view's content that loads more of it. While enabled, scrolling
// the end of the content into view starts loading: the footer shows below the content (the
// bottom inset grows by its height), the animated indicators in its background start and
// the handler runs once. The owner calls endLoadingMore() when the rows are in. Disabled,
// it hides and starts nothing. Main thread.
class InfiniteScrollingView : public ui::View {
 public:
  static std::shared_ptr<InfiniteScrollingView> add(ui::ScrollView& scrollView, double height,
                                                    std::function<void()> handler);
  static std::shared_ptr<InfiniteScrollingView> of(const ui::ScrollView& scrollView);

  bool isLoading() const { return loading_; }
  bool isEnabled() const { return enabled_; }
  // Enabled, the footer goes under the content as it is now.
  void setEnabled(bool enabled);
  const std::shared_ptr<BackgroundView>& backgroundView() const { return background_; }

  // Starts loading as scrolling to the end would, without a scroll: for content whose end
  // is already in view. Nothing while disabled or already loading.
  void startLoadingMore();
  // Back to rest: the footer's room goes and its indicators stop; the content stays where it is.
  void endLoadingMore();

  std::string className() const override { return "InfiniteScrollingView"; }

  InfiniteScrollingView(double height, std::function<void()> handler);

 private:
  void scrollViewDidScroll(ui::ScrollView& scrollView);
  void placeBelowContent(const ui::ScrollView& scrollView);
  void setIndicatorsAnimating(bool animating);
  std::shared_ptr<ui::ScrollView> scrollView() const;

  double height_;
  std::function<void()> handler_;
  std::shared_ptr<BackgroundView> background_;
  bool enabled_ = true;
  bool loading_ = false;
  double originalBottomInset_ = 0;
};

}  // namespace pulltorefresh
