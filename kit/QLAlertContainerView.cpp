#include "kit/QLAlertContainerView.h"

#include <algorithm>
#include <utility>

#include "core/util/View+SimCategory.h"
#include "fnd/MainThread.h"
#include "kit/QLAlertViewController.h"
#include "kit/QLContainerAlertBackgroundWindow.h"
#include "kit/QLTempContainerViewController.h"
#include "ui/Application.h"
#include "ui/Layer.h"
#include "ui/LayerAnimation.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace {

// Class-wide: one queue, one alert on screen, one dim window per process.
struct QLAlertContainerState {
  std::vector<std::shared_ptr<QLAlertContainerView>> queue;
  std::shared_ptr<QLAlertContainerView> current;
  bool animating = false;
  std::shared_ptr<QLContainerAlertBackgroundWindow> dim;
};

QLAlertContainerState& qlAlertContainerState() {
  static QLAlertContainerState state;
  return state;
}

bool qlAlertContainerQueued(const QLAlertContainerView* view) {
  auto& queue = qlAlertContainerState().queue;
  return std::any_of(queue.begin(), queue.end(), [&](const auto& entry) { return entry.get() == view; });
}

}  // namespace

QLAlertContainerView::QLAlertContainerView() = default;

QLAlertContainerView::~QLAlertContainerView() = default;

std::vector<std::shared_ptr<QLAlertContainerView>>& QLAlertContainerView::sharedQueue() {
  return qlAlertContainerState().queue;
}

std::shared_ptr<QLAlertContainerView> QLAlertContainerView::currentAlertView() { return qlAlertContainerState().current; }

void QLAlertContainerView::setCurrentAlertView(std::shared_ptr<QLAlertContainerView> view) {
  qlAlertContainerState().current = std::move(view);
}

bool QLAlertContainerView::isAnimating() { return qlAlertContainerState().animating; }

void QLAlertContainerView::setAnimating(bool animating) { qlAlertContainerState().animating = animating; }

std::shared_ptr<ui::Window> QLAlertContainerView::backgroundWindow() { return qlAlertContainerState().dim; }

// Showing -------------------------------------------------------------------------

void QLAlertContainerView::show() {
  FND_ASSERT_MAIN_THREAD();
  auto self = sharedAs<QLAlertContainerView>();
  // Taken at every show, queued ones too, but not while up: the key window is then its own
  // alert window, which its dismissal would make key again instead of the app's (and the
  // two would hold each other).
  if (!visible_) oldKeyWindow_ = ui::Application::shared().keyWindow();
  if (!qlAlertContainerQueued(this)) sharedQueue().push_back(self);
  if (isAnimating() || visible_) return;
  if (auto current = currentAlertView(); current && current->isVisible()) {
    // It steps aside; the end of its dismissal brings the queue's next entry up.
    current->dismissWithCleanup(false);
    return;
  }

  if (auto d = delegate()) d->alertContainerViewWillShow(*this);
  visible_ = true;
  setAnimating(true);
  setCurrentAlertView(self);
  showBackground();

  auto controller = std::make_shared<QLAlertViewController>();
  controller->setAlertContainerView(self);
  if (auto root = oldKeyWindow_ ? oldKeyWindow_->rootViewController() : nullptr) {
    const bool hidden = root->prefersStatusBarHidden();
    controller->setRootViewControllerPrefersStatusBarHidden(hidden);
    QLTempContainerViewController::setStatusBarHidden(hidden);
  }
  if (!alertWindow_) {
    auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    window->setOpaque(false);
    window->setWindowLevel(ui::WindowLevelAlert);
    window->setRootViewController(controller);
    alertWindow_ = window;
  }
  alertWindow_->makeKeyAndVisible();
  validateLayout();
  transitionInCompletion([self, sweeps = self->sweeps_] {
    if (self->sweeps_ != sweeps) return;
    if (auto d = self->delegate()) d->alertContainerViewDidShow(*self);
    setAnimating(false);
    // Shows that arrived during the transition only queued: the newest of them comes up now.
    auto& queue = sharedQueue();
    auto it = std::find(queue.begin(), queue.end(), self);
    if (it != queue.end() && it + 1 != queue.end()) self->dismissWithCleanup(false);
  });
}

// Dismissal -----------------------------------------------------------------------

void QLAlertContainerView::dismissWithCleanup(bool cleanup) {
  FND_ASSERT_MAIN_THREAD();
  auto& queue = sharedQueue();
  if (leaving_) {
    // Its transition out already runs; a second one would repeat every notice and bring the
    // next alert up twice. A request to leave for good still counts.
    leavingCleanup_ = leavingCleanup_ || cleanup;
    return;
  }
  if (!visible_) {
    // Only queued: leave the alert on screen, the animation flag and the key window alone.
    if (cleanup) std::erase_if(queue, [&](const auto& entry) { return entry.get() == this; });
    auto current = currentAlertView();
    if (queue.empty() && !(current && current->isVisible())) hideBackgroundAnimated(true);
    return;
  }

  auto self = sharedAs<QLAlertContainerView>();
  if (auto d = delegate()) d->alertContainerViewWillDismiss(*this);
  leaving_ = true;
  leavingCleanup_ = cleanup;
  setAnimating(true);
  const bool othersQueued =
      std::any_of(queue.begin(), queue.end(), [&](const auto& entry) { return entry.get() != this; });
  // The dim window and the key window change at once, before the transition (which may end
  // at once and bring the next alert up, whose window must stay key).
  if (!othersQueued) hideBackgroundAnimated(false);
  if (oldKeyWindow_) oldKeyWindow_->makeKeyAndVisible();
  transitionOutCompletion([self, sweeps = self->sweeps_] {
    if (self->sweeps_ == sweeps) self->finishDismissal();
  });
}

void QLAlertContainerView::finishDismissal() {
  visible_ = false;
  leaving_ = false;
  tearDown();
  setCurrentAlertView(nullptr);
  auto self = sharedAs<QLAlertContainerView>();
  auto& queue = sharedQueue();
  std::shared_ptr<QLAlertContainerView> next;
  if (auto it = std::find(queue.begin(), queue.end(), self); it != queue.end()) {
    if (it + 1 != queue.end()) next = *(it + 1);
    if (leavingCleanup_) queue.erase(it);
  }
  setAnimating(false);
  if (auto d = delegate()) d->alertContainerViewDidDismiss(*this);
  if (!next && !queue.empty()) next = queue.back();
  if (next) next->show();
}

void QLAlertContainerView::tearDown() {
  auto window = std::move(alertWindow_);
  alertWindow_ = nullptr;
  if (!window) return;
  window->setHidden(true);
  if (auto controller = window->rootViewController();
      controller && std::dynamic_pointer_cast<QLAlertContainerView>(controller->viewIfLoaded())) {
    controller->setView(std::make_shared<ui::View>());
  }
  if (superview() == window) removeFromSuperview();
}

// Delegate forwarding ----------------------------------------------------------------

void QLAlertContainerView::setup() {
  if (auto d = delegate()) d->alertContainerViewNeedSetUpDetailContent(*this);
}

void QLAlertContainerView::validateLayout() {
  if (auto d = delegate()) d->alertContainerViewNeedValidateLayout(*this);
}

void QLAlertContainerView::invalidateLayout() {
  if (auto d = delegate()) d->alertContainerViewNeedInValidateLayout(*this);
}

void QLAlertContainerView::resetTransition() {
  if (auto d = delegate()) d->alertContainerViewNeedResetTransition(*this);
}

void QLAlertContainerView::transitionInCompletion(std::function<void()> completion) {
  if (auto d = delegate()) {
    d->alertContainerViewTransitionInCompletion(*this, std::move(completion));
  } else {
    completion();
  }
}

void QLAlertContainerView::transitionOutCompletion(std::function<void()> completion) {
  if (auto d = delegate()) {
    d->alertContainerViewTransitionOutCompletion(*this, std::move(completion));
  } else {
    completion();
  }
}

// Shake and queue ----------------------------------------------------------------------

void QLAlertContainerView::shake() {
  layer()->removeAllAnimations();
  auto animation = ui::BasicAnimation::withKeyPath(kShakeKey);
  animation->setToValue(ui::AnimationValue(kShakeDistance));
  animation->setDuration(fnd::Seconds(kShakeDuration));
  animation->setAutoreverses(true);
  animation->setRepeatCount(kShakeRepeatCount);
  layer()->addAnimation(animation, kShakeKey);
}

void QLAlertContainerView::cleanAllPenddingAlert() { sharedQueue().clear(); }

void QLAlertContainerView::dismissAll() {
  FND_ASSERT_MAIN_THREAD();
  auto& state = qlAlertContainerState();
  // A container that was up holds its window, and the window it: each is torn down.
  const auto queued = std::exchange(state.queue, {});
  for (const auto& container : queued) {
    ++container->sweeps_;
    container->tearDown();
  }
  auto current = std::exchange(state.current, nullptr);
  state.animating = false;
  hideBackgroundAnimated(false);
  if (!current) return;
  // Its transition under way ends with no notice and touches no alert shown after this.
  ++current->sweeps_;
  const bool wasVisible = current->visible_;
  current->visible_ = false;
  current->leaving_ = false;
  current->tearDown();
  if (auto old = current->oldKeyWindow_; old && !old->isHidden()) old->makeKeyWindow();
  if (auto d = current->delegate(); d && wasVisible) d->alertContainerViewDidDismiss(*current);
}

// Dim window ---------------------------------------------------------------------------

void QLAlertContainerView::showBackground() {
  auto& state = qlAlertContainerState();
  if (!state.dim) {
    state.dim = QLContainerAlertBackgroundWindow::make(gfx::Rect{{0, 0}, currentScreenSize()});
  }
  auto dim = state.dim;
  dim->makeKeyAndVisible();
  dim->setAlpha(0);
  ui::ViewAnimation::animate(fnd::Seconds(kDimFadeDuration), [dim] { dim->setAlpha(1); });
}

void QLAlertContainerView::hideBackgroundAnimated(bool animated) {
  auto dim = qlAlertContainerState().dim;
  if (!dim) return;
  auto release = [dim] {
    removeAllSubviews(*dim);
    dim->setHidden(true);
    if (qlAlertContainerState().dim == dim) qlAlertContainerState().dim = nullptr;
  };
  if (!animated) {
    release();
    return;
  }
  ui::ViewAnimation::animate(fnd::Seconds(kDimFadeDuration), [dim] { dim->setAlpha(0); },
                             [dim, release](bool) {
                               // A show during the fade took the window back; it stays.
                               if (qlAlertContainerState().dim == dim && dim->alpha() == 0) release();
                             });
}

gfx::Size QLAlertContainerView::currentScreenSize() {
  const auto& screen = ui::Screen::main();
  return screen.systemMajorVersion() >= kNativeBoundsSinceMajorVersion ? screen.nativeBounds().size
                                                                       : screen.bounds().size;
}
