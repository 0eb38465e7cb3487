#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/util/QLBaseViewController.h"
#include "features/feed/QLFeedStatusCellOprationDelegate.h"
#include "fnd/Clock.h"

class QLFeedStatusCell;
class QLFeedStatusCellLayout;
class QLFeedStatusService;
namespace ui {
class ScrollView;
}  // namespace ui

// "详情": one status, fetched by its id, in a single status cell laid out for the detail
// page: the whole text and every comment. The opener sets `fragmentID` before the view
// loads. The scrollable area follows each layout the cell is given. A fetch that the end of
// the parent's sign-in cut off is made again at her return.
//
// A praise is the status service's to make and undo (QLFeedStatusService::togglePraise); the
// screen redraws the cell with it. Layouts are recomputed off the main queue and may come
// back out of order: only the one asked for last is shown.
class QLStatusDetailViewController : public QLBaseViewController,
                                     public QLFeedStatusCellOprationDelegate {
 public:
  QLStatusDetailViewController();

  const std::string& fragmentID() const { return fragmentID_; }
  void setFragmentID(const std::string& id) { fragmentID_ = id; }

  void viewDidLoad() override;

  const std::shared_ptr<ui::ScrollView>& containerView();
  const std::shared_ptr<QLFeedStatusCell>& statusCell();
  const std::shared_ptr<QLFeedStatusService>& statusService();
  // The layout last given to the cell; null until the detail has come.
  const std::shared_ptr<QLFeedStatusCellLayout>& statusLayout() const { return statusLayout_; }

  void fetchStatusDetail();

  // Cell taps.
  void didClickPraiseView(const std::shared_ptr<QLFeedStatusModel>& status) override;
  void didClickPraiseButton(const std::shared_ptr<QLFeedStatusModel>& status) override;
  // The comment list, with the keyboard up from the button; every comment it hands back is
  // shown, while the count stays as fetched.
  void didClickCommentButton(const std::shared_ptr<QLFeedStatusModel>& status) override;
  void didClickCommentView(const std::shared_ptr<QLFeedStatusModel>& status) override;
  void pushToCommentListAtIndex(const std::shared_ptr<QLFeedStatusModel>& status, bool needShowKeyboardDefault);
  // Opens the browser on the one picture, zooming out of the cell's picture view.
  void didClickBrowsePhoto(const std::shared_ptr<QLFeedStatusModel>& status) override;

  std::string className() const override { return "QLStatusDetailViewController"; }

 private:
  // Lays the shown status out afresh and gives the cell the result after `delay`, unless a
  // later update has been asked for meanwhile.
  void updateStatusLayout(fnd::Seconds delay);

  std::string fragmentID_;
  std::shared_ptr<ui::ScrollView> containerView_;
  std::shared_ptr<QLFeedStatusCell> statusCell_;
  std::shared_ptr<QLFeedStatusService> statusService_;
  std::shared_ptr<QLFeedStatusCellLayout> statusLayout_;
  std::uint64_t layoutUpdates_ = 0;
};
