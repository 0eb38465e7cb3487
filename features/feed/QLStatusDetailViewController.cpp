/*
 * Shows one status in a single status cell inside a vertically bouncing scroll view, both made
 * lazily on first access. The status service fetches the detail by `fragmentID_` and hands back a
 * layout, which goes to the cell. The cell's layout property is what sets `statusLayout_` and
 * sizes the cell and scroll area, so every path that gives the cell a layout ends there. Praise
 * results and comments handed back from the comment list go through `updateStatusLayout`, whose
 * counter shows only the latest layout. Every async callback holds a weak pointer and does nothing
 * once the screen is gone.
 */
#include "features/feed/QLStatusDetailViewController.h"

#include <nlohmann/json.hpp>

#include "core/net/QLCommonRequest.h"
#include "core/util/String+QLURL.h"
#include "features/feed/QLCommentListViewController.h"
#include "features/feed/QLFeedStatusCell.h"
#include "features/feed/QLFeedStatusCellLayout.h"
#include "features/feed/QLFeedStatusModel.h"
#include "features/feed/QLFeedStatusService.h"
#include "features/feed/QLImageBrowserModel.h"
#include "features/feed/QLImageBrowserViewController.h"
#include "features/feed/QLPraiseListViewController.h"
#include "fnd/RunLoop.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"

namespace {
// The new count shows once the button's bounce has begun.
constexpr fnd::Seconds kDetailPraiseDelay{0.2};
// Reuse identifier given to the one status cell; this screen builds the cell itself rather than
// dequeuing it from a table.
constexpr const char* kDetailCellIdentifier = "QLStatusDetailCell";
}  // namespace

QLStatusDetailViewController::QLStatusDetailViewController() { setTitle("详情"); }

void QLStatusDetailViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  view()->addSubview(containerView());
  containerView()->addSubview(statusCell());
  fetchStatusDetail();
  std::weak_ptr<QLStatusDetailViewController> weak = sharedAs<QLStatusDetailViewController>();
  // Runs for each layout the cell takes. A null layout gives height 0, so the content size becomes
  // the container width by 0, for example 375 by 0 on a 375-point-wide screen after a failed
  // fetch.
  statusCell()->layoutProperty().subscribe(weak, [weak](const std::shared_ptr<QLFeedStatusCellLayout>& layout) {
    auto self = weak.lock();
    if (!self) return;
    self->statusLayout_ = layout;
    auto& container = self->containerView();
    // The container frame is set before the cell's width is read from it, so the cell spans the
    // current view width.
    container->setFrame(self->view()->bounds());
    const double height = layout ? layout->height() : 0;
    self->statusCell()->setFrame({0, 0, container->bounds().width(), height});
    container->setContentSize(self->statusCell()->frame().size);
  });
}

const std::shared_ptr<ui::ScrollView>& QLStatusDetailViewController::containerView() {
  if (!containerView_) {
    // Sized from the view's bounds at first use; later layouts reset the frame from the view
    // again.
    containerView_ = std::make_shared<ui::ScrollView>(view()->bounds());
    containerView_->setBackgroundColor(gfx::Color::whiteColor());
    containerView_->setAlwaysBounceVertical(true);
  }
  return containerView_;
}

const std::shared_ptr<QLFeedStatusCell>& QLStatusDetailViewController::statusCell() {
  if (!statusCell_) {
    statusCell_ = SimCommonCell::initWithStyle<QLFeedStatusCell>(ui::TableViewCellStyle::Default, kDetailCellIdentifier);
    // Cell taps come back to this controller's delegate methods below.
    statusCell_->setDelegate(std::static_pointer_cast<QLFeedStatusCellOprationDelegate>(
        sharedAs<QLStatusDetailViewController>()));
  }
  return statusCell_;
}

const std::shared_ptr<QLFeedStatusService>& QLStatusDetailViewController::statusService() {
  if (!statusService_) {
    statusService_ = std::make_shared<QLFeedStatusService>();
    // Set once, when the service is first made, and never reset by this screen.
    statusService_->loadParameters().setInView(view());
    statusService_->loadParameters().setRequestType(1);
  }
  return statusService_;
}

void QLStatusDetailViewController::fetchStatusDetail() {
  std::weak_ptr<QLStatusDetailViewController> weak = sharedAs<QLStatusDetailViewController>();
  statusService()->fetchStatusDetail(
      fragmentID_, [weak](const std::shared_ptr<QLFeedStatusCellLayout>& layout, const fnd::OptionalError& error) {
        auto self = weak.lock();
        if (!self) return;
        // When `askAgainIfCutOff` takes the error as the end of the sign-in and returns true, it
        // keeps the retry block and no tip is shown. The block re-locks the weak pointer, so a
        // screen closed in the meantime fetches nothing.
        if (error && self->askAgainIfCutOff(*error, QLPageLoad::Refresh, [weak] {
              if (auto again = weak.lock()) again->fetchStatusDetail();
            })) {
          return;
        }
        // A failed or unreadable reply leaves the cell without a layout; `statusLayout_` stays
        // null.
        if (error) {
          QLCommonRequest::showCommonErrorInfo(*error);
        } else if (!layout) {
          // A reply whose status does not read is as broken as one without a code.
          QLCommonRequest::showCommonErrorInfo(
              fnd::Error{kQLBusinessErrorDomain, kQLMalformedReplyCode, "", fnd::Json::object()});
        } else {
          // This does not set `statusLayout_` directly; the layout subscription in `viewDidLoad`
          // does.
          self->statusCell()->setLayout(layout);
        }
      });
}

void QLStatusDetailViewController::updateStatusLayout(fnd::Seconds delay) {
  // Before the first detail has arrived there is nothing to lay out, so praise or comment updates
  // do nothing.
  if (!statusLayout_) return;
  // Each call takes a new number, and a result is shown only if its number is still the latest.
  // For example, a praise asks for update 1 with a 0.2 s delay, then returned comments ask for
  // update 2 at once. When update 1 fires, `layoutUpdates_` is 2, so the older layout is dropped.
  const std::uint64_t update = ++layoutUpdates_;
  std::weak_ptr<QLStatusDetailViewController> weak = sharedAs<QLStatusDetailViewController>();
  statusService()->updateLayout(statusLayout_, [weak, update, delay](const std::shared_ptr<QLFeedStatusCellLayout>& layout) {
    auto show = [weak, update, layout] {
      auto self = weak.lock();
      if (self && update == self->layoutUpdates_) self->statusCell()->setLayout(layout);
    };
    // A zero delay shows the layout within the service's callback; a positive one goes through the
    // main queue.
    if (delay > fnd::Seconds(0)) {
      fnd::mainQueue().after(delay, show);
    } else {
      show();
    }
  });
}

void QLStatusDetailViewController::didClickPraiseView(const std::shared_ptr<QLFeedStatusModel>&) {
  // The list opens on this screen's `fragmentID_`; the tapped status is not read. Without a
  // navigation controller nothing is pushed.
  auto praisers = std::make_shared<QLPraiseListViewController>();
  praisers->setFragmentID(fragmentID_);
  if (auto navigation = navigationController()) navigation->pushViewController(praisers, true);
}

void QLStatusDetailViewController::didClickPraiseButton(const std::shared_ptr<QLFeedStatusModel>& status) {
  std::weak_ptr<QLStatusDetailViewController> weak = sharedAs<QLStatusDetailViewController>();
  statusService()->togglePraise(
      status, fragmentID_,
      [weak](const std::shared_ptr<QLFeedStatusModel>&) {
        // The redraw waits `kDetailPraiseDelay`, so the count changes after the button's bounce
        // has begun.
        if (auto self = weak.lock()) self->updateStatusLayout(kDetailPraiseDelay);
      },
      [weak](const fnd::Error& error) {
        // The tip is shown only while the screen still exists.
        if (weak.lock()) QLCommonRequest::showCommonErrorInfo(error);
      });
}

void QLStatusDetailViewController::didClickCommentButton(const std::shared_ptr<QLFeedStatusModel>& status) {
  pushToCommentListAtIndex(status, true);
}

void QLStatusDetailViewController::didClickCommentView(const std::shared_ptr<QLFeedStatusModel>& status) {
  pushToCommentListAtIndex(status, false);
}

void QLStatusDetailViewController::pushToCommentListAtIndex(const std::shared_ptr<QLFeedStatusModel>&,
                                                            bool needShowKeyboardDefault) {
  auto comments = std::make_shared<QLCommentListViewController>();
  comments->setIsFromDetail(true);
  comments->setFragmentID(fragmentID_);
  comments->setNeedShowKeyboardDefault(needShowKeyboardDefault);
  std::weak_ptr<QLStatusDetailViewController> weak = sharedAs<QLStatusDetailViewController>();
  // The block runs when the comment list hands its comments back. It is ignored until a detail has
  // been shown.
  comments->setNotifyToUpdateBlock([weak](const std::vector<std::shared_ptr<QLCommentModel>>& list, std::int64_t) {
    auto self = weak.lock();
    if (!self || !self->statusLayout_) return;
    self->statusService()->takeHandedBackComments(*self->statusLayout_->feedStatus(), list);
    // No delay, and the new number also supersedes a praise redraw still waiting on its delay.
    self->updateStatusLayout(fnd::Seconds(0));
  });
  if (auto navigation = navigationController()) navigation->pushViewController(comments, true);
}

void QLStatusDetailViewController::didClickBrowsePhoto(const std::shared_ptr<QLFeedStatusModel>& status) {
  auto item = std::make_shared<QLImageBrowserModel>();
  item->setLargeImageURL(ql_toURL(status->picture()));
  item->setSourceThumbImageView(statusCell()->photoImageView());
  auto browser = std::make_shared<QLImageBrowserViewController>(
      std::vector<std::shared_ptr<QLImageBrowserModel>>{item}, 0);
  browser->setSaveEnable(true);
  browser->showBrowserInCurrentViewController(sharedAs<ui::ViewController>());
}
