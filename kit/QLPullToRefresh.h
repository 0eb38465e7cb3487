#pragma once
#include <memory>
#include <vector>

#include "pulltorefresh/PullToRefreshViewDelegate.h"
#include "ui/ImageView.h"

namespace gfx {
class Image;
}  // namespace gfx

// The pull-to-refresh indicator of the app's lists: thirty picture frames ("hud_1" to
// "hud_30"). While the list is pulled from 20 % to the full trigger distance it steps
// through frames 1 to 20; at the trigger distance and while loading it loops (frames 22 to
// 30, then 1 to 20; never 21); back at rest it stops on the frame it shows. It keeps itself
// centred in its parent. Put it into the pull-to-refresh header's
// background view and make it that header's delegate.
class QLPullToRefresh : public ui::ImageView, public pulltorefresh::PullToRefreshViewDelegate {
 public:
  explicit QLPullToRefresh(const gfx::Rect& frame);

  // The thirty frames in order.
  const std::vector<std::shared_ptr<const gfx::Image>>& images() const { return images_; }

  // 0 stops the loop, 1 changes nothing, any other state starts it.
  void handleStateChange(unsigned state);
  // Acts in states 0 and 1 only: between 0.2 and 1 shows the still frame of the pull,
  // from 1 on loops.
  void handleProgress(double progress, unsigned state);

  void pullToRefreshViewDidChangeState(pulltorefresh::PullToRefreshView& view,
                                       unsigned state) override;
  void pullToRefreshViewDidChangeTriggerProgress(pulltorefresh::PullToRefreshView& view,
                                                 double progress, unsigned state) override;
  void layoutSubviews() override;
  std::string className() const override { return "QLPullToRefresh"; }

 private:
  std::vector<std::shared_ptr<const gfx::Image>> images_;
};
