/*
 * Shows a content controller's view in a box with an arrow, over a backdrop that covers the whole
 * window. presentPopoverFromRect computes the geometry, builds the views and records a new
 * showing. dismissPopover, a touch on the backdrop and dismissAllPopovers each clear visible_ and
 * begin the content's disappearance. finishDismissal then does the teardown once any fade has
 * ended. Together, showing_ and visible_ let each fade completion tell whether the showing it
 * belongs to is still current.
 */
#include "ui/PopoverController.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "fnd/Log.h"
#include "fnd/MainThread.h"
#include "fnd/ShownList.h"
#include "gfx/Color.h"
#include "gfx/Path.h"
#include "ui/Layer.h"
#include "ui/ShapeLayer.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

namespace {

// Clear, over the whole window; a touch that reaches it is a touch outside the box. Its
// touch action holds the popover's controller, which the backdrop thereby owns.
class PopoverBackdropView : public View {
 public:
  PopoverBackdropView(const gfx::Rect& frame, std::function<void()> touched)
      : View(frame), touched_(std::move(touched)) {}
  // Any touch that begins on the backdrop counts. The box lies above it, so touches inside the box
  // never arrive here.
  void touchesBegan(const TouchList&, const Event&) override {
    if (touched_) touched_();
  }
  std::string className() const override { return "PopoverBackdropView"; }

 private:
  std::function<void()> touched_;
};

// The popovers on screen, held weakly: their backdrops own them.
fnd::ShownList<PopoverController>& visiblePopovers() {
  // Allocated once and never destroyed.
  static auto* popovers = new fnd::ShownList<PopoverController>();
  return *popovers;
}

}  // namespace

PopoverController::PopoverController(std::shared_ptr<ViewController> content) : content_(std::move(content)) {}

// Removes whichever of its views are still in a superview when the controller goes.
PopoverController::~PopoverController() {
  if (auto backdrop = backdrop_.lock()) backdrop->removeFromSuperview();
  if (popoverView_) popoverView_->removeFromSuperview();
}

void PopoverController::presentPopoverFromRect(const gfx::Rect& rect, View& view, bool animated) {
  FND_ASSERT_MAIN_THREAD();
  if (visible_ || !content_) return;
  auto window = view.window();
  if (!window) {
    fnd::log("Warning: attempt to present a popover from a view that is not in a window");
    return;
  }
  // A fade-out still running ends now.
  if (!backdrop_.expired()) finishDismissal(showing_, false);

  // Passing nullptr converts into window coordinates. For example, {0, 0, 768, 100} in a
  // full-window view gives a tip at (384, 100) and a box top at 113.
  gfx::Rect anchor = view.convertRect(rect, nullptr);
  gfx::Rect area = window->bounds();
  double tipX = anchor.midX();
  double tipY = anchor.maxY();
  double boxTop = tipY + kArrowHeight;
  // On a 768 × 1024 window: width = min(320, 748) = 320, height = clamp(1024 - 10 - 113, 0, 480) =
  // 480, and x = clamp(224, 10, 438) = 224.
  double width = std::min(kContentSize.width, area.width() - 2 * kScreenMargin);
  double height = std::clamp(area.maxY() - kScreenMargin - boxTop, 0.0, kContentSize.height);
  // The max keeps clamp's upper bound from falling below its lower one when the window is narrower
  // than the box plus both margins.
  double x = std::clamp(tipX - width / 2, kScreenMargin, std::max(kScreenMargin, area.maxX() - kScreenMargin - width));

  // The closure holds a strong reference, which makes the backdrop the controller's owner while it
  // is shown.
  auto backdrop = std::make_shared<PopoverBackdropView>(area, [self = shared_from_this()] { self->backdropTouched(); });
  backdrop->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  backdrop_ = backdrop;
  popoverView_ = std::make_shared<View>(gfx::Rect{x, tipY, width, kArrowHeight + height});

  // The arrow's tip stays over the anchor; its base stays off the rounded corners.
  double arrowX = std::clamp(tipX - x, kCornerRadius + kArrowHalfWidth, width - kCornerRadius - kArrowHalfWidth);
  // With the box at 224 and the tip at 384, arrowX is 160, so the arrow spans 147 to 173. The
  // clamp keeps arrowX within 21 to 299 for a 320-point box.
  gfx::Path arrowPath;
  arrowPath.moveTo({arrowX, 0});
  arrowPath.lineTo({arrowX + kArrowHalfWidth, kArrowHeight});
  arrowPath.lineTo({arrowX - kArrowHalfWidth, kArrowHeight});
  arrowPath.close();
  // The arrow is a white shape layer covering the whole view. The box starts at kArrowHeight, just
  // under the arrow's base.
  auto arrow = std::make_shared<ShapeLayer>();
  arrow->setFrame(popoverView_->bounds());
  arrow->setPath(arrowPath);
  arrow->setFillColor(gfx::Color::whiteColor());
  popoverView_->layer()->addSublayer(arrow);

  auto box = std::make_shared<View>(gfx::Rect{0, kArrowHeight, width, height});
  box->setBackgroundColor(gfx::Color::whiteColor());
  box->layer()->setCornerRadius(kCornerRadius);
  // Clipping keeps the content inside the rounded corners.
  box->setClipsToBounds(true);
  popoverView_->addSubview(box);
  auto contentView = content_->view();
  contentView->setFrame(box->bounds());
  // The content follows the box's size if the box changes.
  contentView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  box->addSubview(contentView);

  // The backdrop is added first, so the box lies above it.
  window->addSubview(backdrop);
  window->addSubview(popoverView_);
  visible_ = true;
  visiblePopovers().add(shared_from_this());
  // A new showing number, so that a fade from an earlier showing cannot finish this one.
  ++showing_;
  content_->beginAppearanceTransition(true, animated);
  if (!animated) {
    content_->endAppearanceTransition();
    return;
  }
  popoverView_->setAlpha(0);
  auto shown = popoverView_;
  std::uint64_t showing = showing_;
  std::weak_ptr<PopoverController> weakSelf = weak_from_this();
  // The completion ends the appearance only if this same showing is still visible. A dismissal or
  // a newer showing in the meantime makes it do nothing.
  ViewAnimation::animate(fnd::Seconds(kFadeDuration), [&] { shown->setAlpha(1); }, [weakSelf, showing](bool) {
    auto self = weakSelf.lock();
    if (self && self->visible_ && self->showing_ == showing) self->content_->endAppearanceTransition();
  });
}

void PopoverController::dismissAllPopovers() {
  FND_ASSERT_MAIN_THREAD();
  // Each popover is dismissed without animation, so none of them waits on a fade.
  visiblePopovers().closeAll([](PopoverController& popover) { popover.dismissPopover(false); });
}

void PopoverController::dismissPopover(bool animated) {
  FND_ASSERT_MAIN_THREAD();
  if (!visible_) return;
  visible_ = false;
  visiblePopovers().forget(this);
  content_->beginAppearanceTransition(false, animated);
  if (!animated) {
    // byUser is false: a dismissal by code tells the delegate nothing.
    finishDismissal(showing_, false);
    return;
  }
  std::weak_ptr<PopoverController> weakSelf = weak_from_this();
  auto shown = popoverView_;
  std::uint64_t showing = showing_;
  ViewAnimation::animate(fnd::Seconds(kFadeDuration), [&] { shown->setAlpha(0); }, [weakSelf, showing](bool) {
    if (auto self = weakSelf.lock()) self->finishDismissal(showing, false);
  });
}

void PopoverController::backdropTouched() {
  if (!visible_) return;
  // Holds this controller for the rest of the call, whatever the delegate does.
  auto keep = shared_from_this();
  // A refusal leaves everything as it was.
  if (auto d = delegate(); d && !d->popoverControllerShouldDismissPopover(*this)) return;
  visible_ = false;
  visiblePopovers().forget(this);
  // A tap outside always fades out. Finishing with byUser true tells the delegate once the fade is
  // over.
  content_->beginAppearanceTransition(false, true);
  std::weak_ptr<PopoverController> weakSelf = weak_from_this();
  auto shown = popoverView_;
  std::uint64_t showing = showing_;
  ViewAnimation::animate(fnd::Seconds(kFadeDuration), [&] { shown->setAlpha(0); }, [weakSelf, showing](bool) {
    if (auto self = weakSelf.lock()) self->finishDismissal(showing, true);
  });
}

void PopoverController::finishDismissal(std::uint64_t showing, bool byUser) {
  auto backdrop = backdrop_.lock();
  // Does nothing for an old showing's fade, when the teardown has already run, or when the popover
  // is shown again.
  if (showing != showing_ || !backdrop || visible_) return;
  // The backdrop is this controller's last owner when nobody else keeps it.
  auto keep = shared_from_this();
  backdrop->removeFromSuperview();
  // Dropping the backdrop may drop this controller's last owner; `keep` holds it until the method
  // ends.
  backdrop.reset();
  popoverView_->removeFromSuperview();
  if (auto v = content_->viewIfLoaded()) v->removeFromSuperview();
  backdrop_.reset();
  popoverView_.reset();
  // The delegate is told only after the content's disappearance has ended.
  content_->endAppearanceTransition();
  if (byUser)
    if (auto d = delegate()) d->popoverControllerDidDismissPopover(*this);
}

}  // namespace ui
